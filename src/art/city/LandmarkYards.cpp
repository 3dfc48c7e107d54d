// The working yards that fill the open ground of the harbour and the depot: container stacks on painted bays,
// pallets of goods, yard machines and lorries, bollards along the quays; at the depot, olive lorries on their
// bays, crates under tarpaulins, sandbag walls, fuel drums and watchtowers on the fence.

#include "art/city/LandmarkParts.h"
#include "art/kit/Palette.h"
#include "engine/core/Random.h"

#include <cmath>

namespace Art::City {

namespace {

constexpr float ModuleLength = 17, ModuleWidth = 10; ///< metres: one yard bay, along and across its street
constexpr float ModuleClearance = 2.5f;              ///< metres kept from streets' pavements and buildings
constexpr float VehicleRoom = 4; ///< metres from a vehicle's mark to a yard's goods: its body, and a step round it
constexpr float ContainerLong = 6.1f, ContainerWide = 2.45f, ContainerHigh = 2.6f;
constexpr float BollardSpacing = 12; ///< metres along a quay
constexpr float PaintLift = 0.03f;   ///< metres: painted lines above the yard's ground

const Color BayPaint = Color::Hex(0xF2C744), WhitePaint = Color::Hex(0xE8E6DE);
const Color ContainerPaints[] = {Palette::Coral, Palette::Glass,       Palette::Mint,        Palette::Brick,
                                 Palette::Slate, Color::Hex(0xFFB238), Color::Hex(0x7FB3CF), Color::Hex(0x3F7F6A)};
const Color Olive = Color::Hex(0x6B7550), DarkOlive = Color::Hex(0x4F5A3C), Khaki = Color::Hex(0xB7A77A);

// A yard bay's frame: its middle, the direction of its street and the way across.
struct Bay {
    Vec2 Centre, Along, Across;
    float Yaw; ///< degrees, so that a box's x runs along the bay
    Vec3 At(float along, float across, float y = 0) const {
        Vec2 p = Centre + Along * along + Across * across;
        return {p.x, y, p.y};
    }
};

// A thin painted rectangle on the ground, `along` × `across` metres, centred `x`, `z` in the bay.
void PaintedLine(SurfaceBuilder& paint, const Bay& bay, float x, float z, float along, float across, Color c) {
    float hx = along * 0.5f, hz = across * 0.5f;
    paint.Quad(bay.At(x - hx, z - hz, PaintLift), bay.At(x - hx, z + hz, PaintLift), bay.At(x + hx, z + hz, PaintLift),
               bay.At(x + hx, z - hz, PaintLift), c);
}

void BayOutline(SurfaceBuilder& paint, const Bay& bay, float length, float width, Color c) {
    PaintedLine(paint, bay, 0, -width * 0.5f, length, 0.2f, c);
    PaintedLine(paint, bay, 0, width * 0.5f, length, 0.2f, c);
    PaintedLine(paint, bay, -length * 0.5f, 0, 0.2f, width, c);
    PaintedLine(paint, bay, length * 0.5f, 0, 0.2f, width, c);
}

void ContainerStacks(Parts& p, SurfaceBuilder& paint, const Bay& bay, Engine::Random& random) {
    for (float x : {-ContainerLong * 0.5f - 0.6f, ContainerLong * 0.5f + 0.6f})
        for (float z : {-3.0f, 0.0f, 3.0f}) {
            if (random.Value() < 0.2f) continue;
            int levels = random.Range(1, 5);
            for (int level = 0; level < levels; ++level)
                p.Block(bay.At(x, z, float(level) * ContainerHigh),
                        {ContainerLong - 0.1f, ContainerHigh - 0.05f, ContainerWide},
                        ContainerPaints[random.Range(0, int(std::size(ContainerPaints)))], bay.Yaw,
                        level == 0 || level == levels - 1);
        }
    BayOutline(paint, bay, ModuleLength - 1, ModuleWidth - 0.6f, BayPaint);
}

// Pallets of goods: stacks of crates, some wrapped in coloured film.
void Goods(Parts& p, SurfaceBuilder& paint, const Bay& bay, Engine::Random& random, bool military) {
    const Color civil[] = {Color::Hex(0xB98A5A), Color::Hex(0xC79D6B), Color::Hex(0x6FA8C7), Color::Hex(0x9CCFB8)};
    const Color army[] = {Olive, DarkOlive, Khaki};
    for (float x = -6; x <= 6.01f; x += 3)
        for (float z : {-2.2f, 1.2f}) {
            if (random.Value() < 0.25f) continue;
            int levels = random.Range(1, 3);
            Color c = military ? army[random.Range(0, 3)] : civil[random.Range(0, 4)];
            p.Block(bay.At(x, z), {1.3f, 0.15f, 1.1f}, Color::Hex(0x8C6A48), bay.Yaw, false); // the pallet
            for (int level = 0; level < levels; ++level)
                p.Block(bay.At(x, z, 0.15f + 1.05f * float(level)), {1.2f, 1.0f, 1.0f}, c,
                        bay.Yaw + random.Range(-6.0f, 6.0f), level == 0);
            if (military) // a tarpaulin over the top
                p.Block(bay.At(x, z, 0.15f + 1.05f * float(levels)), {1.35f, 0.12f, 1.15f}, DarkOlive, bay.Yaw, false);
        }
    BayOutline(paint, bay, ModuleLength - 2, ModuleWidth - 2, military ? BayPaint : WhitePaint);
}

// A lorry: cab, chassis and wheels, with a container or a covered load on the back.
void Lorry(Parts& p, const Bay& bay, float x, float z, Color cab, Color load, bool covered) {
    p.Block(bay.At(x + 4.2f, z, 0.5f), {2.2f, 2.4f, 2.4f}, cab, bay.Yaw);
    p.Block(bay.At(x + 5.33f, z, 1.6f), {0.06f, 0.9f, 2.0f}, Color::Hex(0x2F4A63), bay.Yaw, false); // windscreen
    p.Block(bay.At(x - 0.8f, z, 0.5f), {7.8f, 0.5f, 2.3f}, Palette::Asphalt, bay.Yaw, false);
    for (float wx : {-3.5f, -1.8f, 4.2f})
        for (float wz : {-1.1f, 1.1f})
            p.Block(bay.At(x + wx, z + wz), {1.0f, 1.0f, 0.4f}, Color::Hex(0x2B3038), bay.Yaw, false);
    if (covered) {
        p.Block(bay.At(x - 0.8f, z, 1.0f), {7.2f, 2.4f, 2.4f}, load, bay.Yaw);
        p.Block(bay.At(x - 0.8f, z, 3.4f), {7.3f, 0.15f, 2.5f}, DarkOlive, bay.Yaw, false);
    } else {
        p.Block(bay.At(x - 0.8f, z, 1.0f), {ContainerLong, ContainerHigh, ContainerWide}, load, bay.Yaw);
    }
}

// A yard machine that lifts containers: a yellow body on big wheels with a boom and a spreader.
void Stacker(Parts& p, const Bay& bay, float x, float z) {
    const Color yellow = Color::Hex(0xFFB238);
    p.Block(bay.At(x, z, 0.8f), {6.5f, 1.6f, 3.0f}, yellow, bay.Yaw);
    p.Block(bay.At(x + 1.0f, z - 0.8f, 2.4f), {1.8f, 1.8f, 1.4f}, Color::Hex(0x2F4A63), bay.Yaw, false);
    for (float wx : {-2.2f, 2.2f})
        for (float wz : {-1.5f, 1.5f})
            p.Block(bay.At(x + wx, z + wz), {1.6f, 1.6f, 0.6f}, Color::Hex(0x2B3038), bay.Yaw, false);
    p.Block(bay.At(x - 0.5f, z + 0.6f, 2.4f), {6.0f, 0.6f, 0.6f}, yellow, bay.Yaw + 0.0f, false);
    p.Block(bay.At(x - 3.8f, z + 0.6f, 3.6f), {1.0f, 0.5f, 2.6f}, Palette::Slate, bay.Yaw, false);
}

void MachineBay(Parts& p, SurfaceBuilder& paint, const Bay& bay, Engine::Random& random) {
    Stacker(p, bay, -3.5f, -1.5f);
    Lorry(p, bay, 2.0f, 2.6f, Color::Hex(0xE8836B), ContainerPaints[random.Range(0, int(std::size(ContainerPaints)))],
          false);
    BayOutline(paint, bay, ModuleLength - 1, ModuleWidth - 0.6f, WhitePaint);
}

// Olive lorries parked side by side on their bays.
void Motorpool(Parts& p, SurfaceBuilder& paint, const Bay& bay, Engine::Random& random) {
    for (float z : {-3.0f, 0.3f, 3.6f}) {
        if (random.Value() < 0.7f) Lorry(p, bay, -0.5f, z, Olive, random.Value() < 0.5f ? Olive : Khaki, true);
        PaintedLine(paint, bay, 0, z - 1.65f, ModuleLength - 3, 0.18f, BayPaint);
    }
    PaintedLine(paint, bay, 0, 5.25f, ModuleLength - 3, 0.18f, BayPaint);
}

// A ring of sandbags round a few fuel drums.
void Sandbags(Parts& p, SurfaceBuilder& paint, const Bay& bay, Engine::Random& random) {
    const Color sand = Color::Hex(0xC8B88A);
    p.Block(bay.At(0, -3.5f), {10, 1.1f, 1.2f}, sand, bay.Yaw);
    for (float s : {-1.0f, 1.0f}) p.Block(bay.At(s * 5.4f, -0.6f), {1.2f, 1.1f, 7.0f}, sand, bay.Yaw);
    MeshData drum = Painted(Cylinder(0.35f, 1.0f, 8), Color::Hex(0xB5573F));
    for (int k = 0; k < 6; ++k) {
        Vec3 at = bay.At(-3.0f + float(k % 3) * 1.0f, float(k / 3) * 0.9f - 1.5f);
        p.Add(drum, at, random.Range(0.0f, 360.0f));
    }
    p.art.Boxes.push_back({bay.At(-2.0f, -1.05f, 0.5f), {1.6f, 0.5f, 0.9f}, bay.Yaw, Layers::Solid});
    PaintedLine(paint, bay, 3.0f, 1.5f, 3.0f, 3.0f, Color::Hex(0x7A8A99));
}

// A watchtower: four legs, a cabin with a roof, and a ladder.
void Watchtower(Parts& p, Vec3 base, float yaw) {
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            Vec3 leg = base + Math::Euler(0, yaw, 0) * Vec3(sx * 1.4f, 0, sz * 1.4f);
            p.Block(leg, {0.25f, 6.0f, 0.25f}, DarkOlive, yaw);
        }
    p.Block(base + Vec3(0, 6.0f, 0), {3.6f, 2.2f, 3.6f}, Olive, yaw);
    p.Block(base + Vec3(0, 7.2f, 0), {3.4f, 0.8f, 3.4f}, Color::Hex(0x2F4A63), yaw, false);
    p.Block(base + Vec3(0, 8.2f, 0), {4.2f, 0.3f, 4.2f}, DarkOlive, yaw, false);
}

OrientedRect Footprint(const Bay& bay) { return {bay.Centre, {ModuleLength * 0.5f, ModuleWidth * 0.5f}, bay.Along}; }

bool BayIsFree(const CityLayout& layout, const Parts& p, const Bay& bay, const std::vector<OrientedRect>& taken) {
    for (float x : {-ModuleLength * 0.5f, 0.0f, ModuleLength * 0.5f})
        for (float z : {-ModuleWidth * 0.5f, 0.0f, ModuleWidth * 0.5f}) {
            Vec3 q = bay.At(x, z);
            Vec2 c{q.x, q.z};
            if (!layout.Clear(c, ModuleClearance) || layout.InMetroPit(c) || layout.HillHeight(c) > 0 ||
                DistanceToPolygonEdge(c, layout.Description.Coast) < layout.Description.BeachWidth * 0.3f)
                return false;
        }
    for (const Place& place : layout.Places) {
        float room = place.Name.starts_with("BossArena") ? 36.0f : 14.0f;
        if (Length2(Vec2(place.Position.x, place.Position.z) - bay.Centre) < room) return false;
    }
    for (const OrientedRect& other : taken)
        if (other.Overlaps(Footprint(bay), 1.0f)) return false;
    for (Vec2 mark : layout.VehicleMarks)
        if (Footprint(bay).Contains(mark, VehicleRoom)) return false;
    for (const BoxCollider& box : p.art.Boxes)
        if (Length2(Vec2(box.Center.x, box.Center.z) - bay.Centre) <
            ModuleLength * 0.5f + std::max(box.Half.x, box.Half.z))
            return false;
    return true;
}

} // namespace

