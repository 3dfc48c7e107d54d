#pragma once
// How keys and the mouse feed the registry's names: each button name is held while any of its keys is,
// each key axis reads +1, -1 or 0 from its positive and negative keys, and each motion axis adds this
// frame's mouse or wheel movement times its scale. The document (assets/Config/Bindings.json):
//
//     { "buttons": { "Jump": ["Space"], "Fire": ["Mouse Left"] },
//       "axes": { "Horizontal": { "negative": ["A", "Left"], "positive": ["D", "Right"] },
//                 "Mouse X": { "mouse": "x", "scale": 0.1 } } }
//
// "mouse" is "x" or "y" (pixels of locked-pointer motion, y up) or "wheel" (notches, up positive).
// Main thread only.

#include "engine/core/Json.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputRegistry;
struct PlatformEvent;

class Bindings {
public:
    /// Reads a bindings document; each entry that is wrong is logged as an error naming `source` and the
    /// entry, and left out.
    static Bindings FromJson(const Json& document, std::string_view source);

    /// Applies a key, mouse button, motion or wheel event; other events are not the bindings' business.
    void Apply(const PlatformEvent& event, InputRegistry& registry) const;

private:
    enum class Role { Button, Positive, Negative };
    struct KeyUse {
        std::string Name;
        Bindings::Role Role;
    };
    struct KeyAxis {
        std::vector<std::string> Negative, Positive;
    };
    enum class Motion { X, Y, Wheel };
    struct MotionAxis {
        std::string Name;
        Motion Source;
        float Scale;
    };

    void ApplyKey(const std::string& key, bool held, InputRegistry& registry) const;

public:
    /// Some named input reads this key or mouse button.
    bool Binds(std::string_view key) const { return uses_.find(key) != uses_.end(); }

private:
    std::map<std::string, std::vector<KeyUse>, std::less<>> uses_; ///< by key
    std::map<std::string, std::vector<std::string>, std::less<>> buttons_;
    std::map<std::string, KeyAxis, std::less<>> keyAxes_;
    std::vector<MotionAxis> motion_;
};

} // namespace Engine
