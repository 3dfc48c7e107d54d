#include "art/vehicles/Machines.h"

#include "art/vehicles/DistantModel.h"
#include "art/vehicles/PartMeshes.h"

#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Optimize.h"

namespace Art::Vehicles {
namespace {

const Color Frame = Color::Hex(0x3B4048);
const Color Chrome = Color::Hex(0xB9C0C9);

// The fork and its wheel turn about the steering head; the wheel hangs from the fork.
void AddSteeredFront(VehicleModel& model, Vec3 hub, float radius, float width, float rimShare, Vec3 head,
                     float forkRadius, std::vector<Vec3> bars) {
    Vec3 axis = Math::Normalize(head - hub);
    MeshData fork;
    for (float side : {-1.0f, 1.0f}) {
        Vec3 offset(side * (width * 0.5f + forkRadius + 0.01f), 0, 0);
        fork.Append(Tube({hub + offset - head, head + offset - head + axis * 0.05f}, forkRadius, 5));
    }
    fork.Append(Tube(
        [&] {
            for (Vec3& p : bars) p -= head;
            return bars;
        }(),
        0.016f, 5));
    model.Parts.push_back({"Fork", PartKind::Fork, Coloured(fork, Materials::Trim, Chrome), head, axis, Vec3(0), 0});
    int forkPart = int(model.Parts.size() - 1);
    model.Parts.push_back(
        {"FrontWheel", PartKind::Wheel, WheelMesh(radius, width, 12, rimShare), hub, Math::Right, Vec3(0), forkPart});
    model.Wheels.push_back({hub, radius, width, true, int(model.Parts.size() - 1)});
}

void AddRearWheel(VehicleModel& model, Vec3 hub, float radius, float width, float rimShare) {
    model.Parts.push_back(
        {"RearWheel", PartKind::Wheel, WheelMesh(radius, width, 12, rimShare), hub, Math::Right, Vec3(0), 0});
    model.Wheels.push_back({hub, radius, width, false, int(model.Parts.size() - 1)});
}

void SideAnchors(VehicleModel& model, Vec3 seat, float height) {
    Anchors& p = model.Points;
    p.DriverSeat = seat;
    p.EnterLeft = {-0.7f, 0, seat.z};
    p.EnterRight = {0.7f, 0, seat.z};
    p.ExitLeft = {-1.0f, 0, seat.z};
    p.ExitRight = {1.0f, 0, seat.z};
    p.QuestArrow = {0, height + 1.3f, seat.z};
}

Vec3 Mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }

/// Where the rider's wrists, ankles and knees go: wrists just inside the grips, so that the palms close on the
/// bar ends (the hand hangs out and down from the wrist in its rest pose), ankles on the pegs, and knees bent
/// forward and out round the tank.
void RiderOnBike(VehicleModel& model, Vec3 head, Vec3 barEnd, Vec3 peg) {
    Anchors& p = model.Points;
    const Vec3 wrist = head + barEnd + Vec3(-0.09f, 0.05f, 0.01f);
    p.RightHand = wrist;
    p.LeftHand = Mirrored(wrist);
    p.LeftFoot = peg;
    p.RightFoot = Mirrored(peg);
    const Vec3 knee{peg.x - 0.1f, p.DriverSeat.y + 0.05f, peg.z + 0.15f};
    p.LeftKnee = knee;
    p.RightKnee = Mirrored(knee);
}

} // namespace

namespace {

// One motorbike: its wheels, the steering head and the tank-and-seat line. Metres; z forward.
struct MotorbikeDescription {
    std::string_view Name;
    float FrontRadius, RearRadius, FrontWidth, RearWidth;
    float FrontZ, RearZ;                      ///< hubs
    Vec3 Head;                                ///< top of the steering head
    std::vector<Vec2> Top, Bottom, HalfWidth; ///< the tank and seat, lofted
    bool Fairing;                             ///< a cowl round the headlamp
    bool HighGuard;                           ///< the front mudguard up under the bars, off-road style
    Vec3 Seat;                                ///< the rider's hips, forward enough to reach the bars
    Vec3 BarEnd; ///< the right end of the handlebar from the top of the steering head; the left is its mirror
    Vec3 Peg;    ///< the left ankle on its foot peg; the right one is its mirror
};

const std::vector<MotorbikeDescription>& Motorbikes() {
    // clang-format off
    static const std::vector<MotorbikeDescription> table{
        // A long, low night cruiser: fat rear tyre, raked fork, cowled lamp.
        {"NightBike", 0.31f, 0.33f, 0.12f, 0.2f, 0.9f, -0.8f, {0, 1.0f, 0.5f},
         {{-0.85f, 0.7f}, {-0.55f, 0.72f}, {-0.3f, 0.64f}, {-0.05f, 0.66f}, {0.15f, 0.9f}, {0.45f, 0.95f}, {0.55f, 0.86f}},
         {{-0.85f, 0.62f}, {-0.3f, 0.56f}, {0.55f, 0.7f}},
         {{-0.85f, 0.12f}, {-0.35f, 0.17f}, {0.15f, 0.16f}, {0.55f, 0.1f}}, true, false,
         {0, 0.75f, -0.22f}, {0.34f, 0.16f, -0.3f}, {-0.2f, 0.3f, 0.18f}},
        // A tall dirt bike: thin knobbly wheels, a long flat seat and the mudguard high under the bars.
        {"MotoCrosser", 0.38f, 0.37f, 0.09f, 0.11f, 0.78f, -0.7f, {0, 1.12f, 0.42f},
         {{-0.8f, 0.98f}, {-0.5f, 0.96f}, {-0.1f, 0.95f}, {0.1f, 1.02f}, {0.35f, 1.05f}, {0.45f, 0.98f}},
         {{-0.8f, 0.9f}, {-0.2f, 0.8f}, {0.45f, 0.84f}},
         {{-0.8f, 0.08f}, {-0.2f, 0.12f}, {0.2f, 0.15f}, {0.45f, 0.1f}}, false, true,
         {0, 1.06f, -0.05f}, {0.36f, 0.1f, -0.08f}, {-0.19f, 0.45f, 0.1f}},
    };
    // clang-format on
    return table;
}

} // namespace

