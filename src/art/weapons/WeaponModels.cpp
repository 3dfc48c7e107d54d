/*
 * Describes weapons, ammunition and pickups as lists of simple coloured solids and turns such a
 * list into one mesh on request. Small functions write the lists for outlines that recur, and
 * Table() gathers them by name on its first use. BuildModel looks a name up, makes each part's
 * solid about the origin, paints it, turns and moves it into place and joins the parts through an
 * Assembly. A maker for names under "weapons/" is registered at load; it goes through KeptModel,
 * which hands ModelBake the folder, the name and BuildModel as the way to make the mesh. Guns,
 * blades and clubs point along +Z with the grip near the origin, while the shop displays are built
 * up from about y = 0.
 */
#include "art/weapons/WeaponModels.h"

#include "art/kit/Assembly.h"
#include "art/kit/Paint.h"
#include "art/kit/Palette.h"
#include "art/kit/Primitives.h"
#include "art/models/ModelBake.h"
#include "engine/render/MeshLibrary.h"

#include <cmath>
#include <map>

namespace Art::Weapons {

namespace {

// Solid() turns each kind into a mesh. Bar and Tube are both cylinders and differ in their number
// of sides, 8 against 14, so thin rods cost fewer triangles than wide drums. A new kind needs its
// own case there, or it comes out as a plain box.
enum class Shape { Box, RoundBox, Bar, Tube, Ball, Cone };

/// One part: a shape of `size` centred at `at`. Bars and tubes run along +Z with size (radius, radius, length).
struct Part {
    Shape Kind;
    // Read differently by each kind: the full extents of a box, the radius in x alone for a ball,
    // the radius in x and the length in z for bars and tubes (y is ignored), and for a cone its
    // two end radii in x and y with the length in z.
    Vec3 Size;
    // The middle of the part, not its base or end. Turn is applied about this point, so changing a
    // part's angle leaves its middle where it was.
    Vec3 At;
    Color Colour;
    Vec3 Turn{0}; ///< degrees
};

// Table() copies these colours, and the shop colours further down, into its parts on first use.
// Within this file they are initialised in the order they stand, ahead of the registration at the
// end, so that first use must not come from a static initialiser that runs earlier.
const Color Gunmetal = Color::Hex(0x2B3038);
const Color Steel = Color::Hex(0x8A939E);
const Color Wood = Color::Hex(0x8B5A3C);
const Color Polymer = Color::Hex(0x353B44);
const Color Olive = Color::Hex(0x5E6B45);
const Color Amber = Color::Hex(0xFFB238);
const Color Teal = Color::Hex(0x2EC4B6);
const Color Red = Color::Hex(0xE5484D);
const Color Gold = Color::Hex(0xF2C94C);
const Color Ice = Color::Hex(0xBFE9FF);
const Color Tape = Color::Hex(0x1F2226);

using Parts = std::vector<Part>;

// The slide runs from 0.03 behind the origin to barrel - 0.03, and the muzzle piece is centred on
// its front end, so half of its 0.03 length shows. With a barrel of 0.19 the slide spans -0.03 to
// 0.16 and the muzzle ends at 0.175.
Parts Handgun(float barrel, Color slide, Color grip) {
    return {{Shape::RoundBox, {0.035f, 0.05f, barrel}, {0, 0.05f, barrel / 2 - 0.03f}, slide},
            {Shape::Box, {0.03f, 0.11f, 0.045f}, {0, -0.01f, -0.01f}, grip, {-12, 0, 0}},
            {Shape::Bar, {0.009f, 0.009f, 0.03f}, {0, 0.055f, barrel - 0.03f}, Gunmetal},
            {Shape::Box, {0.012f, 0.02f, 0.05f}, {0, 0.005f, 0.045f}, Gunmetal}};
}

// Body and barrel are shares of the length chosen to meet: the body spans -0.025 to 0.425 of it
// and the barrel 0.425 to 0.975. For a length of 1.0 the barrel therefore starts exactly where the
// body ends, at 0.425. Changing one share or centre means changing the other. The stock keeps its
// own measure and always starts at z = -0.02, growing backwards.
Parts Long(float length, float stock, Color body, Color furniture, float barrelRadius = 0.012f) {
    return {{Shape::Box, {0.05f, 0.08f, length * 0.45f}, {0, 0.05f, length * 0.2f}, body},
            {Shape::Bar, {barrelRadius, barrelRadius, length * 0.55f}, {0, 0.06f, length * 0.7f}, Gunmetal},
            {Shape::Box, {0.045f, 0.07f, stock}, {0, 0.02f, -stock / 2 - 0.02f}, furniture},
            {Shape::Box, {0.03f, 0.1f, 0.04f}, {0, -0.03f, 0.0f}, furniture, {-15, 0, 0}},
            {Shape::Box, {0.03f, 0.12f, 0.05f}, {0, -0.04f, length * 0.25f}, Gunmetal, {10, 0, 0}}};
}

// The first list is taken by value, so a named list passed in stays as it was, and the result must
// be assigned back to extend it. Calls nest, since each returns a complete list.
Parts Append(Parts parts, const Parts& more) {
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
}

// Handle and blade share the joint at z = handle - 0.05, and the guard is centred on it. For the
// knife (0.12, 0.2) the handle spans -0.05 to 0.07 and the blade 0.07 to 0.27. The guard's height
// follows the blade's width, so 0.03 gives a guard of 0.066.
Parts Blade(float handle, float blade, float width, Color edge, Color grip) {
    return {{Shape::Bar, {0.018f, 0.018f, handle}, {0, 0, handle / 2 - 0.05f}, grip},
            {Shape::Box, {0.012f, width, blade}, {0, 0, handle - 0.05f + blade / 2}, edge},
            {Shape::Box, {0.02f, width * 2.2f, 0.02f}, {0, 0, handle - 0.05f}, Gunmetal}};
}

// The grip spans z = -0.07 to 0.13 and the head starts at 0.12, so they overlap by 0.01 and no gap
// shows between them. A length of 0.65 puts the far end at 0.77: the length is that of the head,
// not of the whole club.
Parts Club(float length, float radius, Color colour, Color grip) {
    return {{Shape::Bar, {0.02f, 0.02f, 0.2f}, {0, 0, 0.03f}, grip},
            {Shape::Tube, {radius, 0.02f, length}, {0, 0, 0.12f + length / 2}, colour}};
}

// What the shop sells besides weapons, each kind told apart by its outline and colours: cartridges by calibre,
// rockets, grenades and cells, the slot items' holster and case, the experience medal.
const Color Brass = Color::Hex(0xD9A441);
const Color Copper = Color::Hex(0xC8743A);
const Color Navy = Color::Hex(0x2F4A6B);
const Color Leather = Color::Hex(0x7A4A2A);

/// A cartridge standing on its base at `at`: its case and the nose of its bullet.
Parts Round(Vec3 at, float radius, float length, Color nose) {
    // A turn of -90 degrees about X stands a +Z solid upright, its front end up. The case is
    // raised by half its length to put its base at `at`, and the nose, 0.4 of the length, is
    // centred at 1.2 so that it starts on the case's top. The whole round is thus 1.4 times
    // `length` high: a length of 0.06 gives 0.084.
    return {{Shape::Tube, {radius, radius, length}, at + Vec3(0, length / 2, 0), Brass, {-90, 0, 0}},
            {Shape::Cone,
             {radius * 0.92f, radius * 0.25f, length * 0.4f},
             at + Vec3(0, length * 1.2f, 0),
             nose,
             {-90, 0, 0}}};
}

/// A cartridge lying along +Z with its middle at `at`.
Parts LyingRound(Vec3 at, float radius, float length, Color nose) {
    // `at` is the middle of the case, not of the whole round. The case reaches half the length
    // either way and the nose continues from 0.5 to 0.9 of it, so a round sticks out further in
    // front than behind.
    return {{Shape::Tube, {radius, radius, length}, at, Brass},
            {Shape::Cone, {radius * 0.92f, radius * 0.25f, length * 0.4f}, at + Vec3(0, 0, length * 0.7f), nose}};
}

Parts RocketBody(Vec3 at, Color body, Color nose) {
    // The nose cone starts at z = 0.22, just inside the body's end at 0.225, which hides the seam.
    // Its front radius of 0 makes the point. The two thin plates cross on the axis, so two boxes
    // give four fins, each reaching 0.08 from the middle.
    return {{Shape::Bar, {0.04f, 0.04f, 0.45f}, at, body},
            {Shape::Cone, {0.04f, 0.0f, 0.12f}, at + Vec3(0, 0, 0.28f), nose},
            {Shape::Box, {0.16f, 0.01f, 0.08f}, at + Vec3(0, 0, -0.2f), Gunmetal},
            {Shape::Box, {0.01f, 0.16f, 0.08f}, at + Vec3(0, 0, -0.2f), Gunmetal}};
}

/// A rocket lying on two wooden cradles.
Parts CradledRocket(Color body, Color nose) {
    // The axis lies at y = 0.13 because the fins reach 0.08 down from it, which leaves them 0.05
    // above the floor. The rear cradle ends at z = -0.145, ahead of the fins, which start at
    // -0.16.
    return Append(RocketBody({0, 0.13f, 0}, body, nose),
                  {{Shape::Box, {0.16f, 0.08f, 0.05f}, {0, 0.04f, -0.12f}, Wood},
                   {Shape::Box, {0.16f, 0.08f, 0.05f}, {0, 0.04f, 0.14f}, Wood}});
}

Parts GrenadeAt(Vec3 at, Vec3 turn = Vec3(0)) {
    // A part's Turn spins it about its own middle and does not carry it round the grenade. The
    // offsets of the fuse and lever from the ball are therefore rotated here with the same angles.
    // With a turn of 90 degrees about Z the fuse offset (0, 0.055, 0) becomes (-0.055, 0, 0), so
    // the grenade lies with its top towards -X.
    Quat q(glm::radians(turn));
    return {{Shape::Ball, {0.05f, 0.05f, 0.05f}, at, Olive},
            {Shape::Box, {0.025f, 0.03f, 0.025f}, at + q * Vec3(0, 0.055f, 0), Steel, turn},
            {Shape::Box, {0.012f, 0.05f, 0.02f}, at + q * Vec3(0.025f, 0.045f, 0), Steel, turn + Vec3(0, 0, -30)}};
}

Parts Rounds9mm() {
    // The label is 0.006 thick and centred at z = -0.131, across the tray's face at -0.13. It
    // sinks in slightly and stands out by 0.004, so the two faces do not share a plane and
    // flicker.
    Parts parts{{Shape::RoundBox, {0.36f, 0.1f, 0.26f}, {0, 0.05f, 0}, Navy},
                {Shape::Box, {0.22f, 0.045f, 0.006f}, {0, 0.05f, -0.131f}, Amber}};
    // Four columns by three rows make twelve rounds. They stand at y = 0.1, the top of the tray,
    // which has to change with the tray's height.
    for (float x : {-0.12f, -0.04f, 0.04f, 0.12f})
        for (float z : {-0.07f, 0.0f, 0.07f}) parts = Append(parts, Round({x, 0.1f, z}, 0.021f, 0.06f, Copper));
    return parts;
}

Parts SpeedLoader() {
    Parts parts{{Shape::Tube, {0.075f, 0.075f, 0.04f}, {0, 0.02f, 0}, Gunmetal, {-90, 0, 0}},
                {Shape::Tube, {0.03f, 0.03f, 0.06f}, {0, 0.07f, 0}, Steel, {-90, 0, 0}}};
    // Six rounds at 30, 90 and so on to 330 degrees. On a ring of radius 0.085 neighbours are also
    // 0.085 apart, more than the 0.054 width of a round, so they do not touch. They stand at y =
    // 0.04, the top of the base plate.
    for (int i = 0; i < 6; ++i) {
        float a = glm::radians(60.0f * float(i) + 30);
        parts = Append(parts, Round({0.085f * std::cos(a), 0.04f, 0.085f * std::sin(a)}, 0.027f, 0.09f, Steel));
    }
    return parts;
}

Parts RifleMagazines() {
    // One magazine stands and one lies turned by 25 degrees, each with a loose round above it. The
    // round over the standing one is set back to z = -0.01 because its nose makes it longer in
    // front: it spans -0.045 to 0.053, about the middle of the magazine.
    return Append(Append({{Shape::Box, {0.06f, 0.24f, 0.14f}, {-0.07f, 0.12f, 0}, Olive, {0, 0, 0}},
                          {Shape::Box, {0.07f, 0.025f, 0.15f}, {-0.07f, 0.012f, 0}, Gunmetal},
                          {Shape::Box, {0.22f, 0.06f, 0.14f}, {0.1f, 0.03f, 0.02f}, Olive, {0, 25, 0}}},
                         LyingRound({-0.07f, 0.255f, -0.01f}, 0.011f, 0.07f, Copper)),
                  LyingRound({0.1f, 0.075f, 0.02f}, 0.011f, 0.07f, Copper));
}

/// A can of belted rounds: the belt's end lies over its lid.
Parts AmmoCan() {
    // The carrying handle is a bar turned 90 degrees about Y so that it runs along X. It spans
    // -0.07 to 0.07, ending at the middles of the two posts that hold it.
    Parts parts{{Shape::RoundBox, {0.32f, 0.2f, 0.16f}, {0, 0.1f, 0}, Olive},
                {Shape::Box, {0.33f, 0.025f, 0.17f}, {0, 0.2f, 0}, Gunmetal},
                {Shape::Bar, {0.01f, 0.01f, 0.14f}, {0, 0.24f, 0}, Gunmetal, {0, 90, 0}},
                {Shape::Box, {0.01f, 0.04f, 0.01f}, {-0.07f, 0.22f, 0}, Gunmetal},
                {Shape::Box, {0.01f, 0.04f, 0.01f}, {0.07f, 0.22f, 0}, Gunmetal},
                {Shape::Box, {0.2f, 0.04f, 0.006f}, {0, 0.1f, -0.081f}, Amber},
                {Shape::Box, {0.34f, 0.012f, 0.04f}, {0.0f, 0.225f, -0.05f}, Gunmetal}};
    // Positions run from x = -0.15 to 0.15 in steps of 0.06, symmetric about the can's middle. The
    // step is wider than a round's 0.028, so the strip beneath shows between them.
    for (int i = 0; i < 6; ++i)
        parts = Append(parts, LyingRound({-0.15f + 0.06f * float(i), 0.235f, -0.05f}, 0.014f, 0.13f, Copper));
    return parts;
}

Parts Shells() {
    // Each standing shell is a brass base from y = 0 to 0.03 with a red hull from there to 0.16.
    // The brass is 0.002 wider in radius, which gives the rim.
    Parts parts;
    for (float x : {-0.16f, -0.08f, 0.0f, 0.08f, 0.16f})
        parts = Append(parts, {{Shape::Tube, {0.034f, 0.034f, 0.13f}, {x, 0.095f, 0.03f}, Red, {-90, 0, 0}},
                               {Shape::Tube, {0.036f, 0.036f, 0.03f}, {x, 0.015f, 0.03f}, Brass, {-90, 0, 0}}});
    // One shell lies on the floor, its axis turned 80 degrees from +Z towards +X. The brass must
    // be placed by hand along that same axis: it sits (-0.08, 0, -0.014) from the hull's middle,
    // about 0.081 away, close to the half lengths 0.065 + 0.015. Changing the angle means working
    // out this offset again.
    parts = Append(parts, {{Shape::Tube, {0.034f, 0.034f, 0.13f}, {0.02f, 0.034f, -0.09f}, Red, {0, 80, 0}},
                           {Shape::Tube, {0.036f, 0.036f, 0.03f}, {-0.06f, 0.034f, -0.104f}, Brass, {0, 80, 0}}});
    return parts;
}

Parts Grenades() {
    // Two grenades stand, one turned to show another side, and the third lies in front. A centre
    // height of 0.05 equals the ball's radius, so each one touches the floor whichever way it is
    // turned.
    return Append(Append(GrenadeAt({-0.07f, 0.05f, 0.02f}), GrenadeAt({0.07f, 0.05f, 0.03f}, {0, 40, 0})),
                  GrenadeAt({0, 0.05f, -0.1f}, {0, 0, 90}));
}

Parts Cell(Vec3 at, float radius, float height, Color body, Color cap) {
    // Everything scales with the height and radius. The bands cover 0.04 to 0.16 and 0.84 to 0.96
    // of the height and are 8 percent wider, so they stand out from the body. The terminal covers
    // 0.99 to 1.09, so the cell is taller than `height` by 9 percent.
    return {{Shape::Tube, {radius, radius, height}, at + Vec3(0, height / 2, 0), body, {-90, 0, 0}},
            {Shape::Tube,
             {radius * 1.08f, radius * 1.08f, height * 0.12f},
             at + Vec3(0, height * 0.9f, 0),
             cap,
             {-90, 0, 0}},
            {Shape::Tube,
             {radius * 1.08f, radius * 1.08f, height * 0.12f},
             at + Vec3(0, height * 0.1f, 0),
             cap,
             {-90, 0, 0}},
            {Shape::Tube,
             {radius * 0.35f, radius * 0.35f, height * 0.1f},
             at + Vec3(0, height * 1.04f, 0),
             Steel,
             {-90, 0, 0}}};
}

Parts HighVoltageCells() {
    // The cells' middles are about 0.184 apart, while their bands reach 0.097 and 0.076, so they
    // stand close without cutting into each other.
    Parts parts = Append(Cell({-0.08f, 0, 0}, 0.09f, 0.34f, Amber, Gunmetal),
                         Cell({0.1f, 0, 0.04f}, 0.07f, 0.26f, Amber, Gunmetal));
    // The label crosses the front of the larger cell's body at z = -0.09. Even tilted by 20
    // degrees it stays within about y = 0.12 to 0.26, between the bands at 0.054 and 0.286, which
    // would otherwise cover part of it.
    return Append(parts, {{Shape::Box, {0.05f, 0.12f, 0.006f}, {-0.08f, 0.19f, -0.092f}, Red, {0, 0, 20}}});
}

Parts Holster() {
    // The pouch, flap and pistol grip share the 8 degree lean about Z so that they read as one
    // piece. Each turns about its own middle, so their x positions are shifted by hand to follow
    // the lean.
    return {{Shape::RoundBox, {0.09f, 0.26f, 0.16f}, {0, 0.13f, 0}, Leather, {0, 0, 8}},
            {Shape::Box, {0.1f, 0.06f, 0.12f}, {0.005f, 0.24f, 0.02f}, Leather, {0, 0, 8}},
            {Shape::Box, {0.03f, 0.11f, 0.045f}, {-0.02f, 0.31f, -0.02f}, Polymer, {-12, 0, 8}},
            {Shape::Box, {0.015f, 0.02f, 0.02f}, {-0.005f, 0.25f, -0.082f}, Steel}};
}

Parts GunCase() {
    // The dark band is 0.005 larger than the case in width and depth, so it shows by 0.0025 on
    // each side as the lid's seam. The two amber strips crossing on the lid lie at one height,
    // which does not show because they have the same colour.
    return {{Shape::RoundBox, {0.7f, 0.14f, 0.34f}, {0, 0.07f, 0}, Olive},
            {Shape::Box, {0.705f, 0.02f, 0.345f}, {0, 0.1f, 0}, Gunmetal},
            {Shape::Bar, {0.012f, 0.012f, 0.16f}, {0, 0.09f, -0.2f}, Gunmetal, {0, 90, 0}},
            {Shape::Box, {0.03f, 0.04f, 0.02f}, {-0.09f, 0.08f, -0.175f}, Gunmetal},
            {Shape::Box, {0.03f, 0.04f, 0.02f}, {0.09f, 0.08f, -0.175f}, Gunmetal},
            {Shape::Box, {0.04f, 0.05f, 0.012f}, {-0.25f, 0.09f, -0.172f}, Steel},
            {Shape::Box, {0.04f, 0.05f, 0.012f}, {0.25f, 0.09f, -0.172f}, Steel},
            {Shape::Box, {0.16f, 0.012f, 0.04f}, {0, 0.145f, 0}, Amber},
            {Shape::Box, {0.04f, 0.012f, 0.16f}, {0, 0.145f, 0}, Amber}};
}

Parts Medal() {
    // The disc faces along Z, standing upright. Each layer is thicker than the one beneath it,
    // 0.03, 0.035 and 0.04, so the inner disc and the star show on both faces. Three bars through
    // one middle, at 0, 60 and -60 degrees, make the six points.
    return {{Shape::Tube, {0.14f, 0.14f, 0.03f}, {0, 0.16f, 0}, Gold},
            {Shape::Tube, {0.11f, 0.11f, 0.035f}, {0, 0.16f, 0}, Amber},
            {Shape::Box, {0.16f, 0.03f, 0.04f}, {0, 0.16f, 0}, Gold},
            {Shape::Box, {0.16f, 0.03f, 0.04f}, {0, 0.16f, 0}, Gold, {0, 0, 60}},
            {Shape::Box, {0.16f, 0.03f, 0.04f}, {0, 0.16f, 0}, Gold, {0, 0, -60}},
            {Shape::Box, {0.06f, 0.2f, 0.01f}, {-0.04f, 0.33f, 0.01f}, Teal, {0, 0, -20}},
            {Shape::Box, {0.06f, 0.2f, 0.01f}, {0.04f, 0.33f, 0.01f}, Teal, {0, 0, 20}}};
}

const std::map<std::string_view, Parts>& Table() {
    // Built once, on the first call, and constant afterwards. The keys are views of string
    // literals, so they stay valid for the whole run; a key made from a temporary string would
    // dangle. Keys must be unique, because a map keeps the first of two equal ones and drops the
    // other without a word. "MinigunBarrels" is an entry apart from "Minigun", laid around the Z
    // axis through its own origin, so it can turn about that axis without wandering.
    static const std::map<std::string_view, Parts> table = {
        {"Baton", Club(0.5f, 0.028f, Tape, Polymer)},
        {"Bat", Club(0.65f, 0.045f, Wood, Tape)},
        {"SmallKnife", Blade(0.1f, 0.1f, 0.022f, Steel, Polymer)},
        {"Crowbar", Append({{Shape::Bar, {0.014f, 0.014f, 0.7f}, {0, 0, 0.25f}, Red}},
                           {{Shape::Box, {0.02f, 0.1f, 0.03f}, {0, 0.04f, 0.6f}, Red, {30, 0, 0}}})},
        {"GolfClub", Append({{Shape::Bar, {0.01f, 0.01f, 0.8f}, {0, 0, 0.3f}, Steel}},
                            {{Shape::RoundBox, {0.04f, 0.05f, 0.09f}, {0, -0.02f, 0.72f}, Steel},
                             {Shape::Bar, {0.016f, 0.016f, 0.22f}, {0, 0, 0.02f}, Tape}})},
        {"Knife", Blade(0.12f, 0.2f, 0.03f, Steel, Wood)},
        {"Axe", Append(Club(0.55f, 0.02f, Wood, Wood), {{Shape::Box, {0.02f, 0.16f, 0.12f}, {0, 0.07f, 0.6f}, Steel}})},
        {"PlasmaBlades",
         Append(Blade(0.12f, 0.45f, 0.035f, Teal, Polymer), {{Shape::Box, {0.004f, 0.08f, 0.45f}, {0, 0, 0.3f}, Ice}})},
        {"ServicePistol", Handgun(0.19f, Polymer, Polymer)},
        {"HeavyRevolver",
         Append(Handgun(0.24f, Steel, Wood), {{Shape::Tube, {0.03f, 0.03f, 0.06f}, {0, 0.045f, 0.04f}, Steel}})},
        {"HeavyPistol",
         Append(Handgun(0.23f, Gold, Gunmetal), {{Shape::Box, {0.04f, 0.015f, 0.18f}, {0, 0.08f, 0.09f}, Gold}})},
        {"MachinePistol",
         Append(Handgun(0.2f, Gunmetal, Polymer), {{Shape::Box, {0.025f, 0.16f, 0.035f}, {0, -0.1f, 0.0f}, Gunmetal}})},
        {"CombatRifle", Append(Long(0.85f, 0.22f, Olive, Polymer),
                               {{Shape::Box, {0.03f, 0.05f, 0.14f}, {0, 0.12f, 0.18f}, Gunmetal}})},
        {"Carbine", Long(0.7f, 0.16f, Polymer, Polymer)},
        {"MachineGun", Append(Long(1.0f, 0.24f, Gunmetal, Olive, 0.016f),
                              {{Shape::Box, {0.1f, 0.12f, 0.12f}, {0, -0.03f, 0.2f}, Olive},
                               // The bipod folded back under the barrel, its two legs held by a clamp.
                               {Shape::Box, {0.045f, 0.03f, 0.03f}, {0, 0.035f, 0.86f}, Gunmetal},
                               {Shape::Bar, {0.008f, 0.008f, 0.22f}, {-0.014f, 0.032f, 0.74f}, Gunmetal},
                               {Shape::Bar, {0.008f, 0.008f, 0.22f}, {0.014f, 0.032f, 0.74f}, Gunmetal}})},
        {"Shotgun", Append(Long(0.95f, 0.26f, Gunmetal, Wood, 0.018f),
                           {{Shape::Bar, {0.018f, 0.018f, 0.4f}, {0, 0.025f, 0.6f}, Wood}})},
        {"ShortShotgun", Append(Long(0.6f, 0.0f, Gunmetal, Wood, 0.02f),
                                {{Shape::Bar, {0.02f, 0.02f, 0.33f}, {0, 0.03f, 0.42f}, Gunmetal}})},
        {"AutoShotgun", Append(Long(0.85f, 0.2f, Polymer, Polymer, 0.02f),
                               {{Shape::Tube, {0.06f, 0.06f, 0.06f}, {0, -0.04f, 0.18f}, Red}})},
        {"Launcher", Append(Long(0.75f, 0.18f, Olive, Polymer, 0.035f),
                            {{Shape::Tube, {0.07f, 0.07f, 0.14f}, {0, 0.05f, 0.15f}, Olive}})},
        {"Blaster",
         Append(Handgun(0.26f, Teal, Polymer), {{Shape::Tube, {0.035f, 0.035f, 0.05f}, {0, 0.05f, 0.2f}, Amber},
                                                {Shape::Tube, {0.035f, 0.035f, 0.05f}, {0, 0.05f, 0.1f}, Amber}})},
        {"Lasergun", Append(Long(0.8f, 0.2f, Color::Hex(0xEDEFF2), Teal, 0.02f),
                            {{Shape::Box, {0.012f, 0.05f, 0.4f}, {0, 0.1f, 0.45f}, Teal}})},
        {"Railgun", Append(Long(1.05f, 0.22f, Gunmetal, Teal, 0.015f),
                           {{Shape::Box, {0.015f, 0.08f, 0.6f}, {0.03f, 0.06f, 0.6f}, Teal},
                            {Shape::Box, {0.015f, 0.08f, 0.6f}, {-0.03f, 0.06f, 0.6f}, Teal}})},
        {"MultiRocket",
         {{Shape::Box, {0.22f, 0.22f, 0.7f}, {0, 0.12f, 0.2f}, Olive},
          {Shape::Tube, {0.04f, 0.04f, 0.72f}, {0.05f, 0.17f, 0.2f}, Gunmetal},
          {Shape::Tube, {0.04f, 0.04f, 0.72f}, {-0.05f, 0.17f, 0.2f}, Gunmetal},
          {Shape::Tube, {0.04f, 0.04f, 0.72f}, {0.05f, 0.07f, 0.2f}, Gunmetal},
          {Shape::Tube, {0.04f, 0.04f, 0.72f}, {-0.05f, 0.07f, 0.2f}, Gunmetal},
          {Shape::Box, {0.03f, 0.1f, 0.05f}, {0, -0.02f, 0}, Polymer}}},
        {"RPG",
         {{Shape::Tube, {0.05f, 0.05f, 1.1f}, {0, 0.1f, 0.2f}, Olive},
          {Shape::Cone, {0.09f, 0.0f, 0.2f}, {0, 0.1f, 0.82f}, Olive},
          {Shape::Box, {0.03f, 0.1f, 0.05f}, {0, 0.0f, 0.0f}, Wood},
          {Shape::Box, {0.03f, 0.1f, 0.05f}, {0, 0.0f, 0.25f}, Wood},
          {Shape::Box, {0.02f, 0.06f, 0.08f}, {-0.06f, 0.16f, 0.3f}, Gunmetal}}},
        {"Minigun",
         {{Shape::Box, {0.16f, 0.16f, 0.35f}, {0, 0.08f, 0.0f}, Gunmetal},
          {Shape::Tube, {0.075f, 0.075f, 0.06f}, {0, 0.1f, 0.2f}, Steel},
          {Shape::Box, {0.12f, 0.06f, 0.08f}, {0, 0.2f, -0.02f}, Amber},
          {Shape::Box, {0.03f, 0.1f, 0.05f}, {0, -0.04f, -0.05f}, Polymer}}},
        {"MinigunBarrels",
         {{Shape::Bar, {0.013f, 0.013f, 0.7f}, {0.04f, 0, 0.35f}, Gunmetal},
          {Shape::Bar, {0.013f, 0.013f, 0.7f}, {-0.04f, 0, 0.35f}, Gunmetal},
          {Shape::Bar, {0.013f, 0.013f, 0.7f}, {0, 0.04f, 0.35f}, Gunmetal},
          {Shape::Bar, {0.013f, 0.013f, 0.7f}, {0, -0.04f, 0.35f}, Gunmetal},
          {Shape::Tube, {0.06f, 0.06f, 0.03f}, {0, 0, 0.62f}, Steel}}},
        {"Grenade",
         {{Shape::Ball, {0.05f, 0.05f, 0.05f}, {0, 0, 0}, Olive},
          {Shape::Box, {0.025f, 0.03f, 0.025f}, {0, 0.055f, 0}, Steel}}},
        {"Rocket", RocketBody({0, 0, 0}, Olive, Red)},
        {"FrostShot", {{Shape::Ball, {0.12f, 0.12f, 0.12f}, {0, 0, 0}, Ice}}},
        {"Coin",
         {{Shape::Tube, {0.22f, 0.22f, 0.05f}, {0, 0, 0}, Gold},
          {Shape::Box, {0.05f, 0.22f, 0.055f}, {0, 0, 0}, Amber}}},
        {"AmmoBox",
         {{Shape::RoundBox, {0.4f, 0.22f, 0.26f}, {0, 0, 0}, Olive},
          {Shape::Box, {0.41f, 0.06f, 0.1f}, {0, 0.05f, 0}, Amber}}},
        {"HealthPack",
         {{Shape::RoundBox, {0.42f, 0.3f, 0.18f}, {0, 0, 0}, Color(1, 1, 1)},
          {Shape::Box, {0.22f, 0.06f, 0.19f}, {0, 0, 0}, Red},
          {Shape::Box, {0.06f, 0.22f, 0.19f}, {0, 0, 0}, Red}}},
        {"EnergyCell",
         {{Shape::Tube, {0.1f, 0.1f, 0.34f}, {0, 0, 0}, Teal, {90, 0, 0}},
          {Shape::Tube, {0.11f, 0.11f, 0.05f}, {0, 0.16f, 0}, Steel, {90, 0, 0}}}},
        {"shop/Rounds9mm", Rounds9mm()},
        {"shop/SpeedLoader", SpeedLoader()},
        {"shop/RifleMagazines", RifleMagazines()},
        {"shop/AmmoCan", AmmoCan()},
        {"shop/Shells", Shells()},
        {"shop/Rocket", CradledRocket(Olive, Red)},
        {"shop/HomingRocket",
         Append(CradledRocket(Teal, Ice), {{Shape::Bar, {0.042f, 0.042f, 0.04f}, {0, 0.13f, 0.1f}, Amber}})},
        {"shop/Grenades", Grenades()},
        {"shop/Cell",
         Append(Cell({0, 0, 0}, 0.09f, 0.32f, Teal, Steel), Cell({0.16f, 0, 0.05f}, 0.06f, 0.2f, Teal, Steel))},
        {"shop/HighVoltageCells", HighVoltageCells()},
        {"shop/Holster", Holster()},
        {"shop/GunCase", GunCase()},
        {"shop/Medal", Medal()},
    };
    return table;
}

// Makes the part's shape about the origin, without its colour, turn or position, which BuildModel
// applies.
MeshData Solid(const Part& part) {
    switch (part.Kind) {
    case Shape::Box:
        return Box(part.Size);
    case Shape::RoundBox:
        // The rounding is a quarter of the smallest side, so roundings on opposite edges cannot
        // meet. A slide 0.035 wide and 0.05 high gets 0.00875.
        return Box(part.Size, std::min({part.Size.x, part.Size.y, part.Size.z}) * 0.25f, 1);
    case Shape::Ball:
        return Sphere(part.Size.x, 10, 6);
    case Shape::Bar:
    case Shape::Tube:
    case Shape::Cone: {
        // Upright solids, laid along +Z and centred on their length.
        MeshData solid = part.Kind == Shape::Cone  ? Cone(part.Size.x, part.Size.y, part.Size.z, 10)
                         : part.Kind == Shape::Bar ? Cylinder(part.Size.x, part.Size.z, 8)
                                                   : Cylinder(part.Size.x, part.Size.z, 14);
        // Read from right to left: the solid, standing on y = 0, is first lowered by half its
        // length, then turned 90 degrees about X, which takes +Y to +Z. A length of 0.2 goes from
        // y = 0 to 0.2, to -0.1 to 0.1, to the same span in z. In the other order the shift would
        // be across the axis instead of along it.
        Mat4 lay = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0)) *
                   glm::translate(Mat4(1), Vec3(0, -part.Size.z / 2, 0));
        for (Vec3& p : solid.Positions) p = Vec3(lay * Vec4(p, 1));
        // With w = 0 the shift leaves normals alone. The matrix otherwise just rotates, so they
        // keep their length and need no normalising.
        for (Vec3& n : solid.Normals) n = Vec3(lay * Vec4(n, 0));
        return solid;
    }
    }
    // Reached for a kind without a case above, so that the function still returns a mesh.
    return Box(part.Size);
}

} // namespace