void FillYards(const CityLayout& layout, int district, Parts& p) {
    const DistrictDescription& described = layout.Description.Districts[size_t(district)];
    bool military = described.Style == BuildingStyle::Shed;
    Engine::Random random(layout.Description.Seed + 97 + uint64_t(district));
    Vec2 lo(1e9f), hi(-1e9f);
    for (Vec2 q : described.Area) lo = glm::min(lo, q), hi = glm::max(hi, q);
    SurfaceBuilder paint;
    std::vector<OrientedRect> taken;
    for (float z = lo.y + ModuleWidth; z < hi.y; z += ModuleWidth + 1.5f)
        for (float x = lo.x + ModuleLength * 0.5f; x < hi.x; x += 6) {
            Vec2 c{x, z};
            if (layout.DistrictAt(c) != district) continue;
            // Square to the nearest street, as a yard is laid out from its gate.
            int edge = -1;
            layout.Roads.DistanceToRoad(c, &edge);
            Vec2 along{1, 0};
            if (edge >= 0) {
                const RoadEdge& e = layout.Roads.Edges[size_t(edge)];
                along = Unit2(layout.Roads.Nodes[size_t(e.B)] - layout.Roads.Nodes[size_t(e.A)]);
            }
            Bay bay{c, along, LeftOf(along), std::atan2(-along.y, along.x) * Math::Rad2Deg};
            if (!BayIsFree(layout, p, bay, taken)) continue;
            taken.push_back(Footprint(bay));
            float roll = random.Value();
            if (military) {
                if (roll < 0.4f)
                    Motorpool(p, paint, bay, random);
                else if (roll < 0.7f)
                    Goods(p, paint, bay, random, true);
                else
                    Sandbags(p, paint, bay, random);
            } else {
                if (roll < 0.5f)
                    ContainerStacks(p, paint, bay, random);
                else if (roll < 0.75f)
                    Goods(p, paint, bay, random, false);
                else
                    MachineBay(p, paint, bay, random);
            }
            x += ModuleLength;
        }
    if (!paint.Mesh().Positions.empty()) p.Add(paint.Take(), Vec3(0));
}

