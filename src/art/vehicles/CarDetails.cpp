/*
 * Generates the parts fitted around a lofted body by measuring the car's own profile lines rather
 * than storing positions per car. BuildDetails first finds the ends, the flat of the roof and the
 * lamp heights, then adds box and tube meshes that reuse those measures, so later extras depend on
 * values worked out near the top. Each mesh passes through one of two local helpers into the list
 * of pieces, while light points go straight into a second list, placed to match their lamps.
 */
#include "art/vehicles/CarDetails.h"

#include "art/vehicles/CarBuilder.h"

#include "art/kit/MeshOps.h"

#include <algorithm>

namespace Art::Vehicles {
namespace {

// Chrome and DarkTrim both go out under Materials::Trim, so only the colour given to each piece
// tells them apart.
const Color Chrome = Color::Hex(0xB9C0C9);
const Color DarkTrim = Color::Hex(0x2E3238);
const Color Seat = Color::Hex(0x4A3F38);

} // namespace

CarDetails BuildDetails(const CarDescription& car, const std::vector<Vec2>& underside, bool interior) {
    CarDetails out;
    auto add = [&](MeshData mesh, int material, Color colour) {
        out.Pieces.push_back({Coloured(std::move(mesh), material, colour), material});
    };
    // Takes the part built on the +x side and adds it with its mirror image in one colour. Parts
    // whose sides differ in colour need two calls to add.
    auto pair = [&](const MeshData& right, int material, Color colour) {
        add(right, material, colour);
        add(Mirrored(right), material, colour);
    };
    float zMin = car.Top.front().x, zMax = car.Top.back().x, end = car.EndRadius;
    // The two limits start crossed over, so the first point that qualifies sets both.
    float roof = 0, roofBack = zMax, roofFront = zMin;
    for (Vec2 p : car.Top) roof = std::max(roof, p.y);
    // Needs the finished peak, hence a second pass. Points within 6 cm of it count as flat roof:
    // the Sedan peaks at 1.45, so 1.42 at z -0.85 and 1.45 at z 0.45 qualify and the flat runs
    // between them.
    for (Vec2 p : car.Top)
        if (p.y > roof - 0.06f) roofBack = std::min(roofBack, p.x), roofFront = std::max(roofFront, p.x);
    // These are half widths, read 0.1 m in from the ends because the plan tapers there.
    float noseWidth = SampleLine(car.HalfWidth, zMax - 0.1f), tailWidth = SampleLine(car.HalfWidth, zMin + 0.1f);

    // Lamps sit just under the bonnet's edge, bumpers low across each end.
    float headY = std::max(SampleLine(car.Top, zMax - 0.15f) - 0.14f, car.RideHeight + 0.2f);
    float tailY = std::max(SampleLine(car.Top, zMin + 0.15f) - 0.14f, car.RideHeight + 0.2f);
    float headX = noseWidth - 0.24f, tailX = tailWidth - 0.2f;
    pair(BoxBetween({headX - 0.14f, headY - 0.06f, zMax - end - 0.1f},
                    {headX + 0.14f, headY + 0.06f, zMax - 0.3f * end + 0.01f}),
         Materials::Lights, Color::Hex(0xFFF4D6));
    pair(BoxBetween({tailX - 0.12f, tailY - 0.06f, zMin + 0.3f * end - 0.01f},
                    {tailX + 0.12f, tailY + 0.06f, zMin + end + 0.1f}),
         Materials::Lights, Color::Hex(0xD0302A));
    // Light points are not meshes, so pair cannot mirror them; the sign of x does it here.
    for (float side : {-1.0f, 1.0f}) {
        out.Lights.push_back({{side * headX, headY, zMax}, LightKind::Head});
        out.Lights.push_back({{side * tailX, tailY, zMin}, LightKind::Tail});
    }
    float bumperY = car.RideHeight + 0.02f;
    add(BoxBetween({-noseWidth - 0.02f, bumperY, zMax - end - 0.12f},
                   {noseWidth + 0.02f, bumperY + 0.16f, zMax + 0.05f}),
        Materials::Trim, DarkTrim);
    add(BoxBetween({-tailWidth - 0.02f, bumperY, zMin - 0.05f},
                   {tailWidth + 0.02f, bumperY + 0.16f, zMin + end + 0.12f}),
        Materials::Trim, DarkTrim);

    // Seat backs: what shows of the cabin through the glass, and all there is of it in an open car.
    float seatZ = 0.5f * (car.Glass.x + car.Glass.y) - 0.1f;
    // Keeps the seat back at least 0.55 m tall even where an arch lifts the underside. For the
    // Sedan, 0.3 + 0.2 gives 0.5, below the limit of 0.7.
    float floorY = std::min(SampleLine(underside, seatZ) + 0.2f, car.Waist - 0.3f);
    float halfWidth = SampleLine(car.HalfWidth, seatZ);
    if (interior)
        pair(BoxBetween({halfWidth * 0.15f, floorY, seatZ - 0.38f},
                        {halfWidth * 0.7f, car.Waist + 0.25f, seatZ - 0.26f}),
             Materials::Trim, Seat);
    if (car.RoofKind == Roof::Open) {
        // A raked screen in a thin frame.
        float screenZ = car.Glass.y;
        // The screen is modelled upright around the origin and then tilted about its middle; the
        // bar along its top edge must use the same matrix to stay attached.
        Mat4 rake = Math::TRS({0, car.Waist + 0.2f, screenZ}, Math::Euler(-30, 0, 0), Vec3(1));
        add(Transformed(BoxBetween({-halfWidth * 0.9f, -0.2f, -0.01f}, {halfWidth * 0.9f, 0.2f, 0.01f}), rake),
            Materials::Glass, Color::Hex(0x27445A, 0.45f));
        add(Transformed(BoxBetween({-halfWidth * 0.92f, 0.19f, -0.02f}, {halfWidth * 0.92f, 0.23f, 0.02f}), rake),
            Materials::Trim, DarkTrim);
    }

    if (car.Details & Spoiler) {
        float y = SampleLine(car.Top, zMin + 0.3f) + 0.18f;
        // White like the body, so that the paint tint applies to both.
        add(BoxBetween({-tailWidth + 0.05f, y, zMin + 0.12f}, {tailWidth - 0.05f, y + 0.05f, zMin + 0.45f}),
            Materials::Paint, Color(1, 1, 1));
        pair(BoxBetween({tailWidth * 0.55f, y - 0.2f, zMin + 0.25f}, {tailWidth * 0.55f + 0.05f, y, zMin + 0.35f}),
             Materials::Trim, DarkTrim);
    }
    float roofMiddle = 0.5f * (roofBack + roofFront);
    if (car.Details & RoofSign) {
        add(BoxBetween({-0.3f, roof, roofMiddle - 0.12f}, {0.3f, roof + 0.24f, roofMiddle + 0.12f}), Materials::Lights,
            Color::Hex(0xFFE58A));
        out.Lights.push_back({{0, roof + 0.12f, roofMiddle}, LightKind::Beacon});
    }
    if (car.Details & LightBar) {
        // On a flat shorter than 1.3 m the first limit wins and keeps the bar behind the front
        // edge; on the Ambulance the second gives -0.525.
        float z = std::min(roofFront - 0.25f, roofMiddle + 0.4f);
        add(BoxBetween({-0.58f, roof - 0.02f, z - 0.1f}, {-0.02f, roof + 0.13f, z + 0.1f}), Materials::Lights,
            Color::Hex(0xE5484D));
        add(BoxBetween({0.02f, roof - 0.02f, z - 0.1f}, {0.58f, roof + 0.13f, z + 0.1f}), Materials::Lights,
            Color::Hex(0x3F7BE8));
        out.Lights.push_back({{-0.3f, roof + 0.1f, z}, LightKind::Beacon});
        out.Lights.push_back({{0.3f, roof + 0.1f, z}, LightKind::Beacon});
    }
    if (car.Details & RoofRack) {
        // Half width at roof level, after the tumblehome, less a margin: 0.9 * 0.87 - 0.12 = 0.663
        // for the Universal.
        float inner = SampleLine(car.HalfWidth, roofMiddle) * (1 - car.Tumblehome) - 0.12f;
        pair(BoxBetween({inner - 0.025f, roof - 0.02f, roofBack + 0.1f},
                        {inner + 0.025f, roof + 0.12f, roofFront - 0.1f}),
             Materials::Trim, DarkTrim);
        for (float t : {0.3f, 0.7f}) {
            float z = roofBack + (roofFront - roofBack) * t;
            add(BoxBetween({-inner, roof + 0.08f, z - 0.03f}, {inner, roof + 0.12f, z + 0.03f}), Materials::Trim,
                DarkTrim);
        }
    }
    if (car.Details & Ladder) {
        float x = tailWidth * 0.5f, bottom = car.RideHeight + 0.15f, top = SampleLine(car.Top, zMin + 0.05f) + 0.05f;
        for (float rail : {x - 0.18f, x + 0.18f})
            add(BoxBetween({rail - 0.02f, bottom, zMin - 0.06f}, {rail + 0.02f, top, zMin - 0.02f}), Materials::Trim,
                Chrome);
        // Rungs stop 0.1 m below the top. The Van's rails run from 0.49 to 2.15, giving five rungs
        // from 0.69 to 1.89.
        for (float y = bottom + 0.2f; y < top - 0.1f; y += 0.3f)
            add(BoxBetween({x - 0.18f, y, zMin - 0.05f}, {x + 0.18f, y + 0.03f, zMin - 0.03f}), Materials::Trim,
                Chrome);
    }
    if (car.Details & BullBar) {
        float y0 = car.RideHeight + 0.05f, y1 = headY + 0.12f, x = noseWidth * 0.72f;
        add(Tube({{-x, y0, zMax + 0.02f}, {-x, y1, zMax + 0.06f}, {x, y1, zMax + 0.06f}, {x, y0, zMax + 0.02f}}, 0.035f,
                 5),
            Materials::Trim, Chrome);
    }
    // The pipes end 5 cm behind the rear bumper's face, so they stay visible.
    if (car.Details & Exhausts)
        pair(Tube({{tailWidth * 0.55f, car.RideHeight + 0.06f, zMin + 0.25f},
                   {tailWidth * 0.55f, car.RideHeight + 0.06f, zMin - 0.1f}},
                  0.05f, 6),
             Materials::Trim, Chrome);
    return out;
}

} // namespace Art::Vehicles
