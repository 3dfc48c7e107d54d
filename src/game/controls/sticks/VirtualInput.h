#pragma once
// How the on-screen controls write their named axes and buttons into the input registry. Several controls
// may feed one name (the look pad and the aim pad both turn the view): an axis belongs to the control that
// created it last, only that control's writes reach it, and only that control's removal takes it away, so a
// control switched off late cannot wipe out the one that took over. A button is held while any control
// holds it. Main thread only.
//
// Keys bound to the same names go through the controls too. A name that an on-screen control has answered
// this run takes a key only while one of its controls could be tapped, so a key does nothing to a control
// that is hidden or under a panel that takes touches (the hero behind the death screen). A key held while
// the last of its controls is switched off lets go, as the thumb on it would; held on until a control of the
// name can be tapped again, it works it from then. A key already working a control goes on while a panel
// lies over it, as a thumb keeps a stick. Names no control answers (the menus' and screens' own keys) take
// every key.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Game::UI {

class VirtualAxis {
public:
    /// Registers the axis for `owner`, which takes it over from any other control.
    void Create(std::string_view name, const Engine::Object& owner);
    /// Writes the value while this axis is created and still held by its owner; otherwise does nothing.
    void Update(float value) const;
    /// Removes the axis unless another control has taken it over since.
    void Remove();
    bool Created() const { return created_; }
    const std::string& Name() const { return name_; }

private:
    bool Held() const;
    std::string name_;
    const Engine::SceneObject* control_ = nullptr; ///< where a finger works the axis, when the owner is a component
    Engine::Ref<Engine::Object> owner_;
    bool created_ = false;
};

/// The horizontal and vertical axes of a stick or pad, either of which may be left out.
class VirtualAxisPair {
public:
    void Create(bool useX, bool useY, std::string_view horizontal, std::string_view vertical,
                const Engine::Object& owner);
    void Update(Engine::Vec2 value) const {
        x_.Update(value.x);
        y_.Update(value.y);
    }
    void Remove() {
        x_.Remove();
        y_.Remove();
    }

private:
    VirtualAxis x_, y_;
};

namespace VirtualButtons {
/// One more holder of the named button; it goes down with the first.
void Hold(std::string_view name);
/// One holder less; it goes up with the last.
void Release(std::string_view name);
} // namespace VirtualButtons

namespace KeyAnswers {
/// The control, where a finger works it, answers the named input from now until it withdraws.
void Answer(std::string_view name, const Engine::SceneObject& control);
void Withdraw(std::string_view name, const Engine::SceneObject& control);
} // namespace KeyAnswers

} // namespace Game::UI
