#include "art/city/StreetMesh.h"

#include "art/city/HillDrape.h"
#include "art/city/Parking.h"
#include "art/city/SurfaceBuilder.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Paint.h"
#include "art/kit/Palette.h"
#include "art/kit/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Art::City {

namespace {

constexpr float KerbRun = 0.3f;     ///< metres across the kerb's slope
constexpr float BackRun = 0.5f;     ///< metres of slope from the pavement's back down to the ground
constexpr float RampLength = 1.2f;  ///< metres over which a pavement drops to a crossing
constexpr float CrossingGap = 0.5f; ///< metres between the junction and its zebra crossing
constexpr float CrossingWidth = 3;  ///< metres along the street
constexpr float StripeWidth = 0.5f; ///< metres, zebra stripes and the gaps between them
constexpr float LineWidth = 0.15f;  ///< metres, painted lines
constexpr float DashLength = 3, DashGap = 4;
constexpr float MarkLift = 0.01f;            ///< paint above the asphalt
constexpr float SharpestMitre = 0.35f;       ///< cosine below which a bend's mitre is clamped
constexpr float MinimumSine = 0.25f;         ///< junction angles sharper than this are treated as this
constexpr float ObtuseSine = 0.7f;           ///< the same for streets that leave a junction at an obtuse angle
constexpr float LongestCrossingSetBack = 30; ///< metres
/// Metres that a street seen from afar may stray from its hill: the far ground's coarse grid strays further.
constexpr float SkylineDrapeAllowance = 0.1f;

const Color LinePaint = Color::Hex(0xECEBE4);
const Color CentrePaint = Color::Hex(0xE8C547);
const Color KerbStone = Color::Hex(0xADA89E);

struct PavementLook {
    BuildingStyle Style;
    Color Top;
};
const PavementLook PavementLooks[] = {
    {BuildingStyle::Tower, Color::Hex(0x918C83)},     {BuildingStyle::Brick, Color::Hex(0xB89F86)},
    {BuildingStyle::Warehouse, Color::Hex(0x98968E)}, {BuildingStyle::Hotel, Color::Hex(0xC2B293)},
    {BuildingStyle::House, Color::Hex(0xABA699)},     {BuildingStyle::Shed, Color::Hex(0x9A9C97)},
};

Color PavementColour(const CityLayout& layout, Vec2 p) {
    int district = layout.DistrictAt(p);
    if (district >= 0)
        for (const PavementLook& look : PavementLooks)
            if (look.Style == layout.Description.Districts[size_t(district)].Style) return look.Top;
    return Color::Hex(0xABA699);
}

// Where a street's kerb meets its turning head's, the pavement is cut along the corner's mitre: metres further
// into the street per metre out from the kerb. Cut square, the kerb was squeezed steep where it turns.
float HeadMitre(const TurningHead& head) { return std::cos(head.KerbAngle()) / (1 + std::sin(head.KerbAngle())); }

// How streets meet at their ends: mitred through a bend, cut back for a crossing at a junction.
class StreetFrame {
public:
    explicit StreetFrame(const CityLayout& layout) : g_(layout.Roads), pavement_(layout.Description.PavementWidth) {}

