#pragma once
// What a live joint keeps in the Bullet world. Private to the physics layer.

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <memory>

namespace Engine {

class Joint;
struct BodyState;

struct JointState {
    Joint* Owner = nullptr;
    std::unique_ptr<btTypedConstraint> Constraint; ///< null while a body is missing
    BodyState* A = nullptr;
    BodyState* B = nullptr; ///< null when held to the world
};

} // namespace Engine
