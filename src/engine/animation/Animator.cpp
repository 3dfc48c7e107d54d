#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

static const bool animatorRegistered = Register<Animator>();

namespace {

/// Animators on the fixed step pose the bodies before physics steps them.
constexpr int FixedStepOrder = -100;

/// Whether the player may see a body; kept across runs, as the runtime gives it once as it starts.
Animator::SightTest sightTest = nullptr;

/// Runs every enabled animator in the frame phase its update mode asks for.
struct AnimatorSystem {
    World* world = nullptr;
    std::vector<Animator*> live;
    bool iterating = false;

    void Install() {
        World& current = World::Current();
        if (world == &current) return;
        world = &current;
        current.AddPhaseHook(Phase::Animate, 0, [this] { Run(false); });
        current.AddPhaseHook(Phase::FixedStep, FixedStepOrder, [this] { Run(true); });
    }
    void Run(bool fixedStep) {
        iterating = true;
        // Animators enabled by a callback join at the end and run this pass too.
        for (size_t i = 0; i < live.size(); ++i) {
            Animator* animator = live[i];
            if (!animator || (animator->UpdateMode == AnimatorUpdateMode::FixedStep) != fixedStep) continue;
            float seconds = fixedStep                                                  ? Time::FixedDelta()
                            : animator->UpdateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDelta()
                                                                                       : Time::Delta();
            // Only an animator that may leave its bones alone asks whether it is seen.
            bool seen = animator->UnseenPoseEvery <= 1 || !sightTest || sightTest(animator->GetTransform().Position());
            animator->Evaluate(seconds, seen);
        }
        iterating = false;
        std::erase(live, nullptr);
    }
    void Remove(Animator* animator) {
        auto found = std::find(live.begin(), live.end(), animator);
        if (found == live.end()) return;
        if (iterating)
            *found = nullptr;
        else
            live.erase(found);
    }
};

AnimatorSystem& System() {
    static RunStatic<AnimatorSystem> system;
    return *system;
}

} // namespace

void Animator::Describe(Fields& fields) {
    fields.Add("Controller", &Animator::Controller)
        .Add("Overrides", &Animator::Overrides)
        .Add("Bones", &Animator::Bones)
        .Add("Avatar", &Animator::Avatar)
        .Add("UpdateMode", &Animator::UpdateMode)
        .Add("RootMotion", &Animator::RootMotion)
        .Add("ApplyRootMotion", &Animator::ApplyRootMotion)
        .Add("Speed", &Animator::Speed)
        .Add("UnseenPoseEvery", &Animator::UnseenPoseEvery);
}

void Animator::SetSightTest(SightTest test) { sightTest = test; }

void Animator::OnEnable() {
    System().Install();
    System().live.push_back(this);
    poseDue_ = true; // a body that comes out unseen is posed at once all the same
    if (Controller && !bound_) Bind();
}

void Animator::OnDisable() { System().Remove(this); }
void Animator::OnDestroy() { System().Remove(this); }

void Animator::SetController(AnimatorController* controller) {
    Unbind();
    Controller = controller;
    if (controller) Bind();
}

void Animator::SetAvatar(Engine::Avatar* avatar) {
    bool wasBound = bound_ != nullptr;
    Unbind();
    Avatar = avatar;
    if (wasBound) Bind();
}

void Animator::SetOverride(std::string_view clipName, AnimationClip* clip) {
    if (clip)
        Overrides[std::string(clipName)] = clip;
    else
        Overrides.erase(std::string(clipName));
    if (bound_) BindClips();
}

void Animator::Rebind() {
    Unbind();
    Bind();
}

void Animator::Evaluate(float seconds, bool seen) {
    if (Controller.Get() != bound_) Rebind();
    if (!bound_) return;
    bool bones = seen || poseDue_ || ++unposedEvaluations_ >= UnseenPoseEvery;
    if (bones) {
        unposedEvaluations_ = 0;
        poseDue_ = false;
    }
    // Game code called from here may rebind this animator; what follows then waits for the next evaluation.
    uint32_t binding = binding_;
    if (!entered_) EnterFirstStates();
    for (int i = 0; i < LayerCount(); ++i) UpdateLayer(i, seconds * Speed);
    for (int i = 0; i < LayerCount() && binding == binding_; ++i) RunBehaviours(i);
    if (binding != binding_) return;
    SamplePose(bones);
    ApplyPose(bones);
    DispatchEvents();
    if (binding != binding_) return;
    MoveRoot(seconds);
    if (binding != binding_) return;
    // The IK pass bends posed bones; its callbacks only set this pass's goals.
    if (bones) RunIK();
}

