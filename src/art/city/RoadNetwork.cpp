#include "art/city/RoadNetwork.h"

#include "art/city/GraphSearch.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>

namespace Art::City {

namespace {

constexpr float MergeDistance = 9;      ///< metres: crossings closer than this become one
constexpr float SnapDistance = 14;      ///< metres: a street end this close to another street joins it
constexpr float ParallelClearance = 24; ///< metres: district streets this close along an avenue are dropped
constexpr float ShortestStub = 18;      ///< metres: dead ends shorter than this are removed
constexpr float JoinReach = 60;         ///< metres: a loose street end is carried on to a street this near
constexpr float JoinTurnCost = 2;       ///< a join square to the street counts as this much longer again
constexpr float JoinCurve = 12;         ///< metres of each leg a join's curve round its corner takes, at most
constexpr float AvenueGapReach = 25;    ///< metres: an avenue's end this near another's runs on into it
constexpr float AvenueTurnCurve = 30;   ///< metres of each leg the curve takes where an avenue turns into another

struct Piece {
    Vec2 A, B;
    int Lanes;
    float Speed;
    bool Bridge;
    int Road;
    int District;
    float Parking;
};

std::vector<std::pair<float, float>> Outside(Vec2 a, Vec2 b, const std::vector<Vec2>& polygon) {
    auto inside = ClipSegment(a, b, polygon);
    std::vector<std::pair<float, float>> outside;
    float at = 0;
    for (auto [t0, t1] : inside) {
        if (t0 > at + 1e-5f) outside.emplace_back(at, t0);
        at = t1;
    }
    if (at < 1 - 1e-5f) outside.emplace_back(at, 1.0f);
    return outside;
}

// Keeps the parts of a piece on land and out of inland water (bridges cross water).
void AddOnLand(const CityDescription& city, Piece piece, std::vector<Piece>& out) {
    std::vector<Piece> parts;
    for (auto [t0, t1] : ClipSegment(piece.A, piece.B, city.Coast)) {
        Piece p = piece;
        p.A = piece.A + (piece.B - piece.A) * t0;
        p.B = piece.A + (piece.B - piece.A) * t1;
        parts.push_back(p);
    }
    // Inland water cuts a street; a road that may bridge it keeps the stretch over the water as a deck.
    for (const auto& water : city.Water) {
        std::vector<Piece> next;
        for (const Piece& p : parts) {
            for (auto [t0, t1] : Outside(p.A, p.B, water)) {
                Piece q = p;
                q.A = p.A + (p.B - p.A) * t0;
                q.B = p.A + (p.B - p.A) * t1;
                q.Bridge = false;
                next.push_back(q);
            }
            if (piece.Bridge)
                for (auto [t0, t1] : ClipSegment(p.A, p.B, water)) {
                    Piece q = p;
                    q.A = p.A + (p.B - p.A) * t0;
                    q.B = p.A + (p.B - p.A) * t1;
                    q.Bridge = true;
                    next.push_back(q);
                }
        }
        parts = std::move(next);
    }
    // Streets stop where the beach begins; only the sea wall of a bridge end may come closer.
    std::vector<Piece> inland;
    constexpr float Step = 2; ///< metres between samples along a piece
    for (const Piece& p : parts) {
        float length = Length2(p.B - p.A);
        int samples = std::max(1, int(length / Step));
        float start = -1;
        for (int s = 0; s <= samples; ++s) {
            float t = float(s) / float(samples);
            bool keep = DistanceToPolygonEdge(p.A + (p.B - p.A) * t, city.Coast) >= city.BeachWidth + 3;
            if (keep && start < 0) start = t;
            if ((!keep || s == samples) && start >= 0) {
                float end = keep ? t : float(s - 1) / float(samples);
                if (end > start) {
                    Piece q = p;
                    q.A = p.A + (p.B - p.A) * start;
                    q.B = p.A + (p.B - p.A) * end;
                    inland.push_back(q);
                }
                start = -1;
            }
        }
    }
    for (Piece p : inland) {
        if (Length2(p.B - p.A) <= 1) continue;
        // A piece that stayed whole on dry land is no deck, whatever its road may do elsewhere.
        bool overWater = false;
        for (const auto& water : city.Water) overWater |= PointInPolygon((p.A + p.B) * 0.5f, water);
        p.Bridge = overWater;
        out.push_back(p);
    }
}

void AddDistrictGrid(const CityDescription& city, int index, const std::vector<Piece>& avenues,
                     std::vector<Piece>& out) {
    const DistrictDescription& district = city.Districts[size_t(index)];
    const StreetGrid& grid = district.Streets;
    if (grid.Spacing <= 0) return;
    float angle = grid.Angle * Engine::Math::Deg2Rad;
    Vec2 u{std::cos(angle), std::sin(angle)}, v = LeftOf(u);
    float reach = city.WorldSize;
    for (int axis = 0; axis < 2; ++axis) {
        Vec2 along = axis == 0 ? u : v, across = axis == 0 ? v : u;
        for (float offset = -reach; offset <= reach; offset += grid.Spacing) {
            Vec2 a = grid.Origin + across * offset - along * reach, b = grid.Origin + across * offset + along * reach;
            for (auto [t0, t1] : ClipSegment(a, b, district.Area)) {
                Vec2 p0 = a + (b - a) * t0, p1 = a + (b - a) * t1;
                // A street running alongside an avenue would double it: leave such stretches out.
                const int samples = std::max(2, int(Length2(p1 - p0) / 10));
                bool wasNear = false;
                std::vector<std::pair<float, float>> keep;
                float start = 0;
                for (int s = 0; s <= samples; ++s) {
                    float t = float(s) / float(samples);
                    Vec2 p = p0 + (p1 - p0) * t;
                    bool near = false;
                    for (const Piece& avenue : avenues) {
                        Vec2 d = Unit2(avenue.B - avenue.A);
                        if (std::fabs(Cross2(d, along)) > 0.35f) continue;
                        if (DistanceToSegment(p, avenue.A, avenue.B) < ParallelClearance) near = true;
                    }
                    if (near && !wasNear && t > start) keep.emplace_back(start, t);
                    if (!near && wasNear) start = t;
                    wasNear = near;
                }
                if (!wasNear) keep.emplace_back(start, 1.0f);
                for (auto [k0, k1] : keep)
                    AddOnLand(city, {p0 + (p1 - p0) * k0, p0 + (p1 - p0) * k1, 1, grid.SpeedLimit, false, -1, index, 0},
                              out);
            }
        }
    }
}

// Lengthens street ends that stop just short of another street, so that they meet it.
void SnapEnds(std::vector<Piece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        for (int end = 0; end < 2; ++end) {
            Vec2& p = end == 0 ? pieces[i].A : pieces[i].B;
            Vec2 other = end == 0 ? pieces[i].B : pieces[i].A;
            Vec2 outward = Unit2(p - other);
            float best = SnapDistance;
            Vec2 target = p;
            for (size_t j = 0; j < pieces.size(); ++j) {
                if (j == i) continue;
                float along;
                float d = DistanceToSegment(p, pieces[j].A, pieces[j].B, &along);
                if (d < 0.5f) { // already on it
                    best = 0;
                    break;
                }
                if (d >= best) continue;
                // Only reach forward (or nearly), never back across the street itself.
                if (auto hit = LineIntersection(p, outward, pieces[j].A, pieces[j].B - pieces[j].A)) {
                    float ahead = (hit->x - p.x) * outward.x + (hit->y - p.y) * outward.y;
                    float t;
                    DistanceToSegment(*hit, pieces[j].A, pieces[j].B, &t);
                    if (ahead > -0.5f && ahead < SnapDistance && t > 0.0f && t < 1.0f) {
                        best = d;
                        target = *hit;
                    }
                }
            }
            p = target;
        }
}

struct Builder {
    RoadGraph graph;
    int NodeAt(Vec2 p) {
        for (size_t i = 0; i < graph.Nodes.size(); ++i)
            if (Length2(graph.Nodes[i] - p) < 1.0f) return int(i);
        graph.Nodes.push_back(p);
        return int(graph.Nodes.size() - 1);
    }
};

void Reindex(RoadGraph& graph) {
    graph.Incident.assign(graph.Nodes.size(), {});
    for (size_t e = 0; e < graph.Edges.size(); ++e) {
        graph.Incident[size_t(graph.Edges[e].A)].push_back(int(e));
        graph.Incident[size_t(graph.Edges[e].B)].push_back(int(e));
    }
}

// Joins crossings closer than MergeDistance, so that no street is a sliver between two crossings.
void MergeCloseNodes(RoadGraph& graph) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t e = 0; e < graph.Edges.size() && !merged; ++e) {
            RoadEdge& edge = graph.Edges[e];
            if (graph.Length(edge) >= MergeDistance) continue;
            int keep = edge.A, drop = edge.B;
            graph.Nodes[size_t(keep)] = (graph.Nodes[size_t(keep)] + graph.Nodes[size_t(drop)]) * 0.5f;
            for (RoadEdge& other : graph.Edges) {
                if (other.A == drop) other.A = keep;
                if (other.B == drop) other.B = keep;
            }
            merged = true;
        }
        std::erase_if(graph.Edges, [](const RoadEdge& e) { return e.A == e.B; });
        // Two edges between the same nodes keep the wider one.
        std::map<std::pair<int, int>, size_t> seen;
        std::vector<RoadEdge> unique;
        for (const RoadEdge& e : graph.Edges) {
            auto key = std::minmax(e.A, e.B);
            auto found = seen.find(key);
            if (found == seen.end()) {
                seen[key] = unique.size();
                unique.push_back(e);
            } else {
                // Either one over the water keeps its deck.
                const bool bridge = e.Bridge || unique[found->second].Bridge;
                if (e.HalfWidth > unique[found->second].HalfWidth) unique[found->second] = e;
                unique[found->second].Bridge = bridge;
            }
        }
        graph.Edges = std::move(unique);
    }
}

