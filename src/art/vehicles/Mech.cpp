#include "art/vehicles/Machines.h"

#include "art/vehicles/PartMeshes.h"

#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Outline.h"
#include "art/kit/Primitives.h"
#include "art/kit/Sweep.h"

namespace Art::Vehicles {
namespace {

const Color Joint = Color::Hex(0x3B4048);
const Color Gun = Color::Hex(0x55595F);

constexpr float HipHeight = 2.3f, KneeHeight = 1.2f; // metres
constexpr float HipWidth = 0.75f;

// Bigfoot's wreck has sat down hard: the hull on the ground, the legs thrown out flat in front with the feet
// tipped up, and the gun arms slumped forward, the two sides not quite alike.
constexpr float WreckLegsOut = 80, WreckKneeStraighten = 10, WreckArmsDown = 35; // degrees
constexpr float WreckSideSkew[2] = {-4, 6};
constexpr float WreckSeat = 0.5f; ///< metres from the ground up to the hips: the heels lie under them

/// A walking machine named `name`, its hull lofted from `hull` in paint; the faces of the hull's front beyond
/// `fromZ`, above `sill` and within `halfWidth` of the middle are the cockpit's tinted canopy.
struct Machine {
    VehicleModel Model;
    MeshData Shell, Canopy;
};
Machine NewMachine(std::string_view name, const BodyProfile& hull, float fromZ, float sill, float halfWidth) {
    Machine m;
    m.Model.Name = std::string(name);
    m.Model.Type = VehicleType::Mech;
    m.Shell = Coloured(LoftBody(hull), Materials::Paint);
    m.Canopy = Coloured(
        TakeFaces(m.Shell,
                  [=](Vec3 c, Vec3 n) { return c.z > fromZ && c.y > sill && n.z > 0.2f && std::abs(c.x) < halfWidth; }),
        Materials::Glass, Color::Hex(0x27445A, 0.45f));
    return m;
}

void SetAngle(Pose& pose, int part, float degrees) {
    if (pose.Angles.size() <= size_t(part)) pose.Angles.resize(size_t(part) + 1, 0.0f);
    pose.Angles[size_t(part)] = degrees;
}

/// The pilot's seat, and the ways in and out level with it: `enter` and `exit` metres to either side on the
/// ground at `z`.
void WaysIn(Anchors& p, Vec3 seat, float enter, float exit, float z) {
    p.DriverSeat = seat;
    p.EnterLeft = {-enter, 0, z};
    p.EnterRight = {enter, 0, z};
    p.ExitLeft = {-exit, 0, z};
    p.ExitRight = {exit, 0, z};
}

} // namespace

VehicleModel BuildMech(std::string_view name) {
    // The torso is a cockpit pod on the hips, its canopy in front.
    auto [model, shell, canopy] = NewMachine(name,
                                             {.Top = {{-0.8f, 3.5f}, {-0.6f, 3.8f}, {0.4f, 3.85f}, {1.0f, 3.3f}},
                                              .Bottom = {{-0.8f, 2.6f}, {-0.3f, 2.3f}, {0.5f, 2.35f}, {1.0f, 2.8f}},
                                              .HalfWidth = {{-0.8f, 0.8f}, {0.0f, 0.95f}, {1.0f, 0.65f}},
                                              .CornerRadius = 0.2f,
                                              .Tumblehome = 0.15f},
                                             0.45f, 2.95f, 0.5f);
    MeshData hips = BoxBetween({-HipWidth, HipHeight - 0.2f, -0.3f}, {HipWidth, HipHeight + 0.15f, 0.3f}, 0.06f);
    MeshData lamps = BoxBetween({0.45f, 3.45f, 0.75f}, {0.6f, 3.55f, 0.85f});
    lamps.Append(Mirrored(lamps));
    model.Parts.push_back({"Body", PartKind::Body,
                           Combine({{shell, Materials::Paint},
                                    {canopy, Materials::Glass},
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
        const float skew = WreckSideSkew[side < 0 ? 0 : 1];
        SetAngle(model.WreckPose, thighPart, -(WreckLegsOut + skew));
        SetAngle(model.WreckPose, thighPart + 1, -WreckKneeStraighten);
        SetAngle(model.WreckPose, thighPart + 2, -(WreckArmsDown + skew));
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
    WaysIn(p, {0, 2.9f, 0.1f}, 1.8f, 2.2f, 0.3f);
    p.CentreOfMass = {0, 2.2f, 0};
    p.QuestArrow = {0, 5.0f, 0};
    p.Lights = {{{-0.52f, 3.5f, 0.86f}, LightKind::Head}, {{0.52f, 3.5f, 0.86f}, LightKind::Head}};
    model.Collision = {{{0, 3.1f, 0.1f}, {1.0f, 0.8f, 0.9f}}, {{0, 1.15f, 0.05f}, {1.25f, 1.15f, 0.55f}}};
    // The wreck rests on the hull, reaching down to the ground under the hips, and on its outstretched legs.
    const float seat = HipHeight - WreckSeat, top = 3.9f;
    model.WreckCollision = {{{0, 0.5f * (seat + top), 0.1f}, {1.0f, 0.5f * (top - seat), 0.9f}},
                            {{0, HipHeight - 0.5f * WreckSeat, 1.4f}, {1.15f, 0.5f * WreckSeat, 1.0f}}};
    FinishModel(model);
    return std::move(model); // a part of the machine, so not moved by itself
}

namespace {

// The spider stands on eight legs round a low hull, its body hung from the hub where its origin is, so that
// the ray it leans onto the ground by always starts above the ground. Heights here are from the ground.
constexpr float HubHeight = 1.35f;
constexpr float LegHipHeight = 1.4f, LegHipOut = 0.82f;
constexpr Vec3 FemurReach{1.0f, 0.75f, 0};                    // out along the leg, up
constexpr Vec3 ShinReach{1.0f, -2.15f, 0};                    // out along the leg, down to the ground
constexpr float LegAlong[4] = {0.95f, 0.35f, -0.25f, -0.85f}; // hips from the front pair back
constexpr float LegSplay[4] = {40, 14, -14, -40};             // degrees towards the front

// The wreck's legs: each femur turns down so far that its knee comes to the ground once the hull lies there,
// and its shin opens out level from the knee; the legs of a side scatter a few degrees.
constexpr float WreckHipDrop = 46, WreckKneeOpen = 115; // degrees
constexpr float WreckScatter[4] = {4, -3, 5, -6};

/// A tapered strut from `a` to `b`, `size` across at `a` and `taper` of that at `b`.
MeshData Strut(Vec3 a, Vec3 b, Vec2 size, float taper, Vec3 up) {
    return Sweep(RoundedRectangle(size, std::min(size.x, size.y) * 0.3f, 1), {a, b},
                 {.Up = up, .Scales = {1, taper}, .CreaseDegrees = 50});
}

MeshData Ball(Vec3 at, Vec3 radii, int segments = 8) {
    return Transformed(Sphere(1, segments, segments / 2 + 1), Math::TRS(at, Math::Identity, radii));
}

/// Every position and direction of the model turned to face the other way and lowered to its hub: built facing
/// +z like every vehicle, the spider is used facing -z, and its top turns by looking where the camera looks.
void TurnAroundOnHub(VehicleModel& model) {
    auto point = [](Vec3 p) { return Vec3(-p.x, p.y - HubHeight, -p.z); };
    auto direction = [](Vec3 d) { return Vec3(-d.x, d.y, -d.z); };
    const Mat4 turn = glm::mat4_cast(Math::Euler(0, 180, 0));
    for (Part& part : model.Parts) {
        part.Mesh = Transformed(std::move(part.Mesh), turn);
        part.Pivot = point(part.Pivot);
        part.Axis = direction(part.Axis);
    }
    Anchors& p = model.Points;
    for (Vec3* q :
         {&p.DriverSeat, &p.EnterLeft, &p.EnterRight, &p.ExitLeft, &p.ExitRight, &p.CentreOfMass, &p.QuestArrow})
        *q = point(*q);
    for (LightPoint& light : p.Lights) light.Position = point(light.Position);
    for (CollisionBox& box : model.Collision) box.Centre = point(box.Centre);
}

} // namespace

VehicleModel BuildSpider(std::string_view name) {
    // The hull: a flat, broad thorax with the cockpit's canopy in its face, and the abdomen swelling behind.
    auto [model, shell, canopy] =
        NewMachine(name,
                   {.Top = {{-1.3f, 1.55f}, {-0.9f, 1.84f}, {0.3f, 1.92f}, {0.95f, 1.78f}, {1.45f, 1.42f}},
                    .Bottom = {{-1.3f, 1.22f}, {-0.9f, 1.0f}, {0.9f, 1.0f}, {1.45f, 1.18f}},
                    .HalfWidth = {{-1.3f, 0.55f}, {-0.5f, 0.9f}, {0.6f, 0.9f}, {1.45f, 0.5f}},
                    .CornerRadius = 0.25f,
                    .Tumblehome = 0.2f},
                   0.8f, 1.45f, 0.62f);
    MeshData abdomen =
        Transformed(Sphere(1, 12, 7), Math::TRS({0, 1.78f, -2.0f}, Math::Euler(-12, 0, 0), {0.85f, 0.68f, 1.05f}));
    // A dark saddle on the abdomen's back and a belly plate under the hull.
    MeshData ridge = TakeFaces(abdomen, [](Vec3, Vec3 n) { return n.y > 0.8f; });
    MeshData belly = BoxBetween({-0.55f, 0.92f, -1.0f}, {0.55f, 1.02f, 0.85f}, 0.04f);
    // Eyes: a cluster of lamps under the canopy, the pair in the middle larger.
    MeshData eyes;
    for (float side : {-1.0f, 1.0f}) {
        eyes.Append(Ball({side * 0.2f, 1.3f, 1.42f}, Vec3(0.085f), 8));
        eyes.Append(Ball({side * 0.45f, 1.36f, 1.3f}, Vec3(0.055f), 6));
    }
    std::vector<Piece> body{{shell, Materials::Paint},
                            {Coloured(abdomen, Materials::Paint), Materials::Paint},
                            {canopy, Materials::Glass},
                            {Coloured(ridge, Materials::Trim, Joint), Materials::Trim},
                            {Coloured(belly, Materials::Trim, Joint), Materials::Trim},
                            {Coloured(eyes, Materials::Lights, Color::Hex(0xFF5A3C)), Materials::Lights}};
    model.Parts.push_back({"Body",
                           PartKind::Body,
                           Translated(Combine(body, "Body"), {0, -HubHeight, 0}),
                           {0, HubHeight, 0},
                           Math::Up,
                           Vec3(0),
                           -1});

    // The turret on the back of the thorax carries the two lasers at its cheeks and the launcher on top.
    MeshData ring = Cylinder(0.42f, 0.14f, 10);
    MeshData head =
        Transformed(Box({1.0f, 0.4f, 1.05f}, 0.12f, 1), Math::TRS({0, 0.34f, 0.05f}, Math::Identity, Vec3(1)));
    MeshData visor = TakeFaces(head, [](Vec3 c, Vec3 n) { return n.z > 0.6f && c.y > 0.3f; });
    MeshData pods, barrels;
    for (float side : {-1.0f, 1.0f}) {
        pods.Append(BoxBetween({side * 0.5f - 0.12f, 0.18f, -0.3f}, {side * 0.5f + 0.12f, 0.44f, 0.55f}, 0.04f));
        barrels.Append(Transformed(Cylinder(0.065f, 0.75f, 8),
                                   Math::TRS({side * 0.5f, 0.31f, 0.55f}, Math::Euler(90, 0, 0), Vec3(1))));
    }
    model.Parts.push_back({"Turret",
                           PartKind::Turret,
                           Combine({{Coloured(ring, Materials::Trim, Joint), Materials::Trim},
                                    {Coloured(head, Materials::Paint), Materials::Paint},
                                    {Coloured(visor, Materials::Glass, Color::Hex(0x27445A, 0.6f)), Materials::Glass},
                                    {Coloured(pods, Materials::Trim, Joint), Materials::Trim},
                                    {Coloured(barrels, Materials::Trim, Gun), Materials::Trim}},
                                   "Turret"),
                           {0, 1.9f, -0.35f},
                           Math::Up,
                           Vec3(0),
                           0});

    // Each leg rises from a ball joint on the hull's flank to a high knee and comes down to a pointed foot.
    for (float side : {-1.0f, 1.0f})
        for (int leg = 0; leg < 4; ++leg) {
            std::string s = (side < 0 ? "Left" : "Right") + std::string("Leg") + std::to_string(leg + 1);
            float splay = LegSplay[leg] * Math::Deg2Rad;
            Vec3 out(side * std::cos(splay), 0, std::sin(splay));
            Vec3 hip(side * LegHipOut, LegHipHeight, LegAlong[leg]);
            Vec3 knee = out * FemurReach.x + Vec3(0, FemurReach.y, 0);
            Vec3 foot = out * ShinReach.x + Vec3(0, ShinReach.y, 0);
            Vec3 across = Math::Cross(out, Math::Up);
            MeshData femur = Strut(out * 0.1f, knee, {0.3f, 0.34f}, 0.75f, across);
            MeshData joints = Ball(Vec3(0), Vec3(0.2f), 6);
            joints.Append(Ball(knee, Vec3(0.17f), 6));
            model.Parts.push_back({s, PartKind::Leg,
                                   Combine({{Coloured(femur, Materials::Paint), Materials::Paint},
                                            {Coloured(joints, Materials::Trim, Joint), Materials::Trim}},
                                           s),
                                   hip, across, Vec3(0), 0});
            int femurPart = int(model.Parts.size() - 1);
            // Dead, each leg gives way at the hip and its shin folds out flat, no two quite alike.
            float giveWay = WreckHipDrop + WreckScatter[leg] * side;
            SetAngle(model.WreckPose, femurPart, -giveWay);
            SetAngle(model.WreckPose, femurPart + 1, WreckKneeOpen + giveWay - WreckHipDrop);
            // The shin is armoured above and a bare dark spike below, ending in a small pad on the ground.
            Vec3 shank = foot * 0.55f;
            MeshData armour = Strut(Vec3(0), shank, {0.26f, 0.3f}, 0.8f, across);
            MeshData spike = Strut(shank, foot + Vec3(0, 0.08f, 0), {0.18f, 0.2f}, 0.35f, across);
            MeshData pad = Ball(foot + Vec3(0, 0.05f, 0), {0.11f, 0.05f, 0.11f}, 6);
            model.Parts.push_back({s + "Shin", PartKind::Leg,
                                   Combine({{Coloured(armour, Materials::Paint), Materials::Paint},
                                            {Coloured(spike, Materials::Trim, Joint), Materials::Trim},
                                            {Coloured(pad, Materials::Trim, Gun), Materials::Trim}},
                                           s + "Shin"),
                                   hip + knee, across, Vec3(0), femurPart});
        }

    Anchors& p = model.Points;
    WaysIn(p, {0, 1.45f, 0.65f}, 2.9f, 3.2f, 0.65f);
    p.CentreOfMass = {0, 1.2f, -0.2f};
    p.QuestArrow = {0, 3.6f, 0};
    p.Lights = {{{-0.2f, 1.3f, 1.5f}, LightKind::Head}, {{0.2f, 1.3f, 1.5f}, LightKind::Head}};
    // The hull and turret, and a low box between the feet that the spider stands on.
    model.Collision = {{{0, 1.65f, -0.75f}, {0.95f, 0.7f, 2.2f}}, {{0, 0.5f, 0.05f}, {2.65f, 0.5f, 2.1f}}};
    TurnAroundOnHub(model);
    // The wreck rests on its hull alone, so that it drops onto its belly with its legs spread round it.
    model.WreckCollision = {model.Collision.front()};
    FinishModel(model);
    return std::move(model); // a part of the machine, so not moved by itself
}

} // namespace Art::Vehicles
