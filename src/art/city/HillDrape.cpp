#include "art/city/HillDrape.h"

#include <algorithm>

namespace Art::City {

namespace {

constexpr float ShortestEdge = 0.5f; ///< metres: an edge this short is never halved
constexpr float SliverWidth = 1e-3f; ///< metres across, below which a triangle covers nothing

struct Corner {
    Vec3 Position, Normal;
    Vec2 UV;
    Color Colour;
};

Corner Middle(const Corner& a, const Corner& b) {
    return {(a.Position + b.Position) * 0.5f,
            a.Normal,
            (a.UV + b.UV) * 0.5f,
            {(a.Colour.r + b.Colour.r) * 0.5f, (a.Colour.g + b.Colour.g) * 0.5f, (a.Colour.b + b.Colour.b) * 0.5f,
             (a.Colour.a + b.Colour.a) * 0.5f}};
}

class Drape {
public:
    Drape(const MeshData& in, const CityLayout& layout, float allowance)
        : in_(in), layout_(layout), allowance_(allowance) {
        for (const DistrictDescription& district : layout.Description.Districts)
            for (const HillDescription& hill : district.Hills)
                hills_.push_back({hill.At - hill.Radius, hill.At + hill.Radius});
    }

    MeshData Run() {
        out_.Name = in_.Name;
        std::vector<MeshData::SubMesh> ranges = in_.SubMeshes;
        bool whole = ranges.empty();
        if (whole) ranges.push_back({0, uint32_t(in_.Indices.size()), 0});
        remap_.assign(in_.Positions.size(), UINT32_MAX);
        for (const MeshData::SubMesh& range : ranges) {
            MeshData::SubMesh cut{uint32_t(out_.Indices.size()), 0, range.Material};
            for (uint32_t t = range.FirstIndex; t + 2 < range.FirstIndex + range.IndexCount; t += 3) {
                uint32_t i0 = in_.Indices[t], i1 = in_.Indices[t + 1], i2 = in_.Indices[t + 2];
                if (OnAHill(in_.Positions[i0], in_.Positions[i1], in_.Positions[i2])) {
                    Vec3 before = FaceNormal(in_.Positions[i0], in_.Positions[i1], in_.Positions[i2]);
                    Split(CornerOf(i0), CornerOf(i1), CornerOf(i2), before);
                } else {
                    out_.Indices.insert(out_.Indices.end(), {Kept(i0), Kept(i1), Kept(i2)});
                }
            }
            cut.IndexCount = uint32_t(out_.Indices.size()) - cut.FirstIndex;
            if (!whole && cut.IndexCount) out_.SubMeshes.push_back(cut);
        }
        return std::move(out_);
    }

private:
    struct Box {
        Vec2 Lo, Hi;
    };

