#pragma once
// The records a clip is made of, as they are authored and as they are played.

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Fields.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

/// How a key is reached from the one before it.
enum class Ease { Linear, In, Out, InOut, Step };
float ApplyEase(Ease ease, float t);

/// One key pose: bone rotations (Euler degrees, added to the rest pose), bone moves (metres, added to the rest
/// position) and, optionally, the root's travel since the clip's start [x, y, z] or [x, y, z, yaw].
struct PoseKey {
    float Time = 0;
    Ease Shape = Ease::InOut;
    std::map<std::string, Vec3> Bones;
    std::map<std::string, Vec3> Move;
    std::vector<float> Root;
    static void Describe(Fields& fields) {
        fields.Add("Time", &PoseKey::Time)
            .Add("Ease", &PoseKey::Shape)
            .Add("Bones", &PoseKey::Bones)
            .Add("Move", &PoseKey::Move)
            .Add("Root", &PoseKey::Root);
    }
};

/// A walking or running cycle of two steps. Lengths in metres, angles in degrees, a stride is one step.
struct GaitSettings {
    float Stride = 0;        ///< 0: the clip is no gait
    float Cadence = 2;       ///< steps per second
    float Stance = 0.6f;     ///< share of the cycle that a foot is on the ground; below 0.5 gives a flight phase
    float StepHeight = 0.1f; ///< how high a swinging foot is lifted
    float Bounce = 0.03f;    ///< vertical travel of the hips
    float Sway = 0.02f;      ///< side travel of the hips over the standing foot
    float ArmSwing = 25;
    float ElbowBend = 20;
    float HipTwist = 6;
    float ShoulderTwist = 8;
    float Lean = 3;                                     ///< forward lean of the spine
    float Thigh = 0.425f, Shin = 0.43f, Ankle = 0.085f; ///< the body's leg; hip joints rest at their sum
    float HipWidth = 0.095f;                            ///< from the middle of the hips to each hip joint
    float Toe = 0.135f; ///< from the ankle to the ball of the foot, which a rising heel pivots on
    float Heading = 0;  ///< degrees of the travel from straight ahead: 180 backwards, 90 to the right
    float Sink = 0;     ///< metres the hips are held below standing height, for a crouching walk
    static void Describe(Fields& fields) {
        fields.Add("Stride", &GaitSettings::Stride)
            .Add("Cadence", &GaitSettings::Cadence)
            .Add("Stance", &GaitSettings::Stance)
            .Add("StepHeight", &GaitSettings::StepHeight)
            .Add("Bounce", &GaitSettings::Bounce)
            .Add("Sway", &GaitSettings::Sway)
            .Add("ArmSwing", &GaitSettings::ArmSwing)
            .Add("ElbowBend", &GaitSettings::ElbowBend)
            .Add("HipTwist", &GaitSettings::HipTwist)
            .Add("ShoulderTwist", &GaitSettings::ShoulderTwist)
            .Add("Lean", &GaitSettings::Lean)
            .Add("Thigh", &GaitSettings::Thigh)
            .Add("Shin", &GaitSettings::Shin)
            .Add("Ankle", &GaitSettings::Ankle)
            .Add("HipWidth", &GaitSettings::HipWidth)
            .Add("Toe", &GaitSettings::Toe)
            .Add("Heading", &GaitSettings::Heading)
            .Add("Sink", &GaitSettings::Sink);
    }
};

/// Calls a named operation on the animator's object with a constant argument.
struct ClipEvent {
    float Time = 0; ///< seconds
    std::string Call;
    OperationArgument Argument;
    static void Describe(Fields& fields) {
        fields.Add("Time", &ClipEvent::Time).Add("Call", &ClipEvent::Call).Add("Argument", &ClipEvent::Argument);
    }
};

/// Keys a float field of a component (by type name) on the animator's object or one below it (by path).
/// The field "Enabled" keys the component's enabled flag: on at 0.5 and above.
struct PropertyCurve {
    std::string Object; ///< path below the animator's object; empty for the object itself
    std::string Component;
    std::string Field;
    Curve Values;
    bool Optional = false; ///< a body without the component plays the clip without it, and says nothing
    static void Describe(Fields& fields) {
        fields.Add("Object", &PropertyCurve::Object)
            .Add("Component", &PropertyCurve::Component)
            .Add("Field", &PropertyCurve::Field)
            .Add("Values", &PropertyCurve::Values)
            .Add("Optional", &PropertyCurve::Optional);
    }
};

struct RotationKey {
    float Time;
    Quat Value;
    Ease Shape;
};
struct PositionKey {
    float Time;
    Vec3 Value;
    Ease Shape;
};
struct RootKey {
    float Time = 0;
    Vec3 Position{0, 0, 0};
    float Yaw = 0;
    Ease Shape = Ease::Linear;
};

/// One bone's keys. A bone is a role name ("LeftHand") or "path:Body/Prop" below the animator's object.
struct BoneTrack {
    std::string Bone;
    std::vector<RotationKey> Rotations;
    std::vector<PositionKey> Positions;
};

} // namespace Engine