void RemoveStubs(RoadGraph& graph) {
    bool removed = true;
    while (removed) {
        removed = false;
        Reindex(graph);
        for (size_t e = 0; e < graph.Edges.size(); ++e) {
            const RoadEdge& edge = graph.Edges[e];
            bool deadEnd = graph.Incident[size_t(edge.A)].size() == 1 || graph.Incident[size_t(edge.B)].size() == 1;
            if (deadEnd && graph.Length(edge) < ShortestStub && edge.Road < 0) {
                graph.Edges.erase(graph.Edges.begin() + std::ptrdiff_t(e));
                removed = true;
                break;
            }
        }
    }
}

// The turning head a dead end would get: round a centre `setBack` metres into the street from its end.
TurningHead RoadNetworkHeadAt(const RoadGraph& graph, int node, float setBack) {
    const int at = graph.Incident[size_t(node)][0];
    const RoadEdge& edge = graph.Edges[size_t(at)];
    TurningHead head;
    head.Node = node;
    head.Into = Unit2(graph.Nodes[size_t(graph.Other(edge, node))] - graph.Nodes[size_t(node)]);
    head.Radius = std::max(TurningHeadRadius, edge.HalfWidth);
    head.StreetHalfWidth = edge.HalfWidth;
    head.Centre = graph.Nodes[size_t(node)] + head.Into * setBack;
    return head;
}