void Bollards(const CityLayout& layout, Parts& p) {
    MeshData bollard = Painted(Cylinder(0.25f, 0.7f, 6), Palette::Slate);
    for (const Quay& quay : layout.Quays) {
        Vec2 d = Unit2(quay.B - quay.A), sea = LeftOf(d);
        float length = Length2(quay.B - quay.A);
        for (float t = BollardSpacing * 0.5f; t < length; t += BollardSpacing) {
            Vec2 q = quay.A + d * t - sea * 0.7f;
            bool slipway = false;
            for (const Slipway& slip : layout.Slipways) slipway |= Length2(slip.At - q) < 6;
            if (slipway || !layout.OnLand(q)) continue;
            p.Add(bollard, {q.x, 0, q.y});
        }
    }
}

void RadioMast(Parts& p, Vec3 base) {
    // Bands of red and white that narrow upwards, with a beacon on top: the depot seen from across the island.
    const int bands = 7;
    const float band = 4.5f;
    for (int k = 0; k < bands; ++k) {
        float width = 1.6f - 0.16f * float(k);
        p.Block(base + Vec3(0, band * float(k), 0), {width, band, width}, k % 2 ? Color::Hex(0xF6F1E4) : Palette::Coral,
                0, k < 2);
    }
    p.Block(base + Vec3(0, band * bands, 0), {0.5f, 0.5f, 0.5f}, Color::Hex(0xE5484D), 0, false);
}

void FenceWatchtowers(const std::vector<Vec2>& yard, Parts& p) {
    for (size_t i = 0; i < yard.size(); i += 2) {
        Vec2 corner = yard[i], centre(0);
        for (Vec2 q : yard) centre += q;
        centre /= float(yard.size());
        Vec2 in = Unit2(centre - corner) * 4.0f;
        Watchtower(p, {corner.x + in.x, 0, corner.y + in.y}, 45.0f * float(i));
    }
}

} // namespace Art::City