VehicleModel BuildMotorbike(std::string_view name) {
    const MotorbikeDescription* row = &Motorbikes().front();
    for (const MotorbikeDescription& bike : Motorbikes())
        if (bike.Name == name) row = &bike;
    VehicleModel model;
    model.Name = std::string(name);
    model.Type = VehicleType::Motorbike;
    Vec3 rearHub(0, row->RearRadius, row->RearZ), frontHub(0, row->FrontRadius, row->FrontZ), head = row->Head;
    float seatY = row->Top.front().y, seatBack = row->Top.front().x, bellyY = row->Bottom[1].y;
    // Tank and seat in one small lofted body over the engine block.
    BodyProfile tank;
    tank.Top = row->Top;
    tank.Bottom = row->Bottom;
    tank.HalfWidth = row->HalfWidth;
    tank.CornerRadius = 0.06f;
    tank.EndRadius = 0.05f;
    MeshData shell = Coloured(LoftBody(tank), Materials::Paint);
    MeshData engine = BoxBetween({-0.17f, 0.3f, -0.25f}, {0.17f, bellyY, 0.3f}, 0.04f);
    MeshData frame =
        Tube({rearHub, {0, bellyY + 0.04f, -0.2f}, head, {0, 0.42f, 0.3f}, {0, 0.34f, -0.2f}, rearHub}, 0.03f, 5);
    MeshData pipe = Tube({{0.16f, 0.4f, 0.25f}, {0.2f, 0.3f, -0.1f}, {0.22f, 0.45f, rearHub.z - 0.1f}}, 0.04f, 6);
    MeshData lamp =
        Translated(BoxBetween({-0.08f, -0.07f, 0}, {0.08f, 0.07f, 0.08f}, 0.02f), head + Vec3(0, -0.05f, 0.1f));
    MeshData tail = BoxBetween({-0.07f, seatY - 0.04f, seatBack - 0.06f}, {0.07f, seatY + 0.02f, seatBack});
    float guardY = row->HighGuard ? head.y - 0.2f : 2 * row->FrontRadius + 0.04f;
    MeshData guard = BoxBetween({-0.08f, guardY, frontHub.z - 0.22f}, {0.08f, guardY + 0.03f, frontHub.z + 0.25f});
    MeshData rearGuard = BoxBetween({-row->RearWidth * 0.6f, 2 * row->RearRadius + 0.03f, rearHub.z - 0.3f},
                                    {row->RearWidth * 0.6f, 2 * row->RearRadius + 0.06f, rearHub.z + 0.1f});
    std::vector<Piece> pieces{{shell, Materials::Paint},
                              {Coloured(engine, Materials::Trim, Frame), Materials::Trim},
                              {Coloured(frame, Materials::Trim, Frame), Materials::Trim},
                              {Coloured(pipe, Materials::Trim, Chrome), Materials::Trim},
                              {Coloured(guard, Materials::Paint), Materials::Paint},
                              {Coloured(rearGuard, Materials::Paint), Materials::Paint},
                              {Coloured(lamp, Materials::Lights, Color::Hex(0xFFF4D6)), Materials::Lights},
                              {Coloured(tail, Materials::Lights, Color::Hex(0xD0302A)), Materials::Lights}};
    if (row->Fairing) {
        MeshData cowl = Translated(BoxBetween({-0.2f, -0.2f, -0.05f}, {0.2f, 0.12f, 0.12f}, 0.05f), head);
        MeshData screen = Transformed(BoxBetween({-0.16f, 0, -0.01f}, {0.16f, 0.2f, 0.01f}),
                                      Math::TRS(head + Vec3(0, 0.1f, 0.06f), Math::Euler(-25, 0, 0), Vec3(1)));
        pieces.push_back({Coloured(cowl, Materials::Paint), Materials::Paint});
        pieces.push_back({Coloured(screen, Materials::Glass, Color::Hex(0x27445A, 0.45f)), Materials::Glass});
    }
    model.Parts.push_back({"Body", PartKind::Body, Combine(pieces, "Body"), Vec3(0), Math::Up, Vec3(0), -1});
    AddRearWheel(model, rearHub, row->RearRadius, row->RearWidth, 0.6f);
    AddSteeredFront(model, frontHub, row->FrontRadius, row->FrontWidth, 0.6f, head, 0.025f,
                    {head + Mirrored(row->BarEnd), head + Vec3(0, 0.1f, 0), head + row->BarEnd});
    model.Points.Lights = {{head + Vec3(0, -0.05f, 0.18f), LightKind::Head},
                           {{0, seatY - 0.01f, seatBack}, LightKind::Tail}};
    model.Points.CentreOfMass = {0, 0.5f * (bellyY + 0.3f), 0};
    SideAnchors(model, row->Seat, head.y + 0.15f);
    RiderOnBike(model, head, row->BarEnd, row->Peg);
    float length = frontHub.z + row->FrontRadius - (rearHub.z - row->RearRadius);
    model.Collision = {
        {{0, 0.5f * (head.y + 0.1f), 0.5f * (frontHub.z + rearHub.z)}, {0.22f, 0.5f * (head.y + 0.1f), 0.5f * length}}};
    FinishModel(model);
    return model;
}

