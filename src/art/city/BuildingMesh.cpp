#include "art/city/BuildingMesh.h"

#include "art/city/BuildingParts.h"
#include "art/kit/Palette.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Art::City {

namespace {

constexpr float Storey = 3.2f;        ///< metres
constexpr float CorniceProud = 0.02f; ///< metres a cornice's top stands over the roof it covers
// The street door's middle from the middle of the front, as a share of the front's width: a shop's beside its
// window, a house's off to one side of its front.
constexpr float ShopDoorAt = 0.3f;
constexpr float HouseDoorAt = 0.2f;
constexpr float HedgeBeside = 1.5f; ///< metres from a house's side wall out to the middle of its hedge
constexpr float HedgeBehind = 4.0f; ///< metres from a house's back wall out to the middle of its hedge

/// Metres from the middle of a house out to the middle of its hedge on `side` (-1 or +1) along its front.
float HedgeOutAt(const Building& b, float side) {
    return b.Footprint.Half.x + (b.Driveway == side ? DrivewayWidth + HedgeThickness * 0.5f : HedgeBeside);
}

enum class RoofKind { Flat, Pitched };

// What sets one style of building apart; the rest is shared.
struct StyleRow {
    BuildingStyle Style;
    float GroundFloor; ///< metres: the ground floor's band (0: none)
    Color GroundColour, Trim, Roof;
    float WindowWidth, WindowHeight, Bay; ///< metres
    int LedgeEvery;                       ///< floors between ledges; 0 for none
    RoofKind RoofShape;
    float RoofRise; ///< metres from the eaves to the ridge
    bool GlassBands, ShopFronts, Balconies, RoofGear;
};

const StyleRow Styles[] = {
    {BuildingStyle::Tower, 5.0f, Color::Hex(0xD9D4C7), Color::Hex(0xEDE8DC), Color::Hex(0x8A939C), 2.6f, 0, 3.6f, 4,
     RoofKind::Flat, 0, true, false, false, true},
    {BuildingStyle::Brick, 4.0f, Color::Hex(0x5B4A42), Color::Hex(0xE9DCC0), Color::Hex(0x7D6A5E), 1.2f, 1.6f, 3.0f, 1,
     RoofKind::Flat, 0, false, true, false, true},
    {BuildingStyle::Warehouse, 0, Color(), Color::Hex(0xC9C3B3), Color::Hex(0x8A939C), 1.6f, 0.8f, 5.0f, 0,
     RoofKind::Pitched, 2.5f, false, false, false, false},
    {BuildingStyle::Hotel, 4.5f, Color::Hex(0xF6F1E4), Color::Hex(0xFFFFFF), Color::Hex(0xD9D2C2), 1.4f, 1.7f, 3.4f, 0,
     RoofKind::Flat, 0, false, false, true, true},
    {BuildingStyle::House, 0, Color(), Color::Hex(0xFFFFFF), Color::Hex(0xB5573F), 1.0f, 1.3f, 3.0f, 0,
     RoofKind::Pitched, 3.0f, false, false, false, false},
    {BuildingStyle::Shed, 0, Color(), Color::Hex(0xC9C3B3), Color::Hex(0x6B7480), 1.2f, 0.6f, 6.0f, 0,
     RoofKind::Pitched, 1.8f, false, false, false, false},
};

const StyleRow& RowFor(BuildingStyle style) {
    for (const StyleRow& row : Styles)
        if (row.Style == style) return row;
    return Styles[1];
}

const Color WindowGlass = Color::Hex(0x2F4A63);
const Color PlinthStone = Color::Hex(0x9A8F7E);
const Color Awnings[] = {Color::Hex(0xE8836B), Color::Hex(0x9CCFB8), Color::Hex(0xFFB238), Color::Hex(0x6FA8C7),
                         Color::Hex(0xF2E6CF)};
const Color RoofTints[] = {Color::Hex(0xB5573F), Color::Hex(0x46546B), Color::Hex(0x8C5A44), Color::Hex(0x5E7F7A)};

// The cornice round a flat roof, `depth` metres deep and jutting `jut` metres past the walls, is the roof's drawn
// surface: it stands over the roof that is stood on by no more than the two need to draw apart without flickering;
// any higher, it would bury the feet of whoever walks the roof.
void Cornice(BuildingParts& parts, float roof, Vec3 size, float depth, float jut, Color colour) {
    parts.Block({0, roof + CorniceProud - depth * 0.5f, 0}, {size.x + 2 * jut, depth, size.z + 2 * jut}, colour);
}

// Window rows on each wall of a block from `from` to `to` metres up.
void Windows(BuildingParts& parts, const StyleRow& row, Vec3 size, float from, float to, bool sidesToo) {
    for (const Wall& wall : WallsOf(size)) {
        if (!sidesToo && wall.Side) continue;
        int columns = int((wall.Length - 1.0f) / row.Bay);
        if (columns < 1) continue;
        float step = wall.Length / float(columns);
        for (float y = from; y + row.WindowHeight + 0.6f <= to; y += Storey)
            for (int c = 0; c < columns; ++c) {
                float x = -wall.Length * 0.5f + step * (float(c) + 0.5f);
                parts.Pane(wall, x, y + 0.9f, row.WindowWidth + 0.3f, row.WindowHeight + 0.3f, 0.03f, row.Trim,
                           OpaqueMaterial);
                parts.Pane(wall, x, y + 0.9f, row.WindowWidth, row.WindowHeight, 0.05f, WindowGlass, GlassMaterial);
            }
    }
}

// The ground floor's windows on the walls beside the front, and behind it with a door when `back` (a row's
// backs face each other's): the floors above have theirs, and a ground floor of bare wall reads as a blank
// from across a street or a lawn. Plain dark panes, without frames, keep a sector's triangles in bounds.
void BackWindows(BuildingParts& parts, const StyleRow& row, Vec3 size, bool back, float bay) {
    for (const Wall& wall : WallsOf(size)) {
        if (wall.Normal.z > 0.5f || (!wall.Side && !back)) continue;
        int columns = int((wall.Length - 1.0f) / bay);
        if (columns < 1) continue;
        float step = wall.Length / float(columns), height = std::min(row.GroundFloor - 1.6f, 2.2f);
        float width = std::max(row.WindowWidth + 0.2f, step - row.Bay + row.WindowWidth);
        for (int c = 0; c < columns; ++c) {
            float x = -wall.Length * 0.5f + step * (float(c) + 0.5f);
            bool door = !wall.Side && c == columns / 2;
            parts.Pane(wall, x, door ? 1.15f : 1.0f + height * 0.5f, door ? 1.2f : width, door ? 2.3f : height, 0.06f,
                       door ? Color::Hex(0x3B2E28) : WindowGlass, OpaqueMaterial);
        }
    }
}

void Tower(BuildingParts& parts, const Building& b, const StyleRow& row, Vec3 size, Engine::Random& random) {
    Color stone = Lerp(b.Facade, Color::Hex(0xD9D4C7), 0.35f);
    // Pale facades read as stone towers with narrow windows between wide piers; the rest as glass.
    bool stoneTower = b.Facade.r + b.Facade.g + b.Facade.b > 2.2f;
    float pier = stoneTower ? 1.8f : 0.9f; // metres of wall between glass columns
    Color glass = stoneTower ? Color::Hex(0x3E6A88) : Lerp(Palette::Glass, b.Facade, 0.3f);
    parts.Block({0, row.GroundFloor * 0.5f, 0}, {size.x + 0.4f, row.GroundFloor, size.z + 0.4f}, row.GroundColour);
    // The podium's lobby glass on the front, shop windows between pillars on the other walls.
    for (const Wall& wall : WallsOf(size + Vec3(0.4f, 0, 0.4f))) {
        bool front = wall.Normal.z > 0.5f;
        int bays = front ? 1 : std::max(1, int(wall.Length / 6));
        float step = wall.Length / float(bays);
        for (int k = 0; k < bays; ++k)
            parts.Pane(wall, -wall.Length * 0.5f + step * (float(k) + 0.5f), row.GroundFloor * 0.45f,
                       front ? std::min(8.0f, size.x * 0.5f) : step - 1.4f, row.GroundFloor * 0.75f, 0.05f, WindowGlass,
                       GlassMaterial);
    }
    // Set-backs: each stage narrower and shorter than the one below; the first stands on the ground behind
    // the podium, so its box is the whole footprint.
    const float shares[3] = {0.62f, 0.25f, 0.13f};
    const float narrowest = 8; // metres across the top stage
    float base = row.GroundFloor, inset = 0;
    for (int stage = 0; stage < 3; ++stage) {
        float h = (b.Height - row.GroundFloor) * shares[stage];
        Vec3 s{size.x - 2 * inset, h, size.z - 2 * inset};
        float bottom = stage == 0 ? 0 : base;
        parts.Block({0, (bottom + base + h) * 0.5f, 0}, {s.x, base + h - bottom, s.z}, stone, true,
                    Lerp(stone, glass, stoneTower ? 0.4f : 0.75f));
        for (const Wall& wall : WallsOf(s)) {
            int columns = std::max(1, int(wall.Length / row.Bay));
            float step = wall.Length / float(columns);
            for (int c = 0; c < columns; ++c)
                parts.Pane(wall, -wall.Length * 0.5f + step * (float(c) + 0.5f), base + h * 0.5f, step - pier, h - 1.2f,
                           0.05f, glass, GlassMaterial);
        }
        for (float y = base + Storey * float(row.LedgeEvery); y < base + h - 1; y += Storey * float(row.LedgeEvery))
            parts.Block({0, y, 0}, {s.x + 0.3f, 0.35f, s.z + 0.3f}, row.Trim);
        Cornice(parts, base + h, s, 0.6f, 0.25f, row.Trim);
        base += h;
        float room = (std::min(size.x, size.z) - narrowest) * 0.5f;
        inset = std::clamp(inset + random.Range(1.8f, 3.2f), 0.0f, std::max(room, 0.0f));
    }
    // Roof gear: plant rooms and a mast on the top stage. Solid, so that a walker on the roof goes round them and a
    // flier lands on them, but too small to keep on the skyline.
    Vec3 top{size.x - 2 * inset, 0, size.z - 2 * inset};
    top = glm::max(top, Vec3(6, 0, 6));
    parts.LowBlock({-top.x * 0.2f, base + 1.2f, top.z * 0.15f}, {top.x * 0.35f, 2.4f, top.z * 0.3f}, row.Roof);
    parts.LowBlock({top.x * 0.25f, base + 0.8f, -top.z * 0.2f}, {2.2f, 1.6f, 2.2f}, Color::Hex(0xB7C0C8));
    if (random.Chance(0.6f))
        parts.LowBlock({top.x * 0.2f, base + 5, top.z * 0.2f}, {0.3f, 10, 0.3f}, Color::Hex(0xE8836B));
}

void Brick(BuildingParts& parts, const Building& b, const StyleRow& row, Vec3 size, Engine::Random& random) {
    parts.Block({0, b.Height * 0.5f, 0}, {size.x, b.Height, size.z}, b.Facade, true);
    // The shop front: a dark frame, wide glass, an awning over it and a sign above.
    Wall front = WallsOf(size)[0];
    parts.Pane(front, 0, row.GroundFloor * 0.5f, size.x - 0.4f, row.GroundFloor, 0.06f, row.GroundColour,
               OpaqueMaterial);
    parts.Pane(front, -size.x * 0.12f, 1.7f, size.x * 0.5f, 2.3f, 0.09f, WindowGlass, GlassMaterial);
    parts.Pane(front, size.x * ShopDoorAt, 1.15f, 1.3f, 2.3f, 0.09f, Color::Hex(0x3B2E28), OpaqueMaterial);
    Color awning = Awnings[random.Range(0, int(std::size(Awnings)))];
    parts.Awning(front, 0, row.GroundFloor - 0.5f, size.x - 1.0f, 1.8f, awning);
    parts.Pane(front, 0, row.GroundFloor + 0.35f, std::min(size.x - 2, 6.0f), 0.7f, 0.12f,
               Awnings[random.Range(0, int(std::size(Awnings)))], OpaqueMaterial);
    Windows(parts, row, size, row.GroundFloor, b.Height - 0.6f, size.z > 10);
    if (size.z > 10) BackWindows(parts, row, size, false, row.Bay);
    for (float y = row.GroundFloor; y < b.Height - 1; y += Storey)
        parts.Block({0, y, 0}, {size.x + 0.2f, 0.22f, size.z + 0.2f}, row.Trim);
    Cornice(parts, b.Height, size, 0.6f, 0.25f, row.Trim);
    if (random.Chance(0.45f)) {
        Vec3 at{size.x * 0.2f, b.Height, -size.z * 0.2f};
        parts.WaterTank(at, Color::Hex(0x8C5A44));
    } else {
        parts.LowBlock({-size.x * 0.2f, b.Height + 0.9f, 0}, {2.0f, 1.8f, 1.6f}, row.Roof);
    }
}

void Hotel(BuildingParts& parts, const Building& b, const StyleRow& row, Vec3 size, Engine::Random&) {
    parts.Block({0, b.Height * 0.5f, 0}, {size.x, b.Height, size.z}, b.Facade, true);
    Wall front = WallsOf(size)[0];
    parts.Block({0, row.GroundFloor * 0.5f, 0}, {size.x + 0.3f, row.GroundFloor, size.z + 0.3f}, row.GroundColour);
    parts.Pane(front, 0, 1.6f, std::min(size.x - 2, 10.0f), 2.8f, 0.2f, WindowGlass, GlassMaterial);
    parts.Awning(front, 0, row.GroundFloor - 0.3f, std::min(size.x - 1, 12.0f), 2.5f, Color::Hex(0xFFFFFF));
    Windows(parts, row, size, row.GroundFloor, b.Height - 0.6f, true);
    // Wide windows of the lounges and restaurants, two bays each.
    BackWindows(parts, row, size + Vec3(0.3f, 0, 0.3f), true, row.Bay * 2);
    // A balcony along the front of every floor above the ground floor: slab and a white rail.
    for (float y = row.GroundFloor; y < b.Height - 2; y += Storey) {
        parts.Block({0, y + 0.1f, size.z * 0.5f + 0.7f}, {size.x - 1.0f, 0.2f, 1.4f}, row.Trim);
        parts.Block({0, y + 0.65f, size.z * 0.5f + 1.35f}, {size.x - 1.0f, 0.9f, 0.08f}, Color::Hex(0xF6F1E4));
    }
    Cornice(parts, b.Height, size, 0.5f, 0.2f, row.Trim);
    parts.LowBlock({size.x * 0.25f, b.Height + 1.0f, 0}, {3.0f, 2.0f, 3.0f}, row.Roof);
}

// The walls of a shed or warehouse that face no yard: the cladding's ribs, a door with a canopy and a lamp,
// and the firm's name painted on a board, so that none of them is a bare stretch of wall.
void YardWalls(BuildingParts& parts, const Building& b, Vec3 size, Engine::Random& random) {
    const Color rib = Lerp(b.Facade, Color::Hex(0x3E4650), 0.3f);
    const Color door = Color::Hex(0x4C5F73), lamp = Color::Hex(0xFFE9B0);
    const float ribTop = std::max(1.6f, b.Height - 2.7f);
    for (const Wall& wall : WallsOf(size)) {
        int ribs = int(wall.Length / 5.5f);
        for (int r = 1; r < ribs; ++r)
            parts.Pane(wall, -wall.Length * 0.5f + wall.Length * float(r) / float(ribs), (0.8f + ribTop) * 0.5f, 0.4f,
                       ribTop - 0.8f, 0.04f, rib, OpaqueMaterial);
        bool front = wall.Normal.z > 0.5f;
        if (front || wall.Length < 6) continue;
        float at = wall.Length * random.Range(-0.3f, 0.3f);
        parts.Pane(wall, at, 1.15f, 1.3f, 2.3f, 0.07f, door, OpaqueMaterial);
        parts.Awning(wall, at, 3.3f, 2.2f, 1.1f, Awnings[random.Range(0, int(std::size(Awnings)))]);
        parts.Pane(wall, at, 3.55f, 0.5f, 0.25f, 0.09f, lamp, OpaqueMaterial);
        if (wall.Length < 12 || b.Height < 6.5f) continue;
        // The board, on the other half of the wall from the door, with blocks of lettering on it.
        float board = std::min(wall.Length * 0.4f, 12.0f), x = at > 0 ? -wall.Length * 0.22f : wall.Length * 0.22f;
        float y = std::min(b.Height - 3.4f, 4.6f);
        const Color boards[] = {Color::Hex(0x9C3B2E), Color::Hex(0x2F4A63), Color::Hex(0x3F6B4E), Color::Hex(0xFFB238)};
        Color paint = boards[random.Range(0, int(std::size(boards)))];
        Color ink = paint.r + paint.g + paint.b > 1.6f ? Color::Hex(0x2A2420) : Color::Hex(0xF6F1E4);
        parts.Pane(wall, x, y, board, 1.6f, 0.08f, paint, OpaqueMaterial);
        parts.Pane(wall, x, y - 0.62f, board - 0.3f, 0.1f, 0.1f, ink, OpaqueMaterial);
        // Capitals in words of three to six, with a space between words.
        int slots = std::clamp(int(board / 0.75f), 4, 16), word = random.Range(3, 7);
        float slot = (board - 0.6f) / float(slots);
        for (int k = 0, inWord = 0; k < slots; ++k) {
            if (inWord == word) {
                inWord = 0, word = random.Range(3, 7);
                continue;
            }
            ++inWord;
            parts.Pane(wall, x - board * 0.5f + 0.3f + slot * (float(k) + 0.5f), y + 0.1f,
                       slot * random.Range(0.55f, 0.8f), 0.85f, 0.1f, ink, OpaqueMaterial);
        }
    }
}

void Pitched(BuildingParts& parts, const Building& b, const StyleRow& row, Vec3 size, Engine::Random& random) {
    // On a slope the walls run on down to the lowest ground round the building.
    parts.Block({0, (b.Height - b.Plinth) * 0.5f, 0}, {size.x, b.Height + b.Plinth, size.z}, b.Facade, true);
    Wall front = WallsOf(size)[0];
    Color roof = b.Style == BuildingStyle::House ? RoofTints[random.Range(0, int(std::size(RoofTints)))] : row.Roof;
    parts.Gable({0, b.Height, 0}, {size.x + 0.6f, row.RoofRise, size.z + 0.6f}, roof);
    if (b.Style == BuildingStyle::House) {
        parts.Pane(front, size.x * HouseDoorAt, 1.1f, 1.1f, 2.2f, 0.06f, Color::Hex(0x6B4A3A), OpaqueMaterial);
        parts.LowBlock({-size.x * 0.3f, b.Height + row.RoofRise * 0.6f, -size.z * 0.15f}, {0.8f, 2.2f, 0.8f},
                       Color::Hex(0x9C4A36));
        Windows(parts, row, size, 0, b.Height - 0.3f, true);
        // A low hedge round the garden at the back and sides, set out beyond the driveway on its side.
        Color hedge = Color::Hex(0x5E9350);
        const float left = HedgeOutAt(b, -1), right = HedgeOutAt(b, 1), back = -size.z * 0.5f - HedgeBehind;
        // On a slope it reaches down to the ground falling away behind.
        float drop = b.Plinth;
        parts.LowBlock({(right - left) * 0.5f, 0.5f - drop * 0.5f, back}, {left + right, 1.0f + drop, HedgeThickness},
                       hedge);
        for (float s : {-1.0f, 1.0f})
            parts.LowBlock({s * (s < 0 ? left : right), 0.5f - drop * 0.5f, (back + size.z * 0.5f) * 0.5f},
                           {HedgeThickness, 1.0f + drop, size.z * 0.5f - back}, hedge);
    } else {
        // Roller doors along the front and a band of high windows. On a low shed the door and the board over it
        // stay under the eaves, or the board would stand up through the roof.
        int doors = std::max(1, int(size.x / 14));
        const float door = std::min(4.4f, b.Height - 0.9f);
        for (int d = 0; d < doors; ++d) {
            float x = -size.x * 0.5f + size.x * (float(d) + 0.5f) / float(doors);
            parts.Pane(front, x, door * 0.5f, 4.5f, door, 0.06f, Color::Hex(0x7A8A99), OpaqueMaterial);
            parts.Pane(front, x, door + 0.2f, 5.0f, 0.4f, 0.1f, Color::Hex(0xFFB238), OpaqueMaterial);
        }
        Windows(parts, row, size, b.Height - 2.4f, b.Height, true);
        parts.Block({0, 0.4f, 0}, {size.x + 0.2f, 0.8f, size.z + 0.2f}, Color::Hex(0x6E7372));
        YardWalls(parts, b, size, random);
    }
}

} // namespace

