#include "art/vehicles/CarShell.h"

#include "art/vehicles/CarBuilder.h"
#include "art/vehicles/PartMeshes.h"

#include "art/kit/Loft.h"
#include "art/kit/Paint.h"
#include "art/kit/Slice.h"

#include <algorithm>
#include <cmath>

namespace Art::Vehicles {

constexpr float DoorThickness = 0.05f; // metres

float WheelRadiusAt(const CarDescription& car, size_t axle) {
    return axle > 0 && car.RearWheelRadius > 0 ? car.RearWheelRadius : car.WheelRadius;
}

std::vector<Vec2> Underside(const CarDescription& car, int archSegments) {
    float zMin = car.Top.front().x, zMax = car.Top.back().x;
    std::vector<Vec2> line{{zMin, car.RideHeight}};
    std::vector<size_t> order(car.Axles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return car.Axles[a] < car.Axles[b]; });
    for (size_t axle : order) {
        float r = ArchRadius(WheelRadiusAt(car, axle), car.RideHeight);
        for (int i = 0; i <= archSegments; ++i) {
            float a = Math::Pi * float(i) / float(archSegments);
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

namespace {

MeshData Loft(const CarDescription& car, const std::vector<Vec2>& underside, const std::vector<DoorSpan>& doors) {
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

} // namespace

CarShell BuildShell(const CarDescription& car, const std::vector<DoorSpan>& doors, bool distant) {
    CarShell out;
    out.Underside = Underside(car, distant ? DistantArchSegments : ArchSegments);
    const std::vector<Vec2>& underside = out.Underside;
    // Far away the doors are part of the shell, with no openings behind them.
    const std::vector<DoorSpan> cuts = distant ? std::vector<DoorSpan>{} : doors;
    MeshData shell = Loft(car, underside, cuts);
    float cabinRoof = 0;
    for (float z = car.Glass.x; z <= car.Glass.y; z += 0.05f) cabinRoof = std::max(cabinRoof, SampleLine(car.Top, z));
    cabinRoof += 0.05f;
    // Glass: side windows between the pillars, and the screens front and back inside the pillars' width.
    auto sideWindow = [&](Vec3 c, Vec3 n) {
        return c.y > car.Waist + 0.02f && n.y < 0.72f && std::abs(n.x) > 0.85f && c.z > car.Glass.x + 0.06f &&
               c.z < car.Glass.y - 0.04f && c.y < SampleLine(car.Top, c.z) - 0.07f;
    };
    auto inDoor = [&](float z) {
        for (DoorSpan door : cuts)
            if (z > door.Back && z < door.Front) return true;
        return false;
    };
    if (car.RoofKind == Roof::Hard) {
        // The doors carry their own windows; the body is open behind them.
        out.Opening = TakeFaces(shell, [&](Vec3 c, Vec3 n) { return sideWindow(c, n) && inDoor(c.z); });
        out.Glass = TakeFaces(shell, [&](Vec3 c, Vec3 n) {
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
    out.Glass = Coloured(out.Glass, Materials::Glass, GlassTint);
    out.Paint = std::move(shell);
    return out;
}

std::vector<Piece> ShellPieces(const CarShell& shell, const CarDetails& details) {
    std::vector<Piece> pieces{{shell.Paint, Materials::Paint}, {shell.Glass, Materials::Glass}};
    pieces.insert(pieces.end(), details.Pieces.begin(), details.Pieces.end());
    return pieces;
}

} // namespace Art::Vehicles