// The turning head a dead end has room for, with its pavement: clear of the other streets and the water, and off
// the beach but for the top metre of the sand, which lies within a couple of centimetres of the street; its
// pavement may run on over the sand's top there. The head carries the street on round the end's middle, its half
// width on, and on a wide street it is set back to four metres in from the end, where a car turning back swings
// over some six metres. The end stays three metres inside the rim: a car turning in a head set back further ran
// out over the rim.
std::optional<TurningHead> RoadNetworkTurningHead(const CityDescription& city, const RoadGraph& graph, int node) {
    constexpr float Step = 0.5f;       ///< metres the head is tried further back each time
    constexpr float NearestCentre = 4; ///< metres from the end of the street
    constexpr float EndWithinRim = 3;  ///< metres
    constexpr float OnTheSand = 1;     ///< metres the carriageway may reach over the sand's top
    const int at = graph.Incident[size_t(node)][0];
    const RoadEdge& street = graph.Edges[size_t(at)];
    const float radius = std::max(TurningHeadRadius, street.HalfWidth), room = radius + city.PavementWidth;
    for (float setBack = std::max(radius - street.HalfWidth, NearestCentre); setBack <= radius - EndWithinRim + 1e-3f;
         setBack += Step) {
        const TurningHead head = RoadNetworkHeadAt(graph, node, setBack);
        bool clear = PointInPolygon(head.Centre, city.Coast) &&
                     DistanceToPolygonEdge(head.Centre, city.Coast) >= head.Radius + city.BeachWidth - OnTheSand;
        for (const auto& water : city.Water) clear &= DistanceToPolygonEdge(head.Centre, water) >= room + 2;
        for (size_t e = 0; e < graph.Edges.size() && clear; ++e)
            if (int(e) != at)
                clear = DistanceToSegment(head.Centre, graph.Nodes[size_t(graph.Edges[e].A)],
                                          graph.Nodes[size_t(graph.Edges[e].B)]) >= room + graph.Edges[e].HalfWidth;
        if (clear) return head;
    }
    return std::nullopt;
}

bool RoadNetworkHasTurningRoom(const CityDescription& city, const RoadGraph& graph, int node) {
    return RoadNetworkTurningHead(city, graph, node).has_value();
}

// Offers each dead end in turn to `change`, which tells whether it changed the graph; after a change the ends are
// looked at again from the first, until a round changes nothing.
template <typename Change>
void RoadNetworkChangeDeadEnds(RoadGraph& graph, Change change) {
    bool changed = true;
    while (changed) {
        changed = false;
        Reindex(graph);
        for (size_t n = 0; n < graph.Nodes.size() && !changed; ++n)
            if (graph.Incident[n].size() == 1) changed = change(n);
    }
}

// A street that runs on a few metres past its last crossing to an end with no room to turn, where the coast cuts
// it, leaves a stub that cars drive into only to turn back in the lane: the street stops at the crossing, which
// becomes a corner of three, and an avenue past a corner of three turns into the cross street. `avenueCorners`
// keeps to the avenues' corners of three, whose stubs go before the lots are laid.
void RemoveStubsPastACrossing(const CityDescription& city, RoadGraph& graph, bool avenueCorners) {
    constexpr float LongestStub = 20;    ///< metres
    constexpr float BeyondTheBeach = 12; ///< metres: how far inland of the beach an end counts as cut by the coast
    RoadNetworkChangeDeadEnds(graph, [&](size_t n) {
        const int e = graph.Incident[n][0];
        const RoadEdge& edge = graph.Edges[size_t(e)];
        const size_t meeting = graph.Incident[size_t(graph.Other(edge, int(n)))].size();
        const bool stub = (meeting == 3 && edge.Road >= 0) || (meeting > 3 && !avenueCorners);
        if (!stub || graph.Length(edge) >= LongestStub || edge.Bridge ||
            DistanceToPolygonEdge(graph.Nodes[n], city.Coast) > city.BeachWidth + BeyondTheBeach ||
            RoadNetworkHasTurningRoom(city, graph, int(n)))
            return false;
        graph.Edges.erase(graph.Edges.begin() + std::ptrdiff_t(e));
        return true;
    });
}

// Whether a new street from `from` to `to` lies on dry land clear of the beach, with its pavements out of the water,
// and crosses no street on the way. Streets that do not share an end with `own` or `target` keep a whole street's
// width off, so that the new one does not run alongside them.
bool RoadNetworkOpenWay(const CityDescription& city, const RoadGraph& graph, Vec2 from, Vec2 to, float halfWidth,
                        int own, int target) {
    const float length = Length2(to - from);
    const int samples = std::max(2, int(length));
    for (int s = 0; s <= samples; ++s) {
        Vec2 p = from + (to - from) * (float(s) / float(samples));
        if (!PointInPolygon(p, city.Coast) || DistanceToPolygonEdge(p, city.Coast) < city.BeachWidth + 3) return false;
        for (const auto& water : city.Water)
            if (PointInPolygon(p, water) || DistanceToPolygonEdge(p, water) < halfWidth + city.PavementWidth)
                return false;
    }
    auto touches = [&](const RoadEdge& e, int other) {
        if (other < 0) return false;
        const RoadEdge& o = graph.Edges[size_t(other)];
        return e.A == o.A || e.A == o.B || e.B == o.A || e.B == o.B;
    };
    for (size_t e = 0; e < graph.Edges.size(); ++e) {
        if (int(e) == own || int(e) == target) continue;
        const RoadEdge& edge = graph.Edges[e];
        const Vec2 a = graph.Nodes[size_t(edge.A)], b = graph.Nodes[size_t(edge.B)];
        float t, u;
        if (SegmentIntersection(from, to, a, b, &t, &u) && t > 1e-3f && t < 1 - 1e-3f) return false;
        if (touches(edge, own) || touches(edge, target)) continue;
        const float clear = halfWidth + edge.HalfWidth + city.PavementWidth * 2;
        for (int s = 0; s <= samples; ++s)
            if (DistanceToSegment(from + (to - from) * (float(s) / float(samples)), a, b) < clear) return false;
    }
    return true;
}