VehicleModel BuildBicycle(std::string_view name) {
    VehicleModel model;
    model.Name = std::string(name);
    model.Type = VehicleType::Bicycle;
    float r = 0.34f, width = 0.045f;
    Vec3 rearHub(0, r, -0.52f), frontHub(0, r, 0.52f), crank(0, 0.3f, -0.05f);
    Vec3 head(0, 0.8f, 0.36f), seatTop(0, 0.86f, -0.25f);
    MeshData frame = Tube({rearHub, crank, head, {0, 0.76f, -0.2f}, rearHub}, 0.02f, 5);
    frame.Append(Tube({crank, seatTop}, 0.02f, 5));
    MeshData saddle = BoxBetween({-0.07f, 0.86f, -0.36f}, {0.07f, 0.91f, -0.14f}, 0.02f);
    model.Parts.push_back({"Body", PartKind::Body,
                           Combine({{Coloured(frame, Materials::Paint), Materials::Paint},
                                    {Coloured(saddle, Materials::Trim, Color::Hex(0x2E3238)), Materials::Trim}},
                                   "Body"),
                           Vec3(0), Math::Up, Vec3(0), -1});
    AddRearWheel(model, rearHub, r, width, 0.9f);
    const Vec3 barEnd(0.27f, 0.22f, -0.24f); // swept back and up to the rider
    AddSteeredFront(model, frontHub, r, width, 0.9f, head, 0.014f,
                    {head + Mirrored(barEnd), head + Vec3(0, 0.1f, 0), head + barEnd});
    // The cranks turn about the bottom bracket; pedals stay level only in the rest pose.
    MeshData pedals = Tube({{0.07f, 0.17f, 0}, {0.07f, 0, 0}, {-0.07f, 0, 0}, {-0.07f, -0.17f, 0}}, 0.015f, 4);
    pedals.Append(BoxBetween({0.08f, 0.15f, -0.05f}, {0.16f, 0.18f, 0.05f}));
    pedals.Append(BoxBetween({-0.16f, -0.18f, -0.05f}, {-0.08f, -0.15f, 0.05f}));
    model.Parts.push_back({"Pedals", PartKind::Pedals, Coloured(pedals, Materials::Trim, Color::Hex(0x55595F)), crank,
                           Math::Right, Vec3(0), 0});
    model.Points.CentreOfMass = {0, 0.55f, 0};
    SideAnchors(model, {0, 0.9f, -0.25f}, 1.0f);
    // The wrists just inside the bar's ends, so that the palms close round the grips.
    model.Points.RightHand = head + barEnd + Vec3(-0.08f, 0.03f, 0.0f);
    model.Points.LeftHand = Mirrored(model.Points.RightHand);
    model.Collision = {{{0, 0.5f, 0}, {0.15f, 0.45f, 0.85f}}};
    FinishModel(model);
    return model;
}

void FinishModel(VehicleModel& model) {
    for (Part& part : model.Parts) Optimize(part.Mesh);
    model.Distant = DistantVersion(model);
}

} // namespace Art::Vehicles
