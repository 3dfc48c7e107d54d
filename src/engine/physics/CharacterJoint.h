#pragma once
// A ball joint with limits for ragdolls: twist about Axis between two angles, and swing away from it, about
// SwingAxis and about the third axis, each up to a limit.

#include "engine/physics/Joint.h"

namespace Engine {

class CharacterJoint final : public Joint {
public:
    static void Describe(Fields& fields);

    Vec3 SwingAxis{0, 1, 0};   ///< own object's space
    float LowTwistLimit = -20; ///< degrees about Axis
    float HighTwistLimit = 70; ///< degrees about Axis
    float Swing1Limit = 40;    ///< degrees about SwingAxis
    float Swing2Limit = 40;    ///< degrees about the axis square to both

private:
    Vec3 SecondaryAxis() const override { return SwingAxis; }
};

} // namespace Engine
