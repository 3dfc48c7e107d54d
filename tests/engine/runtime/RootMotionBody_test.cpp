// The animation and physics layers together: a capsule body is walked by its animator's root motion.

#include "engine/animation/AnimationFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"

using namespace Engine;

namespace {

/// Hands the animator's root motion to the body as its horizontal velocity; gravity keeps the rest.
class RootMotionToBody : public Component {
    // Reads both components without a null check, so an Animator and a RigidBody must be on the
    // same object.
    void OnAnimatorMove() override {
        Animator* animator = Get<Animator>();
        RigidBody* body = Get<RigidBody>();
        Vec3 walk = animator->Velocity();
        // Keeping the body's own y preserves the falling speed that gravity has built up; writing
        // the walk's y would wipe it out at each call.
        body->SetVelocity({walk.x, body->Velocity().y, walk.z});
    }
};

class WalkedCapsule : public Testing::AnimationTest {};

TEST_F(WalkedCapsule, ACapsuleIsWalkedAcrossTheGroundByRootMotion) {
    // A stride of 1.4 m at a cadence of 2 gives 2.8 m/s, hence 5.6 m in two seconds. Both assets
    // must be written before the controller is loaded below.
    Write("clips/Walk", R"({ "type": "AnimationClip", "Gait": { "Stride": 1.4, "Cadence": 2 } })");
    Write("animators/Walker", R"({ "type": "AnimatorController",
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Walk", "Clip": "clips/Walk" } ] } ] })");
    SceneObject& ground = SceneObject::Create("Ground");
    // The box is 1 m thick and centred on its position, so its top is at y = 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().SetSize({100, 1, 100});

    SceneObject& person = MakePerson();
    // The turn also shows that root motion follows the way the person faces: the walk must come
    // out along x, with z near 0.
    person.GetTransform().SetEuler({0, 90, 0}); // facing +x
    RigidBody& body = person.Add<RigidBody>();
    body.SetMass(70);
    body.SetLocks({true, true, true});
    CapsuleCollider& capsule = person.Add<CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // Half the height, which puts the capsule's foot at the object's origin. That is why standing
    // on the ground means y = 0.
    capsule.SetCenter({0, 0.9f, 0});
    Animator& animator = person.Add<Animator>();
    // The motion goes to OnAnimatorMove, so it is the body that moves the person.
    animator.RootMotion = RootMotionMode::Callback;
    animator.UpdateMode = AnimatorUpdateMode::FixedStep;
    animator.SetController(Assets::Load<AnimatorController>("animators/Walker"));
    person.Add<RootMotionToBody>();

    Seconds(2);
    Vec3 at = person.GetTransform().Position();
    EXPECT_NEAR(at.x, 5.6f, 0.3f) << "two seconds of a 2.8 m/s walk";
    EXPECT_NEAR(at.z, 0, 0.05f);
    EXPECT_NEAR(at.y, 0, 0.05f) << "standing on the ground";
    // Takes the vertical part out, leaving the horizontal speed to compare with the gait's 2.8
    // m/s.
    EXPECT_NEAR(Math::Length(body.Velocity() - Vec3(0, body.Velocity().y, 0)), 2.8f, 0.2f);
}

} // namespace
