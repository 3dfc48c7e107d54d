#pragma once
// One typed tuning value of a camera parameter set, and the ordered tables that hold them. A parameter
// blends toward another of its kind and reads and writes itself as a JSON array whose first element names
// the kind: ["Range", 60, 20, 100].

#include "engine/core/Json.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game::Character::Config {

enum class ConfigValue : int32_t { Bool = 0, Range = 1, Vector3 = 2, Vector2 = 3, String = 4, Selection = 5 };

class Param {
public:
    virtual ~Param() = default;
    virtual ConfigValue Type() const = 0;
    /// The kind's name first, then the values.
    virtual Engine::Json Serialize() const = 0;
    /// Reads the values that follow the kind's name; false, with the reason, when they do not fit.
    virtual bool Deserialize(const Engine::Json& data, std::string& error) = 0;
    /// Sets this parameter between p0 and p1 at progress t; both are of this kind.
    virtual void Interpolate(const Param& p0, const Param& p1, float t) = 0;
    /// Takes the values of p, which is of this kind.
    virtual void Set(const Param& p) = 0;
    virtual std::unique_ptr<Param> Clone() const = 0;

    /// A parameter of the kind, with default values.
    static std::unique_ptr<Param> Make(ConfigValue kind);
};

class BoolParam final : public Param {
public:
    bool value = false;
    ConfigValue Type() const override { return ConfigValue::Bool; }
    Engine::Json Serialize() const override;
    bool Deserialize(const Engine::Json& data, std::string& error) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<BoolParam>(*this); }
};

/// min and max are limits for editors; nothing clamps value to them.
class RangeParam final : public Param {
public:
    float value = 0, min = 0, max = 0;
    ConfigValue Type() const override { return ConfigValue::Range; }
    Engine::Json Serialize() const override;
    bool Deserialize(const Engine::Json& data, std::string& error) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<RangeParam>(*this); }
};

class Vector3Param final : public Param {
public:
    Engine::Vec3 value{0};
    ConfigValue Type() const override { return ConfigValue::Vector3; }
    Engine::Json Serialize() const override;
    bool Deserialize(const Engine::Json& data, std::string& error) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector3Param>(*this); }
};

class Vector2Param final : public Param {
public:
    Engine::Vec2 value{0};
    ConfigValue Type() const override { return ConfigValue::Vector2; }
    Engine::Json Serialize() const override;
    bool Deserialize(const Engine::Json& data, std::string& error) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector2Param>(*this); }
};

class StringParam final : public Param {
public:
    std::string value;
    ConfigValue Type() const override { return ConfigValue::String; }
    Engine::Json Serialize() const override;
    bool Deserialize(const Engine::Json& data, std::string& error) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<StringParam>(*this); }
};

class SelectionParam final : public Param {
public:
    int32_t index = 0;
    std::vector<std::string> value; ///< the choices
    ConfigValue Type() const override { return ConfigValue::Selection; }
    Engine::Json Serialize() const override;
    bool Deserialize(const Engine::Json& data, std::string& error) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<SelectionParam>(*this); }
    /// Position of the first choice equal to val, or −1.
    int32_t Find(std::string_view val) const;
    /// The chosen text; null when the index is outside the choices.
    const std::string* Chosen() const;
};

/// A table that keeps insertion order; looked up by name. Small enough that a linear search wins.
template <class V>
class Ordered {
public:
    V* Find(std::string_view key) {
        for (auto& [k, v] : entries_)
            if (k == key) return &v;
        return nullptr;
    }
    const V* Find(std::string_view key) const { return const_cast<Ordered*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// Replaces the value of an existing key in place, or appends.
    V& Put(std::string_view key, V value) {
        if (V* found = Find(key)) return *found = std::move(value);
        return entries_.emplace_back(std::string(key), std::move(value)).second;
    }
    bool Remove(std::string_view key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::pair<std::string, V>& Front() { return entries_.front(); }

private:
    std::vector<std::pair<std::string, V>> entries_;
};

using ParamSet = Ordered<std::unique_ptr<Param>>;
using ParamSets = Ordered<ParamSet>;

/// For each key of src: dst's parameter takes src's values, or a copy is added; dst's other keys stay.
/// A key whose kind differs in dst is replaced by a copy.
void CopyParams(const ParamSet& src, ParamSet& dst);
ParamSet CloneSet(const ParamSet& src);

} // namespace Game::Character::Config
