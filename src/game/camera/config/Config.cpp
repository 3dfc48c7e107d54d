/*
 * Holds named sets of typed camera parameters and blends a working copy of them from one set to
 * the next when the camera mode changes. The sets come from a preset, over which the text of a
 * file or of the bundled resource is laid. SetCameraMode keeps the present working values as the
 * start of the blend, and StepTransition, run each frame, moves them toward the new set. Number
 * and vector getters without a mode name read the working copy, while StringOrEmpty reads the
 * current set directly. LoadDefault has to fill the working copy first, since a key without a
 * working value is not blended.
 */
#include "game/camera/config/Config.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "game/controls/utils/IO.h"

namespace Game::Character::Config {

namespace {

constexpr std::string_view DefaultSet = "Default";
constexpr std::string_view TransitionsMember = "Transitions";

// The cast is unchecked: the pointer must come from Lookup or Working, called with the kind that
// belongs to P.
template <class P>
const P* As(const Param* p) {
    return static_cast<const P*>(p);
}
template <class P>
P* As(Param* p) {
    return static_cast<P*>(p);
}

} // namespace

// A key held under another kind counts as missing, just like an unknown set or key. The getters
// and setters rely on this for their casts.
const Param* Config::Lookup(std::string_view mode, std::string_view key, ConfigValue kind) const {
    const ParamSet* set = Params.Find(mode);
    if (!set) return nullptr;
    const std::unique_ptr<Param>* param = set->Find(key);
    return param && (*param)->Type() == kind ? param->get() : nullptr;
}

// Shares the search of the const version. Casting the const away is allowed because this object is
// not const here.
Param* Config::Lookup(std::string_view mode, std::string_view key, ConfigValue kind) {
    return const_cast<Param*>(std::as_const(*this).Lookup(mode, key, kind));
}

const Param* Config::Working(std::string_view key, ConfigValue kind) const {
    const std::unique_ptr<Param>* param = currParams_.Find(key);
    return param && (*param)->Type() == kind ? param->get() : nullptr;
}

bool Config::GetBool(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::Bool);
    return p && As<BoolParam>(p)->value;
}
// A missing value reads as -1, which a caller cannot tell from a stored -1; the vector getters
// give zero in the same way.
float Config::GetFloat(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::Range);
    return p ? As<RangeParam>(p)->value : -1;
}
float Config::GetFloatMin(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::Range);
    return p ? As<RangeParam>(p)->min : -1;
}
float Config::GetFloatMax(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::Range);
    return p ? As<RangeParam>(p)->max : -1;
}
Engine::Vec3 Config::GetVector3(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::Vector3);
    return p ? As<Vector3Param>(p)->value : Engine::Vec3(0);
}
Engine::Vec2 Config::GetVector2(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::Vector2);
    return p ? As<Vector2Param>(p)->value : Engine::Vec2(0);
}
std::optional<std::string> Config::GetString(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::String);
    if (!p) return std::nullopt;
    return As<StringParam>(p)->value;
}
// Text cannot be blended, so it is taken from the current mode's set and changes at once with the
// mode. The view points into the stored parameter and must not be kept past a SetString on it or a
// reload of the sets.
std::string_view Config::StringOrEmpty(std::string_view key) const {
    const Param* p = Lookup(currentMode_, key, ConfigValue::String);
    return p ? std::string_view(As<StringParam>(p)->value) : std::string_view();
}

// Nothing is returned either when the parameter exists but has no chosen entry.
std::optional<std::string> Config::GetSelection(std::string_view mode, std::string_view key) const {
    const Param* p = Lookup(mode, key, ConfigValue::Selection);
    if (!p) return std::nullopt;
    const std::string* chosen = As<SelectionParam>(p)->Chosen();
    if (!chosen) return std::nullopt;
    return *chosen;
}

// During a transition this gives the value reached so far; the overload with a mode name gives the
// one stored in that set.
float Config::GetFloat(std::string_view key) const {
    const Param* p = Working(key, ConfigValue::Range);
    return p ? As<RangeParam>(p)->value : -1;
}
Engine::Vec3 Config::GetVector3(std::string_view key) const {
    const Param* p = Working(key, ConfigValue::Vector3);
    return p ? As<Vector3Param>(p)->value : Engine::Vec3(0);
}
Engine::Vec2 Config::GetVector2(std::string_view key) const {
    const Param* p = Working(key, ConfigValue::Vector2);
    return p ? As<Vector2Param>(p)->value : Engine::Vec2(0);
}

bool Config::IsBool(std::string_view key) const {
    const ParamSet* set = Params.Find(currentMode_);
    return set && set->Contains(key);
}