void Animator::EnterFirstStates() {
    entered_ = true;
    // The states playing now are entered first, also when code picked them before this evaluation.
    for (auto& layer : layers_) {
        bool queued = false;
        for (auto& e : layer.Enters) queued = queued || e.State == layer.Current.State;
        if (queued) continue;
        std::rotate(layer.Enters.rbegin(), layer.Enters.rbegin() + 1, layer.Enters.rend());
        layer.Enters[0] = layer.Current;
    }
}

void Animator::DispatchEvents() {
    // Events are gathered first: an operation may change this animator while it runs.
    for (size_t i = 0; i < pendingEvents_.size(); ++i) {
        const ClipEvent& e = *pendingEvents_[i];
        if (!Owner().CallOperation(e.Call, e.Argument))
            Log::Warning("{}: no component takes the clip event {}", DebugName(), e.Call);
    }
    pendingEvents_.clear();
}

void Animator::MoveRoot(float seconds) {
    Transform& transform = GetTransform();
    deltaPosition_ = transform.TransformVector(rootDelta_);
    deltaRotation_ = Math::AngleAxis(rootYaw_, Math::Up);
    velocity_ = seconds > 0 ? deltaPosition_ / seconds : Math::Zero;
    angularVelocity_ = seconds > 0 ? Vec3{0, rootYaw_ / seconds, 0} : Math::Zero;
    if (RootMotion == RootMotionMode::Automatic) {
        if (ApplyRootMotion) transform.SetPose(transform.Position() + deltaPosition_, RootRotation());
        return;
    }
    auto components = Owner().Components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() != this) Hooks::AnimatorMove(*components[i]);
}

Quat Animator::RootRotation() const { return Math::Normalize(deltaRotation_ * GetTransform().Rotation()); }

Transform* Animator::Bone(BoneRole role) const {
    if (role == BoneRole::Count) return nullptr;
    return roles_[size_t(role)].Get();
}

void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    ik_.LookWeight = Math::Clamp01(weight);
    ik_.BodyWeight = Math::Clamp01(body);
    ik_.HeadWeight = Math::Clamp01(head);
    ik_.EyesWeight = Math::Clamp01(eyes);
    ik_.Clamp = Math::Clamp01(clamp);
}

// Parameters

int Animator::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].Hash == hash) return int(i);
    return -1;
}

ParameterRun* Animator::Parameter(int hash, ParameterKind kind) {
    int index = FindParameter(hash);
    if (index < 0) {
        // Game code sets some parameters on every body each step; say so once per body, not every step.
        if (bound_ && std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
            warned_.push_back(hash);
            Log::Warning("{}: {} has no parameter with hash {}", DebugName(), bound_->Path(), hash);
        }
        return nullptr;
    }
    ParameterRun& p = parameters_[size_t(index)];
    bool numeric = kind == ParameterKind::Float || kind == ParameterKind::Int;
    bool isNumeric = p.Kind == ParameterKind::Float || p.Kind == ParameterKind::Int;
    if (numeric != isNumeric) {
        Log::Warning("{}: the parameter {} of {} is of another kind", DebugName(),
                     bound_->Parameters()[size_t(index)].Name, bound_->Path());
        return nullptr;
    }
    return &p;
}

void Animator::SetFloat(int hash, float value) {
    if (auto* p = Parameter(hash, ParameterKind::Float)) {
        p->Value = p->Kind == ParameterKind::Int ? float(Math::RoundToInt(value)) : value;
        p->Velocity = 0;
    }
}
void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
    if (auto* p = Parameter(hash, ParameterKind::Float))
        p->Value = dampTime > 0 ? Math::SmoothDamp(p->Value, value, p->Velocity, dampTime, deltaTime) : value;
}
void Animator::SetInt(int hash, int value) {
    if (auto* p = Parameter(hash, ParameterKind::Int)) p->Value = float(value);
}
void Animator::SetBool(int hash, bool value) {
    if (auto* p = Parameter(hash, ParameterKind::Bool)) p->Value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(int hash) { SetBool(hash, true); }
void Animator::ResetTrigger(int hash) { SetBool(hash, false); }
float Animator::GetFloat(int hash) const {
    int i = FindParameter(hash);
    return i < 0 ? 0.0f : parameters_[size_t(i)].Value;
}
int Animator::GetInt(int hash) const { return Math::RoundToInt(GetFloat(hash)); }
bool Animator::GetBool(int hash) const { return GetFloat(hash) != 0; }

} // namespace Engine
