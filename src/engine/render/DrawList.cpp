#include "engine/render/DrawList.h"

#include "engine/render/DynamicGeometry.h"
#include "engine/render/FrameStats.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace Engine {

namespace {

/// How far an item lies for the order of drawing, squared. An orthographic view has no eye point: what lies
/// nearer along its axis is nearer wherever it stands across the picture, so flat marks laid one above another
/// on a map cover each other by their height, not by how far each lies from the middle of the map.
float DistanceSquared(const Bounds& bounds, const DrawContext& view) {
    Vec3 offset = bounds.Center() - view.CameraPosition;
    if (!view.Orthographic) return Math::LengthSquared(offset);
    float depth = Math::Dot(offset, view.CameraForward);
    return depth * std::abs(depth); // keeps the order of anything behind the eye too
}

/// Metres from the eye to the nearest point of the box; 0 inside it.
float DistanceToBox(const Bounds& bounds, Vec3 eye) {
    return Math::Length(glm::max(glm::max(bounds.Min - eye, eye - bounds.Max), Vec3(0)));
}

void DrawBatch(DrawContext& context, const StaticBatches::Batch& batch) {
    if (context.Pass == DrawPass::Shadow && !batch.CastShadows) return;
    if (!batch.Merged->Bind()) return;
    Shader* shader = context.Bind(*batch.SharedMaterial);
    if (!shader) return;
    shader->Set("uModel", Mat4(1.0f));
    batch.Merged->DrawSubMesh(0);
    context.Counted(batch.Merged->TriangleCount());
    if (context.Stats) ++context.Stats->StaticBatches;
}

/// The sprite or particle system an item draws on its own, if it is one.
QuadRenderer* QuadsOf(const DrawItem& item) {
    return item.Single && !item.Batch && item.Group.empty() ? dynamic_cast<QuadRenderer*>(item.Single) : nullptr;
}

/// Where a sprite may cover the screen, in clip space (x0, y0, x1, y1); all of it when it reaches behind the eye.
Vec4 ScreenRect(const Mat4& viewProjection, const Bounds& bounds) {
    Vec4 rect{Math::Infinity, Math::Infinity, -Math::Infinity, -Math::Infinity};
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p{corner & 1 ? bounds.Max.x : bounds.Min.x, corner & 2 ? bounds.Max.y : bounds.Min.y,
               corner & 4 ? bounds.Max.z : bounds.Min.z};
        Vec4 clip = viewProjection * Vec4(p, 1);
        if (clip.w <= 0) return {-Math::Infinity, -Math::Infinity, Math::Infinity, Math::Infinity};
        Vec2 at = Vec2(clip) / clip.w;
        rect = {std::min(rect.x, at.x), std::min(rect.y, at.y), std::max(rect.z, at.x), std::max(rect.w, at.y)};
    }
    return rect;
}

bool Overlap(Vec4 a, Vec4 b) { return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w; }

/// A see-through mesh an item draws on its own, or the first of its instanced group.
MeshRenderer* SeeThroughMeshOf(const DrawItem& item) {
    auto* mesh = dynamic_cast<MeshRenderer*>(item.Group.empty() ? item.Single : item.Group.front());
    return mesh && !item.Batch && mesh->Instanceable() && mesh->Transparent() ? mesh : nullptr;
}

/// Whether `later` can be drawn in one call with `earlier`: sprites of one material, or see-through meshes
/// that one instanced call draws.
bool Joins(const DrawItem& earlier, const DrawItem& later) {
    if (QuadRenderer* quads = QuadsOf(later)) {
        QuadRenderer* before = QuadsOf(earlier);
        return before && before->DrawsWith(*quads);
    }
    MeshRenderer* mesh = SeeThroughMeshOf(later);
    MeshRenderer* before = mesh ? SeeThroughMeshOf(earlier) : nullptr;
    return before && before->DrawsWith(*mesh);
}

Bounds ItemBounds(const DrawItem& item) {
    if (item.Batch) return item.Batch->WorldBounds;
    if (item.Group.empty()) return item.Single->WorldBounds();
    Bounds bounds = item.Group.front()->WorldBounds();
    for (MeshRenderer* member : item.Group) bounds.Encapsulate(member->WorldBounds());
    return bounds;
}

Vec4 Union(Vec4 a, Vec4 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)}; }

/// Moves each sprite back beside the last sprite of its material, and puts each see-through mesh into the
/// instanced group of the last one it draws with (the glass of parked cars of one model), over items it does
/// not overlap on the screen, so that they come together without a pixel changing: the order of blending
/// matters only where pictures overlap. A group keeps its members far to near.
void JoinSeeThrough(const DrawContext& context, std::vector<DrawItem>& items) {
    if (std::none_of(items.begin(), items.end(),
                     [](const DrawItem& item) { return QuadsOf(item) || SeeThroughMeshOf(item); }))
        return;
    static std::vector<DrawItem> joined;
    static std::vector<Vec4> rects; // where each item of `joined` may cover the screen
    joined.clear();
    rects.clear();
    for (DrawItem& item : items) {
        Vec4 rect = ScreenRect(context.ViewProjection, ItemBounds(item));
        size_t match = joined.size(); // the item it goes with; none when it stays where it is
        if (QuadsOf(item) || SeeThroughMeshOf(item))
            for (size_t k = joined.size(); k > 0; --k) {
                if (Joins(joined[k - 1], item)) {
                    match = k - 1;
                    break;
                }
                if (Overlap(rects[k - 1], rect)) break;
            }
        if (match < joined.size() && SeeThroughMeshOf(item)) {
            DrawItem& group = joined[match];
            if (group.Group.empty())
                group.Group.push_back(static_cast<MeshRenderer*>(std::exchange(group.Single, nullptr)));
            group.Group.push_back(static_cast<MeshRenderer*>(item.Single));
            rects[match] = Union(rects[match], rect);
            continue;
        }
        size_t at = match < joined.size() ? match + 1 : joined.size();
        joined.insert(joined.begin() + ptrdiff_t(at), std::move(item));
        rects.insert(rects.begin() + ptrdiff_t(at), rect);
    }
    items.assign(std::make_move_iterator(joined.begin()), std::make_move_iterator(joined.end()));
}