// The time belongs to the mode being entered, as StepTransition passes the current mode. With a
// total of 0.5 s, 0.25 s gives 0.5 and 0.8 s is capped at 1. A total of zero or less gives 1,
// which avoids the division and makes the switch immediate.
float Config::GetTransitionTime(std::string_view key) const {
    const float* time = Transitions.Find(key);
    float total = time ? *time : DefaultTransitionTime;
    if (total <= 0) return 1;
    return std::min(transitionTime_ / total, 1.0f);
}

// The setters never create a parameter: an unknown key or one of another kind is left alone. They
// write to the stored set, not to the working copy; a change to the active set gets there with the
// next StepTransition, which goes on running after the blend has ended.
void Config::SetBool(std::string_view mode, std::string_view key, bool v) {
    if (Param* p = Lookup(mode, key, ConfigValue::Bool)) As<BoolParam>(p)->value = v;
}
void Config::SetFloat(std::string_view mode, std::string_view key, float v) {
    if (Param* p = Lookup(mode, key, ConfigValue::Range)) As<RangeParam>(p)->value = v;
}
void Config::SetVector3(std::string_view mode, std::string_view key, Engine::Vec3 v) {
    if (Param* p = Lookup(mode, key, ConfigValue::Vector3)) As<Vector3Param>(p)->value = v;
}
void Config::SetVector2(std::string_view mode, std::string_view key, Engine::Vec2 v) {
    if (Param* p = Lookup(mode, key, ConfigValue::Vector2)) As<Vector2Param>(p)->value = v;
}
void Config::SetString(std::string_view mode, std::string_view key, std::string_view v) {
    if (Param* p = Lookup(mode, key, ConfigValue::String)) As<StringParam>(p)->value = std::string(v);
}
void Config::SetSelection(std::string_view mode, std::string_view key, int32_t index) {
    Param* p = Lookup(mode, key, ConfigValue::Selection);
    if (!p) return;
    auto* selection = As<SelectionParam>(p);
    // An index outside the list leaves the earlier choice standing, as does an unknown text in the
    // overload below.
    if (index >= 0 && size_t(index) < selection->value.size()) selection->index = index;
}
void Config::SetSelection(std::string_view mode, std::string_view key, std::string_view text) {
    Param* p = Lookup(mode, key, ConfigValue::Selection);
    if (!p) return;
    auto* selection = As<SelectionParam>(p);
    if (int32_t found = selection->Find(text); found >= 0) selection->index = found;
}

// False means that nothing happened: the mode is unknown or already active, so asking for the same
// mode every frame does not restart its transition.
bool Config::SetCameraMode(std::string_view mode) {
    if (!Params.Contains(mode) || mode == currentMode_) return false;
    // Called before the name is replaced, so a listener gets the mode being left and the one being
    // entered.
    if (!TransitionStartCallback.Empty()) TransitionStartCallback(currentMode_, std::string(mode));
    currentMode_ = std::string(mode);
    transitionTime_ = 0;
    // The blend starts from the working values, not from the set being left, so a change of mode
    // halfway through another transition goes on without a jump.
    CopyParams(currParams_, oldParams_);
    return true;
}

void Config::StepTransition() {
    transitionTime_ += Engine::Time::Delta();
    const ParamSet* target = Params.Find(currentMode_);
    if (!target || Params.Empty()) return;
    float t = GetTransitionTime(currentMode_);
    // Listeners hear only of the steps strictly between the ends; the arrival at 1 is not
    // reported.
    if (t > 0 && t < 1 && !TransitCallback.Empty()) TransitCallback(currentMode_, t);
    // The first set supplies the list of keys, so a key that only a later set holds is not
    // blended.
    for (const auto& [key, first] : Params.Front().second) {
        std::unique_ptr<Param>* working = currParams_.Find(key);
        const std::unique_ptr<Param>* from = oldParams_.Find(key);
        const std::unique_ptr<Param>* to = target->Find(key);
        // A set added by a text may lack keys, or hold one of another kind: that key keeps its working value.
        if (!working || !from || !to) continue;
        ConfigValue kind = (*working)->Type();
        if ((*from)->Type() != kind || (*to)->Type() != kind) continue;
        (*working)->Interpolate(**from, **to, t);
    }
}

void Config::AddMode(std::string_view cfgName) {
    if (Params.Contains(cfgName)) return;
    const ParamSet* defaults = Params.Find(DefaultSet);
    // Starting from a copy of the default set gives the new mode the keys a blend needs. Without a
    // default set it starts empty.
    Params.Put(cfgName, defaults ? CloneSet(*defaults) : ParamSet{});
    Transitions.Put(cfgName, DefaultTransitionTime);
}

void Config::DeleteMode(std::string_view cfgName) {
    Params.Remove(cfgName);
    Transitions.Remove(cfgName);
    ModeIndex = 0;
}

