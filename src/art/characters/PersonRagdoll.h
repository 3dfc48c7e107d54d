#pragma once
// Makes a person's model into a ragdoll when it wakes: a rigid body and collider on each bone the ragdoll
// description names, held to its parent by a limited joint (hinges at elbows and knees, cones elsewhere).
// Bones keep their names, so a pose copied from the animated model by name lands on the same parts.

#include "engine/scene/Component.h"

namespace Art::Characters {

class PersonRagdoll : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float Mass = 75;          ///< kilograms, shared out over the parts
    float Drag = 0.05f;       ///< per second, on every part
    float AngularDrag = 1.5f; ///< per second: enough to stop a limb rocking for ever on the ground

private:
    void OnWake() override;
};

} // namespace Art::Characters
