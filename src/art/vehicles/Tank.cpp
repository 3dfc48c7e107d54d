/*
 * Builds the tank as a chain of three parts, hull, turret and barrel, each modelled around its own
 * pivot and hung from the one before by index. Hull, tracks, road wheel discs and lamps merge into
 * the body, so they move only with it. Seats, lamps and collision boxes are then derived from the
 * same dimensions, and `FinishModel` closes the build once the part list is complete.
 */
#include "art/vehicles/Machines.h"

#include "art/vehicles/PartMeshes.h"

#include "art/kit/Extrude.h"
#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Outline.h"
#include "art/kit/Primitives.h"

namespace Art::Vehicles {
namespace {

const Color Track = Color::Hex(0x34373C);
const Color Steel = Color::Hex(0x5A6068);

constexpr float HullLength = 6.4f, HullHalfWidth = 1.25f; // metres
constexpr float TrackWidth = 0.55f, TrackHeight = 0.9f;
// Equal to the flat deck height 1.55 written out in `hull.Top`; change both together, or the
// turret floats above the hull or sinks into it.
constexpr float TurretRing = 1.55f; // height of the turret's seat on the hull

} // namespace

VehicleModel BuildTank(std::string_view name) {
    VehicleModel model;
    model.Name = std::string(name);
    model.Type = VehicleType::Tank;
    float half = HullLength * 0.5f;
    // A hull with a sloped glacis, riding between the tracks.
    BodyProfile hull;
    // Pairs are (z, height), back to front. With `half` = 3.2 the deck is level from z = -3.0 to
    // 1.8, then the glacis falls from 1.55 to 1.15 at z = 3.1.
    hull.Top = {{-half, 1.2f}, {-half + 0.2f, 1.55f}, {half - 1.4f, 1.55f}, {half - 0.1f, 1.15f}, {half, 0.95f}};
    hull.Bottom = {{-half, 0.7f}, {-half + 0.5f, 0.45f}, {half - 0.6f, 0.45f}, {half, 0.75f}};
    hull.HalfWidth = {{-half, HullHalfWidth}, {half, HullHalfWidth}};
    hull.CornerRadius = 0.06f;
    hull.CornerSegments = 1;
    hull.Tumblehome = 0.06f;
    MeshData body = Coloured(LoftBody(hull), Materials::Paint);
    // Each track a rounded loop seen from the side, its road wheels showing as discs on the outside.
    Outline loop = RoundedRectangle({HullLength - 0.2f, TrackHeight}, 0.42f, 3);
    MeshData tracks;
    for (float side : {-1.0f, 1.0f}) {
        MeshData track = Extrude({loop, {}}, TrackWidth, {.Axis = Axis::X, .Bevel = 0.03f});
        // The loop is drawn as seen from the side and grows outwards along +x.
        track = Translated(
            track, {side > 0 ? HullHalfWidth - 0.15f : -HullHalfWidth + 0.15f - TrackWidth, TrackHeight * 0.5f, 0});
        tracks.Append(track);
    }
    std::vector<Piece> pieces{{body, Materials::Paint},
                              {Coloured(tracks, Materials::Rubber, Track), Materials::Rubber}};
    for (int i = 0; i < 6; ++i) {
        // Six wheels spread evenly over five gaps: z = -2.45, -1.47, and so on in steps of 0.98 up
        // to 2.45.
        float z = -half + 0.75f + float(i) * (HullLength - 1.5f) / 5.0f;
        for (float side : {-1.0f, 1.0f}) {
            // The hub's x of 1.67 lies just beyond the track's outer face at 1.65, so that the
            // disc is not buried in the rubber.
            Vec3 hub(side * (HullHalfWidth + 0.42f), 0.42f, z);
            MeshData disc =
                Transformed(Cylinder(0.33f, 0.06f, 10), Math::TRS(hub + Vec3(side > 0 ? -0.03f : 0.03f, 0, 0),
                                                                  Math::Euler(0, 0, side > 0 ? -90 : 90), Vec3(1)));
            pieces.push_back({Coloured(disc, Materials::Trim, Steel), Materials::Trim});
            // Part -1, because the disc is merged into the body and has no part to spin. Hub
            // height equals the radius, which puts the contact point at y = 0.
            model.Wheels.push_back({hub, 0.42f, TrackWidth, false, -1});
        }
    }
    MeshData lamps = BoxBetween({0.8f, 1.2f, half - 0.25f}, {1.0f, 1.32f, half - 0.1f});
    lamps.Append(Mirrored(lamps));
    pieces.push_back({Coloured(lamps, Materials::Lights, Color::Hex(0xFFF4D6)), Materials::Lights});
    model.Parts.push_back({"Body", PartKind::Body, Combine(pieces, "Body"), Vec3(0), Math::Up, Vec3(0), -1});

    // The turret turns about its ring; the barrel lifts about the trunnions at the turret's front.
    Vec3 ringCentre(0, TurretRing, -0.3f);
    BodyProfile turret;
    turret.Top = {{-1.6f, 0.45f}, {-1.4f, 0.75f}, {0.6f, 0.78f}, {1.5f, 0.45f}};
    turret.Bottom = {{-1.6f, 0.0f}, {1.5f, 0.0f}};
    turret.HalfWidth = {{-1.6f, 0.8f}, {-0.6f, 1.05f}, {0.7f, 1.0f}, {1.5f, 0.55f}};
    turret.CornerRadius = 0.1f;
    turret.CornerSegments = 1;
    turret.Tumblehome = 0.15f;
    MeshData hatch = Translated(Cylinder(0.32f, 0.12f, 10), {-0.35f, 0.76f, -0.4f});
    MeshData periscope = BoxBetween({0.25f, 0.7f, 0.1f}, {0.5f, 0.9f, 0.35f});
    model.Parts.push_back(
        {"Turret", PartKind::Turret,
         Combine({{Coloured(LoftBody(turret), Materials::Paint), Materials::Paint},
                  {Coloured(hatch, Materials::Trim, Steel), Materials::Trim},
                  {Coloured(periscope, Materials::Glass, Color::Hex(0x27445A, 0.6f)), Materials::Glass}},
                 "Turret"),
         ringCentre, Math::Up, Vec3(0), 0});
    // In model space, like every pivot: (0, 1.97, 1.05). `PartTransform` takes the turret's rest
    // pivot off again, so the offset must not be given relative to the turret.
    Vec3 trunnion = ringCentre + Vec3(0, 0.42f, 1.35f);
    MeshData barrel = Transformed(Cylinder(0.09f, 3.2f, 10), glm::mat4_cast(Math::Euler(90, 0, 0)));
    MeshData mantlet = BoxBetween({-0.28f, -0.22f, -0.15f}, {0.28f, 0.22f, 0.3f}, 0.05f);
    MeshData brake =
        Translated(Transformed(Cylinder(0.14f, 0.35f, 10), glm::mat4_cast(Math::Euler(90, 0, 0))), {0, 0, 3.0f});
    // Parent 1 is the turret's index, which holds only while the body and turret are pushed first
    // and in that order. Turning about `Left` makes a positive angle raise the muzzle.
    model.Parts.push_back({"Barrel", PartKind::Barrel,
                           Combine({{Coloured(barrel, Materials::Trim, Steel), Materials::Trim},
                                    {Coloured(mantlet, Materials::Paint), Materials::Paint},
                                    {Coloured(brake, Materials::Trim, Steel), Materials::Trim}},
                                   "Barrel"),
                           trunnion, Math::Left, Vec3(0), 1});

    Anchors& p = model.Points;
    p.DriverSeat = {0, 1.3f, 0.2f};
    p.EnterLeft = {-HullHalfWidth - 1.0f, 0, 0};
    p.EnterRight = {HullHalfWidth + 1.0f, 0, 0};
    p.ExitLeft = {-HullHalfWidth - 1.4f, 0, 0};
    p.ExitRight = {HullHalfWidth + 1.4f, 0, 0};
    p.CentreOfMass = {0, 0.8f, 0};
    p.QuestArrow = {0, TurretRing + 2.2f, 0};
    // These match the front faces of the lamp boxes above: x = 0.9 and y = 1.26 are the box
    // middles, so move both together.
    p.Lights = {{{-0.9f, 1.26f, half - 0.1f}, LightKind::Head}, {{0.9f, 1.26f, half - 0.1f}, LightKind::Head}};
    model.Collision = {{{0, 0.8f, 0}, {HullHalfWidth + TrackWidth, 0.8f, half}},
                       {ringCentre + Vec3(0, 0.4f, 0), {1.05f, 0.4f, 1.55f}}};
    // Must come after the last part is pushed: it optimizes the meshes in the list and derives the
    // distant mesh from them.
    FinishModel(model);
    return model;
}

} // namespace Art::Vehicles
