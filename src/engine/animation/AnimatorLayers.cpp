// The animator's state machines: advancing states, taking transitions, cross-fades and the calls into
// state behaviours.

#include "engine/animation/Animator.h"

namespace Engine {

namespace {

// For a blend the first child decides for all of them; a state without a resolved clip does not
// loop.
bool Loops(const StateDef& def) {
    if (def.ResolvedClip) return def.ResolvedClip->Loop;
    return !def.Blend.empty() && def.Blend.front().Resolved && def.Blend.front().Resolved->Loop;
}

/// A looping state passes its exit time once per pass; any other state from then on.
bool ExitReached(const StateRun& run, float exit, bool loop) {
    if (exit < 0) return true;
    // From 1 upwards the exit time counts whole passes, even for a loop: 2.5 is reached after two
    // and a half passes and stays reached.
    if (!loop || exit >= 1) return run.Time >= exit;
    // True when the last step crossed the exit point of some pass. With exit 0.8, a step from 1.7
    // to 1.9 gives floors 0 and 1, so it is reached; the next step to 2.1 gives 1 and 1, so it is
    // not. Comparing for inequality makes it work backwards too.
    return std::floor(run.Time - exit) != std::floor(run.Previous - exit);
}

// Takes the first free slot, one with a negative State, so calls later run in the order queued.
// When no slot is free the run is not added.
template <size_t N>
void Queue(std::array<StateRun, N>& list, const StateRun& run) {
    for (auto& slot : list)
        if (slot.State < 0) {
            slot = run;
            return;
        }
}

} // namespace

float Animator::StateSpeed(const StateDef& def) const {
    float speed = def.Speed;
    if (def.SpeedParameterIndex >= 0) speed *= parameters_[size_t(def.SpeedParameterIndex)].Value;
    return speed;
}

// Leaves the result in the first entries of pose_.BlendWeights, which all states share: use it
// before asking for another state. The buffer must already have room for the state's children. The
// weights sum to 1, and a plain clip counts as a single child.
void Animator::ClipWeights(int layer, int state) const {
    const StateDef& def = *StateOf(layer, state).Def;
    std::vector<float>& w = pose_.BlendWeights;
    size_t n = std::max<size_t>(def.Blend.size(), 1);
    std::fill(w.begin(), w.begin() + long(n), 0.0f);
    if (def.Blend.empty()) {
        w[0] = 1;
        return;
    }
    float x = def.BlendXParameter >= 0 ? parameters_[size_t(def.BlendXParameter)].Value : 0;
    if (def.BlendYParameter < 0) {
        // 1D: the two children around the value share it; beyond the ends the end child plays alone.
        int below = -1, above = -1;
        // Finds the nearest threshold on each side, so the children need not be sorted. With
        // thresholds 0, 1, 2 and x = 1.25, below is 1, above is 2 and u is 0.25, which gives the
        // weights 0, 0.75 and 0.25.
        for (size_t i = 0; i < def.Blend.size(); ++i) {
            float t = def.Blend[i].Threshold;
            if (t <= x && (below < 0 || t > def.Blend[size_t(below)].Threshold)) below = int(i);
            if (t >= x && (above < 0 || t < def.Blend[size_t(above)].Threshold)) above = int(i);
        }
        if (below < 0) below = above;
        if (above < 0) above = below;
        float a = def.Blend[size_t(below)].Threshold, b = def.Blend[size_t(above)].Threshold;
        float u = b > a ? (x - a) / (b - a) : 0.0f;
        // Added rather than assigned, because both may be the same child: 1 - 0 plus 0 keeps its
        // weight at 1, where an assignment would end at 0.
        w[size_t(below)] += 1 - u;
        w[size_t(above)] += u;
        return;
    }
    // 2D: gradient bands; each child's weight falls off towards every other child.
    Vec2 p{x, parameters_[size_t(def.BlendYParameter)].Value};
    // For children at (0,0), (1,0) and (0,1) and the point (0.25, 0.5), the smallest falloffs are
    // 0.5, 0.25 and 0.5. Their total is 1.25, so the final weights are 0.4, 0.2 and 0.4.
    float total = 0;
    for (size_t i = 0; i < def.Blend.size(); ++i) {
        Vec2 pi = def.Blend[i].Position;
        float weight = 1;
        for (size_t j = 0; j < def.Blend.size(); ++j) {
            if (i == j) continue;
            Vec2 edge = def.Blend[j].Position - pi;
            float lengthSquared = glm::dot(edge, edge);
            // Two children at the same point have no direction between them; skipping the pair
            // avoids a division by zero.
            if (lengthSquared <= 0) continue;
            weight = std::min(weight, Math::Clamp01(1 - glm::dot(p - pi, edge) / lengthSquared));
        }
        w[i] = weight;
        total += weight;
    }
    // Should every weight be zero, the first child plays alone instead of dividing by zero.
    for (size_t i = 0; i < def.Blend.size(); ++i) w[i] = total > 0 ? w[i] / total : (i == 0 ? 1.0f : 0.0f);
}

// The average of the clip lengths by blend weight: 0.25 of a 1 s clip and 0.75 of a 2 s clip last
// 1.75 s. It therefore changes with the blend parameters. As it calls ClipWeights, it overwrites
// the shared weights.
float Animator::StateLength(int layer, int state) const {
    const StateBinding& binding = StateOf(layer, state);
    ClipWeights(layer, state);
    float length = 0;
    for (size_t i = 0; i < binding.Clips.size(); ++i)
        if (const AnimationClip* clip = pose_.Clips[size_t(binding.Clips[i])].Clip)
            length += pose_.BlendWeights[i] * clip->Length;
    return length;
}

AnimatorStateInfo Animator::InfoOf(int layer, const StateRun& run) const {
    AnimatorStateInfo info;
    if (run.State < 0) return info;
    const StateDef& def = *StateOf(layer, run.State).Def;
    info.NameHash = def.NameHash;
    info.FullNameHash = def.FullNameHash;
    // Points into the controller's state rather than copying, so the info must not outlive that
    // state.
    info.Tags = &def.TagHashes;
    info.NormalizedTime = run.Time;
    info.Length = StateLength(layer, run.State);
    info.Speed = StateSpeed(def) * Speed;
    info.Loop = Loops(def);
    return info;
}

// Time is in passes and is not wrapped: 0.5 s of a 2 s state at speed 1 adds 0.25, and 2.25 means
// the third pass. Previous keeps the start of the step, which ExitReached needs to see a crossing.
// A state of zero length stands still.
void Animator::Advance(int layer, StateRun& run, float seconds) {
    run.Previous = run.Time;
    float length = StateLength(layer, run.State);
    if (length > 0) run.Time += seconds * StateSpeed(*StateOf(layer, run.State).Def) / length;
}

void Animator::UpdateLayer(int layer, float seconds) {
    LayerRun& run = layers_[size_t(layer)];
    Advance(layer, run.Current, seconds);
    if (run.InTransition()) {
        Advance(layer, run.Next, seconds);
        // The fade moves forward even when time runs backwards, so it still ends.
        run.Progress = run.Duration > 0 ? run.Progress + std::abs(seconds) / run.Duration : 1.0f;
        if (run.Progress >= 1) {
            CollectEvents(layer, run.Current); // the source's last stretch is not sampled, but its events count
            FinishTransition(layer);
        }
    }
    // Tried after the step, so exit times see the new Time. A fade that has just finished already
    // lets its destination's transitions be tried here.
    TryTransitions(layer);
}

// Starts at most one transition per call, the first that holds: any-state ones come before the
// state's own, each in declared order. During a fade, only the running transition's Interrupt
// setting opens the way to others.
bool Animator::TryTransitions(int layer) {
    LayerRun& run = layers_[size_t(layer)];
    const LayerDef& def = bound_->Layers[size_t(layer)];
    if (!run.InTransition()) {
        for (auto& t : def.AnyState)
            if ((t.ToSelf || t.Target != run.Current.State) && TryTransition(layer, t, run.Current)) return true;
        for (auto& t : StateOf(layer, run.Current.State).Def->Transitions)
            if (TryTransition(layer, t, run.Current)) return true;
        return false;
    }
    // A fade started without a TransitionDef has no Interrupt setting, so no transition cuts it
    // short.
    if (!run.Transition || run.Transition->Interrupt == Interruption::None) return false;
    // Transitions to the state already being faded in are skipped, or they would keep restarting
    // the fade.
    for (auto& t : def.AnyState)
        if (t.Target != run.Next.State && TryTransition(layer, t, run.Current)) return true;
    StateRun from = run.Transition->Interrupt == Interruption::Source ? run.Current : run.Next;
    for (auto& t : StateOf(layer, from.State).Def->Transitions)
        if (t.Target != run.Next.State && TryTransition(layer, t, from)) return true;
    return false;
}

bool Animator::TryTransition(int layer, const TransitionDef& t, const StateRun& from) {
    if (t.Target < 0) return false;
    if (!ExitReached(from, t.Exit, Loops(*StateOf(layer, from.State).Def))) return false;
    if (!ConditionsHold(t)) return false;
    // Triggers are consumed only once nothing can stop the transition. Done earlier, a trigger set
    // while the exit time is still ahead would be lost.
    ConsumeTriggers(t);
    StartTransition(layer, t.Target, t.Duration, t.Offset, &t);
    return true;
}

// All conditions must hold, and an empty list does, which lets a transition run on its exit time
// alone. Equality is exact on floats, so it suits whole numbers best.
bool Animator::ConditionsHold(const TransitionDef& t) const {
    for (const Condition& c : t.Conditions) {
        float v = parameters_[size_t(c.Parameter)].Value;
        bool holds = false;
        switch (c.Mode) {
        case ConditionMode::If:
            holds = v != 0;
            break;
        case ConditionMode::IfNot:
            holds = v == 0;
            break;
        case ConditionMode::Greater:
            holds = v > c.Value;
            break;
        case ConditionMode::Less:
            holds = v < c.Value;
            break;
        case ConditionMode::Equals:
            holds = v == c.Value;
            break;
        case ConditionMode::NotEqual:
            holds = v != c.Value;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

// The parameters are shared by all layers, so a transition checked afterwards, in whichever layer,
// finds the trigger unset.
void Animator::ConsumeTriggers(const TransitionDef& t) {
    for (const Condition& c : t.Conditions)
        if (parameters_[size_t(c.Parameter)].Kind == ParameterKind::Trigger) parameters_[size_t(c.Parameter)].Value = 0;
}

void Animator::StartTransition(int layer, int target, float seconds, float offset, const TransitionDef* t) {
    LayerRun& run = layers_[size_t(layer)];
    if (run.InTransition()) {
        // Cut short: the state that shows most becomes the source of the new cross-fade.
        if (run.Progress >= 0.5f) {
            if (entered_) Queue(run.Exits, run.Current);
            run.Current = run.Next;
        } else if (entered_) {
            Queue(run.Exits, run.Next);
        }
        // Next has been moved or queued by now. Emptying it keeps Switch, called below for a zero
        // duration, from queueing the same run for exit again.
        run.Next = {};
    }
    if (seconds <= 0) {
        Switch(layer, target, offset);
        return;
    }
    // Previous starts equal to Time, so the jump to the offset does not count as crossing an exit
    // time.
    run.Next = {target, offset, offset};
    run.Transition = t;
    run.Progress = 0;
    run.Duration = seconds;
    // The destination is entered when the fade starts, while the source is left only in
    // FinishTransition; in between both get updates.
    Queue(run.Enters, run.Next);
}

void Animator::FinishTransition(int layer) {
    LayerRun& run = layers_[size_t(layer)];
    Queue(run.Exits, run.Current);
    run.Current = run.Next;
    run.Next = {};
    run.Transition = nullptr;
    run.Progress = 0;
}

// Changes state without a fade. A running fade is dropped, and both its states are queued to be
// left.
void Animator::Switch(int layer, int state, float normalisedTime) {
    LayerRun& run = layers_[size_t(layer)];
    // Before the first evaluation nothing has been entered, so nothing is left.
    if (entered_) {
        Queue(run.Exits, run.Current);
        if (run.InTransition()) Queue(run.Exits, run.Next);
    }
    run.Current = {state, normalisedTime, normalisedTime};
    run.Next = {};
    run.Transition = nullptr;
    run.Progress = 0;
    Queue(run.Enters, run.Current);
}

// Calls the queued exits, then the enters, then the update of each playing state, so a newly
// entered state hears OnStateEnter before its first update. A changed binding_ means that a
// behaviour has rebound the animator, and the remaining calls are then dropped.
void Animator::RunBehaviours(int layer) {
    LayerRun& run = layers_[size_t(layer)];
    uint32_t generation = binding_;
    auto call = [&](const StateRun& state, BehaviourCall what) {
        if (state.State < 0 || generation != binding_) return;
        const StateBinding& bound = StateOf(layer, state.State);
        // Leaves early for states without behaviours, which saves working out their blend and
        // length in InfoOf.
        if (bound.BehaviourBegin == bound.BehaviourEnd) return;
        AnimatorStateInfo info = InfoOf(layer, state);
        // A behaviour that rebinds this animator ends the loop before anything reads the old states again.
        int begin = bound.BehaviourBegin, end = bound.BehaviourEnd;
        for (int i = begin; i < end && generation == binding_; ++i) {
            StateBehaviour& b = *behaviours_[size_t(i)];
            if (what == BehaviourCall::Enter)
                b.OnStateEnter(*this, info, layer);
            else if (what == BehaviourCall::Update)
                b.OnStateUpdate(*this, info, layer);
            else
                b.OnStateExit(*this, info, layer);
        }
    };
    // Copies: a behaviour may play another state, which queues more calls for the next evaluation.
    auto exits = run.Exits;
    auto enters = run.Enters;
    // Emptied before the calls; done afterwards, it would wipe out what the behaviours queue
    // meanwhile.
    run.Exits.fill({});
    run.Enters.fill({});
    for (auto& s : exits) call(s, BehaviourCall::Exit);
    for (auto& s : enters) call(s, BehaviourCall::Enter);
    // After a rebind, run belongs to the old binding and must not be read again.
    if (generation != binding_) return;
    call(run.Current, BehaviourCall::Update);
    if (generation == binding_ && run.InTransition()) call(run.Next, BehaviourCall::Update);
}

} // namespace Engine
