#pragma once
// A wheel on a spring under the nearest rigid body above it. Each step it casts down from its transform; its
// centre hangs up to the suspension distance below, the spring and damper carry the body, and the tyre grips
// the ground forward and sideways up to the limits of its grip curves. Motor torque, brake torque, steer
// angle and radius stay as written until written again; braked, or let coast by its driver, with no motor torque,
// the drivetrain holds the wheel back too. The wheel spins for real, also in the air.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Engine {

class Collider;
class RigidBody;

/// How much of the load a tyre can push with, by how fast it slides over the ground.
struct TyreGrip {
    float PeakSlip = 0.5f;  ///< m/s: up to this slide the tyre holds with its peak grip
    float PeakGrip = 1.0f;  ///< force per load
    float SlideSlip = 1.5f; ///< m/s: from this slide on the tyre holds with its slide grip
    float SlideGrip = 0.7f; ///< force per load
    float Stiffness = 1.0f; ///< scales both grips: 0 is ice
    static void Describe(Fields& fields);
    /// Force per load at a sliding speed in m/s.
    float At(float slip) const;
};

struct WheelHit {
    Ref<Engine::Collider> Collider;
    Vec3 Point{0};
    Vec3 Normal{0};
    float Force = 0;        ///< N, the suspension's push
    float ForwardSlip = 0;  ///< m/s, tyre surface speed minus ground speed along the wheel
    float SidewaysSlip = 0; ///< m/s, ground speed across the wheel
};

class PhysicsWheel final : public Component {
public:
    static void Describe(Fields& fields);

    float Mass = 20;                 ///< kg, for the wheel's spin
    float Radius = 0.35f;            ///< m
    float SuspensionDistance = 0.3f; ///< m of travel below the transform
    float Spring = 35000;            ///< N per metre of compression
    float Damper = 4500;             ///< N per m/s of compression speed
    TyreGrip ForwardGrip;
    TyreGrip SidewaysGrip{0.3f, 1.0f, 1.0f, 0.8f, 1.0f};
    float MotorTorque = 0; ///< N·m, positive rolls forward
    float BrakeTorque = 0; ///< N·m, always slows the spin and never reverses it
    /// N·m more by which the drivetrain holds a wheel back while the motor gives no torque and the wheel is braked
    /// or `Coasting`: a car left in gear with its brake on, as a car is that nobody drives, comes to a stand on a
    /// light brake, and one whose driver lifts off the pedal slows as a car in gear does. A wheel that rolls on
    /// unbraked by itself (a motor cut at top speed, a city driver between two pushes), or that the motor drives,
    /// knows nothing of it. It never reverses the spin, nor holds a standing wheel.
    float EngineBraking = 0;
    /// The driver's foot is off both pedals: what only the driver can tell from a motor that merely gives no torque.
    bool Coasting = false;
    float SteerAngle = 0; ///< degrees about the transform's up, positive to the right
    LayerMask Ground = LayerMask::All();

    RigidBody* Body() const;
    bool IsGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    float Rpm() const; ///< revolutions a minute, positive rolling forward
    /// Where the wheel's centre is and how it is turned, for the visible wheel.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// What that pose is worked out from besides the transform: while these and the transform stay, so does it.
    struct PoseInputs {
        float Travel = 0, SpinAngle = 0, SteerAngle = 0;
        bool operator==(const PoseInputs&) const = default;
    };
    PoseInputs GetPoseInputs() const { return {travel_, spinAngle_, SteerAngle}; }

private:
    void OnEnable() override;
    void OnDisable() override;

    float spin_ = 0;                ///< rad/s
    float spinAngle_ = 0;           ///< degrees, 0..360
    float travel_ = 0;              ///< m below the transform
    float slip_ = 0, sideSlip_ = 0; ///< m/s left after the last step's grip
    bool grounded_ = false;
    WheelHit hit_;
    // The body found above it, with the transforms above when it was found. Looked for again when they differ,
    // or when a body above comes or goes (the scene tells the wheels it steps), and always while not stepped.
    mutable Ref<RigidBody> body_;
    mutable uint64_t bodyLineage_ = 0;
    mutable bool bodyFound_ = false;
    bool stepped_ = false;
    // The ray of the last cast down and the still world it was cast in: while the car rests and nothing near the
    // wheel changes, what it found stands.
    Vec3 castFrom_{0}, castTo_{0};
    LayerMask castGround_;
    uint64_t castEpoch_ = 0; ///< 0 until the first cast, and after one that found a body

    friend struct WheelSolver;
    friend class PhysicsScene;
};

} // namespace Engine
