#include "engine/render/DrawList.h"

#include "engine/render/FrameStats.h"
#include "engine/render/gl/Shader.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {

float DistanceSquared(const Bounds& bounds, Vec3 eye) { return Math::LengthSquared(bounds.Center() - eye); }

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

} // namespace

void DrawItems(DrawContext& context, std::vector<DrawItem>& items) {
    for (DrawItem& item : items) {
        if (item.Batch)
            DrawBatch(context, *item.Batch);
        else if (!item.Group.empty())
            MeshRenderer::DrawInstanced(context, item.Group);
        else
            item.Single->Draw(context);
    }
}

void Gather(const Frustum& frustum, LayerMask mask, Vec3 eye, const StaticBatches& batches, bool castersOnly,
            std::vector<DrawItem>& opaque, std::vector<DrawItem>* transparent, FrameStats& stats) {
    std::map<std::pair<const Mesh*, const Material*>, size_t> groups;
    for (Renderer* renderer : Renderer::AllEnabled()) {
        if (!mask.Contains(renderer->Owner().Layer())) continue;
        if (castersOnly && !renderer->CastShadows) continue;
        auto* mesh = dynamic_cast<MeshRenderer*>(renderer);
        if (mesh && batches.Contains(mesh)) continue;
        Bounds bounds = renderer->WorldBounds();
        if (!frustum.Intersects(bounds) || !renderer->InDrawDistance(DistanceToBox(bounds, eye))) {
            ++stats.Culled;
            continue;
        }
        float distance = DistanceSquared(bounds, eye);
        if (renderer->Transparent()) {
            if (transparent) transparent->push_back({distance, renderer->Queue(), renderer, {}, nullptr});
            continue;
        }
        if (mesh && mesh->Instanceable() && mesh->Materials.size() == 1) {
            auto key = std::make_pair(mesh->SharedMesh.get(), mesh->Materials[0].get());
            auto [at, added] = groups.try_emplace(key, opaque.size());
            if (added) opaque.push_back({distance, 0, nullptr, {}, nullptr});
            DrawItem& group = opaque[at->second];
            group.Group.push_back(mesh);
            group.Distance = std::min(group.Distance, distance); // the group sorts by its nearest member
            continue;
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
        opaque.push_back({DistanceSquared(batch.WorldBounds, eye), 0, nullptr, {}, &batch});
    }
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.Distance < b.Distance; });
    if (transparent)
        std::sort(transparent->begin(), transparent->end(), [](const DrawItem& a, const DrawItem& b) {
            return a.Queue != b.Queue ? a.Queue < b.Queue : a.Distance > b.Distance;
        });
}

} // namespace Engine
