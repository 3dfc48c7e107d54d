/*
 * Gives each kind of camera parameter its JSON form, its blending and its copying, and copies
 * whole sets. A parameter is written as an array with the name of its kind first and its values
 * after it. Reading starts at element 1, so the caller must already have matched the kind to the
 * object, for instance one made by Param::Make. Ranges and vectors blend gradually, while the
 * other kinds take the target's value at once.
 */
#include "game/camera/config/Params.h"

#include "engine/core/JsonFull.h"
#include "engine/core/TypeName.h"
#include "game/camera/utils/Interpolation.h"

namespace Game::Character::Config {

using Utils::Interpolation;

namespace {

// Yields an array of one element, such as ["Range"], to which the caller appends the values:
// ["Range", 60, 20, 100].
Engine::Json Header(ConfigValue kind) { return Engine::Json::array({std::string(Engine::EnumName(kind))}); }

// out needs room for count floats. For a count of 3 the array must have at least 4 elements, and
// further ones are ignored. A failure can leave out partly filled, which is why the callers read
// into a local array and assign only on success.
bool Numbers(const Engine::Json& data, size_t count, float* out, std::string& error) {
    if (data.size() < count + 1) {
        error = "needs " + std::to_string(count) + " numbers after the kind";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!data[i + 1].is_number()) {
            error = "element " + std::to_string(i + 1) + " is not a number";
            return false;
        }
        out[i] = data[i + 1].get<float>();
    }
    return true;
}

// The cast is unchecked, so p must really be a P. CopyParams compares the Type() of both sides
// before it calls Set.
template <class P>
const P& Same(const Param& p) {
    return static_cast<const P&>(p);
}

} // namespace

// The new parameter holds its type's initial values until Deserialize or Set fills it. A kind that
// matches no case gives null.
std::unique_ptr<Param> Param::Make(ConfigValue kind) {
    switch (kind) {
    case ConfigValue::Bool:
        return std::make_unique<BoolParam>();
    case ConfigValue::Range:
        return std::make_unique<RangeParam>();
    case ConfigValue::Vector3:
        return std::make_unique<Vector3Param>();
    case ConfigValue::Vector2:
        return std::make_unique<Vector2Param>();
    case ConfigValue::String:
        return std::make_unique<StringParam>();
    case ConfigValue::Selection:
        return std::make_unique<SelectionParam>();
    }
    return nullptr;
}

Engine::Json BoolParam::Serialize() const {
    Engine::Json out = Header(Type());
    out.push_back(value);
    return out;
}
// The value is assigned only after the check, so a failed read leaves the old one in place.
bool BoolParam::Deserialize(const Engine::Json& data, std::string& error) {
    if (data.size() < 2 || !data[1].is_boolean()) {
        error = "needs true or false after the kind";
        return false;
    }
    value = data[1].get<bool>();
    return true;
}
// A bool has no in-between state, so it takes the new set's value on the first step, whatever t
// is.
void BoolParam::Interpolate(const Param&, const Param& p1, float) { value = Same<BoolParam>(p1).value; }
void BoolParam::Set(const Param& p) { value = Same<BoolParam>(p).value; }

Engine::Json RangeParam::Serialize() const {
    Engine::Json out = Header(Type());
    out.push_back(value);
    out.push_back(min);
    out.push_back(max);
    return out;
}
// The order is value, min, max. The numbers are not compared with each other, so a value outside
// its limits is accepted as written.
bool RangeParam::Deserialize(const Engine::Json& data, std::string& error) {
    float v[3];
    if (!Numbers(data, 3, v, error)) return false;
    value = v[0], min = v[1], max = v[2];
    return true;
}
// The limits ease together with the value, so all three arrive at the new set's numbers at the
// same t.
void RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
    const auto &a = Same<RangeParam>(p0), &b = Same<RangeParam>(p1);
    value = Interpolation::LerpS2(a.value, b.value, t);
    min = Interpolation::LerpS2(a.min, b.min, t);
    max = Interpolation::LerpS2(a.max, b.max, t);
}
void RangeParam::Set(const Param& p) {
    const auto& r = Same<RangeParam>(p);
    value = r.value, min = r.min, max = r.max;
}

