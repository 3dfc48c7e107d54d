#include "art/vehicles/CarBuilder.h"

#include "art/vehicles/CarDetails.h"
#include "art/vehicles/Machines.h"
#include "art/vehicles/PartMeshes.h"

#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Optimize.h"
#include "art/kit/Paint.h"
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

constexpr int ArchSegments = 5;
constexpr float DoorThickness = 0.05f; // metres

float WheelRadiusAt(const CarDescription& car, size_t axle) {
    return axle > 0 && car.RearWheelRadius > 0 ? car.RearWheelRadius : car.WheelRadius;
}

std::vector<Vec2> Underside(const CarDescription& car) {
    float zMin = car.Top.front().x, zMax = car.Top.back().x;
    std::vector<Vec2> line{{zMin, car.RideHeight}};
    std::vector<size_t> order(car.Axles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return car.Axles[a] < car.Axles[b]; });
    for (size_t axle : order) {
        float r = ArchRadius(WheelRadiusAt(car, axle), car.RideHeight);
        for (int i = 0; i <= ArchSegments; ++i) {
            float a = Math::Pi * float(i) / float(ArchSegments);
            line.push_back({car.Axles[axle] - r * std::cos(a), car.RideHeight + r * std::sin(a)});
        }
    }
    line.push_back({zMax, car.RideHeight});
    return line;
}

// The body's side at height y and station z: the section narrows from its full half width at the underside to
// the tumblehome at the roof.
float SideAt(const CarDescription& car, const std::vector<Vec2>& underside, float z, float y) {
    float top = SampleLine(car.Top, z), bottom = SampleLine(underside, z);
    float t = std::clamp((y - bottom) / std::max(top - bottom, 0.01f), 0.0f, 1.0f);
    return SampleLine(car.HalfWidth, z) * (1 - car.Tumblehome * t);
}

struct DoorSpan {
    float Back, Front;
};

std::vector<DoorSpan> DoorSpans(const CarDescription& car) {
    if (car.DoorsPerSide == 0) return {};
    float front = car.Glass.y, back = car.Glass.x;
    // Doors stop short of the arches.
    front = std::min(front, car.Axles.front() - ArchRadius(car.WheelRadius, car.RideHeight) - 0.04f);
    for (size_t a = 1; a < car.Axles.size(); ++a)
        if (car.Axles[a] < front)
            back = std::max(back, car.Axles[a] + ArchRadius(WheelRadiusAt(car, a), car.RideHeight) + 0.04f);
    back = std::max(back, front - 1.3f * float(car.DoorsPerSide));
    if (car.DoorsPerSide == 1) return {{back, front}};
    float middle = 0.5f * (back + front) + 0.05f;
    return {{middle + 0.01f, front}, {back, middle - 0.01f}};
}

