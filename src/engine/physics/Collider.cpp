/*
 * Ties a collider to the physics scene: enabling adds it, disabling removes it, and a change of
 * the trigger flag or of a subclass's numbers reaches the scene through ShapeChanged. A non-null
 * state_ marks a collider that is in the simulation, and several methods branch on it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace Engine {

Collider::~Collider() {
    // Existing may return null; then there is no scene to take the collider out of.
    if (PhysicsScene* scene = PhysicsScene::Existing()) {
        if (state_)
            scene->Remove(*this);
        else
            scene->DropSwitchedOff(*this);
    }
}

void Collider::Describe(Fields& fields) {
    fields.Add("IsTrigger", &Collider::isTrigger_).Add("Material", &Collider::material_);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(PhysicsMaterial* material) { material_ = material; }

const PhysicsMaterial& Collider::EffectiveMaterial() const {
    PhysicsMaterial* material = material_.Get();
    return material ? *material : PhysicsMaterial::Default();
}

RigidBody* Collider::AttachedBody() const {
    // The body is read after Sync, and state_ is tested afresh there.
    if (state_) PhysicsScene::Current().Sync();
    return state_ && state_->Body ? state_->Body->Owner : nullptr;
}

Bounds Collider::WorldBounds() const {
    if (!state_ || !state_->Shape) return {};
    PhysicsScene::Current().Sync();
    btTransform world = state_->WorldTransform();
    btVector3 min, max;
    state_->Shape->getAabb(world, min, max);
    return {ToVec(min), ToVec(max)};
}

bool Collider::Accepts(bool finite, const char* what) const {
    if (!finite) Log::Error("{}: refused a non-finite {}", DebugName(), what);
    return finite;
}

void Collider::ShapeChanged() {
    // A collider outside the simulation goes to DropSwitchedOff, as in the destructor, and is
    // skipped when no scene exists.
    if (state_)
        PhysicsScene::Current().ShapeChanged(*this);
    else if (PhysicsScene* scene = PhysicsScene::Existing())
        scene->DropSwitchedOff(*this);
}

void Collider::OnEnable() { PhysicsScene::Current().Add(*this); }
void Collider::OnDisable() { PhysicsScene::Current().Remove(*this); }

SceneObject* Collision::Object() const {
    Engine::Collider* other = Collider.Get();
    return other ? &other->Owner() : nullptr;
}

} // namespace Engine