Engine::Json Vector3Param::Serialize() const {
    Engine::Json out = Header(Type());
    for (int i = 0; i < 3; ++i) out.push_back(value[i]);
    return out;
}
bool Vector3Param::Deserialize(const Engine::Json& data, std::string& error) {
    float v[3];
    if (!Numbers(data, 3, v, error)) return false;
    value = {v[0], v[1], v[2]};
    return true;
}
void Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(Same<Vector3Param>(p0).value, Same<Vector3Param>(p1).value, t);
}
void Vector3Param::Set(const Param& p) { value = Same<Vector3Param>(p).value; }

Engine::Json Vector2Param::Serialize() const {
    Engine::Json out = Header(Type());
    for (int i = 0; i < 2; ++i) out.push_back(value[i]);
    return out;
}
bool Vector2Param::Deserialize(const Engine::Json& data, std::string& error) {
    float v[2];
    if (!Numbers(data, 2, v, error)) return false;
    value = {v[0], v[1]};
    return true;
}
void Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(Same<Vector2Param>(p0).value, Same<Vector2Param>(p1).value, t);
}
void Vector2Param::Set(const Param& p) { value = Same<Vector2Param>(p).value; }

Engine::Json StringParam::Serialize() const {
    Engine::Json out = Header(Type());
    out.push_back(value);
    return out;
}
bool StringParam::Deserialize(const Engine::Json& data, std::string& error) {
    if (data.size() < 2 || !data[1].is_string()) {
        error = "needs a text after the kind";
        return false;
    }
    value = data[1].get<std::string>();
    return true;
}
void StringParam::Interpolate(const Param&, const Param& p1, float) { value = Same<StringParam>(p1).value; }
void StringParam::Set(const Param& p) { value = Same<StringParam>(p).value; }

Engine::Json SelectionParam::Serialize() const {
    Engine::Json out = Header(Type());
    out.push_back(index);
    for (const auto& choice : value) out.push_back(choice);
    return out;
}
// Choices are gathered in a local list, so a faulty entry changes neither the index nor the old
// choices. In messages they count from 1: data[2] is choice 1. The index is not compared with the
// list, and an array that ends after the index empties the choices.
bool SelectionParam::Deserialize(const Engine::Json& data, std::string& error) {
    if (data.size() < 2 || !data[1].is_number_integer()) {
        error = "needs the chosen index after the kind";
        return false;
    }
    std::vector<std::string> choices;
    for (size_t i = 2; i < data.size(); ++i) {
        if (!data[i].is_string()) {
            error = "choice " + std::to_string(i - 1) + " is not a text";
            return false;
        }
        choices.push_back(data[i].get<std::string>());
    }
    index = data[1].get<int32_t>();
    value = std::move(choices);
    return true;
}
// Like Set below, this copies only the index and keeps the object's own choices. The index
// therefore means the same text only if both lists agree.
void SelectionParam::Interpolate(const Param&, const Param& p1, float) { index = Same<SelectionParam>(p1).index; }
void SelectionParam::Set(const Param& p) { index = Same<SelectionParam>(p).index; }
// Compares exactly, including case, and returns the first match, or -1 when there is none.
int32_t SelectionParam::Find(std::string_view val) const {
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i] == val) return int32_t(i);
    return -1;
}
// The pointer refers into value and becomes invalid when the list is replaced, as Deserialize
// does.
const std::string* SelectionParam::Chosen() const {
    return index >= 0 && size_t(index) < value.size() ? &value[size_t(index)] : nullptr;
}

// Merges src into dst: keys found only in dst stay. A key of the same kind is updated in place, so
// its object survives and a selection keeps its choices; a missing key or one of another kind
// receives a clone.
void CopyParams(const ParamSet& src, ParamSet& dst) {
    for (const auto& [key, param] : src) {
        std::unique_ptr<Param>* target = dst.Find(key);
        if (target && (*target)->Type() == param->Type())
            (*target)->Set(*param);
        else
            dst.Put(key, param->Clone());
    }
}

// Parameters are held by unique_ptr, so a copy has to clone each one; the result shares no object
// with src.
ParamSet CloneSet(const ParamSet& src) {
    ParamSet copy;
    for (const auto& [key, param] : src) copy.Put(key, param->Clone());
    return copy;
}

} // namespace Game::Character::Config