std::optional<Vec2> StreetDoorOf(const Building& building) {
    if (building.Style != BuildingStyle::Brick && building.Style != BuildingStyle::House) return std::nullopt;
    const float at = building.Style == BuildingStyle::Brick ? ShopDoorAt : HouseDoorAt;
    // The frame that BuildingParts draws in: its x runs along the front, its z out through it.
    const Vec2 x = building.Footprint.Axis * -building.FrontSide;
    return building.Footprint.Center + x * (at * 2 * building.Footprint.Half.x) + LeftOf(x) * building.Footprint.Half.y;
}

OrientedRect PlotOf(const Building& building) {
    if (building.Style != BuildingStyle::House) return building.Footprint;
    const float left = HedgeOutAt(building, -1), right = HedgeOutAt(building, 1);
    const float front = building.Footprint.Half.y, back = building.Footprint.Half.y + HedgeBehind;
    const float hedge = HedgeThickness * 0.5f;
    // The frame the house is drawn in: x along the front, its out through it.
    const Vec2 x = building.Footprint.Axis * -building.FrontSide, out = LeftOf(x);
    const Vec2 middle = building.Footprint.Center + x * ((right - left) * 0.5f) + out * ((front - back) * 0.5f);
    return {middle, {(left + right) * 0.5f + hedge, (front + back) * 0.5f + hedge}, building.Footprint.Axis};
}

BuildingArt BuildBuilding(const Building& building) {
    const StyleRow& row = RowFor(building.Style);
    Engine::Random random(building.Seed);
    BuildingParts parts(building);
    Vec3 size{building.Footprint.Half.x * 2, building.Height, building.Footprint.Half.y * 2};
    // Far off, homes, shops, hotels and towers keep rows of windows; sheds and warehouses are plain walls.
    if (row.RoofShape == RoofKind::Flat || building.Style == BuildingStyle::House) parts.FarWindows(row.Bay);
    switch (building.Style) {
    case BuildingStyle::Tower:
        Tower(parts, building, row, size, random);
        break;
    case BuildingStyle::Brick:
        Brick(parts, building, row, size, random);
        break;
    case BuildingStyle::Hotel:
        Hotel(parts, building, row, size, random);
        break;
    default:
        Pitched(parts, building, row, size, random);
        break;
    }
    // Where the ground falls away from the front door, a block stands on a stone foundation.
    bool pitched = RowFor(building.Style).RoofShape == RoofKind::Pitched;
    if (!pitched && building.Plinth > 0.02f) parts.Skirt({size.x + 0.3f, building.Plinth, size.z + 0.3f}, PlinthStone);
    return parts.Finish();
}

} // namespace Art::City