// Where a street turns at a node of two, the node moves back along the street it comes in by and the corner is
// driven round in a curve, as the avenues' bends are: on a square corner cars cut across the pavement or braked to
// a crawl for it. The curve's pieces are `onward`'s, narrowing step by step from the width of the street it leaves
// where the two differ; `onward` then starts where the curve ends. It is a copy, as the pieces are added to the graph.
void RoadNetworkRoundTheCorner(RoadGraph& graph, int corner, Vec2 from, float fromHalfWidth, Vec2 to, RoadEdge& onward,
                               float curve) {
    constexpr float Gentlest = 15 * Engine::Math::Deg2Rad; ///< a turn less than this is left straight
    constexpr int Steps = 4;
    const Vec2 at = graph.Nodes[size_t(corner)];
    const Vec2 in = Unit2(at - from), out = Unit2(to - at);
    if (std::acos(std::clamp(Dot2(in, out), -1.0f, 1.0f)) < Gentlest) return;
    const float c = std::min({curve, Length2(at - from) * 0.45f, Length2(to - at) * 0.45f});
    const Vec2 start = at - in * c, onto = at + out * c;
    graph.Nodes[size_t(corner)] = start;
    int previous = corner;
    for (int s = 1; s <= Steps; ++s) {
        const float t = float(s) / Steps;
        graph.Nodes.push_back(start * (1 - t) * (1 - t) + at * 2.0f * t * (1 - t) + onto * t * t);
        RoadEdge piece = onward;
        piece.HalfWidth += (fromHalfWidth - onward.HalfWidth) * float(Steps - s) / Steps;
        piece.A = previous;
        piece.B = int(graph.Nodes.size() - 1);
        graph.Edges.push_back(piece);
        previous = piece.B;
    }
    (onward.A == corner ? onward.A : onward.B) = previous;
}

// A dead end with no room to turn in, where districts or the water cut a street short, is carried on to the nearest
// street that open land leads to, ahead of it or round a corner: cars and walkers take that ground anyway, and a
// street that stops in the open leaves the road map blind to a way that everyone can see. An avenue that stops a
// few metres short of where another avenue begins, as the quay road did at the shore drive, runs on into it
// whatever room it has to turn: two turning heads face to face across the grass are one road to anyone driving it.
void JoinLooseEnds(const CityDescription& city, RoadGraph& graph) {
    RoadNetworkChangeDeadEnds(graph, [&](size_t n) {
        const int own = graph.Incident[n][0];
        const RoadEdge street = graph.Edges[size_t(own)];
        const Vec2 at = graph.Nodes[n], out = Unit2(at - graph.Nodes[size_t(graph.Other(street, int(n)))]);
        if (street.Bridge) return false;
        // With room to turn, only another avenue's end close ahead carries it on.
        const bool roomy = RoadNetworkHasTurningRoom(city, graph, int(n));
        if (roomy && street.Road < 0) return false;
        float best = roomy ? AvenueGapReach : JoinReach;
        int target = -1;
        Vec2 to{0};
        for (size_t e = 0; e < graph.Edges.size(); ++e) {
            if (int(e) == own) continue;
            const RoadEdge& edge = graph.Edges[e];
            const Vec2 a = graph.Nodes[size_t(edge.A)], b = graph.Nodes[size_t(edge.B)];
            float along;
            DistanceToSegment(at, a, b, &along);
            // Where the nearest point lies close to an end of the street, the join meets that end.
            Vec2 q = a + (b - a) * along;
            if (Length2(q - a) < MergeDistance) q = a;
            if (Length2(q - b) < MergeDistance) q = b;
            if (roomy) {
                const bool avenueEnd = edge.Road >= 0 && edge.Road != street.Road &&
                                       ((q == a && graph.Incident[size_t(edge.A)].size() == 1) ||
                                        (q == b && graph.Incident[size_t(edge.B)].size() == 1));
                if (!avenueEnd) continue;
            }
            const float length = Length2(q - at);
            if (length < 1) continue;
            const float ahead = Dot2((q - at) / length, out);
            const float cost = length * (1 + JoinTurnCost * (1 - ahead));
            if (ahead < -1e-3f || cost >= best) continue;
            if (!RoadNetworkOpenWay(city, graph, at, q, street.HalfWidth, own, int(e))) continue;
            best = cost;
            target = int(e);
            to = q;
        }
        if (target < 0) return false;
        RoadEdge& edge = graph.Edges[size_t(target)];
        int meet = Length2(to - graph.Nodes[size_t(edge.A)]) < 1e-3f   ? edge.A
                   : Length2(to - graph.Nodes[size_t(edge.B)]) < 1e-3f ? edge.B
                                                                       : -1;
        if (meet < 0) {
            graph.Nodes.push_back(to);
            meet = int(graph.Nodes.size() - 1);
            RoadEdge rest = edge;
            rest.A = meet;
            edge.B = meet;
            graph.Edges.push_back(rest);
        }
        RoadEdge join = street;
        join.A = int(n);
        join.B = meet;
        join.Road = -1;
        // The new stretch keeps the limit of the district it runs through.
        const Vec2 middle = (at + to) * 0.5f;
        for (size_t d = 0; d < city.Districts.size(); ++d)
            if (city.Districts[d].Streets.Spacing > 0 && PointInPolygon(middle, city.Districts[d].Area)) {
                join.District = int(d);
                join.SpeedLimit = city.Districts[d].Streets.SpeedLimit;
                break;
            }
        RoadNetworkRoundTheCorner(graph, int(n), graph.Nodes[size_t(graph.Other(street, int(n)))], street.HalfWidth, to,
                                  join, JoinCurve);
        // Where the join meets the end of another street, it turns onto that street round a curve too.
        if (size_t(meet) < graph.Incident.size() && graph.Incident[size_t(meet)].size() == 1) {
            const size_t on = size_t(graph.Incident[size_t(meet)][0]);
            RoadEdge onward = graph.Edges[on];
            RoadNetworkRoundTheCorner(graph, meet, graph.Nodes[size_t(join.A)], join.HalfWidth,
                                      graph.Nodes[size_t(graph.Other(onward, meet))], onward, JoinCurve);
            graph.Edges[on] = onward;
        }
        graph.Edges.push_back(join);
        return true;
    });
}

