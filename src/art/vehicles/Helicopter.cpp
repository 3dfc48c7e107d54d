#include "art/vehicles/Machines.h"

#include "art/vehicles/PartMeshes.h"

#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Primitives.h"

namespace Art::Vehicles {
namespace {

const Color Dark = Color::Hex(0x2E3238);
const Color Skid = Color::Hex(0x8A919C);

constexpr float MastHeight = 2.55f; // metres, the main rotor's hub
constexpr float BladeLength = 4.6f;
constexpr float TailZ = -5.3f; // the tail rotor's hub

MeshData Blades(int count, float length, float chord, float thickness) {
    MeshData rotor = Cylinder(0.16f, 0.18f, 8);
    for (int i = 0; i < count; ++i) {
        MeshData blade = BoxBetween({-chord * 0.5f, 0.06f, 0.1f}, {chord * 0.5f, 0.06f + thickness, length});
        rotor.Append(Transformed(blade, glm::mat4_cast(Math::AngleAxis(360.0f * float(i) / float(count), Math::Up))));
    }
    return rotor;
}

// The pilot sits on the left; the hips, and the controls in reach of the seated body.
constexpr Vec3 PilotHips{-0.35f, 1.0f, 0.5f};
constexpr Vec3 CyclicGrip{-0.35f, 1.28f, 0.84f};    ///< the stick between the knees, for the right hand
constexpr Vec3 CollectiveGrip{-0.66f, 1.1f, 0.78f}; ///< the lever beside the seat, for the left hand
constexpr float PedalY = 0.66f, PedalZ = 1.02f, PedalSpread = 0.12f;

/// The pilot's seat, the stick, the lever and the two pedals.
MeshData Cockpit() {
    MeshData seat = BoxBetween({PilotHips.x - 0.24f, 0.56f, PilotHips.z - 0.3f},
                               {PilotHips.x + 0.24f, PilotHips.y - 0.12f, PilotHips.z + 0.2f}, 0.04f);
    seat.Append(BoxBetween({PilotHips.x - 0.24f, PilotHips.y - 0.12f, PilotHips.z - 0.34f},
                           {PilotHips.x + 0.24f, PilotHips.y + 0.55f, PilotHips.z - 0.24f}, 0.04f));
    seat.Append(Tube({{CyclicGrip.x - 0.02f, 0.57f, CyclicGrip.z + 0.12f}, CyclicGrip}, 0.018f, 6));
    seat.Append(Tube({{CollectiveGrip.x, 0.8f, PilotHips.z - 0.25f}, CollectiveGrip}, 0.02f, 6));
    for (float side : {-1.0f, 1.0f}) {
        float x = PilotHips.x + side * PedalSpread;
        seat.Append(
            BoxBetween({x - 0.05f, PedalY - 0.07f, PedalZ - 0.02f}, {x + 0.05f, PedalY + 0.05f, PedalZ + 0.02f}));
    }
    return seat;
}

/// The wrists just off the grips, so that the palms close on them (the hand hangs out and down from the wrist
/// in its rest pose); the ankles on the pedals; the knees bent forward.
void PilotOnControls(Anchors& p) {
    p.RightHand = CyclicGrip + Vec3(-0.06f, 0.06f, -0.02f);
    p.LeftHand = CollectiveGrip + Vec3(0.06f, 0.06f, -0.02f);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 foot{PilotHips.x + side * PedalSpread, PedalY + 0.06f, PedalZ - 0.06f};
        Vec3 knee{PilotHips.x + side * 0.2f, PilotHips.y + 0.25f, PilotHips.z + 0.5f};
        (side < 0 ? p.LeftFoot : p.RightFoot) = foot;
        (side < 0 ? p.LeftKnee : p.RightKnee) = knee;
    }
}

} // namespace