// The start of the blend gets the same values as the working copy, so the steps that follow go
// from default to default and change nothing until a mode is chosen.
void Config::LoadDefault() {
    currentMode_ = std::string(DefaultSet);
    transitionTime_ = 0;
    if (const ParamSet* defaults = Params.Find(DefaultSet)) {
        CopyParams(*defaults, currParams_);
        CopyParams(*defaults, oldParams_);
    }
}

void Config::LoadPreset(ParamSets sets) {
    Params = std::move(sets);
    Transitions.Clear();
    for (const auto& [name, set] : Params) Transitions.Put(name, DefaultTransitionTime);
    // The order matters: the text can override both the preset and the transition times just
    // filled in, and LoadDefault comes last so that the working copy includes those overrides.
    Deserialize(DefaultConfigPath());
    Config::LoadDefault();
}

void Config::OnWake() { LoadDefault(); }

void Config::OnFrame() { StepTransition(); }

std::filesystem::path Config::ResourceDir() { return Engine::Assets::Root() / ResourceDirRel; }

void Config::RefreshResourceAsset() {
    ResourceAsset = Engine::Assets::ReadText(std::string(ResourceDirRel) + ClassName() + ".json");
}

// Lays the text over the sets it is given. A parameter looks like "MinDistance": ["Range", ...]
// inside its set, a transition time is a plain number under "Transitions". A faulty item is noted
// and skipped, and reading goes on with the next one.
void Config::ReadText(const Engine::Json& root, ParamSets& sets, Ordered<float>& transitions,
                      std::vector<std::string>& faults) {
    if (!root.is_object()) {
        faults.push_back("the text is not a JSON object");
        return;
    }
    for (const auto& [setName, members] : root.items()) {
        // A top-level member that is not an object is passed over without a fault.
        if (!members.is_object()) continue;
        for (const auto& [key, item] : members.items()) {
            std::string place = "/" + setName + "/" + key;
            // This name is reserved: its members are read as times, so no parameter set can be
            // called that.
            if (setName == TransitionsMember) {
                if (item.is_number())
                    transitions.Put(key, item.get<float>());
                else
                    faults.push_back(place + ": a transition time is a number of seconds");
                continue;
            }
            if (!item.is_array() || item.empty() || !item[0].is_string()) {
                faults.push_back(place + ": a parameter is an array that starts with its kind");
                continue;
            }
            auto kind = Engine::EnumFromName<ConfigValue>(item[0].get<std::string>());
            if (!kind) {
                faults.push_back(place + ": unknown kind \"" + item[0].get<std::string>() + "\"");
                continue;
            }
            std::unique_ptr<Param> param = Param::Make(*kind);
            std::string error;
            // A parameter that fails here is dropped before it reaches the set, so a value already
            // loaded under that key survives.
            if (!param->Deserialize(item, error)) {
                faults.push_back(place + ": " + error);
                continue;
            }
            ParamSet* set = sets.Find(setName);
            // The set is made only when its first valid parameter arrives; a new set with nothing
            // but faulty items does not come into being.
            if (!set) set = &sets.Put(setName, ParamSet{});
            set->Put(key, std::move(param));
        }
    }
}

void Config::Deserialize(const std::filesystem::path& file) {
    std::string text = Utils::IO::ReadTextFile(file).value_or("");
    std::string source = file.string();
    if (text.empty()) {
        // The bundled text stands in when the file gives no text. It is read at the first need and
        // kept, and `source` changes with it so that logged faults name the right origin.
        if (!ResourceAsset) RefreshResourceAsset();
        if (ResourceAsset) text = *ResourceAsset;
        source = std::string(ResourceDirRel) + ClassName() + ".json";
    }
    if (text.empty()) return;
    // With exceptions turned off, bad JSON comes back as a discarded value. The sets then stay as
    // they were.
    Engine::Json root = Engine::Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Engine::Log::Error("{}: not valid JSON", source);
        return;
    }
    if (!root.is_object()) return;
    std::vector<std::string> faults;
    ReadText(root, Params, Transitions, faults);
    for (const auto& fault : faults) Engine::Log::Error("{}: {}", source, fault);
}

// Writes the layout that ReadText takes in, so a saved text can be loaded again.
Engine::Json Config::ToJson() const {
    Engine::Json root = Engine::Json::object();
    for (const auto& [name, set] : Params) {
        Engine::Json members = Engine::Json::object();
        for (const auto& [key, param] : set) members[key] = param->Serialize();
        root[name] = std::move(members);
    }
    // With a single set there is no other mode to change to, so the times are left out.
    if (Params.Size() > 1) {
        Engine::Json times = Engine::Json::object();
        for (const auto& [name, time] : Transitions) times[name] = time;
        root[std::string(TransitionsMember)] = std::move(times);
    }
    return root;
}

void Config::Serialize(const std::filesystem::path& file) const {
    std::string text = ToJson().dump();
    if (!text.empty()) Utils::IO::WriteTextFile(file, text);
}

} // namespace Game::Character::Config