/// Sprites and particles next to each other in the order and of one material go in one call: the same quads,
/// blended in the same order. Returns the item after the run.
size_t DrawQuadRuns(DrawContext& context, const std::vector<DrawItem>& items, size_t first) {
    QuadRenderer& lead = *QuadsOf(items[first]);
    size_t end = first + 1;
    if (context.Pass != DrawPass::Color || !lead.DrawsWith(lead)) {
        lead.Draw(context);
        return end;
    }
    context.Dynamic->Clear();
    lead.AddQuads(context);
    for (QuadRenderer* next; end < items.size() && (next = QuadsOf(items[end])) && lead.DrawsWith(*next); ++end)
        next->AddQuads(context);
    if (context.Dynamic->TriangleCount() > 0) context.DrawDynamic(*lead.Materials[0], nullptr);
    return end;
}

} // namespace

void DrawItems(DrawContext& context, std::vector<DrawItem>& items) {
    if (context.Pass == DrawPass::Color) JoinSeeThrough(context, items);
    for (size_t i = 0; i < items.size();) {
        DrawItem& item = items[i];
        size_t next = i + 1;
        if (item.Batch)
            DrawBatch(context, *item.Batch);
        else if (!item.Group.empty())
            MeshRenderer::DrawInstanced(context, item.Group);
        else if (QuadsOf(item))
            next = DrawQuadRuns(context, items, i);
        else
            item.Single->Draw(context);
        i = next;
    }
}

void Gather(const Frustum& frustum, LayerMask mask, const DrawContext& view, const StaticBatches& batches,
            bool castersOnly, std::vector<DrawItem>& opaque, std::vector<DrawItem>* transparent, FrameStats& stats) {
    const Vec3 eye = view.CameraPosition;
    // The groups begun so far, by what they are keyed by, and where each stands in `opaque`. Kept from pass to
    // pass and searched in turn: a view has a few dozen groups, and a map would allocate each one anew.
    using GroupKey = std::tuple<const Mesh*, const Material*, bool>;
    static std::vector<std::pair<GroupKey, size_t>> groups;
    groups.clear();
    for (Renderer* renderer : Renderer::AllEnabled()) {
        if (!mask.Contains(renderer->Owner().Layer())) continue;
        if (castersOnly && !renderer->CastShadows) continue;
        auto* mesh = dynamic_cast<MeshRenderer*>(renderer);
        if (mesh && batches.Contains(mesh)) continue;
        Bounds bounds = renderer->WorldBounds();
        if (!frustum.Intersects(bounds) || !renderer->InDrawDistance(DistanceToBox(bounds, eye)) ||
            renderer->HiddenFrom(eye)) {
            ++stats.Culled;
            continue;
        }
        float distance = DistanceSquared(bounds, view);
        if (renderer->Transparent()) {
            if (transparent) transparent->push_back({distance, renderer->Queue(), renderer, {}, nullptr});
            continue;
        }
        if (mesh && mesh->Instanceable()) {
            // Keyed by the mesh, its first material and whether it is tinted; a renderer whose other materials
            // differ from the group's (a sub-mesh painted otherwise) is drawn on its own.
            auto key =
                std::make_tuple(mesh->SharedMesh.get(), mesh->Materials[0].get(), mesh->Overrides().Tint.has_value());
            auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == key; });
            bool added = at == groups.end();
            if (added) {
                at = groups.insert(at, {key, opaque.size()});
                opaque.push_back({distance, 0, nullptr, {}, nullptr});
                opaque.back().Group.reserve(8); // most groups are small: one allocation rather than several
            }
            DrawItem& group = opaque[at->second];
            if (added || group.Group.front()->DrawsWith(*mesh)) {
                group.Group.push_back(mesh);
                group.Distance = std::min(group.Distance, distance); // the group sorts by its nearest member
                continue;
            }
        }
        opaque.push_back({distance, 0, renderer, {}, nullptr});
    }
    // A group of one is drawn as a plain renderer.
    for (DrawItem& item : opaque)
        if (item.Group.size() == 1) {
            item.Single = item.Group.front();
            item.Group.clear();
        }
    for (const StaticBatches::Batch& batch : batches.Batches()) {
        if (!mask.Contains(batch.Layer) || (castersOnly && !batch.CastShadows)) continue;
        float metres = DistanceToBox(batch.WorldBounds, eye);
        if (!frustum.Intersects(batch.WorldBounds) || metres < batch.DrawDistance.x || metres >= batch.DrawDistance.y) {
            ++stats.Culled;
            continue;
        }
        opaque.push_back({DistanceSquared(batch.WorldBounds, view), 0, nullptr, {}, &batch});
    }
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.Distance < b.Distance; });
    if (transparent)
        std::sort(transparent->begin(), transparent->end(), [](const DrawItem& a, const DrawItem& b) {
            return a.Queue != b.Queue ? a.Queue < b.Queue : a.Distance > b.Distance;
        });
}

} // namespace Engine
