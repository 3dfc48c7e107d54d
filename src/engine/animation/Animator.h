#pragma once
// Plays a controller on a body. Root motion alone moves people, and clip events and state behaviours fire
// shots and blows, so this is gameplay. Each evaluation runs the state machines, blends the clips into the
// bones (ordinary transforms), fires clip events, hands on or applies root motion, then runs the IK pass.
// An enabled animator rewrites its bones every frame, also off screen, unless it is told to pose them only now
// and then while the player cannot see the body; a disabled one leaves them as they are.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/Avatar.h"
#include "engine/animation/Humanoid.h"
#include "engine/animation/PoseBuffer.h"
#include "engine/scene/Component.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorUpdateMode { GameTime, FixedStep, UnscaledTime };
/// Automatic moves the object by the root motion (when ApplyRootMotion); Callback hands it to OnAnimatorMove.
enum class RootMotionMode { Automatic, Callback };

class Animator final : public Component {
public:
    static void Describe(Fields& fields);

    Ref<AnimatorController> Controller;
    std::map<std::string, Ref<AnimationClip>> Overrides; ///< clip name ("DummyAction") -> clip played instead
    std::map<std::string, std::string> Bones;            ///< role -> path below this object; wins over the avatar
    Ref<Engine::Avatar> Avatar; ///< names each role's bone; roles neither lists are found by the role's own name
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::GameTime;
    RootMotionMode RootMotion = RootMotionMode::Automatic;
    bool ApplyRootMotion = true;
    float Speed = 1;
    /// While the player cannot see the body its bones are posed only every this many evaluations; the states,
    /// clip events, animated properties and root motion still run in every one, so what the body does is the
    /// same. 1 poses the bones in every evaluation.
    int UnseenPoseEvery = 1;

    /// Whether the player may see a body standing at a point. The game's runtime gives one that asks the main
    /// camera; without one every body counts as seen.
    using SightTest = bool (*)(Vec3 position);
    static void SetSightTest(SightTest test);

    /// Swaps the controller; all state, parameters and behaviours start afresh.
    void SetController(AnimatorController* controller);
    /// Finds the bones by another avatar's names; a bound animator starts afresh on them.
    void SetAvatar(Engine::Avatar* avatar);
    /// Plays `clip` wherever the controller names the clip called `clipName`; null takes the override away.
    void SetOverride(std::string_view clipName, AnimationClip* clip);
    /// Puts the bones back to their rest pose and starts every layer afresh at its default state.
    void Rebind();
    bool IsInitialised() const { return bound_ != nullptr; }
    /// Advances by `seconds` and evaluates; the engine calls it in the frame phase the update mode picks, saying
    /// whether the body may be seen. An unseen evaluation leaves the bones as they are unless it is the
    /// UnseenPoseEvery-th since they were last posed; the pose depends on the states alone, so the next posed
    /// evaluation puts the bones where they would have been.
    void Evaluate(float seconds, bool seen = true);