MeshData BodyShell(const CarDescription& car, const std::vector<Vec2>& underside, const std::vector<DoorSpan>& doors) {
    BodyProfile profile;
    profile.Top = car.Top;
    profile.Bottom = underside;
    profile.HalfWidth = car.HalfWidth;
    // Stations at the ends of the windows keep the pillars' edges straight.
    std::vector<float> stations{car.Glass.x, car.Glass.y};
    for (DoorSpan door : doors) stations.insert(stations.end(), {door.Back, door.Front});
    for (float z : stations) profile.HalfWidth.push_back({z, SampleLine(car.HalfWidth, z)});
    std::sort(profile.HalfWidth.begin(), profile.HalfWidth.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    profile.CornerRadius = car.CornerRadius;
    profile.CornerSegments = 1;
    profile.EndRadius = car.EndRadius;
    profile.Tumblehome = car.Tumblehome;
    MeshData body = LoftBody(profile);
    const float cuts[] = {car.Waist - 0.24f, car.Waist - 0.14f, car.Waist};
    SliceAtHeights(body,
                   (car.Details & SideStripe) ? std::span<const float>(cuts) : std::span<const float>(cuts + 2, 1));
    Paint(body, Color(1, 1, 1));
    if (car.Details & SideStripe)
        PaintFacesWhere(body, Color::Hex(0xC8323A), [&](Vec3 c, Vec3 n) {
            return std::abs(n.x) > 0.7f && c.y > car.Waist - 0.24f && c.y < car.Waist - 0.14f;
        });
    body.SubMeshes = {{0, uint32_t(body.Indices.size()), Materials::Paint}};
    return body;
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

} // namespace

VehicleModel BuildCar(const CarDescription& car) {
    VehicleModel model;
    model.Name = std::string(car.Name);
    model.Type = VehicleType::Car;
    std::vector<Vec2> underside = Underside(car);
    std::vector<DoorSpan> doors = DoorSpans(car);
    MeshData shell = BodyShell(car, underside, doors);
    float roof = 0;
    for (Vec2 p : car.Top) roof = std::max(roof, p.y);
    float zMin = car.Top.front().x, zMax = car.Top.back().x;

    float shellWidth = shell.ComputeBounds().Max.x; // the rounded corners keep it inside the plan's width
    float cabinRoof = 0;
    for (float z = car.Glass.x; z <= car.Glass.y; z += 0.05f) cabinRoof = std::max(cabinRoof, SampleLine(car.Top, z));
    cabinRoof += 0.05f;
    // Glass: side windows between the pillars, and the screens front and back inside the pillars' width.
    auto sideWindow = [&](Vec3 c, Vec3 n) {
        return c.y > car.Waist + 0.02f && n.y < 0.72f && std::abs(n.x) > 0.85f && c.z > car.Glass.x + 0.06f &&
               c.z < car.Glass.y - 0.04f && c.y < SampleLine(car.Top, c.z) - 0.07f;
    };
    auto inDoor = [&](float z) {
        for (DoorSpan door : doors)
            if (z > door.Back && z < door.Front) return true;
        return false;
    };
    MeshData glass, opening;
    if (car.RoofKind == Roof::Hard) {
        // The doors carry their own windows; the body is open behind them.
        opening = TakeFaces(shell, [&](Vec3 c, Vec3 n) { return sideWindow(c, n) && inDoor(c.z); });
        glass = TakeFaces(shell, [&](Vec3 c, Vec3 n) {
            if (c.y < car.Waist + 0.02f) return false;
            float side = SideAt(car, underside, c.z, c.y);
            // A screen is where the roof line falls or rises steeply, however low its rake.
            float slope = std::abs(SampleLine(car.Top, c.z + 0.05f) - SampleLine(car.Top, c.z - 0.05f)) / 0.1f;
            // Screens belong to the cabin: not the face of a box body that stands above it or behind it.
            bool screen = slope > 0.3f && std::abs(n.z) > 0.2f && std::abs(c.x) < side - 0.12f && c.y < cabinRoof &&
                          c.z > car.Glass.x - 0.7f;
            return sideWindow(c, n) || screen;
        });
    }
    CarDetails details = BuildDetails(car, underside);
    std::vector<Piece> body{{shell, Materials::Paint},
                            {Coloured(glass, Materials::Glass, Color::Hex(0x27445A, 0.45f)), Materials::Glass}};
    for (const Piece& piece : details.Pieces) body.push_back(piece);
    model.Parts.push_back({"Body", PartKind::Body, Combine(body, "Body"), Vec3(0), Math::Up, Vec3(0), -1});
    model.Points.Lights = details.Lights;

    for (size_t axle = 0; axle < car.Axles.size(); ++axle) {
        float r = WheelRadiusAt(car, axle);
        bool steers = axle == 0;
        for (float side : {-1.0f, 1.0f}) {
            // Tyres come flush with the body's side, never out past it.
            float x =
                std::min({car.Track * 0.5f, SampleLine(car.HalfWidth, car.Axles[axle]) - car.WheelWidth * 0.5f - 0.04f,
                          shellWidth - car.WheelWidth * 0.5f});
            Vec3 hub(side * x, r, car.Axles[axle]);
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

    // Points: the driver sits on the left, behind the front door's middle.
    float halfWidth = SampleLine(car.HalfWidth, 0);
    float doorZ = doors.empty() ? 0.5f * (car.Glass.x + car.Glass.y) : 0.5f * (doors[0].Back + doors[0].Front);
    float seatZ = std::clamp(doorZ - 0.15f, car.Glass.x + 0.15f, car.Glass.y - 0.15f);
    float floor = SampleLine(underside, seatZ);
    Anchors& points = model.Points;
    points.DriverSeat = {-halfWidth * 0.42f, std::min(floor + 0.25f, car.Waist - 0.25f), seatZ};
    float outside = halfWidth + 0.55f;
    points.EnterLeft = {-outside, 0, doorZ};
    points.EnterRight = {outside, 0, doorZ};
    points.ExitLeft = {-outside - 0.35f, 0, doorZ};
    points.ExitRight = {outside + 0.35f, 0, doorZ};
    float wheelbaseMiddle = 0.5f * (car.Axles.front() + car.Axles.back());
    points.CentreOfMass = {0, car.RideHeight + 0.35f * (car.Waist - car.RideHeight), wheelbaseMiddle};
    points.QuestArrow = {0, roof + 1.2f, 0.5f * (zMin + zMax)};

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

    FinishModel(model);
    return model;
}

} // namespace Art::Vehicles
