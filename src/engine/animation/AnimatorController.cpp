/*
 * Turns the text of a loaded controller into the indices, hashes and clip pointers that an
 * animator runs on. Loading calls Resolve, which reads the parameters first, because blends,
 * speeds and conditions look them up by name, and then works through the layers. In each layer
 * Flatten replaces sub-machines by their states and notes in machines_ where each one starts; only
 * then are states and transition targets numbered, since an index counts positions in the flat
 * list. Faults are gathered as text and the work goes on, so one load reports as many as it can
 * find.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Humanoid.h"

#include <charconv>
#include <sstream>

namespace Engine {

static const bool animatorControllerRegistered = RegisterAsset<AnimatorController>();

namespace {

// The whole text must be the number: "1.5" passes, while "1.5x" leaves characters unread and an
// empty text fails to extract.
bool ParseNumber(const std::string& text, float& value) {
    std::istringstream in(text);
    in >> value;
    return !in.fail() && in.eof();
}

} // namespace

void AnimatorController::OnLoaded(LoadContext& context) {
    for (auto& fault : Resolve()) context.Error(fault);
}

// Indices follow the sorted order of ParameterText, a map, so adding a parameter can shift the
// index of others.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].Name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= int(Layers.size())) return -1;
    // Resolve hashes both "Walk" and "Base.Walk" for a state Walk in layer Base, so either
    // spelling finds it through one comparison of hashes.
    return FindStateByHash(layer, NameHash(name));
}

int AnimatorController::FindStateByHash(int layer, int hash) const {
    if (layer < 0 || layer >= int(Layers.size())) return -1;
    auto& states = Layers[size_t(layer)].States;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].NameHash == hash || states[i].FullNameHash == hash) return int(i);
    return -1;
}

// A clip used by several states or blend children appears once for each use; clips that failed to
// load are left out.
std::vector<AnimationClip*> AnimatorController::Clips() const {
    std::vector<AnimationClip*> clips;
    for (auto& layer : Layers)
        for (auto& state : layer.States) {
            if (state.ResolvedClip) clips.push_back(state.ResolvedClip);
            for (auto& child : state.Blend)
                if (child.Resolved) clips.push_back(child.Resolved);
        }
    return clips;
}

std::vector<std::string> AnimatorController::Resolve() {
    std::vector<std::string> faults;
    // Rebuilt from the text on each call. machines_ is kept instead: on a second call the states
    // are already flat, and only the earlier entries still tell where a sub-machine starts.
    parameters_.clear();
    for (auto& [name, text] : ParameterText) {
        std::istringstream in(text);
        std::string kind, value;
        in >> kind >> value;
        // A parameter of unknown kind is still added, as a float, so that conditions naming it do
        // not report it as missing too.
        ParameterDef p{name, ParameterKind::Float, 0, NameHash(name)};
        if (kind == "float")
            p.Kind = ParameterKind::Float;
        else if (kind == "int")
            p.Kind = ParameterKind::Int;
        else if (kind == "bool")
            p.Kind = ParameterKind::Bool;
        else if (kind == "trigger")
            p.Kind = ParameterKind::Trigger;
        else
            faults.push_back("the parameter " + name + " is a float, int, bool or trigger, not \"" + text + "\"");
        // "bool true" gives 1; "bool false" and a bare "bool" keep the 0 from above; "float 1.5"
        // is read as a number.
        if (value == "true")
            p.Default = 1;
        else if (!value.empty() && value != "false" && !ParseNumber(value, p.Default))
            faults.push_back("the parameter " + name + " has an unreadable default \"" + value + "\"");
        parameters_.push_back(p);
    }
    auto clip = [&](const std::string& path, const std::string& where) -> AnimationClip* {
        AnimationClip* found = Assets::Load<AnimationClip>(path);
        if (!found) faults.push_back(where + ": there is no usable clip " + path);
        return found;
    };
    auto parameter = [&](const std::string& name, const std::string& where, bool numeric) {
        // An empty name means that the optional parameter is not used: -1 without a fault. A name
        // that is not found also gives -1, but is reported.
        if (name.empty()) return -1;
        int index = FindParameter(name);
        if (index < 0)
            faults.push_back(where + ": there is no parameter " + name);
        else if (numeric && parameters_[size_t(index)].Kind != ParameterKind::Float &&
                 parameters_[size_t(index)].Kind != ParameterKind::Int)
            faults.push_back(where + ": the parameter " + name + " is no number");
        return index;
    };
    if (Layers.empty()) faults.push_back("a controller has at least one layer");
    for (auto& layer : Layers) {
        std::vector<StateDef> flat;
        // Flatten moves the states out of the old list, which is then replaced as a whole.
        Flatten(layer.States, flat, faults);
        layer.States = std::move(flat);
        // A default that names a sub-machine becomes the state where that machine starts, as the
        // flat list no longer holds the machine.
        layer.Default = EntryOf(layer.Default);
        std::string lw = "layer " + layer.Name;
        for (auto& bone : layer.Mask)
            if (bone.rfind("path:", 0) != 0 && !BoneRoleFromName(bone))
                faults.push_back(lw + ": the mask names \"" + bone + "\", which is no bone role");
        for (auto& state : layer.States) {
            std::string where = lw + ", state " + state.Name;
            state.NameHash = NameHash(state.Name);
            state.FullNameHash = NameHash(layer.Name + "." + state.Name);
            // Cleared first, or a second Resolve would append the same hashes again.
            state.TagHashes.clear();
            for (auto& tag : state.Tags) state.TagHashes.push_back(NameHash(tag));
            state.ResolvedClip = state.Clip.empty() ? nullptr : clip(state.Clip, where);
            for (auto& child : state.Blend) child.Resolved = clip(child.Clip, where);
            if (state.Clip.empty() && state.Blend.empty()) faults.push_back(where + ": plays no clip");
            if (!state.Blend.empty()) {
                if (state.BlendX.empty()) faults.push_back(where + ": a blend names its parameter BlendX");
                state.BlendXParameter = parameter(state.BlendX, where, true);
                state.BlendYParameter = parameter(state.BlendY, where, true);
            }
            state.SpeedParameterIndex = parameter(state.SpeedParameter, where, true);
        }
        // With no default named, the first state is it. A named one starts at -1, so that a name
        // without a state is noticed below and then falls back to 0.
        int def = layer.Default.empty() ? 0 : -1;
        for (size_t i = 0; i < layer.States.size(); ++i)
            if (layer.States[i].Name == layer.Default) def = int(i);
        if (def < 0) faults.push_back(lw + ": there is no default state " + layer.Default);
        if (layer.States.empty()) faults.push_back(lw + ": has no states");
        layer.DefaultState = std::max(def, 0);
        for (auto& state : layer.States)
            for (auto& t : state.Transitions) ResolveTransition(t, layer, lw + ", state " + state.Name, faults);
        for (auto& t : layer.AnyState) ResolveTransition(t, layer, lw + ", any state", faults);
    }
    return faults;
}

// Works depth first and keeps the declared order: Idle, Air {Jump, Fall}, Run becomes Idle, Jump,
// Fall, Run. The sub-machine itself does not reach the list; its tags and transitions live on in
// its states.
void AnimatorController::Flatten(std::vector<StateDef>& states, std::vector<StateDef>& into,
                                 std::vector<std::string>& faults) {
    for (auto& state : states) {
        if (state.States.empty()) {
            into.push_back(std::move(state));
            continue;
        }
        if (!state.Clip.empty() || !state.Blend.empty() || !state.Behaviours.empty())
            faults.push_back("the sub-machine " + state.Name +
                             " plays its states, not a clip or behaviours of its own");
        std::vector<StateDef> inner;
        Flatten(state.States, inner, faults);
        // The inner list holds at least one state here, because States was not empty. The name has
        // to be read before the loop below moves the states away.
        machines_[state.Name] = state.Default.empty() ? inner.front().Name : state.Default;
        for (auto& child : inner) {
            child.Tags.insert(child.Tags.end(), state.Tags.begin(), state.Tags.end());
            // The child's own transitions stay in front. The animator takes the first one that
            // holds, so inner transitions win over those of the enclosing machine.
            child.Transitions.insert(child.Transitions.end(), state.Transitions.begin(), state.Transitions.end());
            into.push_back(std::move(child));
        }
    }
}

// Follows machines_ until a name is not a sub-machine. With Air -> Jumping and Jumping -> Rise,
// Air takes two hops and the third lookup misses, giving Rise; the loop allows one lookup more
// than there are machines, enough for the longest chain. Other names come back unchanged.
std::string AnimatorController::EntryOf(const std::string& name) const {
    std::string entry = name;
    // A sub-machine may start at another sub-machine; a ring of them ends at a name that no state has.
    for (size_t hops = 0; hops <= machines_.size(); ++hops) {
        auto found = machines_.find(entry);
        if (found == machines_.end()) return entry;
        entry = found->second;
    }
    return entry;
}

void AnimatorController::ResolveTransition(TransitionDef& t, const LayerDef& layer, const std::string& where,
                                           std::vector<std::string>& faults) {
    std::string w = where + " -> " + t.To;
    // Stays -1 when no state matches, and the animator passes over such a transition.
    t.Target = -1;
    std::string to = EntryOf(t.To);
    for (size_t i = 0; i < layer.States.size(); ++i)
        if (layer.States[i].Name == to) t.Target = int(i);
    if (t.Target < 0) faults.push_back(w + ": there is no state " + t.To);
    if (t.When.empty() && t.Exit < 0) faults.push_back(w + ": a transition needs a condition or an exit time");
    t.Conditions.clear();
    for (auto& text : t.When) {
        // The parts are split at spaces: "Forward > 0.1" gives the name Forward, the comparison >
        // and the value 0.1, whereas "Forward>0.1" would be looked up as one long name.
        std::istringstream in(text);
        std::string name, op, value;
        in >> name >> op >> value;
        Condition c;
        bool negate = !name.empty() && name[0] == '!';
        if (negate) name.erase(0, 1);
        c.Parameter = FindParameter(name);
        if (c.Parameter < 0) {
            faults.push_back(w + ": there is no parameter " + name);
            // Only conditions with a found parameter are stored, since the animator later uses the
            // index without checking it.
            continue;
        }
        ParameterKind kind = parameters_[size_t(c.Parameter)].Kind;
        if (op.empty()) {
            if (kind != ParameterKind::Bool && kind != ParameterKind::Trigger)
                faults.push_back(w + ": \"" + text + "\" compares a number with nothing");
            c.Mode = negate ? ConditionMode::IfNot : ConditionMode::If;
        } else {
            if (op == ">")
                c.Mode = ConditionMode::Greater;
            else if (op == "<")
                c.Mode = ConditionMode::Less;
            else if (op == "==")
                c.Mode = ConditionMode::Equals;
            else if (op == "!=")
                c.Mode = ConditionMode::NotEqual;
            else
                faults.push_back(w + ": \"" + text + "\" has no comparison >, <, == or !=");
            if (!ParseNumber(value, c.Value)) faults.push_back(w + ": \"" + text + "\" compares with no number");
            if (kind == ParameterKind::Trigger || kind == ParameterKind::Bool)
                faults.push_back(w + ": \"" + text + "\" compares a bool or trigger with a number");
        }
        t.Conditions.push_back(c);
    }
}

} // namespace Engine