VehicleModel BuildHelicopter(std::string_view name) {
    VehicleModel model;
    model.Name = std::string(name);
    model.Type = VehicleType::Copter;
    // A rounded cabin pod narrowing into the tail boom.
    BodyProfile pod;
    pod.Top = {{-1.6f, 1.75f}, {-1.0f, 2.15f}, {0.3f, 2.2f}, {1.2f, 1.9f}, {2.0f, 1.25f}};
    pod.Bottom = {{-1.6f, 1.0f}, {-0.8f, 0.55f}, {1.2f, 0.55f}, {2.0f, 0.95f}};
    pod.HalfWidth = {{-1.6f, 0.55f}, {-0.8f, 0.8f}, {0.8f, 0.8f}, {2.0f, 0.4f}};
    pod.CornerRadius = 0.35f;
    pod.EndRadius = 0.35f;
    pod.Tumblehome = 0.2f;
    MeshData shell = Coloured(LoftBody(pod), Materials::Paint);
    // The canopy: the faces ahead of the cabin's middle and above the floor line.
    MeshData canopy = TakeFaces(shell, [](Vec3 c, Vec3 n) { return c.z > 0.35f && c.y > 1.05f && n.z > -0.2f; });
    MeshData boom =
        Transformed(Cone(0.32f, 0.12f, 4.0f, 8), Math::TRS({0, 1.75f, -1.4f}, Math::Euler(-90, 0, 0), Vec3(1)));
    MeshData fin = BoxBetween({-0.05f, 1.6f, TailZ - 0.5f}, {0.05f, 2.7f, TailZ + 0.25f}, 0.02f);
    MeshData stabiliser = BoxBetween({-0.7f, 1.8f, TailZ + 0.4f}, {0.7f, 1.85f, TailZ + 0.8f});
    MeshData mast = Translated(Cylinder(0.12f, MastHeight - 2.1f, 8), {0, 2.1f, 0});
    MeshData engine = BoxBetween({-0.4f, 2.0f, -1.1f}, {0.4f, 2.4f, 0.2f}, 0.1f);
    MeshData skids;
    for (float side : {-1.0f, 1.0f}) {
        skids.Append(
            Tube({{side * 0.95f, 0.06f, -1.3f}, {side * 0.95f, 0.06f, 1.5f}, {side * 0.95f, 0.25f, 1.85f}}, 0.05f, 6));
        for (float z : {-0.7f, 0.8f}) skids.Append(Tube({{side * 0.95f, 0.06f, z}, {side * 0.5f, 0.7f, z}}, 0.04f, 5));
    }
    MeshData lamps = BoxBetween({-0.08f, 0.5f, 1.2f}, {0.08f, 0.62f, 1.35f});
    model.Parts.push_back({"Body", PartKind::Body,
                           Combine({{shell, Materials::Paint},
                                    {Coloured(boom, Materials::Paint), Materials::Paint},
                                    {Coloured(fin, Materials::Paint), Materials::Paint},
                                    {Coloured(stabiliser, Materials::Paint), Materials::Paint},
                                    {Coloured(canopy, Materials::Glass, Color::Hex(0x27445A, 0.45f)), Materials::Glass},
                                    {Coloured(engine, Materials::Trim, Dark), Materials::Trim},
                                    {Coloured(mast, Materials::Trim, Dark), Materials::Trim},
                                    {Coloured(skids, Materials::Trim, Skid), Materials::Trim},
                                    {Coloured(Cockpit(), Materials::Trim, Dark), Materials::Trim},
                                    {Coloured(lamps, Materials::Lights, Color::Hex(0xFFF4D6)), Materials::Lights}},
                                   "Body"),
                           Vec3(0), Math::Up, Vec3(0), -1});
    model.Parts.push_back({"MainRotor",
                           PartKind::MainRotor,
                           Coloured(Blades(4, BladeLength, 0.28f, 0.04f), Materials::Trim, Dark),
                           {0, MastHeight, 0},
                           Math::Up,
                           Vec3(0),
                           0});
    // The tail rotor's blades turn in the upright plane, about the x axis.
    MeshData tail = Transformed(Blades(2, 0.8f, 0.14f, 0.03f), glm::mat4_cast(Math::Euler(0, 0, 90)));
    model.Parts.push_back({"TailRotor",
                           PartKind::TailRotor,
                           Coloured(tail, Materials::Trim, Dark),
                           {0.12f, 2.3f, TailZ},
                           Math::Right,
                           Vec3(0),
                           0});

    Anchors& p = model.Points;
    p.DriverSeat = PilotHips;
    PilotOnControls(p);
    p.EnterLeft = {-1.6f, 0, 0.4f};
    p.EnterRight = {1.6f, 0, 0.4f};
    p.ExitLeft = {-2.0f, 0, 0.4f};
    p.ExitRight = {2.0f, 0, 0.4f};
    p.CentreOfMass = {0, 1.3f, -0.2f};
    p.QuestArrow = {0, MastHeight + 1.3f, 0};
    p.Lights = {{{0, 0.56f, 1.36f}, LightKind::Head}, {{0, 2.7f, TailZ}, LightKind::Beacon}};
    // The pod, the tail boom, and the skids' runners with the feet of their struts.
    model.Collision = {{{0, 1.35f, 0.2f}, {0.85f, 0.85f, 1.85f}},
                       {{0, 1.9f, -3.5f}, {0.3f, 0.6f, 2.1f}},
                       {{0, 0.2f, 0.2f}, {1.0f, 0.2f, 1.7f}}};
    FinishModel(model);
    return model;
}

} // namespace Art::Vehicles
