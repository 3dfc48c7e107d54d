#pragma once
// Developer spheres that show a point in the world for a number of frames: twenty of them at most, the one
// closest to expiry giving way to a new one. Lives as "DebugDraw" under the camera root.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <array>
#include <memory>

namespace Game::Character::Utils {

class DebugDraw : public Engine::Component {
public:
    static constexpr size_t Slots = 20;

    /// Shows or hides every sphere; the following cameras turn it on when they are set up.
    static inline bool Enabled = true;

    /// The unit-wide ball of the developer markers, made once.
    static std::shared_ptr<Engine::Mesh> SphereMesh();

    /// The registered one, made under the camera root when there is none.
    static DebugDraw& Instance();

    /// A sphere at `position`, `scale` across, shown for `frames` frames.
    void Sphere(Engine::Vec3 position, float scale, Engine::Color color, int frames);

private:
    struct DbgObject {
        Engine::Ref<Engine::SceneObject> obj;
        int timer = 0; ///< frames left
    };

    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The spheres hang under a child of their own, so that hiding them leaves this object stepping and able to
    // show them again.
    Engine::Ref<Engine::SceneObject> debugRoot;
    std::array<DbgObject, Slots> dbgObjects;
};

} // namespace Game::Character::Utils
