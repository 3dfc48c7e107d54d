#pragma once
// A small world with bare bone chains, for the solvers of the body. Work handed to other threads is waited
// for after every frame, as a driven run does.

#include "support/TestSupport.h"

#include "engine/core/ThreadPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ik/ChainSolver.h"

namespace Testing {

class IKTest : public WorldTest {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Frame(1.0f / 60.0f);
            Engine::ThreadPool::Shared().WaitIdle();
            Game::TessavarIK::Scheduler::WaitIdle();
        }
    }
    /// A child at a local position.
    static Engine::Transform& Bone(const char* name, Engine::Transform* parent, Engine::Vec3 local) {
        Engine::Transform& t = Engine::SceneObject::Create(name, parent).GetTransform();
        t.SetLocalPosition(local);
        return t;
    }
    /// An arm reaching along +x from (0, 1.5, 0), bent a little at the elbow toward -z, with a fingertip child.
    struct Arm {
        Engine::Transform *Body, *Upper, *Lower, *End, *Tip;
        float UpperLength() const { return Engine::Math::Distance(Upper->Position(), Lower->Position()); }
        float LowerLength() const { return Engine::Math::Distance(Lower->Position(), End->Position()); }
    };
    static Arm MakeArm() {
        Arm arm;
        arm.Body = &Engine::SceneObject::Create("Body").GetTransform();
        arm.Upper = &Bone("Upper", arm.Body, {0, 1.5f, 0});
        arm.Lower = &Bone("Lower", arm.Upper, {0.3f, 0, 0.03f});
        arm.End = &Bone("End", arm.Lower, {0.28f, 0, -0.03f});
        arm.Tip = &Bone("Tip", arm.End, {0.1f, 0, 0});
        return arm;
    }
};

} // namespace Testing
