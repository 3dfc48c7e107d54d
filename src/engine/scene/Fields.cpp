/*
 * Reads, copies and writes authored values through a class's field list. Fields::Load takes each
 * member of a JSON object, finds its FieldInfo, turns the owner into the member's address and
 * passes both to the type's FieldOps, whose codecs in the header lead to the Codec functions here.
 * Faults go to the LoadContext, which knows the place from Push and Pop, and reading goes on with
 * the next member. References by path are handed to the context too, to be filled in once the tree
 * stands.
 */
#include "engine/scene/Fields.h"

#include "engine/core/JsonFull.h"

#include <cmath>

namespace Engine {

// Joins the tokens with a slash before each: "components" and "Car" give "/components/Car". An
// empty stack gives "/".
std::string LoadContext::Place() const {
    std::string place;
    for (auto& token : place_) place += "/" + token;
    return place.empty() ? "/" : place;
}

// Searches in the order of adding, so of two fields with one name, the first is found.
const FieldInfo* Fields::Find(std::string_view name) const {
    for (auto& field : fields_)
        if (field.Name == name) return &field;
    return nullptr;
}

const OperationInfo* Fields::FindOperation(std::string_view name) const {
    for (auto& op : operations_)
        if (op.Name == name) return &op;
    return nullptr;
}

// Walks the JSON rather than the field list, so a field that the asset leaves out keeps the value
// it had. Each Push needs its Pop, or later faults would be reported at the wrong place.
void Fields::Load(const Json& json, void* owner, LoadContext& context) const {
    if (!json.is_object()) {
        context.Error("expected an object of fields");
        return;
    }
    for (auto& [key, value] : json.items()) {
        context.Push(key);
        if (const FieldInfo* field = Find(key))
            field->Ops->Load(value, field->Address(owner), context);
        else
            context.Error("unknown field \"" + key + "\"");
        context.Pop();
    }
}

void Fields::Copy(const void* from, void* to, const CopyContext& context) const {
    // Address takes a mutable owner, hence the cast; the source is still passed on to Copy as
    // const.
    for (auto& field : fields_) field.Ops->Copy(field.Address(const_cast<void*>(from)), field.Address(to), context);
}

void Fields::Save(const void* owner, Json& out) const {
    out = Json::object();
    // Indexing by name creates a null member, which the field's codec then fills in place.
    for (auto& field : fields_) field.Ops->Save(field.Address(const_cast<void*>(owner)), out[field.Name]);
}

void FieldCodec<Curve>::Save(const Curve& v, Json& out) {
    out = Json::array();
    // Four numbers a key, so that LoadCurve takes the tangents as written instead of smoothing the
    // keys anew.
    for (auto& key : v.Keys()) out.push_back({key.Time, key.Value, key.InTangent, key.OutTangent});
}

namespace Codec {

void LoadBool(const Json& json, bool& value, LoadContext& context) {
    if (json.is_boolean())
        value = json.get<bool>();
    else
        context.Error("expected true or false");
}

void LoadInt(const Json& json, int64_t& value, LoadContext& context) {
    if (json.is_number_integer())
        value = json.get<int64_t>();
    else if (json.is_number_float() && std::floor(json.get<double>()) == json.get<double>())
        value = int64_t(json.get<double>());
    else
        context.Error("expected a whole number");
}

void LoadDouble(const Json& json, double& value, LoadContext& context) {
    if (json.is_number())
        value = json.get<double>();
    else
        context.Error("expected a number");
}

void LoadString(const Json& json, std::string& value, LoadContext& context) {
    if (json.is_string())
        value = json.get<std::string>();
    else
        context.Error("expected a text");
}

void LoadFloats(const Json& json, float* values, int count, LoadContext& context) {
    // A 2 for a three-part vector gives (2, 2, 2). With a count of 1 a bare number is refused, as
    // the list form is expected.
    if (count > 1 && json.is_number()) { // a single number fills every component
        for (int i = 0; i < count; ++i) values[i] = json.get<float>();
        return;
    }
    if (!json.is_array() || int(json.size()) != count) {
        context.Error("expected " + std::to_string(count) + " numbers");
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!json[size_t(i)].is_number()) {
            context.Error("expected " + std::to_string(count) + " numbers");
            return;
        }
        values[i] = json[size_t(i)].get<float>();
    }
}

void LoadColor(const Json& json, Color& value, LoadContext& context) {
    if (json.is_string()) {
        std::string text = json.get<std::string>();
        if (text.size() == 7 || text.size() == 9) {
            if (text[0] == '#') {
                char* end = nullptr;
                unsigned long bits = std::strtoul(text.c_str() + 1, &end, 16);
                // strtoul stops at the first character that is not a hex digit, so the end must be
                // the end of the text: "#12G456" stops at the G and is refused.
                if (end && *end == '\0') {
                    // With nine characters the lowest byte is alpha: "#FF000080" shifts down to
                    // FF0000 for the colour, and 80 hex is 128, so alpha is 128 / 255, about 0.5.
                    if (text.size() == 7)
                        value = Color::Hex(uint32_t(bits));
                    else
                        value = Color::Hex(uint32_t(bits >> 8), float(bits & 0xFF) / 255.0f);
                    return;
                }
            }
        }
        context.Error("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        // Alpha starts at 1, so a list of three numbers is opaque.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_number()) break;
            channels[i] = json[i].get<float>();
            // The colour is stored once the last channel has been read; a bad entry breaks out to
            // the error below with the value untouched.
            if (i + 1 == json.size()) {
                value = {channels[0], channels[1], channels[2], channels[3]};
                return;
            }
        }
    }
    context.Error("expected a colour as \"#RRGGBB\" or [r, g, b, a]");
}

void LoadQuat(const Json& json, Quat& value, LoadContext& context) {
    // Zeros, so that a failed read of the angles still gives a defined rotation.
    float e[3] = {0, 0, 0};
    if (json.is_array() && json.size() == 4) {
        float q[4];
        LoadFloats(json, q, 4, context);
        // Assets write x, y, z, w, while the constructor takes w first. Normalising makes up for
        // rounded numbers in the asset.
        value = Math::Normalize(Quat(q[3], q[0], q[1], q[2]));
        return;
    }
    // Anything but a list of four is read as three Euler angles, and a single number sets all
    // three.
    LoadFloats(json, e, 3, context);
    value = Math::Euler(e[0], e[1], e[2]);
}

void LoadCurve(const Json& json, Curve& value, LoadContext& context) {
    // A bare list is the keys themselves with the Clamp wrap; the object form can name another
    // wrap.
    const Json* keys = &json;
    Curve::Wrap wrap = Curve::Wrap::Clamp;
    if (json.is_object()) {
        if (!json.contains("keys")) {
            context.Error("a curve needs \"keys\"");
            return;
        }
        keys = &json["keys"];
        if (json.contains("wrap")) {
            // A wrap that is not a text becomes empty here and so meets the same error as an
            // unknown name. The curve still loads, clamped.
            std::string w = json["wrap"].is_string() ? json["wrap"].get<std::string>() : "";
            if (w == "Loop")
                wrap = Curve::Wrap::Loop;
            else if (w == "PingPong")
                wrap = Curve::Wrap::PingPong;
            else if (w != "Clamp")
                context.Error("a curve's wrap is Clamp, Loop or PingPong");
        }
    }
    if (!keys->is_array()) {
        context.Error("expected a list of keys [time, value] or [time, value, in, out]");
        return;
    }
    // One key with four numbers turns smoothing off for the whole curve: in [[0, 0], [1, 1, 0, 2]]
    // the first key then keeps tangents of 0.
    bool smooth = true;
    std::vector<std::pair<float, float>> points;
    std::vector<Keyframe> frames;
    for (auto& key : *keys) {
        if (!key.is_array() || (key.size() != 2 && key.size() != 4)) {
            context.Error("a key is [time, value] or [time, value, in, out]");
            return;
        }
        for (auto& n : key)
            if (!n.is_number()) {
                context.Error("a key holds numbers");
                return;
            }
        Keyframe frame{key[0].get<float>(), key[1].get<float>(), 0, 0};
        if (key.size() == 4) {
            smooth = false;
            frame.InTangent = key[2].get<float>();
            frame.OutTangent = key[3].get<float>();
        }
        points.emplace_back(frame.Time, frame.Value);
        frames.push_back(frame);
    }
    // The field is assigned here at the end, so a bad key, which returns earlier, leaves the old
    // curve in place.
    value = smooth ? Curve::Smooth(points, wrap) : Curve(frames, wrap);
}

void LoadEnum(const Json& json, int& value, std::span<const std::string_view> names, int first, LoadContext& context) {
    if (json.is_number_integer()) {
        value = json.get<int>();
        return;
    }
    if (json.is_string()) {
        std::string name = json.get<std::string>();
        // Names are listed from the value `first` on: with first = -1, the name at index 0 stands
        // for -1 and the one at index 2 for 1. Empty names are gaps between values, passed over
        // here and in the message below.
        for (size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty() && names[i] == name) {
                value = int(i) + first;
                return;
            }
        std::string known;
        for (auto n : names)
            if (!n.empty()) known += (known.empty() ? "" : ", ") + std::string(n);
        context.Error("\"" + name + "\" is none of " + known);
        return;
    }
    context.Error("expected the name of a member");
}

// Reads one of four forms: null clears the handle, a text is a path in the tree, and an object
// with a single member names a template or an asset. A null pick marks a type that does not live
// in scenes, which leaves only null and the asset form.
void LoadRef(const Json& json, Handle& value, RefPicker pick, RefTypeCheck check, std::string_view typeName,
             LoadContext& context) {
    if (json.is_null()) {
        value = {};
        return;
    }
    if (json.is_string()) {
        if (!pick) {
            context.Error("a " + std::string(typeName) + " is named as {\"asset\": path}");
            return;
        }
        // The context keeps the address of the handle until the tree is built, so the field must
        // not move before then. The vector codec resizes before it loads its elements for this
        // reason to hold; growing the list afterwards would leave the address dangling.
        context.DeferPath(&value, json.get<std::string>(), pick, typeName);
        return;
    }
    if (json.is_object() && json.size() == 1 && json.contains("template") && json["template"].is_string()) {
        if (!pick) {
            context.Error("a template is not a " + std::string(typeName));
            return;
        }
        SceneObject* root = context.Template(json["template"].get<std::string>());
        // Template has already reported the fault, so a second error here would only repeat it.
        // The handle keeps its old value.
        if (!root) return;
        Object* target = pick(*root);
        if (!target) {
            context.Error("the template " + json["template"].get<std::string>() + " has no " + std::string(typeName));
            return;
        }
        value = target->GetHandle();
        return;
    }
    if (json.is_object() && json.size() == 1 && json.contains("asset") && json["asset"].is_string()) {
        // The type check goes along, so the asset layer can refuse an asset of the wrong type and
        // report it.
        Object* target = context.Asset(json["asset"].get<std::string>(), check, typeName);
        if (target) value = target->GetHandle();
        return;
    }
    context.Error("a reference is a path in this tree, {\"template\": name}, {\"asset\": path} or null");
}

size_t ArraySize(const Json& json, LoadContext& context) {
    if (json.is_array()) return json.size();
    context.Error("expected a list");
    // Zero lets the vector codec go on with an empty list after the error.
    return 0;
}
const Json& ArrayAt(const Json& json, size_t index) { return json[index]; }
bool IsObject(const Json& json) { return json.is_object(); }
std::vector<std::string> ObjectKeys(const Json& json) {
    std::vector<std::string> keys;
    for (auto& [key, value] : json.items()) keys.push_back(key);
    return keys;
}
// at() does not create a missing member but fails, so the key must be one that ObjectKeys gave for
// this object.
const Json& Member(const Json& json, const std::string& key) { return json.at(key); }
void SaveBool(bool v, Json& out) { out = v; }
void SaveInt(int64_t v, Json& out) { out = v; }
void SaveDouble(double v, Json& out) { out = v; }
void SaveString(const std::string& v, Json& out) { out = v; }
void SaveFloats(const float* v, int count, Json& out) {
    out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(v[i]);
}
void SaveNull(Json& out) { out = nullptr; }
// The reference holds until the next append, which may move the elements; the vector codec saves
// each element before it appends another.
Json& AppendTo(Json& array) {
    if (!array.is_array()) array = Json::array();
    array.push_back(nullptr);
    return array.back();
}
// Turns the null of a fresh member into an object, then gives back the named slot, creating it as
// null if it is new.
Json& MemberOf(Json& object, const std::string& key) {
    if (!object.is_object()) object = Json::object();
    return object[key];
}

} // namespace Codec
} // namespace Engine