    int Degree(int node) const { return int(g_.Incident[size_t(node)].size()); }
    Vec2 Node(int node) const { return g_.Nodes[size_t(node)]; }
    /// Unit direction leaving `node` along the edge.
    Vec2 Leaving(int edge, int node) const {
        const RoadEdge& e = g_.Edges[size_t(edge)];
        return Unit2(Node(g_.Other(e, node)) - Node(node));
    }
    /// Metres from a junction node to its crossing on `edge`: far enough that the pavements of `edge` stay off
    /// every other street's carriageway, which takes longer where two streets meet at a sharp angle.
    float CrossingStart(int edge, int node) const {
        float widest = 0;
        Vec2 d = Leaving(edge, node);
        float reach = g_.Edges[size_t(edge)].HalfWidth + pavement_;
        for (int other : g_.Incident[size_t(node)]) {
            if (other == edge) continue;
            Vec2 h = Leaving(other, node);
            // A street leaving at an obtuse angle falls away behind; only a sharp one runs alongside.
            float cosine = d.x * h.x + d.y * h.y, sine = std::abs(Cross2(d, h));
            sine = std::max(sine, cosine > 0 ? MinimumSine : ObtuseSine);
            widest = std::max(widest, (g_.Edges[size_t(other)].HalfWidth + reach * std::max(cosine, 0.0f)) / sine);
        }
        return std::min(widest, LongestCrossingSetBack) + CrossingGap;
    }
    float Trim(int edge, int node) const { return Degree(node) >= 3 ? CrossingStart(edge, node) + CrossingWidth : 0; }
    /// Metres from a dead end to its turning head's centre, where the street's own asphalt stops; 0 elsewhere.
    float HeadSetBack(int node) const {
        const TurningHead* head = g_.HeadAt(node);
        return head ? Length2(head->Centre - Node(node)) : 0;
    }
    float HeadMitreAt(int node) const {
        const TurningHead* head = g_.HeadAt(node);
        return head ? HeadMitre(*head) : 0;
    }
    /// Metres from a dead end to where its street's kerbs meet the turning head's; the pavements end there.
    float HeadKerbs(int node) const {
        const TurningHead* head = g_.HeadAt(node);
        return head ? HeadSetBack(node) + head->KerbAlong() : 0;
    }
    /// A point `offset` metres to the left (negative: right) of the edge's A → B line, at its end on `node`.
    Vec2 EndPoint(int edge, int node, float offset, float trim) const {
        const RoadEdge& e = g_.Edges[size_t(edge)];
        Vec2 t = Unit2(Node(e.B) - Node(e.A));
        Vec2 n = Node(node);
        if (Degree(node) == 2) {
            int other =
                g_.Incident[size_t(node)][0] == edge ? g_.Incident[size_t(node)][1] : g_.Incident[size_t(node)][0];
            Vec2 beyond = Node(g_.Other(g_.Edges[size_t(other)], node));
            Vec2 in = node == e.B ? t : Unit2(n - beyond);
            Vec2 out = node == e.B ? Unit2(beyond - n) : t;
            Vec2 mitre = Unit2(LeftOf(in) + LeftOf(out));
            float c = std::max(SharpestMitre, Math::Dot(Vec3(mitre, 0), Vec3(LeftOf(in), 0)));
            // Where the street narrows, both sides of the mitre take the mean width, so that the kerb runs on
            // in a slant instead of stepping across.
            const float own = e.HalfWidth, shared = (own + g_.Edges[size_t(other)].HalfWidth) * 0.5f;
            offset += (offset < 0 ? -1.0f : 1.0f) * (shared - own);
            return n + mitre * (offset / c);
        }
        return n + t * (node == e.A ? trim : -trim) + LeftOf(t) * offset;
    }
    float Pavement() const { return pavement_; }

private:
    const RoadGraph& g_;
    float pavement_;
};

constexpr int HeadSegments = 24; ///< round a turning head's whole rim

// The street's asphalt stops at the head's centre. Beyond it lies the far half of the disc; beside the street's
// last metres, on each side, the piece between its kerb and the rim.
void TurningHeadAsphalt(const TurningHead& head, float lift, SurfaceBuilder& out) {
    const float r = head.Radius, kerb = head.KerbAngle();
    std::vector<Vec3> far{At(head.Centre, lift)};
    for (int k = 0; k <= HeadSegments / 2; ++k)
        far.push_back(At(head.At(Math::Pi * 0.5f + Math::Pi * float(k) / float(HeadSegments / 2), r), lift));
    out.Fan(far, Palette::Asphalt);
    const int steps = HeadSegments / 4;
    for (float side : {1.0f, -1.0f}) {
        std::vector<Vec3> piece{At(head.Centre + LeftOf(head.Into) * (head.StreetHalfWidth * side), lift)};
        for (int k = 0; k <= steps; ++k) {
            float angle = Math::Pi * 0.5f + (kerb - Math::Pi * 0.5f) * float(k) / float(steps);
            piece.push_back(At(head.At(angle * side, r), lift));
        }
        out.Fan(piece, Palette::Asphalt);
    }
}

// The pavement round a turning head, kerb and all, from where it meets one of its street's pavements round the
// far side to the other.
void TurningHeadPavement(const CityLayout& layout, const TurningHead& head, float lift, const float (&offsets)[4],
                         const float (&heights)[4], SurfaceBuilder& out) {
    const float halfWidth = head.StreetHalfWidth, kerb = head.KerbAngle(), along = head.KerbAlong();
    const float k = layout.Description.KerbHeight;
    const Color top = PavementColour(layout, head.Centre);
    // Cross-sections round the rim, each of the four lines of a pavement; the first and the last are the
    // street pavements' own ends, so that the two meet without a seam.
    std::vector<std::array<Vec3, 4>> sections;
    const float mitre = HeadMitre(head);
    auto streetEnd = [&](float side) {
        std::array<Vec3, 4> section;
        for (int across = 0; across < 4; ++across)
            section[size_t(across)] = At(head.Centre + head.Into * (along + mitre * (offsets[across] - halfWidth)) +
                                             LeftOf(head.Into) * (side * offsets[across]),
                                         lift + k * heights[across]);
        return section;
    };
    sections.push_back(streetEnd(1));
    const int steps = HeadSegments;
    for (int s = 1; s < steps; ++s) {
        float angle = kerb + (2 * Math::Pi - 2 * kerb) * float(s) / float(steps);
        std::array<Vec3, 4> section;
        for (int across = 0; across < 4; ++across)
            section[size_t(across)] =
                At(head.At(angle, head.Radius + offsets[across] - halfWidth), lift + k * heights[across]);
        sections.push_back(section);
    }
    sections.push_back(streetEnd(-1));
    for (size_t s = 0; s + 1 < sections.size(); ++s)
        for (size_t across = 0; across < 3; ++across)
            out.Quad(sections[s][across], sections[s + 1][across], sections[s + 1][across + 1], sections[s][across + 1],
                     across == 0 ? KerbStone : top);
}

void Carriageways(const CityLayout& layout, const StreetFrame& frame, float lift, SurfaceBuilder& out) {
    const RoadGraph& g = layout.Roads;
    for (size_t i = 0; i < g.Edges.size(); ++i) {
        const RoadEdge& e = g.Edges[i];
        float w = e.HalfWidth;
        float ta = frame.HeadSetBack(e.A), tb = frame.HeadSetBack(e.B);
        out.Quad(At(frame.EndPoint(int(i), e.A, w, ta), lift), At(frame.EndPoint(int(i), e.B, w, tb), lift),
                 At(frame.EndPoint(int(i), e.B, -w, tb), lift), At(frame.EndPoint(int(i), e.A, -w, ta), lift),
                 Palette::Asphalt);
    }
    // Dead ends are rounded off: into a turning head where there is room for one, else at the street's width.
    for (const TurningHead& head : g.Heads) TurningHeadAsphalt(head, lift, out);
    for (size_t n = 0; n < g.Nodes.size(); ++n) {
        if (frame.Degree(int(n)) != 1 || g.HeadAt(int(n))) continue;
        int edge = g.Incident[n][0];
        Vec2 d = frame.Leaving(edge, int(n)), c = g.Nodes[n];
        float w = g.Edges[size_t(edge)].HalfWidth;
        std::vector<Vec3> fan{At(c, lift)};
        for (int k = 0; k <= 8; ++k) {
            float a = Math::Pi * float(k) / 8.0f;
            fan.push_back(At(c + LeftOf(d) * (w * std::cos(a)) - d * (w * std::sin(a)), lift));
        }
        out.Fan(fan, Palette::Asphalt);
    }
}

// Where two kerb lines, or two pavement backs, meet at a junction corner; a point between them when they
// run nearly parallel.
Vec2 CornerPoint(Vec2 n, Vec2 d, float wd, Vec2 h, float wh) {
    Vec2 p = n + LeftOf(d) * wd, q = n - LeftOf(h) * wh;
    auto hit = LineIntersection(p, d, q, h);
    if (hit && Length2(*hit - n) < 4.0f * std::max(wd, wh)) return *hit;
    return (p + q) * 0.5f;
}

void Junctions(const CityLayout& layout, const StreetFrame& frame, float lift, SurfaceBuilder& out) {
    const RoadGraph& g = layout.Roads;
    float pavement = frame.Pavement();
    for (size_t n = 0; n < g.Nodes.size(); ++n) {
        if (frame.Degree(int(n)) < 3) continue;
        Vec2 c = g.Nodes[n];
        std::vector<int> edges = g.Incident[n];
        std::sort(edges.begin(), edges.end(), [&](int a, int b) {
            Vec2 da = frame.Leaving(a, int(n)), db = frame.Leaving(b, int(n));
            return std::atan2(da.y, da.x) < std::atan2(db.y, db.x);
        });
        std::vector<Vec3> box{At(c, lift)};
        for (size_t k = 0; k < edges.size(); ++k) {
            int e = edges[k], f = edges[(k + 1) % edges.size()];
            Vec2 d = frame.Leaving(e, int(n)), h = frame.Leaving(f, int(n));
            float we = g.Edges[size_t(e)].HalfWidth, wf = g.Edges[size_t(f)].HalfWidth;
            Vec2 inner = CornerPoint(c, d, we, h, wf);
            Vec2 outer = CornerPoint(c, d, we + pavement, h, wf + pavement);
            float te = frame.Trim(e, int(n)), tf = frame.Trim(f, int(n));
            box.push_back(At(c + d * te, lift));
            box.push_back(At(inner, lift));
            // The paved corner between the two streets' pavements, level with the crossings.
            std::vector<Vec3> corner{At(inner, lift),
                                     At(c + d * te + LeftOf(d) * we, lift),
                                     At(c + d * te + LeftOf(d) * (we + pavement), lift),
                                     At(outer, lift),
                                     At(c + h * tf - LeftOf(h) * (wf + pavement), lift),
                                     At(c + h * tf - LeftOf(h) * wf, lift)};
            out.Fan(corner, PavementColour(layout, c));
        }
        box.push_back(box[1]);
        out.Fan(box, Palette::Asphalt);
    }
}

/// A cross-section of a pavement along its edge: where it lies, how much of the kerb height it has (ramping down
/// to a crossing), how far a bay cuts its kerb back and how far its back steps out behind the bay.
struct PavementSection {
    float Fraction = 0; ///< of the way from the pavement's start to its end
    float Share = 1;    ///< of the kerb height
    float Cut = 0;      ///< metres
    float Along = -1;   ///< metres from A on the edge's line, in place of `Fraction`; <0 where not
    float Widen = 0;    ///< metres
    float TopShift = 0; ///< metres along the edge that the kerb's top edge moves, so a slanted kerb is no steeper
};

/// Where each bay on `side` of edge `i` cuts the kerb back, tapers and all, in order along it.
std::vector<PavementSection> BaySections(const CityLayout& layout, size_t i, float side) {
    std::vector<const KerbBay*> bays;
    for (const KerbBay& bay : layout.Bays)
        if (size_t(bay.Edge) == i && bay.Side == side) bays.push_back(&bay);
    std::sort(bays.begin(), bays.end(), [](const KerbBay* x, const KerbBay* y) { return x->Along < y->Along; });
    std::vector<PavementSection> sections;
    // Where the kerb slants back into the bay its top edge runs parallel to its foot, a kerb's run away from it,
    // not a kerb's run across the street's line: moved out along the street at both ends of the slant.
    const float slant = std::sqrt(BayTaper * BayTaper + BayDepth * BayDepth);
    const float shift = KerbRun * (slant - BayTaper) / BayDepth;
    for (const KerbBay* bay : bays) {
        const float half = BayLength * 0.5f;
        sections.push_back({0, 1, 0, bay->Along - half - BayTaper, 0, -shift});
        sections.push_back({0, 1, BayDepth, bay->Along - half, bay->Widen, -shift});
        sections.push_back({0, 1, BayDepth, bay->Along + half, bay->Widen, shift});
        sections.push_back({0, 1, 0, bay->Along + half + BayTaper, 0, shift});
    }
    return sections;
}

void Pavements(const CityLayout& layout, const StreetFrame& frame, float lift, SurfaceBuilder& out) {
    const RoadGraph& g = layout.Roads;
    float k = layout.Description.KerbHeight, pavement = frame.Pavement();
    for (size_t i = 0; i < g.Edges.size(); ++i) {
        const RoadEdge& e = g.Edges[i];
        const float offsets[4] = {e.HalfWidth, e.HalfWidth + KerbRun, e.HalfWidth + pavement - BackRun,
                                  e.HalfWidth + pavement};
        const float heights[4] = {0, 1, 1, 0};
        for (int node : {e.A, e.B})
            if (const TurningHead* head = g.HeadAt(node))
                TurningHeadPavement(layout, *head, lift, offsets, heights, out);
        // At a junction or a dead end the pavements ramp down to its crossings; they go on round a turning head.
        float ta = frame.Trim(int(i), e.A) + frame.HeadKerbs(e.A);
        float tb = frame.Trim(int(i), e.B) + frame.HeadKerbs(e.B);
        bool rampA = frame.Degree(e.A) != 2 && !g.HeadAt(e.A), rampB = frame.Degree(e.B) != 2 && !g.HeadAt(e.B);
        float length = g.Length(e) - ta - tb;
        if (length < RampLength * float(int(rampA) + int(rampB)) + 0.1f) continue;
        Color top = PavementColour(layout, (g.Nodes[size_t(e.A)] + g.Nodes[size_t(e.B)]) * 0.5f);
        const Vec2 nodeA = g.Nodes[size_t(e.A)], d = Unit2(g.Nodes[size_t(e.B)] - nodeA);
        for (float side : {1.0f, -1.0f}) {
            std::vector<PavementSection> along{{0.0f, rampA ? 0.0f : 1.0f}};
            if (rampA) along.push_back({RampLength / length, 1});
            const std::vector<PavementSection> bays = BaySections(layout, i, side);
            along.insert(along.end(), bays.begin(), bays.end());
            if (rampB) along.push_back({1 - RampLength / length, 1});
            along.push_back({1.0f, rampB ? 0.0f : 1.0f});
            // A point `w` metres out from the edge's line (the kerb's offsets cut back by a bay), at a section.
            auto at = [&](float w, float beyond, size_t section, float height, float shift = 0) {
                Vec2 a = frame.EndPoint(int(i), e.A, w * side, ta + frame.HeadMitreAt(e.A) * beyond),
                     b = frame.EndPoint(int(i), e.B, w * side, tb + frame.HeadMitreAt(e.B) * beyond);
                const PavementSection& s = along[section];
                float u = s.Along < 0 ? s.Fraction : (s.Along + shift - glm::dot(a - nodeA, d)) / glm::dot(b - a, d);
                return At(a + (b - a) * u, lift + height);
            };
            auto point = [&](int across, size_t section) {
                const PavementSection& s = along[section];
                return at(offsets[across] + (across < 2 ? s.Cut : s.Widen), offsets[across] - e.HalfWidth, section,
                          k * heights[across] * s.Share, across == 1 ? s.TopShift : 0);
            };
            for (size_t s = 0; s + 1 < along.size(); ++s) {
                for (int across = 0; across < 3; ++across)
                    out.Quad(point(across, s), point(across, s + 1), point(across + 1, s + 1), point(across + 1, s),
                             across == 0 ? KerbStone : top);
                // The bay's floor, level with the carriageway it opens off.
                if (along[s].Cut > 0 || along[s + 1].Cut > 0)
                    out.Quad(at(e.HalfWidth, 0, s, 0), at(e.HalfWidth, 0, s + 1, 0),
                             at(e.HalfWidth + along[s + 1].Cut, 0, s + 1, 0), at(e.HalfWidth + along[s].Cut, 0, s, 0),
                             Palette::Asphalt);
            }
        }
    }
}

// A painted rectangle on the asphalt: `from` to `to` metres along the edge, `left` to `right` across.
void Mark(SurfaceBuilder& out, Vec2 a, Vec2 d, float from, float to, float left, float right, float y, Color c) {
    Vec2 l = LeftOf(d);
    out.Quad(At(a + d * from + l * left, y), At(a + d * to + l * left, y), At(a + d * to + l * right, y),
             At(a + d * from + l * right, y), c);
}

void Markings(const CityLayout& layout, const StreetFrame& frame, float lift, SurfaceBuilder& out) {
    const RoadGraph& g = layout.Roads;
    float y = lift + MarkLift, lane = layout.Description.RoadWidthPerLane;
    for (size_t i = 0; i < g.Edges.size(); ++i) {
        const RoadEdge& e = g.Edges[i];
        Vec2 a = g.Nodes[size_t(e.A)], d = frame.Leaving(int(i), e.A);
        float length = g.Length(e);
        float from = frame.Degree(e.A) >= 3 ? frame.Trim(int(i), e.A) + 1 : frame.HeadSetBack(e.A);
        float to = length - (frame.Degree(e.B) >= 3 ? frame.Trim(int(i), e.B) + 1 : frame.HeadSetBack(e.B));
        if (e.Lanes >= 2) {
            Mark(out, a, d, from, to, 0.1f, 0.1f + LineWidth, y, CentrePaint);
            Mark(out, a, d, from, to, -0.1f - LineWidth, -0.1f, y, CentrePaint);
        }
        // A parking lane is set off from the traffic by a solid line along it.
        if (e.Parking > 0)
            for (float side : {1.0f, -1.0f}) {
                float edge = (e.HalfWidth - e.Parking) * side;
                Mark(out, a, d, from, to, edge - LineWidth * 0.5f, edge + LineWidth * 0.5f, y, LinePaint);
            }
        for (float t = from + 1; t + DashLength < to; t += DashLength + DashGap)
            for (int l = e.Lanes >= 2 ? 1 : 0; l < e.Lanes; ++l)
                for (float side : {1.0f, -1.0f}) {
                    float centre = float(l) * lane * side;
                    Mark(out, a, d, t, t + DashLength, centre - LineWidth * 0.5f, centre + LineWidth * 0.5f, y,
                         LinePaint);
                    if (l == 0) break; // a single centre line
                }
        // Zebra crossings and stop lines where the street meets a junction.
        for (int node : {e.A, e.B}) {
            if (frame.Degree(node) < 3) continue;
            Vec2 n = g.Nodes[size_t(node)], out_ = frame.Leaving(int(i), node);
            float start = frame.CrossingStart(int(i), node);
            for (float s = -e.HalfWidth + 0.4f; s + StripeWidth <= e.HalfWidth - 0.3f; s += 2 * StripeWidth)
                Mark(out, n, out_, start, start + CrossingWidth, s, s + StripeWidth, y, LinePaint);
            // Traffic keeps right, so the lanes coming in are on the left of the way out.
            float stop = start + CrossingWidth + 0.6f;
            Mark(out, n, out_, stop, stop + 0.4f, 0.1f, e.HalfWidth - 0.2f, y, LinePaint);
        }
    }
}

} // namespace