// Where an avenue turns into another avenue at a corner of two, as where the coast cut it short, the corner is
// driven round in a wide curve, so that a car keeps its speed round it as on the avenues' own bends. The curve
// narrows from the wider street to the narrower, whose lanes it carries: the wider one's parking ends where it starts.
void RoundAvenueTurns(RoadGraph& graph) {
    constexpr float Sharpest = 45 * Engine::Math::Deg2Rad; ///< a gentler turn is left to the roads' own bends
    Reindex(graph);
    const size_t nodes = graph.Nodes.size();
    for (size_t n = 0; n < nodes; ++n) {
        if (graph.Incident[n].size() != 2) continue;
        size_t in = size_t(graph.Incident[n][0]), on = size_t(graph.Incident[n][1]);
        if (graph.Edges[in].HalfWidth < graph.Edges[on].HalfWidth) std::swap(in, on);
        const RoadEdge& wider = graph.Edges[in];
        RoadEdge onward = graph.Edges[on];
        if (wider.Road == onward.Road || std::min(wider.Road, onward.Road) < 0) continue;
        const Vec2 from = graph.Nodes[size_t(graph.Other(wider, int(n)))];
        const Vec2 to = graph.Nodes[size_t(graph.Other(onward, int(n)))];
        if (std::acos(std::clamp(Dot2(Unit2(graph.Nodes[n] - from), Unit2(to - graph.Nodes[n])), -1.0f, 1.0f)) <
            Sharpest)
            continue;
        RoadNetworkRoundTheCorner(graph, int(n), from, wider.HalfWidth, to, onward, AvenueTurnCurve);
        graph.Edges[on] = onward;
    }
    Reindex(graph);
}

// Whether the graph still joins every node that has a street once the edges `gone` are taken out.
bool RoadNetworkConnectedWithout(const RoadGraph& graph, const std::vector<int>& gone) {
    RoadGraph rest = graph;
    for (int e : gone) rest.Edges[size_t(e)].B = rest.Edges[size_t(e)].A; // a loop on one node joins nothing
    std::erase_if(rest.Edges, [](const RoadEdge& edge) { return edge.A == edge.B; });
    Reindex(rest);
    size_t start = 0;
    while (start < rest.Nodes.size() && rest.Incident[start].empty()) ++start;
    if (start == rest.Nodes.size()) return true;
    std::vector<int> component(rest.Nodes.size(), -1);
    FloodFill(start, 0, component, [&](size_t n, auto visit) {
        for (int e : rest.Incident[n]) visit(size_t(rest.Other(rest.Edges[size_t(e)], int(n))));
    });
    for (size_t n = 0; n < rest.Nodes.size(); ++n)
        if (!rest.Incident[n].empty() && component[n] < 0) return false;
    return true;
}

