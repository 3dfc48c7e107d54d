#pragma once
// A joint that turns about one axis only: doors, turrets, knees. Limits and motor may change at any time.

#include "engine/physics/Joint.h"

namespace Engine {

struct HingeLimits {
    float Min = -90, Max = 90; ///< degrees about Axis, from the pose at capture
    static void Describe(Fields& fields);
};

struct HingeMotor {
    float TargetVelocity = 0; ///< degrees a second
    float Force = 0;          ///< N·m the motor may use
    static void Describe(Fields& fields);
};

class HingeJoint final : public Joint {
public:
    static void Describe(Fields& fields);

    bool UseLimits = false;
    HingeLimits Limits;
    bool UseMotor = false;
    HingeMotor Motor;

    /// Degrees turned about the axis since the capture; 0 while not simulated.
    float Angle() const;
};

} // namespace Engine