    // Parameters, by name or by a hash computed once with NameHash().
    void SetFloat(int hash, float value);
    /// Moves towards the value with a spring of `dampTime` seconds over `deltaTime`.
    void SetFloat(int hash, float value, float dampTime, float deltaTime);
    void SetInt(int hash, int value);
    void SetBool(int hash, bool value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    float GetFloat(int hash) const;
    int GetInt(int hash) const;
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(NameHash(name), value); }
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(NameHash(name), value, dampTime, deltaTime);
    }
    void SetInt(std::string_view name, int value) { SetInt(NameHash(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(NameHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(NameHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(NameHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(NameHash(name)); }
    int GetInt(std::string_view name) const { return GetInt(NameHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(NameHash(name)); }
    bool HasParameter(int hash) const { return FindParameter(hash) >= 0; }

    // States. During a transition the current state is the source and the next state the destination.
    int LayerCount() const { return int(layers_.size()); }
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    AnimatorStateInfo GetNextStateInfo(int layer) const; ///< empty (hash 0) outside a transition
    bool IsInTransition(int layer) const;
    /// The clip that weighs most in the current state, or null.
    const AnimationClip* GetCurrentClip(int layer) const;
    /// Switches at once; layer -1 picks the first layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalisedTime = 0);
    void Play(int stateHash, int layer = -1, float normalisedTime = 0);
    /// Cross-fades over `seconds` from whatever plays now.
    void CrossFade(std::string_view state, float seconds, int layer = -1, float normalisedTime = 0);
    void CrossFade(int stateHash, float seconds, int layer = -1, float normalisedTime = 0);

    // Root motion of the last evaluation, in world space.
    Vec3 DeltaPosition() const { return deltaPosition_; }
    Vec3 Velocity() const { return velocity_; }
    Vec3 AngularVelocity() const { return angularVelocity_; } ///< degrees per second about each axis
    /// The object's rotation with this evaluation's turn added.
    Quat RootRotation() const;

    /// A humanoid bone, or null when the body has none in that role.
    Transform* Bone(BoneRole role) const;

    // IK, set from OnAnimatorIK; every weight is back to 0 before each pass.
    void SetLookAtPosition(Vec3 position) { ik_.LookAt = position; }
    /// Body, head and eyes are shares of `weight`; `clamp` 0 lets the look turn freely, 1 holds it still.
    void SetLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f);
    void SetIKPosition(IKGoal goal, Vec3 position) { ik_.Goals[size_t(goal)].Position = position; }
    void SetIKRotation(IKGoal goal, Quat rotation) { ik_.Goals[size_t(goal)].Rotation = rotation; }
    void SetIKPositionWeight(IKGoal goal, float weight) {
        ik_.Goals[size_t(goal)].PositionWeight = Math::Clamp01(weight);
    }
    void SetIKRotationWeight(IKGoal goal, float weight) {
        ik_.Goals[size_t(goal)].RotationWeight = Math::Clamp01(weight);
    }
    void SetIKHintPosition(IKHint hint, Vec3 position) { ik_.Goals[size_t(hint)].Hint = position; }
    void SetIKHintPositionWeight(IKHint hint, float weight) {
        ik_.Goals[size_t(hint)].HintWeight = Math::Clamp01(weight);
    }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Binding (AnimatorBinding.cpp)
    void Bind();
    void Unbind();
    void BindBones();
    void BindClips();
    int BindClip(const AnimationClip* authored);
    int BindProperty(const PropertyCurve& curve);

    // State machines (AnimatorLayers.cpp)
    void UpdateLayer(int layer, float seconds);
    bool TryTransitions(int layer);
    bool TryTransition(int layer, const TransitionDef& transition, const StateRun& from);
    bool ConditionsHold(const TransitionDef& transition) const;
    void ConsumeTriggers(const TransitionDef& transition);
    void StartTransition(int layer, int target, float seconds, float offset, const TransitionDef* transition);
    void FinishTransition(int layer);
    void Switch(int layer, int state, float normalisedTime);
    void Advance(int layer, StateRun& run, float seconds);
    void RunBehaviours(int layer);
    StateBinding& StateOf(int layer, int state) { return states_[size_t(layerFirstState_[size_t(layer)] + state)]; }
    const StateBinding& StateOf(int layer, int state) const {
        return states_[size_t(layerFirstState_[size_t(layer)] + state)];
    }
    AnimatorStateInfo InfoOf(int layer, const StateRun& run) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(const StateDef& def) const;
    /// Fills pose_.BlendWeights with each clip's share of the state.
    void ClipWeights(int layer, int state) const;

    // Pose (AnimatorPose.cpp)
    /// Without `bones` only the root motion, the events and the animated properties are gathered.
    void SamplePose(bool bones);
    void SampleState(int layer, const StateRun& run, float weight, bool bones);
    void CollectEvents(int layer, const StateRun& run);
    void ApplyPose(bool bones);

    // IK (AnimatorIK.cpp)
    void RunIK();
    void SolveLimb(IKGoal goal);
    void SolveLookAt();

    int FindParameter(int hash) const;
    ParameterRun* Parameter(int hash, ParameterKind kind);
    int LayerOf(int stateHash, int layer) const;
    void EnterFirstStates();
    void DispatchEvents();
    void MoveRoot(float seconds);

    AnimatorController* bound_ = nullptr;
    uint32_t binding_ = 0; ///< grows with each bind, so callbacks that rebind are noticed
    std::vector<std::unique_ptr<StateBehaviour>> retired_; ///< unbound while one of them may still be running
    bool entered_ = false;                                 ///< the default states' enter has run
    int unposedEvaluations_ = 0;                           ///< unseen evaluations since the bones were posed
    bool poseDue_ = true;                                  ///< the next evaluation poses the bones, seen or not
    std::vector<ParameterRun> parameters_;
    std::vector<LayerRun> layers_;
    std::vector<StateBinding> states_; ///< every state of every layer, layer by layer
    std::vector<int> layerFirstState_;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours_;
    mutable PoseBuffer pose_;
    std::array<Ref<Transform>, BoneRoleCount> roles_;
    std::vector<const ClipEvent*> pendingEvents_;
    std::vector<int> warned_; ///< parameter hashes already reported missing
    IKRequest ik_;
    std::array<Vec3, 6> lookAxes_{}; ///< each look bone's forward in its own space: spine, chest, neck, head, eyes

    Vec3 rootDelta_{0, 0, 0}; ///< body frame
    float rootYaw_ = 0;
    Vec3 deltaPosition_{0, 0, 0}, velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};
    Quat deltaRotation_{1, 0, 0, 0};
};

} // namespace Engine
