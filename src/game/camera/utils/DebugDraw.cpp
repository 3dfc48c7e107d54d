/*
 * Shows marker spheres from a fixed set of slots. Instance finds or makes the component, OnWake
 * registers it and makes the parent of the spheres, Sphere fills a slot, and OnFrame counts the
 * slots down and hides expired spheres, which stay ready for reuse.
 */
#include "game/camera/utils/DebugDraw.h"

#include "art/kit/Primitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/framework/Registered.h"

#include <algorithm>

namespace Game::Character::Utils {

static const bool debugDrawRegistered = Engine::Register<DebugDraw>({.PlacedBy = Engine::Placement::Code});

std::shared_ptr<Engine::Mesh> DebugDraw::SphereMesh() {
    // The weak reference does not keep the mesh alive: once its last user lets go, the next call
    // builds it again.
    static std::weak_ptr<Engine::Mesh> made;
    std::shared_ptr<Engine::Mesh> mesh = made.lock();
    if (!mesh) made = mesh = Engine::Mesh::Make(Art::Sphere(0.5f, 16, 8));
    return mesh;
}

DebugDraw& DebugDraw::Instance() {
    Engine::Ref<DebugDraw>& instance = Registered<DebugDraw>();
    if (!instance || instance->IsDestroying()) instance = &CameraInstance::CreateInstance<DebugDraw>("DebugDraw");
    return *instance;
}

void DebugDraw::OnWake() {
    Registered<DebugDraw>() = this;
    debugRoot = &Engine::SceneObject::Create("Spheres", &GetTransform());
    dbgObjects = {};
}

void DebugDraw::OnDestroy() {
    // Clears the registration only if it is still this object's, so a late destruction cannot
    // erase a successor.
    if (Registered<DebugDraw>().Get() == this) Registered<DebugDraw>() = nullptr;
}

void DebugDraw::OnFrame() {
    if (debugRoot && debugRoot->ActiveSelf() != Enabled) debugRoot->SetActive(Enabled);
    // Counting goes below zero before hiding: a timer of 1 survives one pass and is hidden on the
    // second. Slots without a sphere are skipped.
    for (DbgObject& slot : dbgObjects)
        if (slot.obj && --slot.timer < 0) slot.obj->SetActive(false);
}

void DebugDraw::Sphere(Engine::Vec3 position, float scale, Engine::Color color, int frames) {
    if (!debugRoot) return;
    // ActiveSelf reads the sphere's own flag, so switching off the parent does not make running
    // slots look free.
    auto free = std::find_if(dbgObjects.begin(), dbgObjects.end(),
                             [](const DbgObject& slot) { return slot.obj && !slot.obj->ActiveSelf(); });
    // A new sphere is made only when no hidden one can be reused, so the objects grow no further
    // than the largest number shown at once.
    if (free == dbgObjects.end()) {
        free = std::find_if(dbgObjects.begin(), dbgObjects.end(), [](const DbgObject& slot) { return !slot.obj; });
        if (free != dbgObjects.end()) {
            Engine::SceneObject& sphere = Engine::SceneObject::Create("DebugSphere", &debugRoot->GetTransform());
            sphere.Add<Engine::MeshRenderer>().SharedMesh = SphereMesh();
            free->obj = &sphere;
        }
    }
    // Here every slot holds a running sphere. Sorting puts the smallest timer first, and that
    // sphere is moved and recoloured; slot order carries no meaning, so reordering is harmless.
    if (free == dbgObjects.end()) {
        std::stable_sort(dbgObjects.begin(), dbgObjects.end(),
                         [](const DbgObject& a, const DbgObject& b) { return a.timer < b.timer; });
        free = dbgObjects.begin();
    }
    Engine::SceneObject& sphere = *free->obj;
    sphere.SetActive(true);
    sphere.GetTransform().SetPosition(position);
    sphere.GetTransform().SetLocalScale(Engine::Vec3(scale));
    sphere.Get<Engine::MeshRenderer>()->SetMaterial(Engine::Material::Make(color));
    free->timer = frames;
}

} // namespace Game::Character::Utils
