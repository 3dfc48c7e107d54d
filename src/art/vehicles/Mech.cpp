#include "art/vehicles/Machines.h"

#include "art/vehicles/PartMeshes.h"

#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Primitives.h"

namespace Art::Vehicles {
namespace {

const Color Joint = Color::Hex(0x3B4048);
const Color Gun = Color::Hex(0x55595F);

constexpr float HipHeight = 2.3f, KneeHeight = 1.2f; // metres
constexpr float HipWidth = 0.75f;

} // namespace

VehicleModel BuildMech(std::string_view name) {
    VehicleModel model;
    model.Name = std::string(name);
    model.Type = VehicleType::Mech;
    // The torso is a cockpit pod on the hips, its canopy in front.
    BodyProfile torso;
    torso.Top = {{-0.8f, 3.5f}, {-0.6f, 3.8f}, {0.4f, 3.85f}, {1.0f, 3.3f}};
    torso.Bottom = {{-0.8f, 2.6f}, {-0.3f, 2.3f}, {0.5f, 2.35f}, {1.0f, 2.8f}};
    torso.HalfWidth = {{-0.8f, 0.8f}, {0.0f, 0.95f}, {1.0f, 0.65f}};
    torso.CornerRadius = 0.2f;
    torso.Tumblehome = 0.15f;
    MeshData shell = Coloured(LoftBody(torso), Materials::Paint);
    MeshData canopy = TakeFaces(
        shell, [](Vec3 c, Vec3 n) { return c.z > 0.45f && c.y > 2.95f && n.z > 0.2f && std::abs(c.x) < 0.5f; });
    MeshData hips = BoxBetween({-HipWidth, HipHeight - 0.2f, -0.3f}, {HipWidth, HipHeight + 0.15f, 0.3f}, 0.06f);
    MeshData lamps = BoxBetween({0.45f, 3.45f, 0.75f}, {0.6f, 3.55f, 0.85f});
    lamps.Append(Mirrored(lamps));
    model.Parts.push_back({"Body", PartKind::Body,
                           Combine({{shell, Materials::Paint},
                                    {Coloured(canopy, Materials::Glass, Color::Hex(0x27445A, 0.45f)), Materials::Glass},
                                    {Coloured(hips, Materials::Trim, Joint), Materials::Trim},
                                    {Coloured(lamps, Materials::Lights, Color::Hex(0xFFF4D6)), Materials::Lights}},
                                   "Body"),
                           Vec3(0), Math::Up, Vec3(0), -1});
    // Legs swing about the hips and bend at the knees, fore and aft (about x).
    for (float side : {-1.0f, 1.0f}) {
        std::string s = side < 0 ? "Left" : "Right";
        Vec3 hip(side * (HipWidth + 0.15f), HipHeight, 0), knee(side * (HipWidth + 0.15f), KneeHeight, 0.25f);
        MeshData thigh = BoxBetween({-0.17f, KneeHeight - HipHeight + 0.1f, -0.2f}, {0.17f, 0.1f, 0.25f}, 0.05f);
        thigh.Append(Transformed(Cylinder(0.22f, 0.4f, 8), Math::TRS({-0.2f, 0, 0}, Math::Euler(0, 0, -90), Vec3(1))));
        model.Parts.push_back(
            {s + "Thigh", PartKind::Leg, Coloured(thigh, Materials::Paint), hip, Math::Right, Vec3(0), 0});
        int thighPart = int(model.Parts.size() - 1);
        MeshData shin = BoxBetween({-0.2f, -KneeHeight + 0.2f, -0.25f}, {0.2f, 0.05f, 0.18f}, 0.05f);
        MeshData foot = BoxBetween({-0.32f, -KneeHeight, -0.45f}, {0.32f, -KneeHeight + 0.2f, 0.6f}, 0.05f);
        MeshData kneeJoint =
            Transformed(Cylinder(0.17f, 0.46f, 8), Math::TRS({-0.23f, 0, 0}, Math::Euler(0, 0, -90), Vec3(1)));
        model.Parts.push_back({s + "Shin", PartKind::Leg,
                               Combine({{Coloured(shin, Materials::Paint), Materials::Paint},
                                        {Coloured(foot, Materials::Trim, Joint), Materials::Trim},
                                        {Coloured(kneeJoint, Materials::Trim, Joint), Materials::Trim}},
                                       s + "Shin"),
                               knee, Math::Right, Vec3(0), thighPart});
        // Arms hang from the shoulders, each a gun pod.
        Vec3 shoulder(side * 1.1f, 3.45f, 0);
        MeshData arm = Transformed(Cylinder(0.2f, 0.3f, 8),
                                   Math::TRS({-0.15f * side, 0, 0}, Math::Euler(0, 0, -90 * side), Vec3(1)));
        arm.Append(BoxBetween({-0.18f, -0.9f, -0.25f}, {0.18f, -0.1f, 0.3f}, 0.05f));
        MeshData barrel =
            Transformed(Cylinder(0.07f, 0.8f, 8), Math::TRS({0, -0.65f, 0.25f}, Math::Euler(90, 0, 0), Vec3(1)));
        model.Parts.push_back({s + "Arm", PartKind::Arm,
                               Combine({{Coloured(arm, Materials::Trim, Joint), Materials::Trim},
                                        {Coloured(barrel, Materials::Trim, Gun), Materials::Trim}},
                                       s + "Arm"),
                               shoulder, Math::Right, Vec3(0), 0});
    }

    Anchors& p = model.Points;
    p.DriverSeat = {0, 2.9f, 0.1f};
    p.EnterLeft = {-1.8f, 0, 0.3f};
    p.EnterRight = {1.8f, 0, 0.3f};
    p.ExitLeft = {-2.2f, 0, 0.3f};
    p.ExitRight = {2.2f, 0, 0.3f};
    p.CentreOfMass = {0, 2.2f, 0};
    p.QuestArrow = {0, 5.0f, 0};
    p.Lights = {{{-0.52f, 3.5f, 0.86f}, LightKind::Head}, {{0.52f, 3.5f, 0.86f}, LightKind::Head}};
    model.Collision = {{{0, 3.1f, 0.1f}, {1.0f, 0.8f, 0.9f}}, {{0, 1.15f, 0.05f}, {1.25f, 1.15f, 0.55f}}};
    FinishModel(model);
    return model;
}

} // namespace Art::Vehicles
