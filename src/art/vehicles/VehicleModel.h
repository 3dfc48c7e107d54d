#pragma once
// What a vehicle generator hands to the game: separately movable parts, each with its own pivot and parent,
// the points that driving, getting in and out and the quest arrow need, and a coarse collision shape.

#include "art/kit/Types.h"

#include <string>
#include <vector>

namespace Art::Vehicles {

/// Sub-mesh materials of every vehicle part. Paint is vertex-coloured white so that the instance's colour
/// multiplies it; glass is drawn see-through so that the driver shows.
namespace Materials {
constexpr int Paint = 0, Glass = 1, Lights = 2, Rubber = 3, Trim = 4;
}

enum class VehicleType { Car, Motorbike, Bicycle, Tank, Copter, Mech };

enum class PartKind { Body, Wheel, Door, Fork, Pedals, Turret, Barrel, Track, MainRotor, TailRotor, Leg, Arm };

/// A movable piece. Its mesh is in its own frame with the pivot at the origin; at rest the frame is moved by
/// `Pivot` (model space) and turns about `Axis` (model space, unit) when animated.
struct Part {
    std::string Name;
    PartKind Kind = PartKind::Body;
    MeshData Mesh;
    Vec3 Pivot{0};
    Vec3 Axis{0, 1, 0};
    Vec3 SteerAxis{0}; ///< a steered wheel turns about this (model space) before it spins; zero for none
    int Parent = -1;   ///< index into the model's parts; -1 for the body
};

struct WheelPoint {
    Vec3 Centre{0};      ///< hub, model space
    float Radius = 0;    ///< metres, to the tread
    float Width = 0;     ///< metres
    bool Steers = false; ///< turns with the steering
    int Part = -1;       ///< the wheel's part; -1 where the wheel is hidden (a tank's road wheels)
};

enum class LightKind { Head, Tail, Beacon };

struct LightPoint {
    Vec3 Position{0};
    LightKind Kind = LightKind::Head;
};

struct Anchors {
    Vec3 DriverSeat{0}; ///< hips of the seated driver
    Vec3 EnterLeft{0}, EnterRight{0};
    Vec3 ExitLeft{0}, ExitRight{0};
    Vec3 CentreOfMass{0};
    Vec3 QuestArrow{0}; ///< where the quest marker floats
    /// Where the seated driver's hands and feet reach, and the points its knees bend toward; zero where the
    /// vehicle has no such control.
    Vec3 LeftHand{0}, RightHand{0}, LeftFoot{0}, RightFoot{0}, LeftKnee{0}, RightKnee{0};
    std::vector<LightPoint> Lights;
};

/// An axis-aligned box in model space; a compound of a few of them is the vehicle's collision shape.
struct CollisionBox {
    Vec3 Centre{0};
    Vec3 HalfSize{0};
};

/// Angles in degrees by part index, about each part's axis (missing entries stay at rest), and the steering
/// angle for every part that steers.
struct Pose {
    std::vector<float> Angles;
    float Steer = 0;
};

struct VehicleModel {
    std::string Name;
    VehicleType Type = VehicleType::Car;
    std::vector<Part> Parts; ///< the body first
    std::vector<WheelPoint> Wheels;
    Anchors Points;
    std::vector<CollisionBox> Collision;
    MeshData Distant; ///< one light mesh of the whole vehicle at rest, for traffic far away
    /// How the burnt-out machine lies: the legs of a walker give way, and it comes to rest on the boxes of
    /// `WreckCollision`. Both empty: the wreck is the vehicle at rest.
    Pose WreckPose;
    std::vector<CollisionBox> WreckCollision;
};

/// The part's placement in model space under `pose`, parents included.
Mat4 PartTransform(const VehicleModel& model, size_t part, const Pose& pose = {});
/// Every part in model space under `pose`, as one mesh.
MeshData PosedMesh(const VehicleModel& model, const Pose& pose = {});

} // namespace Art::Vehicles
