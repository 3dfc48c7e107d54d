/*
 * Holds the measurements of every car as constant data and finds a car by its name. The table is
 * built inside a function on first use and then shared by reference, so a lookup copies no row and
 * all callers read the same one. A small helper writes out the common plan shape while the table
 * is being filled; rows with an unusual outline spell out their own points instead. Nothing here
 * checks a row: the code that builds the shell and the details takes the order of points and axles
 * on trust, so a new row has to keep to it.
 */
#include "art/vehicles/CarDescription.h"

namespace Art::Vehicles {

// Widths that many rows share: a saloon's plan, tapering a little at both ends.
static std::vector<Vec2> Plan(float length, float half, float taper = 0.1f) {
    // The car is centred on z = 0 and keeps its full half width except over the last 0.35 m at
    // each end, where it narrows by the taper. Plan(4.5f, 0.9f) gives (-2.25, 0.8), (-1.9, 0.9),
    // (1.9, 0.9), (2.25, 0.8). The length must stay above 0.7 m, or the two middle points meet or
    // swap and z no longer rises along the line. It should also equal the z extent of the row's
    // roof line, as it does in each row that calls this, so that the plan and the side view end
    // together.
    float z = length * 0.5f;
    return {{-z, half - taper}, {-z + 0.35f, half}, {z - 0.35f, half}, {z, half - taper}};
}

// Rows are filled by position, so the values must follow the field order of CarDescription; a
// field added in the middle of the struct shifts everything after it in each row. Roof lines must
// be non-empty and run from tail to nose, because their first and last points are read as the
// car's two ends. The front axle comes first, since the doors are fitted behind it: the Hauler
// lists 2.6, -1.4, -2.6. A rear radius of 0 falls back to the front one, while the SportsCar sets
// 0.35 against 0.33. Extras combine as bits, so LightBar | BullBar is 4 | 16 = 20.
const std::vector<CarDescription>& CarTable() {
    // clang-format off
    static const std::vector<CarDescription> table{
        // name, roof line (z, y), plan, axles, track, wheel r, w, rear r, ride, waist, glass z, corner, end, tumble, doors, roof, details, colour
        {"Sedan", {{-2.25f, 0.78f}, {-2.0f, 0.95f}, {-1.25f, 1.0f}, {-0.85f, 1.42f}, {0.45f, 1.45f}, {1.05f, 1.0f}, {2.05f, 0.85f}, {2.25f, 0.7f}},
         Plan(4.5f, 0.9f), {1.35f, -1.35f}, 1.52f, 0.33f, 0.22f, 0, 0.3f, 1.0f, {-0.95f, 1.0f}, 0.2f, 0.22f, 0.14f, 2, Roof::Hard, NoDetail, 0x4F7CAC},
        {"Taxi", {{-2.25f, 0.78f}, {-2.0f, 0.95f}, {-1.25f, 1.0f}, {-0.85f, 1.42f}, {0.45f, 1.45f}, {1.05f, 1.0f}, {2.05f, 0.85f}, {2.25f, 0.7f}},
         Plan(4.5f, 0.9f), {1.35f, -1.35f}, 1.52f, 0.33f, 0.22f, 0, 0.3f, 1.0f, {-0.95f, 1.0f}, 0.2f, 0.22f, 0.14f, 2, Roof::Hard, RoofSign, 0xF2C230},
        {"Police", {{-2.3f, 0.8f}, {-2.0f, 0.97f}, {-1.25f, 1.02f}, {-0.85f, 1.44f}, {0.45f, 1.47f}, {1.05f, 1.02f}, {2.05f, 0.87f}, {2.3f, 0.72f}},
         Plan(4.6f, 0.92f), {1.38f, -1.38f}, 1.56f, 0.34f, 0.23f, 0, 0.3f, 1.02f, {-0.95f, 1.0f}, 0.2f, 0.22f, 0.14f, 2, Roof::Hard, LightBar | BullBar, 0xE8EDF2},
        {"GuardCar", {{-2.45f, 0.95f}, {-2.3f, 1.2f}, {-1.9f, 1.25f}, {-1.5f, 1.62f}, {0.55f, 1.65f}, {1.0f, 1.2f}, {2.3f, 1.05f}, {2.45f, 0.85f}},
         Plan(4.9f, 0.98f, 0.04f), {1.5f, -1.5f}, 1.66f, 0.37f, 0.27f, 0, 0.36f, 1.22f, {-1.45f, 0.95f}, 0.1f, 0.12f, 0.2f, 2, Roof::Hard, BullBar, 0x56664F},
        {"Cruiser", {{-2.6f, 0.82f}, {-2.3f, 0.98f}, {-1.5f, 1.0f}, {-0.95f, 1.4f}, {0.5f, 1.42f}, {1.15f, 1.0f}, {2.4f, 0.88f}, {2.6f, 0.72f}},
         Plan(5.2f, 0.95f), {1.6f, -1.55f}, 1.6f, 0.35f, 0.24f, 0, 0.3f, 1.0f, {-1.05f, 1.1f}, 0.18f, 0.2f, 0.12f, 2, Roof::Hard, Exhausts, 0x35506A},
        {"Longcarr", {{-3.1f, 0.82f}, {-2.8f, 0.98f}, {-2.0f, 1.0f}, {-1.6f, 1.42f}, {0.9f, 1.44f}, {1.5f, 1.0f}, {2.9f, 0.88f}, {3.1f, 0.72f}},
         Plan(6.2f, 0.95f), {1.95f, -1.95f}, 1.6f, 0.35f, 0.24f, 0, 0.3f, 1.0f, {-1.65f, 1.45f}, 0.18f, 0.2f, 0.12f, 2, Roof::Hard, NoDetail, 0x1E1E24},
        {"SportsCar", {{-2.15f, 0.72f}, {-1.95f, 0.88f}, {-1.4f, 0.92f}, {-0.45f, 1.17f}, {0.15f, 1.18f}, {0.85f, 0.86f}, {2.0f, 0.66f}, {2.15f, 0.52f}},
         Plan(4.3f, 0.96f, 0.14f), {1.35f, -1.3f}, 1.62f, 0.33f, 0.26f, 0.35f, 0.18f, 0.86f, {-0.5f, 0.8f}, 0.18f, 0.2f, 0.2f, 1, Roof::Hard, Spoiler, 0xD8342C},
        {"Arancione", {{-2.2f, 0.8f}, {-2.05f, 0.92f}, {-1.2f, 0.92f}, {-0.5f, 1.1f}, {0.05f, 1.1f}, {0.6f, 0.8f}, {2.05f, 0.64f}, {2.2f, 0.54f}},
         Plan(4.4f, 1.0f, 0.16f), {1.4f, -1.3f}, 1.7f, 0.33f, 0.27f, 0.36f, 0.15f, 0.8f, {-0.6f, 0.55f}, 0.12f, 0.1f, 0.22f, 1, Roof::Hard, Spoiler, 0xF08A24},
        {"CloudRunner", {{-2.3f, 0.78f}, {-2.1f, 0.9f}, {-1.6f, 0.92f}, {-0.9f, 1.25f}, {-0.2f, 1.26f}, {0.45f, 0.9f}, {2.15f, 0.74f}, {2.3f, 0.6f}},
         Plan(4.6f, 0.94f, 0.12f), {1.5f, -1.35f}, 1.6f, 0.34f, 0.25f, 0, 0.2f, 0.9f, {-1.0f, 0.4f}, 0.2f, 0.25f, 0.2f, 1, Roof::Hard, NoDetail, 0x9FC4E8},
        {"Coupe", {{-2.2f, 0.8f}, {-2.0f, 0.95f}, {-1.6f, 0.98f}, {-0.6f, 1.34f}, {0.3f, 1.36f}, {0.95f, 0.97f}, {2.0f, 0.82f}, {2.2f, 0.66f}},
         Plan(4.4f, 0.9f), {1.3f, -1.3f}, 1.54f, 0.33f, 0.23f, 0, 0.26f, 0.97f, {-0.7f, 0.9f}, 0.22f, 0.25f, 0.16f, 1, Roof::Hard, NoDetail, 0x6B4E9B},
        {"Roadster", {{-1.95f, 0.78f}, {-1.75f, 0.92f}, {-0.6f, 0.92f}, {0.4f, 0.9f}, {1.85f, 0.74f}, {1.95f, 0.6f}},
         Plan(3.9f, 0.86f, 0.12f), {1.2f, -1.2f}, 1.5f, 0.32f, 0.22f, 0, 0.24f, 0.9f, {-0.6f, 0.45f}, 0.24f, 0.3f, 0.12f, 1, Roof::Open, NoDetail, 0x2E8F5E},
        {"Skull", {{-1.9f, 0.85f}, {-1.7f, 1.0f}, {-1.2f, 1.02f}, {-0.95f, 1.3f}, {0.1f, 1.3f}, {0.3f, 1.02f}, {1.8f, 0.92f}, {1.9f, 0.7f}},
         Plan(3.8f, 0.82f, 0.1f), {1.3f, -1.15f}, 1.55f, 0.3f, 0.22f, 0.43f, 0.3f, 1.02f, {-0.9f, 0.2f}, 0.16f, 0.15f, 0.08f, 1, Roof::Hard, Exhausts, 0x151517},
        {"RateSpacer", {{-2.1f, 0.7f}, {-1.8f, 0.95f}, {-1.2f, 1.2f}, {-0.4f, 1.38f}, {0.4f, 1.3f}, {1.2f, 0.86f}, {2.0f, 0.6f}, {2.1f, 0.48f}},
         Plan(4.2f, 0.97f, 0.2f), {1.3f, -1.3f}, 1.56f, 0.33f, 0.24f, 0, 0.22f, 0.88f, {-1.2f, 1.1f}, 0.32f, 0.5f, 0.28f, 1, Roof::Hard, NoDetail, 0xB8E0D2},
        {"Compact", {{-1.75f, 0.85f}, {-1.7f, 1.15f}, {-1.5f, 1.5f}, {0.3f, 1.52f}, {1.05f, 1.0f}, {1.65f, 0.85f}, {1.75f, 0.7f}},
         Plan(3.5f, 0.82f), {1.15f, -1.15f}, 1.44f, 0.3f, 0.2f, 0, 0.26f, 1.0f, {-1.4f, 0.95f}, 0.24f, 0.22f, 0.12f, 1, Roof::Hard, NoDetail, 0xE8836B},
        {"Hatchback", {{-2.0f, 0.82f}, {-1.95f, 1.05f}, {-1.7f, 1.45f}, {0.25f, 1.48f}, {1.0f, 1.0f}, {1.9f, 0.85f}, {2.0f, 0.7f}},
         Plan(4.0f, 0.86f), {1.3f, -1.25f}, 1.48f, 0.32f, 0.21f, 0, 0.28f, 1.0f, {-1.55f, 0.95f}, 0.22f, 0.2f, 0.13f, 2, Roof::Hard, NoDetail, 0x9CCFB8},
        {"Universal", {{-2.35f, 0.82f}, {-2.3f, 1.05f}, {-2.15f, 1.46f}, {0.45f, 1.48f}, {1.1f, 1.0f}, {2.2f, 0.86f}, {2.35f, 0.7f}},
         Plan(4.7f, 0.9f), {1.45f, -1.35f}, 1.52f, 0.33f, 0.22f, 0, 0.3f, 1.0f, {-2.05f, 1.05f}, 0.2f, 0.2f, 0.13f, 2, Roof::Hard, RoofRack, 0x8C6D46},
        {"MamasCar", {{-2.35f, 0.85f}, {-2.3f, 1.1f}, {-2.1f, 1.72f}, {0.2f, 1.74f}, {1.45f, 1.1f}, {2.2f, 0.9f}, {2.35f, 0.72f}},
         Plan(4.7f, 0.92f), {1.5f, -1.4f}, 1.56f, 0.33f, 0.22f, 0, 0.3f, 1.05f, {-2.0f, 1.35f}, 0.28f, 0.25f, 0.12f, 2, Roof::Hard, NoDetail, 0xC7A8D8},
        {"Van", {{-2.5f, 0.6f}, {-2.45f, 2.1f}, {1.3f, 2.12f}, {1.9f, 1.25f}, {2.4f, 1.0f}, {2.5f, 0.75f}},
         Plan(5.0f, 0.98f, 0.04f), {1.75f, -1.55f}, 1.64f, 0.34f, 0.23f, 0, 0.34f, 1.2f, {0.9f, 1.65f}, 0.12f, 0.1f, 0.05f, 1, Roof::Hard, Ladder, 0xDCDCD0},
        {"Ambulance", {{-2.8f, 0.6f}, {-2.75f, 2.55f}, {0.9f, 2.56f}, {1.0f, 2.2f}, {1.3f, 2.15f}, {2.0f, 1.3f}, {2.65f, 1.05f}, {2.8f, 0.75f}},
         Plan(5.6f, 1.05f, 0.04f), {1.85f, -1.7f}, 1.72f, 0.36f, 0.25f, 0, 0.36f, 1.3f, {1.05f, 1.85f}, 0.1f, 0.08f, 0.04f, 1, Roof::Hard, LightBar | SideStripe, 0xF4F4F0},
        {"Offroader", {{-2.2f, 1.05f}, {-2.15f, 1.35f}, {-2.0f, 1.85f}, {0.5f, 1.88f}, {1.0f, 1.38f}, {2.1f, 1.25f}, {2.2f, 0.95f}},
         Plan(4.4f, 0.96f, 0.04f), {1.4f, -1.35f}, 1.66f, 0.4f, 0.3f, 0, 0.48f, 1.35f, {-1.9f, 0.95f}, 0.1f, 0.1f, 0.06f, 2, Roof::Hard, RoofRack, 0x6E7F4E},
        {"HoneyBadger", {{-2.45f, 1.1f}, {-2.35f, 1.5f}, {-1.9f, 1.95f}, {0.4f, 1.98f}, {1.1f, 1.5f}, {2.3f, 1.35f}, {2.45f, 1.0f}},
         Plan(4.9f, 1.05f, 0.06f), {1.6f, -1.55f}, 1.84f, 0.45f, 0.34f, 0, 0.52f, 1.5f, {-1.7f, 0.95f}, 0.08f, 0.08f, 0.16f, 2, Roof::Hard, BullBar | Exhausts, 0xA07A3C},
        {"Hauler", {{-3.5f, 1.0f}, {-3.45f, 3.2f}, {1.4f, 3.2f}, {1.6f, 2.75f}, {2.1f, 2.72f}, {3.05f, 1.9f}, {3.4f, 1.5f}, {3.5f, 1.1f}},
         Plan(7.0f, 1.2f, 0.04f), {2.6f, -1.4f, -2.6f}, 1.94f, 0.48f, 0.32f, 0, 0.6f, 1.75f, {1.65f, 2.8f}, 0.1f, 0.1f, 0.03f, 1, Roof::Hard, NoDetail, 0x5F6A73},
        {"HeavyWagon", {{-3.5f, 1.2f}, {-3.45f, 1.9f}, {1.3f, 1.9f}, {1.35f, 2.9f}, {2.2f, 2.92f}, {3.1f, 2.0f}, {3.4f, 1.6f}, {3.5f, 1.2f}},
         Plan(7.0f, 1.22f, 0.04f), {2.55f, -1.4f, -2.6f}, 1.96f, 0.5f, 0.34f, 0, 0.62f, 1.85f, {1.45f, 2.85f}, 0.08f, 0.08f, 0.04f, 1, Roof::Hard, Ladder, 0xD9A521},
        {"Old", {{-2.1f, 0.8f}, {-1.95f, 1.0f}, {-1.5f, 1.1f}, {-1.2f, 1.48f}, {-0.9f, 1.64f}, {0.1f, 1.66f}, {0.4f, 1.5f}, {0.6f, 1.12f}, {1.5f, 1.06f}, {1.95f, 0.95f}, {2.1f, 0.75f}},
         {{-2.1f, 0.68f}, {-1.6f, 0.84f}, {0.4f, 0.84f}, {1.4f, 0.76f}, {2.1f, 0.6f}}, {1.3f, -1.3f}, 1.44f, 0.34f, 0.18f, 0, 0.34f, 1.1f, {-1.15f, 0.5f}, 0.4f, 0.5f, 0.25f, 1, Roof::Hard, NoDetail, 0x7A1F2B},
        {"Steam", {{-1.9f, 0.9f}, {-1.8f, 1.2f}, {-1.4f, 1.25f}, {-1.35f, 1.95f}, {0.15f, 1.98f}, {0.25f, 1.25f}, {1.8f, 1.15f}, {1.9f, 0.9f}},
         {{-1.9f, 0.7f}, {-1.4f, 0.78f}, {0.3f, 0.78f}, {1.9f, 0.6f}}, {1.25f, -1.2f}, 1.5f, 0.44f, 0.12f, 0, 0.5f, 1.25f, {-1.3f, 0.1f}, 0.12f, 0.2f, 0.06f, 1, Roof::Hard, Exhausts, 0x2D4A3A},
    };
    // clang-format on
    return table;
}

// Scans the rows in order and compares whole names, case included, so "sedan" does not find
// "Sedan". If two rows shared a name, the earlier one would win and the later could not be reached
// from here. The result points into the static table: the caller must not delete it, and it stays
// valid until the program's statics are destroyed. The first call may also be the one that builds
// the table, which the language makes safe across threads.
const CarDescription* FindCar(std::string_view name) {
    for (const CarDescription& car : CarTable())
        if (car.Name == name) return &car;
    // An unknown name is an ordinary result, not an error: nothing is logged or thrown and no
    // default car is substituted, so callers must test the pointer before they read from it.
    return nullptr;
}

} // namespace Art::Vehicles