MeshData StreetSurfaces(const CityLayout& layout, StreetUse use) {
    StreetFrame frame(layout);
    float lift = use == StreetUse::Collider ? 0.0f : DrawnLift;
    SurfaceBuilder out;
    Carriageways(layout, frame, lift, out);
    Junctions(layout, frame, lift, out);
    if (use != StreetUse::Skyline) Pavements(layout, frame, lift, out);
    if (use == StreetUse::Drawn) Markings(layout, frame, lift, out);
    MeshData surfaces = out.Take();
    DrapeOverHills(surfaces, layout, use == StreetUse::Skyline ? SkylineDrapeAllowance : DrapeAllowance);
    return surfaces;
}

MeshData BridgeDecks(const CityLayout& layout, std::vector<BoxCollider>* railings) {
    const RoadGraph& g = layout.Roads;
    MeshData out;
    const float deckDepth = 0.9f, overhang = 0.3f, railHeight = 1.05f, railWidth = 0.2f, beyond = 4;
    float pavement = layout.Description.PavementWidth, kerb = layout.Description.KerbHeight;
    for (const RoadEdge& e : g.Edges) {
        if (!e.Bridge) continue;
        Vec2 a = g.Nodes[size_t(e.A)], b = g.Nodes[size_t(e.B)];
        Vec2 d = Unit2(b - a);
        float length = Length2(b - a);
        for (const auto& water : layout.Description.Water)
            for (auto [t0, t1] : ClipSegment(a, b, water)) {
                float from = std::max(0.0f, t0 * length - beyond), to = std::min(length, t1 * length + beyond);
                Vec2 centre = a + d * ((from + to) * 0.5f);
                float span = to - from, half = e.HalfWidth + pavement + overhang;
                float yaw = std::atan2(-d.y, d.x) * Math::Rad2Deg; // the box's x runs along the street
                Quat turn = glm::angleAxis(yaw * Math::Deg2Rad, Math::Up);
                MeshData deck = Box({span, deckDepth, 2 * half});
                Paint(deck, Color::Hex(0xB9B2A3));
                out.Append(deck, glm::translate(Mat4(1), At(centre, -deckDepth * 0.5f)) * glm::mat4_cast(turn));
                for (float side : {1.0f, -1.0f}) {
                    Vec2 at = centre + LeftOf(d) * side * (half - railWidth * 0.5f);
                    MeshData rail = Box({span, railHeight, railWidth});
                    Paint(rail, Color::Hex(0xE3E0D8));
                    out.Append(rail, glm::translate(Mat4(1), At(at, kerb + railHeight * 0.5f)) * glm::mat4_cast(turn));
                    if (railings)
                        railings->push_back({At(at, kerb + railHeight * 0.5f),
                                             {span * 0.5f, railHeight * 0.5f, railWidth * 0.5f},
                                             yaw,
                                             Layers::Solid});
                }
            }
    }
    return out;
}

} // namespace Art::City
