/*
 * Bakes a walking mesh from the solid box colliders under its object when that object is enabled.
 * Each box becomes one bake source: the shared unit box plus a matrix that stretches it into
 * place. The finished surface is added to the same object, where its presence also tells later
 * enables that the bake is done. Boxes changed after that are not picked up here.
 */
#include "game/quests/missions/ArenaGround.h"

#include "engine/core/MeshData.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace Game {

static const bool arenaGroundRegistered = Engine::Register<ArenaGround>();

void ArenaGround::Describe(Engine::Fields& fields) {
    fields.Add("AgentRadius", &ArenaGround::AgentRadius).Add("CellSize", &ArenaGround::CellSize);
}

/// A unit box about the origin.
static const Engine::MeshData& UnitBox() {
    static const Engine::MeshData box = [] {
        Engine::MeshData mesh;
        // The bits of `i` choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. So corner 5
        // (binary 101) is (0.5, -0.5, 0.5). The index list below depends on this order.
        for (int i = 0; i < 8; ++i)
            mesh.Positions.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        // Two triangles per face, wound outwards.
        mesh.Indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return mesh;
    }();
    return box;
}

void ArenaGround::OnEnable() {
    if (Owner().Get<Engine::NavMeshSurface>()) return; // baked at an earlier enable
    Engine::NavBakeInput input;
    for (Engine::BoxCollider* box : Owner().GetAllInChildren<Engine::BoxCollider>()) {
        if (box->IsTrigger()) continue;
        // The box has edges of length 1, so the collider's size serves directly as the scale.
        // Centre and size are applied first, in the collider's own space, then its world
        // placement.
        Engine::Mat4 place =
            box->GetTransform().LocalToWorld() * Engine::Math::TRS(box->Center(), Engine::Math::Identity, box->Size());
        input.Sources.push_back({&UnitBox(), place, Engine::NavAreas::Walkable});
    }
    // With no solid box no surface is added, so the next enable tries again.
    if (input.Sources.empty()) return;
    Engine::NavBakeSettings settings;
    settings.AgentRadius = AgentRadius;
    settings.CellSize = CellSize;
    auto data = std::make_shared<Engine::NavMeshData>(Engine::BakeNavMesh(input, settings));
    Owner().Add<Engine::NavMeshSurface>().SetData(std::move(data));
}

} // namespace Game
