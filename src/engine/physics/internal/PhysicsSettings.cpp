// The physics facade's settings: which layers collide, and gravity. Both belong to the run's physics world.

#include "engine/physics/Physics.h"

#include "engine/physics/internal/PhysicsScene.h"

namespace Engine {

// Both rows are written so that the matrix stays symmetric: Ignore(2, 5, true) clears bit 5 in row
// 2 and bit 2 in row 5. An index out of range changes nothing.
void LayerCollisionMatrix::Ignore(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= Layers::Count || b >= Layers::Count) return;
    if (ignore) {
        Collides[size_t(a)] &= ~(1u << b);
        Collides[size_t(b)] &= ~(1u << a);
    } else {
        Collides[size_t(a)] |= 1u << b;
        Collides[size_t(b)] |= 1u << a;
    }
}

namespace Physics {

void SetLayerCollisions(const LayerCollisionMatrix& matrix) {
    PhysicsScene& scene = PhysicsScene::Current();
    scene.Matrix = matrix;
    // Called after the matrix is stored, so the scene reacts to the new one.
    scene.MatrixChanged();
}

const LayerCollisionMatrix& LayerCollisions() { return PhysicsScene::Current().Matrix; }

void IgnoreLayerCollision(int a, int b, bool ignore) {
    // Edits a copy, so the change reaches the scene through SetLayerCollisions and its notice.
    LayerCollisionMatrix matrix = LayerCollisions();
    matrix.Ignore(a, b, ignore);
    SetLayerCollisions(matrix);
}

Vec3 Gravity() { return PhysicsScene::Current().Gravity(); }

void SetGravity(Vec3 gravity) {
    // A gravity with a NaN or infinite component is dropped and the old one stays.
    if (Math::IsFinite(gravity)) PhysicsScene::Current().SetGravity(gravity);
}

} // namespace Physics
} // namespace Engine