// A corner of two whose leg to the next crossing is too short to turn round in a curve (the inner pavement of so
// tight a curve folds back over the carriageway) leaves a square corner that no car follows smoothly. Its two legs
// become one straight street across the corner where that meets the streets at its ends at a fair angle and crosses
// nothing on the way; else the corner is a short cut between two streets that join anyway, and it goes.
void CutShortCorners(const CityDescription& city, RoadGraph& graph) {
    constexpr float Square = 45 * Engine::Math::Deg2Rad;    ///< a sharper turn is a corner
    constexpr float ShortLeg = 20;                          ///< metres: a leg this long takes a join's curve
    constexpr float FairAngle = 45 * Engine::Math::Deg2Rad; ///< the least angle the cut meets another street at
    auto turn = [](Vec2 from, Vec2 at, Vec2 to) {
        return std::acos(std::clamp(Dot2(Unit2(at - from), Unit2(to - at)), -1.0f, 1.0f));
    };
    // Whether a street from `node` toward `to` meets each of the node's other streets, but `skip`, at a fair angle.
    auto fair = [&](int node, Vec2 to, int skip) {
        const Vec2 at = graph.Nodes[size_t(node)], way = Unit2(to - at);
        for (int e : graph.Incident[size_t(node)]) {
            if (e == skip) continue;
            const Vec2 other = Unit2(graph.Nodes[size_t(graph.Other(graph.Edges[size_t(e)], node))] - at);
            if (std::acos(std::clamp(Dot2(way, other), -1.0f, 1.0f)) < FairAngle) return false;
        }
        return true;
    };
    bool changed = true;
    while (changed) {
        changed = false;
        Reindex(graph);
        for (size_t n = 0; n < graph.Nodes.size() && !changed; ++n) {
            if (graph.Incident[n].size() != 2) continue;
            const int first = graph.Incident[n][0], second = graph.Incident[n][1];
            const RoadEdge &a = graph.Edges[size_t(first)], &b = graph.Edges[size_t(second)];
            if (a.Bridge || b.Bridge || std::min(graph.Length(a), graph.Length(b)) >= ShortLeg) continue;
            const int x = graph.Other(a, int(n)), y = graph.Other(b, int(n));
            const Vec2 at = graph.Nodes[n], from = graph.Nodes[size_t(x)], to = graph.Nodes[size_t(y)];
            if (turn(from, at, to) < Square) continue;
            RoadEdge cut = a.HalfWidth >= b.HalfWidth ? a : b;
            cut.A = x;
            cut.B = y;
            if (fair(x, to, first) && fair(y, from, second) &&
                RoadNetworkOpenWay(city, graph, from, to, cut.HalfWidth, first, second)) {
                graph.Edges[size_t(first)] = cut;
                graph.Edges.erase(graph.Edges.begin() + std::ptrdiff_t(second));
                changed = true;
            } else if (graph.Incident[size_t(x)].size() > 1 && graph.Incident[size_t(y)].size() > 1 &&
                       RoadNetworkConnectedWithout(graph, {first, second})) {
                graph.Edges.erase(graph.Edges.begin() + std::ptrdiff_t(std::max(first, second)));
                graph.Edges.erase(graph.Edges.begin() + std::ptrdiff_t(std::min(first, second)));
                changed = true;
            }
        }
    }
    Reindex(graph);
}

// A dead end with no room to turn in, that no join carried on, stops a few metres sooner where a turning head then
// fits, so that the cars sent down it turn on the asphalt, not in the lane. A short stub with no room for a head
// anywhere along it, as one running down to the water, goes where the streets at its crossing still run straight
// on or cross there, or turn a corner that takes a curve: turned aside, its corner rounded, it was a hook of road
// barely longer than its head. A longer street turns aside at its end onto the open land there, and its head
// stands there.
void PullBackEndsForAHead(const CityDescription& city, RoadGraph& graph) {
    constexpr float Furthest = 12;                                        ///< metres the end may come back
    constexpr float Step = 0.5f;                                          ///< metres
    constexpr float LeastLeft = 30;                                       ///< metres of street kept
    constexpr float LongestStub = 40;                                     ///< metres: a shorter stub may go
    constexpr float ShortestAside = 20, LongestAside = 40, AsideStep = 2; ///< metres of the way aside
    constexpr float Straight = 30 * Engine::Math::Deg2Rad; ///< the most a street left running on may turn
    constexpr float BendLeg = 20; ///< metres: the least leg of a corner left behind, to take its curve
    Reindex(graph);
    for (size_t n = 0; n < graph.Nodes.size(); ++n) {
        if (graph.Incident[n].size() != 1) continue;
        const int own = graph.Incident[n][0];
        const RoadEdge street = graph.Edges[size_t(own)];
        if (street.Bridge || RoadNetworkHasTurningRoom(city, graph, int(n))) continue;
        const Vec2 end = graph.Nodes[n], back = Unit2(graph.Nodes[size_t(graph.Other(street, int(n)))] - end);
        bool fits = false;
        for (float by = Step; by <= Furthest + 1e-3f && graph.Length(street) - Step >= LeastLeft && !fits; by += Step) {
            graph.Nodes[n] = end + back * by;
            fits = RoadNetworkHasTurningRoom(city, graph, int(n));
        }
        if (fits) continue;
        graph.Nodes[n] = end;
        const int far = graph.Other(street, int(n));
        const std::vector<int> rest = graph.Incident[size_t(far)];
        bool straightOn = rest.size() > 3, bend = false;
        if (rest.size() == 3) {
            int ways[2], k = 0;
            for (int e : rest)
                if (e != own) ways[k++] = e;
            auto way = [&](int e) {
                return Unit2(graph.Nodes[size_t(graph.Other(graph.Edges[size_t(e)], far))] - graph.Nodes[size_t(far)]);
            };
            straightOn = Dot2(way(ways[0]), way(ways[1])) < -std::cos(Straight);
            bend = !straightOn && !graph.Edges[size_t(ways[0])].Bridge && !graph.Edges[size_t(ways[1])].Bridge &&
                   std::min(graph.Length(graph.Edges[size_t(ways[0])]), graph.Length(graph.Edges[size_t(ways[1])])) >=
                       BendLeg;
        }
        if (graph.Length(street) <= LongestStub && (straightOn || bend)) {
            graph.Edges.erase(graph.Edges.begin() + std::ptrdiff_t(own));
            Reindex(graph);
            if (bend) {
                const int in = graph.Incident[size_t(far)][0], on = graph.Incident[size_t(far)][1];
                RoadEdge onward = graph.Edges[size_t(on)];
                RoadNetworkRoundTheCorner(graph, far, graph.Nodes[size_t(graph.Other(graph.Edges[size_t(in)], far))],
                                          graph.Edges[size_t(in)].HalfWidth,
                                          graph.Nodes[size_t(graph.Other(onward, far))], onward, JoinCurve);
                graph.Edges[size_t(on)] = onward;
                Reindex(graph);
            }
            continue;
        }
        // The shortest way aside, from the end or a little before it, whose head has room once its corner is rounded.
        std::optional<RoadGraph> turned;
        for (float length = ShortestAside; length <= LongestAside && !turned; length += AsideStep)
            for (float by = 0; by <= Furthest && !turned; by += 2 * AsideStep)
                for (float side : {1.0f, -1.0f}) {
                    const Vec2 corner = end + back * by, to = corner + LeftOf(back) * (side * length);
                    const float pavement = street.HalfWidth + city.PavementWidth;
                    if (!RoadNetworkOpenWay(city, graph, corner + LeftOf(back) * (side * pavement), to,
                                            street.HalfWidth, own, -1))
                        continue;
                    RoadGraph trial = graph;
                    trial.Nodes[n] = corner;
                    trial.Nodes.push_back(to);
                    RoadEdge aside = street;
                    aside.A = int(n);
                    aside.B = int(trial.Nodes.size() - 1);
                    RoadNetworkRoundTheCorner(trial, int(n), trial.Nodes[size_t(trial.Other(street, int(n)))],
                                              street.HalfWidth, to, aside, JoinCurve);
                    trial.Edges.push_back(aside);
                    Reindex(trial);
                    if (!RoadNetworkHasTurningRoom(city, trial, aside.B)) continue;
                    turned = std::move(trial);
                    break;
                }
        if (turned) {
            graph = std::move(*turned);
            Reindex(graph);
        }
    }
}