// The names come in the map's sorted order, without the "weapons/" prefix but with "shop/" where
// the key has it. The views point at the table's literals and may be kept.
std::vector<std::string_view> ModelNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, parts] : Table()) names.push_back(name);
    return names;
}

// Expects the exact key, such as "shop/Cell"; an unknown name gives nullopt rather than an empty
// mesh.
std::optional<MeshData> BuildModel(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    Assembly assembly;
    for (const Part& part : it->second) {
        MeshData solid = Solid(part);
        Paint(solid, part.Colour);
        // The turn is applied first, about the solid's own middle, and the move second. The other
        // way round, a part would swing about the model's origin and land away from its At.
        Mat4 place = glm::translate(Mat4(1), part.At) * glm::mat4_cast(Quat(glm::radians(part.Turn)));
        assembly.Add(solid, 0, place);
    }
    return assembly.Build(std::string(name));
}

namespace {
// Runs during static initialisation; the variable exists so that its initialiser makes the call.
// The maker cuts off "weapons/", so "weapons/shop/Cell" is looked up as "shop/Cell". It assumes
// the prefix is there, since substr throws when the start lies beyond the end of the name.
const bool weaponModelsProvided = [] {
    Engine::MeshLibrary::AddMaker("weapons/", [](std::string_view name) {
        return KeptModel(ModelBake::Folder(), name.substr(std::string_view("weapons/").size()));
    });
    return true;
}();
} // namespace

// BuildModel is passed as a function, so KeptMesh decides whether it has to run. The lambda holds
// a view of the name, not a copy, so the caller's characters must outlive any call of it.
std::optional<MeshData> KeptModel(const std::filesystem::path& folder, std::string_view name) {
    return ModelBake::KeptMesh(folder, "weapons", name, [name] { return BuildModel(name); });
}

} // namespace Art::Weapons
