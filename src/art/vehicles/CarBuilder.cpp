#include "art/vehicles/CarBuilder.h"

#include "art/vehicles/CarDetails.h"
#include "art/vehicles/CarShell.h"
#include "art/vehicles/Machines.h"
#include "art/vehicles/PartMeshes.h"

#include "art/kit/Lathe.h"
#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Optimize.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"
#include "art/kit/Rings.h"
#include "art/kit/Slice.h"

#include <algorithm>
#include <cmath>

namespace Art::Vehicles {

float SampleLine(const std::vector<Vec2>& line, float z) {
    if (line.empty()) return 0;
    if (z <= line.front().x) return line.front().y;
    for (size_t i = 1; i < line.size(); ++i)
        if (z <= line[i].x) {
            float span = line[i].x - line[i - 1].x;
            return line[i - 1].y + (line[i].y - line[i - 1].y) * (span > 0 ? (z - line[i - 1].x) / span : 1.0f);
        }
    return line.back().y;
}

float ArchRadius(float wheelRadius, float rideHeight) {
    // The farthest point of the tyre above the underside, seen from the arch's centre on the underside.
    float farthest = 0;
    for (int i = 0; i <= 32; ++i) {
        float a = Math::Pi * float(i) / 32.0f;
        Vec2 p(wheelRadius * std::cos(a), wheelRadius + wheelRadius * std::sin(a));
        if (p.y >= rideHeight) farthest = std::max(farthest, glm::length(p - Vec2(0, rideHeight)));
    }
    return farthest + 0.05f;
}

namespace {

constexpr float DoorThickness = 0.05f; // metres

// Tyres come flush with the body's side, never out past it.
float WheelOffset(const CarDescription& car, size_t axle, float shellWidth) {
    return std::min({car.Track * 0.5f, SampleLine(car.HalfWidth, car.Axles[axle]) - car.WheelWidth * 0.5f - 0.04f,
                     shellWidth - car.WheelWidth * 0.5f});
}

// The door's window: a thin pane leaning in with the body's side that fills the opening cut for it exactly,
// station by station, in the door's own frame.
MeshData DoorWindow(const CarDescription& car, const std::vector<Vec2>& underside, const MeshData& opening,
                    DoorSpan span, Vec3 hinge, float side) {
    struct Column {
        float Z, Bottom, Top;
    };
    std::vector<Column> columns;
    for (Vec3 p : opening.Positions) {
        if (p.x * side <= 0 || p.z < span.Back - 0.01f || p.z > span.Front + 0.01f) continue;
        auto same =
            std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return std::abs(c.Z - p.z) < 0.01f; });
        if (same == columns.end())
            columns.push_back({p.z, p.y, p.y});
        else
            same->Bottom = std::min(same->Bottom, p.y), same->Top = std::max(same->Top, p.y);
    }
    if (columns.size() < 2) return {};
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.Z < b.Z; });
    // Cutting at the waist leaves points along it between the stations; only the ends may be that low.
    std::vector<Column> stations{columns.front()};
    for (size_t i = 1; i + 1 < columns.size(); ++i)
        if (columns[i].Top > columns[i].Bottom + 0.03f) stations.push_back(columns[i]);
    stations.push_back(columns.back());
    columns = stations;
    auto corner = [&](float z, float y, float depth) {
        return Vec3(side * (SideAt(car, underside, z, y) + depth), y, z) - hinge;
    };
    std::vector<Ring> rings;
    for (Column c : columns) {
        c.Bottom = std::min(c.Bottom, c.Top - 0.01f); // where the opening narrows to a point
        Ring ring{corner(c.Z, c.Bottom, 0.004f), corner(c.Z, c.Top, 0.004f), corner(c.Z, c.Top, -0.02f),
                  corner(c.Z, c.Bottom, -0.02f)};
        // Counter-clockwise seen from ahead, so that the pane faces outwards on either side.
        if (side > 0) std::reverse(ring.begin(), ring.end());
        rings.push_back(ring);
    }
    return StitchRings(rings, {.CapFirst = true, .CapLast = true, .CreaseDegrees = 30, .KeepWinding = true});
}

// Far away: a shell of fewer pieces with the doors shut into it, no seats, and wheels of fewer sides.
MeshData DistantCar(const CarDescription& car, const std::vector<DoorSpan>& doors) {
    constexpr float Kept = 0.5f, MaxError = 0.01f; // of the shell's triangles, and of its size
    CarShell shell = BuildShell(car, doors, true);
    float shellWidth = shell.Paint.ComputeBounds().Max.x;
    shell.Paint = Simplified(shell.Paint, Kept, MaxError);
    std::vector<Piece> pieces = ShellPieces(shell, BuildDetails(car, shell.Underside, false));
    for (size_t axle = 0; axle < car.Axles.size(); ++axle)
        for (float side : {-1.0f, 1.0f}) {
            float r = WheelRadiusAt(car, axle);
            Vec3 hub(side * WheelOffset(car, axle, shellWidth), r, car.Axles[axle]);
            MeshData wheel = Translated(WheelMesh(r, car.WheelWidth, 6), hub);
            for (const auto& sub : wheel.SubMeshes) {
                MeshData range = wheel;
                range.Indices.assign(wheel.Indices.begin() + sub.FirstIndex,
                                     wheel.Indices.begin() + sub.FirstIndex + sub.IndexCount);
                range.SubMeshes.clear();
                RemoveUnusedVertices(range);
                pieces.push_back({range, sub.Material});
            }
        }
    MeshData distant = Combine(pieces, std::string(car.Name) + "Distant");
    Optimize(distant);
    return distant;
}