// Streets that meet at a sharp angle leave no room for a pavement corner between them: the lesser of the
// two (a district street before an avenue, then the shorter) is removed.
void RemoveSharpJunctions(RoadGraph& graph) {
    constexpr float Sharpest = 32 * Engine::Math::Deg2Rad;
    bool removed = true;
    while (removed) {
        removed = false;
        Reindex(graph);
        for (size_t n = 0; n < graph.Nodes.size() && !removed; ++n) {
            const auto& incident = graph.Incident[n];
            for (size_t i = 0; i < incident.size() && !removed; ++i)
                for (size_t j = i + 1; j < incident.size() && !removed; ++j) {
                    const RoadEdge& a = graph.Edges[size_t(incident[i])];
                    const RoadEdge& b = graph.Edges[size_t(incident[j])];
                    Vec2 da = Unit2(graph.Nodes[size_t(graph.Other(a, int(n)))] - graph.Nodes[n]);
                    Vec2 db = Unit2(graph.Nodes[size_t(graph.Other(b, int(n)))] - graph.Nodes[n]);
                    float angle = std::acos(std::clamp(da.x * db.x + da.y * db.y, -1.0f, 1.0f));
                    if (angle >= Sharpest) continue;
                    bool dropA = (a.Road < 0) != (b.Road < 0) ? a.Road < 0 : graph.Length(a) < graph.Length(b);
                    graph.Edges.erase(graph.Edges.begin() + std::ptrdiff_t(dropA ? incident[i] : incident[j]));
                    removed = true;
                }
        }
    }
}

// A turning head at each dead end that has room for one. The head reaches no further beyond the street's end than
// the street's own half width, so it keeps the room the street was laid out with; where there is none, cars turn on
// the street as best they can.
void PlaceTurningHeads(const CityDescription& city, RoadGraph& graph) {
    for (size_t n = 0; n < graph.Nodes.size(); ++n)
        if (graph.Incident[n].size() == 1)
            if (auto head = RoadNetworkTurningHead(city, graph, int(n))) graph.Heads.push_back(*head);
}

void KeepLargestComponent(RoadGraph& graph) {
    Reindex(graph);
    std::vector<int> component(graph.Nodes.size(), -1);
    std::vector<int> sizes;
    for (size_t start = 0; start < graph.Nodes.size(); ++start) {
        if (component[start] >= 0 || graph.Incident[start].empty()) continue;
        int id = int(sizes.size());
        sizes.push_back(int(FloodFill(start, id, component, [&](size_t n, auto visit) {
            for (int e : graph.Incident[n]) visit(size_t(graph.Other(graph.Edges[size_t(e)], int(n))));
        })));
    }
    if (sizes.empty()) return;
    int largest = int(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    std::erase_if(graph.Edges, [&](const RoadEdge& e) { return component[size_t(e.A)] != largest; });
    // Compact the nodes that are still used.
    std::vector<int> remap(graph.Nodes.size(), -1);
    std::vector<Vec2> nodes;
    for (RoadEdge& e : graph.Edges)
        for (int* n : {&e.A, &e.B}) {
            if (remap[size_t(*n)] < 0) {
                remap[size_t(*n)] = int(nodes.size());
                nodes.push_back(graph.Nodes[size_t(*n)]);
            }
            *n = remap[size_t(*n)];
        }
    graph.Nodes = std::move(nodes);
    Reindex(graph);
}

} // namespace

std::vector<Vec2> RoundCorners(const std::vector<Vec2>& points, float curve) {
    if (curve <= 0 || points.size() < 3) return points;
    std::vector<Vec2> out{points.front()};
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        Vec2 prev = points[i - 1], at = points[i], next = points[i + 1];
        float inLength = Length2(at - prev), outLength = Length2(next - at);
        float c = std::min({curve, inLength * 0.45f, outLength * 0.45f});
        Vec2 from = at + Unit2(prev - at) * c, to = at + Unit2(next - at) * c;
        const int steps = 4;
        for (int s = 0; s <= steps; ++s) {
            float t = float(s) / steps;
            out.push_back(from * (1 - t) * (1 - t) + at * 2.0f * t * (1 - t) + to * t * t);
        }
    }
    out.push_back(points.back());
    return out;
}

