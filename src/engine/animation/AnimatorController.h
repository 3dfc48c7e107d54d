#pragma once
// The state machines of a body: parameters, layers, states that play a clip or a blend of clips, and the
// transitions between them. Shared by every animator that uses it; the animator keeps all run-time state.
// Lives in assets/animators. Parameters are written compactly: "Forward": "float", "Speed": "float 1",
// "Jump": "trigger"; conditions as "Forward > 0.1", "OnGround", "!Crouch", "Melee == 2", "Jump".
// Animators point into its layers and states: change it in code only before they bind, then Resolve().

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/assets/Assets.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

enum class ParameterKind { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
/// Which state's transitions may cut a running transition short.
enum class Interruption { None, Source, Destination };
enum class LayerBlending { Override, Additive };

struct ParameterDef {
    std::string Name;
    ParameterKind Kind = ParameterKind::Float;
    float Default = 0;
    int Hash = 0;
};

struct Condition {
    int Parameter = -1;
    ConditionMode Mode = ConditionMode::If;
    float Value = 0;
};

struct TransitionDef {
    std::string To;
    std::vector<std::string> When;
    float Exit = -1;        ///< normalised time the source must reach first; negative: none
    float Duration = 0.25f; ///< seconds of cross-fade
    float Offset = 0;       ///< normalised time at which the destination starts
    Interruption Interrupt = Interruption::None;
    bool ToSelf = false; ///< an any-state transition may restart its own destination
    static void Describe(Fields& fields) {
        fields.Add("To", &TransitionDef::To)
            .Add("When", &TransitionDef::When)
            .Add("Exit", &TransitionDef::Exit)
            .Add("Duration", &TransitionDef::Duration)
            .Add("Offset", &TransitionDef::Offset)
            .Add("Interrupt", &TransitionDef::Interrupt)
            .Add("ToSelf", &TransitionDef::ToSelf);
    }
    // Resolved on load.
    int Target = -1;
    std::vector<Condition> Conditions;
};

/// A clip of a blend: placed at a threshold along one parameter, or at a point in the plane of two.
struct BlendChild {
    std::string Clip;
    float Threshold = 0;
    Vec2 Position{0, 0};
    static void Describe(Fields& fields) {
        fields.Add("Clip", &BlendChild::Clip)
            .Add("Threshold", &BlendChild::Threshold)
            .Add("Position", &BlendChild::Position);
    }
    AnimationClip* Resolved = nullptr;
};

struct StateDef {
    std::string Name;
    std::string Clip;              ///< a plain state; or
    std::vector<BlendChild> Blend; ///< a blend along BlendX (1D) or over BlendX and BlendY (2D)
    std::string BlendX, BlendY;
    float Speed = 1;
    std::string SpeedParameter; ///< multiplies Speed; negative plays backwards
    std::vector<std::string> Tags;
    /// False keeps the clips' events to themselves: a clip shared with another body can carry calls that only
    /// that body's components take.
    bool Events = true;
    std::vector<TransitionDef> Transitions;
    std::vector<StateBehaviourDef> Behaviours;
    /// A state machine within the layer instead of a clip: its states play in its place, entered at Default.
    /// Its transitions leave from each of them and its tags mark them; it flattens into the layer on load.
    std::vector<StateDef> States;
    std::string Default;
    static void Describe(Fields& fields) {
        fields.Add("Name", &StateDef::Name)
            .Add("Clip", &StateDef::Clip)
            .Add("Blend", &StateDef::Blend)
            .Add("BlendX", &StateDef::BlendX)
            .Add("BlendY", &StateDef::BlendY)
            .Add("Speed", &StateDef::Speed)
            .Add("SpeedParameter", &StateDef::SpeedParameter)
            .Add("Tags", &StateDef::Tags)
            .Add("Events", &StateDef::Events)
            .Add("Transitions", &StateDef::Transitions)
            .Add("Behaviours", &StateDef::Behaviours)
            .Add("States", &StateDef::States)
            .Add("Default", &StateDef::Default);
    }
    // Resolved on load.
    AnimationClip* ResolvedClip = nullptr;
    int BlendXParameter = -1, BlendYParameter = -1, SpeedParameterIndex = -1;
    int NameHash = 0, FullNameHash = 0;
    std::vector<int> TagHashes;
};

struct LayerDef {
    std::string Name;
    float Weight = 1;
    LayerBlending Blending = LayerBlending::Override;
    std::vector<std::string> Mask; ///< bone roles or "path:A/B"; empty: every bone
    bool IKPass = false;           ///< runs the IK callbacks with this layer's index
    std::string Default;
    std::vector<StateDef> States;
    std::vector<TransitionDef> AnyState;
    static void Describe(Fields& fields) {
        fields.Add("Name", &LayerDef::Name)
            .Add("Weight", &LayerDef::Weight)
            .Add("Blending", &LayerDef::Blending)
            .Add("Mask", &LayerDef::Mask)
            .Add("IKPass", &LayerDef::IKPass)
            .Add("Default", &LayerDef::Default)
            .Add("States", &LayerDef::States)
            .Add("AnyState", &LayerDef::AnyState);
    }
    int DefaultState = 0;
};

class AnimatorController final : public Asset {
public:
    static void Describe(Fields& fields) {
        fields.Add("Parameters", &AnimatorController::ParameterText).Add("Layers", &AnimatorController::Layers);
    }
    std::map<std::string, std::string> ParameterText;
    std::vector<LayerDef> Layers;

    /// Resolves names into indices and clips; returns the faults (a missing clip, parameter or state).
    std::vector<std::string> Resolve();

    const std::vector<ParameterDef>& Parameters() const { return parameters_; }
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const; ///< by name or "Layer.Name"; -1 when none
    int FindStateByHash(int layer, int hash) const;
    /// Every clip that a state names, for binding and checks.
    std::vector<AnimationClip*> Clips() const;

private:
    void OnLoaded(LoadContext& context) override;
    void ResolveTransition(TransitionDef& t, const LayerDef& layer, const std::string& where,
                           std::vector<std::string>& faults);
    void Flatten(std::vector<StateDef>& states, std::vector<StateDef>& into, std::vector<std::string>& faults);
    /// The state that a transition into a sub-machine goes to.
    std::string EntryOf(const std::string& name) const;
    std::vector<ParameterDef> parameters_;
    std::map<std::string, std::string> machines_; ///< sub-machine -> the state it starts at
};

} // namespace Engine