    bool OnAHill(Vec3 a, Vec3 b, Vec3 c) const {
        Vec2 lo{std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z})};
        Vec2 hi{std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})};
        for (const Box& hill : hills_)
            if (lo.x < hill.Hi.x && hi.x > hill.Lo.x && lo.y < hill.Hi.y && hi.y > hill.Lo.y) return true;
        return false;
    }
    static Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) { return Math::Normalize(Math::Cross(b - a, c - a)); }

    Corner CornerOf(uint32_t i) const {
        return {in_.Positions[i], in_.Normals.empty() ? Math::Up : in_.Normals[i],
                in_.UVs.empty() ? Vec2(0) : in_.UVs[i], in_.Colors.empty() ? Color() : in_.Colors[i]};
    }
    // A vertex off every hill, shared as it was.
    uint32_t Kept(uint32_t i) {
        if (remap_[i] == UINT32_MAX) remap_[i] = Emit(CornerOf(i));
        return remap_[i];
    }
    uint32_t Emit(const Corner& c) {
        out_.Positions.push_back(c.Position);
        if (!in_.Normals.empty()) out_.Normals.push_back(c.Normal);
        if (!in_.UVs.empty()) out_.UVs.push_back(c.UV);
        if (!in_.Colors.empty()) out_.Colors.push_back(c.Colour);
        return uint32_t(out_.Positions.size() - 1);
    }
    float HillAt(Vec3 p) const { return layout_.HillHeight({p.x, p.z}); }
    // How far the hill strays from the straight edge between two corners, at its middle and quarters (a hill's
    // rim is not symmetric about an edge that crosses it).
    float Chord(const Corner& a, const Corner& b) const {
        if (Math::Length(b.Position - a.Position) <= ShortestEdge) return 0;
        float ha = HillAt(a.Position), hb = HillAt(b.Position), worst = 0;
        for (float t : {0.25f, 0.5f, 0.75f}) {
            float straight = ha + (hb - ha) * t;
            worst = std::max(worst, std::abs(HillAt(a.Position + (b.Position - a.Position) * t) - straight));
        }
        return worst;
    }
    bool Strays(const Corner& a, const Corner& b, const Corner& c) const {
        Vec3 m = (a.Position + b.Position + c.Position) / 3.0f;
        if (std::max({Math::Length(b.Position - a.Position), Math::Length(c.Position - b.Position),
                      Math::Length(a.Position - c.Position)}) <= ShortestEdge)
            return false;
        float flat =
            (layout_.HillHeight({a.Position.x, a.Position.z}) + layout_.HillHeight({b.Position.x, b.Position.z}) +
             layout_.HillHeight({c.Position.x, c.Position.z})) /
            3.0f;
        return std::abs(layout_.HillHeight({m.x, m.z}) - flat) > allowance_;
    }
    // Halves the edge that strays most from the hill until none strays by more than the allowance, then raises
    // the pieces. Whether an edge is halved depends on that edge alone, so neighbours cut a shared edge alike.
    void Split(const Corner& a, const Corner& b, const Corner& c, Vec3 before) {
        float ab = Chord(a, b), bc = Chord(b, c), ca = Chord(c, a);
        float worst = std::max({ab, bc, ca});
        float lab = Math::Length(b.Position - a.Position), lbc = Math::Length(c.Position - b.Position);
        float longest = std::max({lab, lbc, Math::Length(a.Position - c.Position)});
        // A triangle under a millimetre across covers nothing and is left out. Raised whole, it would stand up from
        // the hill as a fin along a kerb line, its straight top a hand's breadth proud of the street where the
        // hill's curve bends away from it; cut, it could be halved for ever.
        if (Math::Length(Math::Cross(b.Position - a.Position, c.Position - a.Position)) < SliverWidth * longest) return;
        if (worst <= allowance_ && Strays(a, b, c)) {
            // A wide triangle may cover a hill that none of its edges crosses: then its longest edge is halved.
            worst = allowance_ * 2;
            ab = longest == lab ? worst : 0, bc = longest == lbc && !ab ? worst : 0, ca = !ab && !bc ? worst : 0;
        }
        if (worst > allowance_) {
            if (worst == ab) {
                Corner m = Middle(a, b);
                Split(a, m, c, before), Split(m, b, c, before);
            } else if (worst == bc) {
                Corner m = Middle(b, c);
                Split(a, b, m, before), Split(a, m, c, before);
            } else {
                Corner m = Middle(c, a);
                Split(a, b, m, before), Split(m, b, c, before);
            }
            return;
        }
        Corner raised[3] = {a, b, c};
        for (Corner& r : raised) r.Position.y += layout_.HillHeight({r.Position.x, r.Position.z});
        // A flat-shaded face keeps flat shading, tilted with the slope it now lies on.
        Vec3 after = FaceNormal(raised[0].Position, raised[1].Position, raised[2].Position);
        bool flat = Math::Length(a.Normal - before) < 1e-3f && Math::Length(b.Normal - before) < 1e-3f &&
                    Math::Length(c.Normal - before) < 1e-3f;
        uint32_t first = 0;
        for (int k = 0; k < 3; ++k) {
            if (flat && Math::Length(after) > 0.5f) raised[k].Normal = after;
            uint32_t index = Emit(raised[k]);
            if (k == 0) first = index;
        }
        out_.Indices.insert(out_.Indices.end(), {first, first + 1, first + 2});
    }

    const MeshData& in_;
    const CityLayout& layout_;
    float allowance_;
    std::vector<Box> hills_;
    std::vector<uint32_t> remap_;
    MeshData out_;
};

} // namespace

void DrapeOverHills(MeshData& mesh, const CityLayout& layout, float allowance) {
    mesh = Drape(mesh, layout, allowance).Run();
}

} // namespace Art::City
