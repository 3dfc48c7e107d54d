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

// The steering head leans back by this much from upright (degrees).
constexpr float Rake = 24;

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

} // namespace

VehicleModel BuildMotorbike(std::string_view name, bool offRoad) {
    VehicleModel model;
    model.Name = std::string(name);
    model.Type = VehicleType::Motorbike;
    float r = offRoad ? 0.36f : 0.32f, width = offRoad ? 0.11f : 0.14f, lift = offRoad ? 0.12f : 0;
    Vec3 rearHub(0, r, -0.72f), frontHub(0, r, 0.74f);
    Vec3 head(0, 0.95f + lift, 0.44f);
    // Tank and seat in one small lofted body over the engine block.
    BodyProfile tank;
    tank.Top = {{-0.75f, 0.78f + lift}, {-0.5f, 0.8f + lift}, {-0.15f, 0.8f + lift},
                {0.0f, 0.95f + lift},   {0.35f, 1.0f + lift}, {0.5f, 0.9f + lift}};
    tank.Bottom = {{-0.75f, 0.68f + lift}, {-0.2f, 0.66f + lift}, {0.5f, 0.7f + lift}};
    tank.HalfWidth = {{-0.75f, 0.1f}, {-0.2f, 0.14f}, {0.15f, 0.17f}, {0.5f, 0.09f}};
    tank.CornerRadius = 0.06f;
    tank.EndRadius = 0.05f;
    MeshData shell = LoftBody(tank);
    MeshData engine = BoxBetween({-0.17f, 0.3f, -0.25f}, {0.17f, 0.68f + lift, 0.3f}, 0.04f);
    MeshData frame =
        Tube({rearHub, {0, 0.72f + lift, -0.2f}, head, {0, 0.42f, 0.3f}, {0, 0.34f, -0.2f}, rearHub}, 0.03f, 5);
    MeshData pipe = Tube({{0.16f, 0.4f, 0.25f}, {0.2f, 0.3f, -0.1f}, {0.22f, 0.45f, -0.8f}}, 0.04f, 6);
    MeshData lamp =
        Translated(BoxBetween({-0.08f, -0.07f, 0}, {0.08f, 0.07f, 0.08f}, 0.02f), head + Vec3(0, -0.05f, 0.1f));
    MeshData tail = BoxBetween({-0.07f, 0.74f + lift, -0.8f}, {0.07f, 0.8f + lift, -0.74f});
    MeshData guard = BoxBetween({-0.08f, 2 * r + 0.04f, frontHub.z - 0.2f}, {0.08f, 2 * r + 0.07f, frontHub.z + 0.2f});
    model.Parts.push_back({"Body", PartKind::Body,
                           Combine({{Coloured(shell, Materials::Paint), Materials::Paint},
                                    {Coloured(engine, Materials::Trim, Frame), Materials::Trim},
                                    {Coloured(frame, Materials::Trim, Frame), Materials::Trim},
                                    {Coloured(pipe, Materials::Trim, Chrome), Materials::Trim},
                                    {Coloured(guard, Materials::Paint), Materials::Paint},
                                    {Coloured(lamp, Materials::Lights, Color::Hex(0xFFF4D6)), Materials::Lights},
                                    {Coloured(tail, Materials::Lights, Color::Hex(0xD0302A)), Materials::Lights}},
                                   "Body"),
                           Vec3(0), Math::Up, Vec3(0), -1});
    AddRearWheel(model, rearHub, r, width, 0.6f);
    AddSteeredFront(model, frontHub, r, width, 0.6f, head, 0.025f,
                    {head + Vec3(-0.34f, 0.12f, -0.1f), head + Vec3(0, 0.1f, 0), head + Vec3(0.34f, 0.12f, -0.1f)});
    model.Points.Lights = {{head + Vec3(0, -0.05f, 0.18f), LightKind::Head},
                           {{0, 0.77f + lift, -0.8f}, LightKind::Tail}};
    model.Points.CentreOfMass = {0, 0.5f + lift, 0};
    SideAnchors(model, {0, 0.82f + lift, -0.3f}, 1.1f + lift);
    model.Collision = {{{0, 0.55f + lift * 0.5f, 0}, {0.2f, 0.5f, 1.05f}}};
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
    AddSteeredFront(model, frontHub, r, width, 0.9f, head, 0.014f,
                    {head + Vec3(-0.28f, 0.12f, -0.08f), head + Vec3(0, 0.1f, 0), head + Vec3(0.28f, 0.12f, -0.08f)});
    // The cranks turn about the bottom bracket; pedals stay level only in the rest pose.
    MeshData pedals = Tube({{0.07f, 0.17f, 0}, {0.07f, 0, 0}, {-0.07f, 0, 0}, {-0.07f, -0.17f, 0}}, 0.015f, 4);
    pedals.Append(BoxBetween({0.08f, 0.15f, -0.05f}, {0.16f, 0.18f, 0.05f}));
    pedals.Append(BoxBetween({-0.16f, -0.18f, -0.05f}, {-0.08f, -0.15f, 0.05f}));
    model.Parts.push_back({"Pedals", PartKind::Pedals, Coloured(pedals, Materials::Trim, Color::Hex(0x55595F)), crank,
                           Math::Right, Vec3(0), 0});
    model.Points.CentreOfMass = {0, 0.55f, 0};
    SideAnchors(model, {0, 0.9f, -0.25f}, 1.0f);
    model.Collision = {{{0, 0.5f, 0}, {0.15f, 0.45f, 0.85f}}};
    FinishModel(model);
    return model;
}

void FinishModel(VehicleModel& model) {
    for (Part& part : model.Parts) Optimize(part.Mesh);
    model.Distant = DistantVersion(model);
}

} // namespace Art::Vehicles
