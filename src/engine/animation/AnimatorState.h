#pragma once
// What an animator knows at run time about its parameters, layers and states, and what it tells game code.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Humanoid.h"
#include "engine/core/Math.h"

#include <array>
#include <string_view>
#include <vector>

namespace Engine {

/// A state as game code sees it.
struct AnimatorStateInfo {
    int NameHash = 0;     ///< of the state's name
    int FullNameHash = 0; ///< of "Layer.State"
    const std::vector<int>* Tags = nullptr;
    float NormalizedTime = 0; ///< grows past 1 as a state keeps playing
    float Length = 0;         ///< seconds of one pass at speed 1
    float Speed = 0;          ///< the state's speed with its parameter, times the animator's
    bool Loop = false;

    bool IsName(std::string_view name) const {
        return Engine::NameHash(name) == NameHash || Engine::NameHash(name) == FullNameHash;
    }
    bool IsTag(std::string_view tag) const { return HasTag(Engine::NameHash(tag)); }
    bool HasTag(int hash) const {
        if (Tags)
            for (int t : *Tags)
                if (t == hash) return true;
        return false;
    }
};

struct ParameterRun {
    int Hash = 0;
    ParameterKind Kind = ParameterKind::Float;
    float Value = 0;    ///< bools, ints and triggers too
    float Velocity = 0; ///< of damped floats
};

struct StateRun {
    int State = -1;               ///< index in the layer
    float Time = 0, Previous = 0; ///< normalised, now and before this evaluation
};

struct LayerRun {
    StateRun Current, Next;
    const TransitionDef* Transition = nullptr; ///< null for a cross-fade asked for by code
    float Progress = 0;                        ///< 0..1 through the cross-fade
    float Duration = 0;                        ///< seconds
    float Weight = 1;
    bool InTransition() const { return Next.State >= 0; }
    // The states whose enter or exit is due this evaluation, in that order.
    std::array<StateRun, 4> Exits{}, Enters{};
};

/// A state of the controller with the clip bindings and behaviours of this animator.
struct StateBinding {
    const StateDef* Def = nullptr;
    int BehaviourBegin = 0, BehaviourEnd = 0;
    std::vector<int> Clips; ///< pose-buffer clip per clip of the state (one, or one per blend child)
};

enum class BehaviourCall { Enter, Update, Exit };

struct IKGoalRequest {
    Vec3 Position{0, 0, 0};
    Quat Rotation{1, 0, 0, 0};
    float PositionWeight = 0, RotationWeight = 0;
    Vec3 Hint{0, 0, 0};
    float HintWeight = 0;
};

struct IKRequest {
    std::array<IKGoalRequest, IKGoalCount> Goals;
    Vec3 LookAt{0, 0, 0};
    float LookWeight = 0, BodyWeight = 0, HeadWeight = 0, EyesWeight = 0, Clamp = 0.5f;
    void Reset() {
        for (auto& g : Goals) g.PositionWeight = g.RotationWeight = g.HintWeight = 0;
        LookWeight = BodyWeight = HeadWeight = EyesWeight = 0;
    }
};

} // namespace Engine