/// The steering wheel in front of the driver's seat, and where the seated driver's hands, feet and knees go.
/// Metres from the hips on the seat: the wheel leans back toward the chest, the pedals lie on the floor.
void AddDriverControls(Anchors& points, CarDetails& details) {
    constexpr float RimRadius = 0.17f, RimThickness = 0.022f, Lean = 25; // degrees from upright
    const Vec3 hips = points.DriverSeat;
    const Vec3 centre = hips + Vec3(0, 0.38f, 0.42f);
    // The rim is turned about the y axis by the lathe; this stands it up facing the driver, leaned back.
    const Quat facing = Math::AngleAxis(Lean - 90, Math::Right);
    std::vector<Vec2> section;
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * 2 * Math::Pi / 4;
        section.push_back({RimRadius + RimThickness * std::cos(a), RimThickness * std::sin(a)});
    }
    LatheOptions ring;
    ring.Segments = 10;
    ring.ClosedProfile = true;
    ring.Caps = false;
    const Color grip = Color::Hex(0x24272C);
    details.Pieces.push_back(
        {Coloured(Transformed(Lathe(section, ring), Math::TRS(centre, facing, Vec3(1))), Materials::Trim, grip),
         Materials::Trim});
    // The column that carries it forward into the dashboard.
    const Vec3 axis = facing * Math::Up; // points from the wheel toward the driver's chest, and up
    auto alongAxis = [&](float radius, float from, float length, int segments) {
        MeshData rod =
            Transformed(Cylinder(radius, length, segments), Math::TRS(centre + axis * from, facing, Vec3(1)));
        details.Pieces.push_back({Coloured(std::move(rod), Materials::Trim, grip), Materials::Trim});
    };
    alongAxis(0.025f, -0.32f, 0.34f, 5);
    // Hands at ten to two on the rim; feet on the pedals; knees up and forward of the seat.
    const Vec3 across = Math::Right, up = facing * Math::Forward; // up along the rim's plane
    for (float side : {-1.0f, 1.0f}) {
        Vec3 hand = centre + (across * (side * 0.87f) + up * 0.5f) * RimRadius;
        Vec3 foot = hips + Vec3(side * 0.12f, -0.22f, 0.78f);
        Vec3 knee = hips + Vec3(side * 0.14f, 0.3f, 0.55f);
        (side < 0 ? points.LeftHand : points.RightHand) = hand;
        (side < 0 ? points.LeftFoot : points.RightFoot) = foot;
        (side < 0 ? points.LeftKnee : points.RightKnee) = knee;
    }
}

} // namespace