float RoadGraph::DistanceToRoad(Vec2 p, int* edge) const {
    float best = Engine::Math::Infinity;
    for (size_t e = 0; e < Edges.size(); ++e) {
        float d = DistanceToSegment(p, Nodes[size_t(Edges[e].A)], Nodes[size_t(Edges[e].B)]);
        if (d < best) {
            best = d;
            if (edge) *edge = int(e);
        }
    }
    return best;
}

bool RoadGraph::OnCarriageway(Vec2 p, float margin) const {
    for (const RoadEdge& e : Edges) {
        float along;
        const float d = DistanceToSegment(p, Nodes[size_t(e.A)], Nodes[size_t(e.B)], &along);
        if (d >= e.HalfWidth + margin) continue;
        // Beyond a dead end the street's asphalt is its turning head's, whose rim comes nearer the end where the
        // head is set back into the street. Beyond a crossing it is the crossing's, no wider than the streets that
        // go on from it: a wide avenue that stops at a narrow road does not reach over the road's far kerb.
        const int beyond = along <= 0 ? e.A : along >= 1 ? e.B : -1;
        if (beyond < 0) return true;
        if (HeadAt(beyond)) continue;
        if (size_t(beyond) >= Incident.size() || Incident[size_t(beyond)].size() < 2) return true;
        float widest = 0;
        for (int other : Incident[size_t(beyond)])
            if (&Edges[size_t(other)] != &e) widest = std::max(widest, Edges[size_t(other)].HalfWidth);
        if (d < widest + margin) return true;
    }
    for (const TurningHead& head : Heads)
        if (Length2(p - head.Centre) < head.Radius + margin) return true;
    return false;
}

Vec2 TurningHead::At(float angle, float radius) const {
    return Centre + (Into * std::cos(angle) + LeftOf(Into) * std::sin(angle)) * radius;
}

float TurningHead::KerbAngle() const { return std::asin(std::min(StreetHalfWidth / Radius, 1.0f)); }

float TurningHead::KerbAlong() const {
    return std::sqrt(std::max(Radius * Radius - StreetHalfWidth * StreetHalfWidth, 0.0f));
}

const TurningHead* RoadGraph::HeadAt(int node) const {
    for (const TurningHead& head : Heads)
        if (head.Node == node) return &head;
    return nullptr;
}

bool RoadGraph::Connected() const {
    return AllConnected(Nodes.size(), [&](size_t n, auto visit) {
        for (int e : Incident[n]) visit(size_t(Other(Edges[size_t(e)], int(n))));
    });
}

RoadGraph BuildRoadGraph(const CityDescription& city, RoadGraph* unjoined) {
    std::vector<Piece> avenues;
    for (size_t r = 0; r < city.Roads.size(); ++r) {
        const RoadDescription& road = city.Roads[r];
        std::vector<Vec2> points = RoundCorners(road.Points, road.Curve);
        for (size_t i = 0; i + 1 < points.size(); ++i)
            AddOnLand(city,
                      {points[i], points[i + 1], road.Lanes, road.SpeedLimit, road.Bridge, int(r), -1, road.Parking},
                      avenues);
    }
    std::vector<Piece> pieces = avenues;
    for (size_t d = 0; d < city.Districts.size(); ++d) AddDistrictGrid(city, int(d), avenues, pieces);
    SnapEnds(pieces);

    // Cut every piece where others cross it, then join the cut points into nodes.
    Builder builder;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::vector<float> cuts{0, 1};
        for (size_t j = 0; j < pieces.size(); ++j) {
            if (i == j) continue;
            float t;
            if (SegmentIntersection(pieces[i].A, pieces[i].B, pieces[j].A, pieces[j].B, &t)) cuts.push_back(t);
            for (Vec2 end : {pieces[j].A, pieces[j].B}) {
                float along;
                if (DistanceToSegment(end, pieces[i].A, pieces[i].B, &along) < 0.6f) cuts.push_back(along);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            Vec2 a = pieces[i].A + (pieces[i].B - pieces[i].A) * cuts[k];
            Vec2 b = pieces[i].A + (pieces[i].B - pieces[i].A) * cuts[k + 1];
            if (Length2(b - a) < 0.5f) continue;
            RoadEdge edge;
            edge.A = builder.NodeAt(a);
            edge.B = builder.NodeAt(b);
            if (edge.A == edge.B) continue;
            edge.Lanes = pieces[i].Lanes;
            edge.SpeedLimit = pieces[i].Speed;
            edge.Parking = pieces[i].Parking;
            edge.HalfWidth = float(pieces[i].Lanes) * city.RoadWidthPerLane + edge.Parking;
            edge.Bridge = pieces[i].Bridge;
            edge.Road = pieces[i].Road;
            edge.District = pieces[i].District;
            builder.graph.Edges.push_back(edge);
        }
    }
    RoadGraph graph = std::move(builder.graph);
    MergeCloseNodes(graph);
    RemoveSharpJunctions(graph);
    RemoveStubs(graph);
    RemoveStubsPastACrossing(city, graph, true);
    KeepLargestComponent(graph);
    if (unjoined) {
        *unjoined = graph;
        PlaceTurningHeads(city, *unjoined);
    }
    RemoveStubsPastACrossing(city, graph, false);
    KeepLargestComponent(graph);
    RoundAvenueTurns(graph);
    JoinLooseEnds(city, graph);
    CutShortCorners(city, graph);
    KeepLargestComponent(graph);
    PullBackEndsForAHead(city, graph);
    KeepLargestComponent(graph);
    PlaceTurningHeads(city, graph);
    return graph;
}

} // namespace Art::City
