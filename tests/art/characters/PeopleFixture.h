#pragma once
// A world with the game's assets, in which people are spawned from their templates and their skinned meshes
// read back on the CPU, bent exactly as the GPU would bend them.

#include "support/TestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Testing {

class PeopleTest : public WorldTest {
protected:
    Engine::SceneObject& Spawn(std::string_view name) {
        Engine::SceneObject* made = Engine::Templates::Spawn(name);
        EXPECT_NE(made, nullptr) << name;
        return *made;
    }
    /// A controller of one state that plays `clip`, for studying a clip on a real body.
    Engine::AnimatorController& OneClip(const std::string& clip) {
        auto& controller = controllers.emplace_back(std::make_unique<Engine::AnimatorController>());
        Engine::LayerDef layer;
        layer.Name = "Base";
        Engine::StateDef state;
        state.Name = "Study";
        state.Clip = clip;
        layer.States.push_back(state);
        controller->Layers.push_back(layer);
        EXPECT_TRUE(controller->Resolve().empty()) << clip;
        return *controller;
    }
    /// The person's meshes in world space as their bones bend them now: the body and whatever else it wears
    /// on its bones and shows (the hero's wings).
    static Engine::MeshData Skinned(Engine::SceneObject& person) {
        Engine::MeshData all;
        for (Engine::SkinnedMeshRenderer* renderer : person.GetAllInChildren<Engine::SkinnedMeshRenderer>()) {
            if (!renderer->SharedMesh) continue;
            const Engine::MeshData& mesh = renderer->SharedMesh->Data();
            std::vector<Engine::Mat4> skin = renderer->SkinMatrices();
            Engine::MeshData bent = mesh;
            for (size_t v = 0; v < mesh.Positions.size(); ++v) {
                Engine::Mat4 blended(0);
                for (int k = 0; k < 4; ++k)
                    if (float w = mesh.Weights[v][k]; w > 0) blended += skin[mesh.Bones[v][k]] * w;
                bent.Positions[v] = Engine::Vec3(blended * Engine::Vec4(mesh.Positions[v], 1));
                if (!mesh.Normals.empty())
                    bent.Normals[v] = Engine::Math::Normalize(Engine::Mat3(blended) * mesh.Normals[v]);
            }
            all.Append(bent);
        }
        return all;
    }
    std::vector<std::unique_ptr<Engine::AnimatorController>> controllers;
};

} // namespace Testing