VehicleModel BuildCar(const CarDescription& car) {
    VehicleModel model;
    model.Name = std::string(car.Name);
    model.Type = VehicleType::Car;
    std::vector<DoorSpan> doors = DoorSpans(car);
    CarShell body = BuildShell(car, doors, false);
    const std::vector<Vec2>& underside = body.Underside;
    const MeshData& opening = body.Opening;
    float roof = 0;
    for (Vec2 p : car.Top) roof = std::max(roof, p.y);
    float zMin = car.Top.front().x, zMax = car.Top.back().x;

    float shellWidth = body.Paint.ComputeBounds().Max.x; // the rounded corners keep it inside the plan's width
    // Points: the driver sits on the left, behind the front door's middle.
    float halfWidth = SampleLine(car.HalfWidth, 0);
    float doorZ = doors.empty() ? 0.5f * (car.Glass.x + car.Glass.y) : 0.5f * (doors[0].Back + doors[0].Front);
    float seatZ = std::clamp(doorZ - 0.15f, car.Glass.x + 0.15f, car.Glass.y - 0.15f);
    float floor = SampleLine(underside, seatZ);
    Anchors& points = model.Points;
    // A low car seats him just off its floor. A van's or a lorry's cab floor stands well above its underside, so
    // there he sits high enough for the glass line to come at his shoulders, not at his eyes or over his head.
    float hips = std::min(std::max(floor + 0.25f, car.Waist - 0.5f), car.Waist - 0.25f);
    points.DriverSeat = {-halfWidth * 0.42f, hips, seatZ};
    float outside = halfWidth + 0.55f;
    points.EnterLeft = {-outside, 0, doorZ};
    points.EnterRight = {outside, 0, doorZ};
    points.ExitLeft = {-outside - 0.35f, 0, doorZ};
    points.ExitRight = {outside + 0.35f, 0, doorZ};
    float wheelbaseMiddle = 0.5f * (car.Axles.front() + car.Axles.back());
    points.CentreOfMass = {0, car.RideHeight + 0.35f * (car.Waist - car.RideHeight), wheelbaseMiddle};
    points.QuestArrow = {0, roof + 1.2f, 0.5f * (zMin + zMax)};

    CarDetails details = BuildDetails(car, underside, true);
    AddDriverControls(model.Points, details);
    model.Parts.push_back(
        {"Body", PartKind::Body, Combine(ShellPieces(body, details), "Body"), Vec3(0), Math::Up, Vec3(0), -1});
    model.Points.Lights = details.Lights;

    for (size_t axle = 0; axle < car.Axles.size(); ++axle) {
        float r = WheelRadiusAt(car, axle);
        bool steers = axle == 0;
        for (float side : {-1.0f, 1.0f}) {
            Vec3 hub(side * WheelOffset(car, axle, shellWidth), r, car.Axles[axle]);
            MeshData wheel = WheelMesh(r, car.WheelWidth);
            if (side < 0) wheel = Mirrored(wheel);
            std::string name = std::string(axle == 0   ? "Front"
                                           : axle == 1 ? "Rear"
                                                       : "Back") +
                               (side < 0 ? "LeftWheel" : "RightWheel");
            model.Parts.push_back({name, PartKind::Wheel, wheel, hub, Math::Right, steers ? Math::Up : Vec3(0), 0});
            model.Wheels.push_back({hub, r, car.WheelWidth, steers, int(model.Parts.size() - 1)});
        }
    }

    float sill = car.RideHeight + 0.06f, doorTop = car.Waist - 0.02f;
    for (size_t d = 0; d < doors.size(); ++d)
        for (float side : {-1.0f, 1.0f}) {
            DoorSpan span = doors[d];
            float x = std::min(SideAt(car, underside, span.Front, doorTop), SideAt(car, underside, span.Back, doorTop));
            Vec3 hinge(side * (x + DoorThickness * 0.5f), 0.5f * (sill + doorTop), span.Front);
            MeshData panel = Coloured(BoxBetween({-DoorThickness * 0.5f, sill - hinge.y, span.Back - span.Front},
                                                 {DoorThickness * 0.5f, doorTop - hinge.y, 0}),
                                      Materials::Paint);
            MeshData handle = Coloured(BoxBetween({side * 0.02f - 0.015f, doorTop - hinge.y - 0.12f, -0.3f},
                                                  {side * 0.02f + 0.015f, doorTop - hinge.y - 0.08f, -0.12f}),
                                       Materials::Trim, Color::Hex(0x9AA1AB));
            std::vector<Piece> pieces{{panel, Materials::Paint}, {handle, Materials::Trim}};
            if (MeshData pane = DoorWindow(car, underside, opening, span, hinge, side); pane.TriangleCount() > 0)
                pieces.push_back({Coloured(pane, Materials::Glass, Color::Hex(0x27445A, 0.45f)), Materials::Glass});
            // Opening turns the door's free end outwards on either side.
            Vec3 freeEnd = Math::AngleAxis(30, Math::Up) * Vec3(0, 0, -1);
            Vec3 axis = (freeEnd.x > 0) == (side > 0) ? Math::Up : Math::Down;
            std::string name = std::string(d == 0 ? "Front" : "Rear") + (side < 0 ? "LeftDoor" : "RightDoor");
            model.Parts.push_back({name, PartKind::Door, Combine(pieces, name), hinge, axis, Vec3(0), 0});
        }

    // Collision: the lower body full length, and the cabin where the roof line stands clear of the waist.
    model.Collision.push_back({{0, 0.5f * (car.RideHeight + car.Waist), 0.5f * (zMin + zMax)},
                               {halfWidth, 0.5f * (car.Waist - car.RideHeight), 0.5f * (zMax - zMin)}});
    float cabinBack = zMax, cabinFront = zMin;
    for (Vec2 p : car.Top)
        if (p.y > car.Waist + 0.25f) cabinBack = std::min(cabinBack, p.x), cabinFront = std::max(cabinFront, p.x);
    if (cabinFront > cabinBack)
        model.Collision.push_back(
            {{0, 0.5f * (car.Waist + roof), 0.5f * (cabinBack + cabinFront)},
             {halfWidth * (1 - car.Tumblehome), 0.5f * (roof - car.Waist), 0.5f * (cabinFront - cabinBack)}});

    for (Part& part : model.Parts) Optimize(part.Mesh);
    model.Distant = DistantCar(car, doors);
    return model;
}

} // namespace Art::Vehicles
