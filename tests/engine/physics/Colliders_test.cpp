/*
 * Checks how colliders find the body they belong to, and how their shape, layer, trigger flag and
 * material act on moving bodies. Most tests build a small scene, let it settle, change one thing
 * while it runs and then compare positions or speeds. Attachment is read directly after components
 * are added or switched on, while physical effects need simulated time. The last tests use a flat
 * mesh of two triangles instead of a box as the ground, so that contact with a thin sheet is
 * covered too.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"

using namespace Engine;
using Testing::PhysicsTest;

namespace {

class CollidersTest : public PhysicsTest {};

TEST_F(CollidersTest, ChildCollidersJoinTheNearestBodyAndNestedBodiesStayApart) {
    Ground();
    RigidBody& cart = Box("Cart", {0, 3, 0}, {2, 0.2f, 1});
    SceneObject& leg = SceneObject::Create("Leg", &cart.GetTransform());
    // The 1 m leg is centred 0.6 below the cart's middle, so its top is at -0.1, level with the
    // underside of the 0.2 thick board.
    leg.GetTransform().SetLocalPosition({0.9f, -0.6f, 0});
    auto& legBox = leg.Add<BoxCollider>();
    legBox.SetSize({0.2f, 1, 0.2f});
    SceneObject& rider = SceneObject::Create("Rider", &cart.GetTransform());
    rider.GetTransform().SetLocalPosition({0, 1, 0});
    auto& riderBall = rider.Add<SphereCollider>();
    // The collider is added before the body on the same object, and must still end up with this
    // body rather than the cart's.
    RigidBody& riderBody = rider.Add<RigidBody>();

    EXPECT_EQ(legBox.AttachedBody(), &cart);
    EXPECT_EQ(riderBall.AttachedBody(), &riderBody);
    riderBody.SetVelocity({0, 5, 0});
    Seconds(4);
    // The cart tips onto its leg side: the leg is part of it, so its right end rests higher than the left.
    Vec3 right = cart.GetTransform().TransformPoint({1, 0, 0}), left = cart.GetTransform().TransformPoint({-1, 0, 0});
    EXPECT_GT(right.y, left.y + 0.3f);
    // Speed difference and distance are added so that either one is enough to show the two bodies
    // apart.
    EXPECT_GT(Math::Length(riderBody.Velocity() - cart.Velocity()) +
                  Math::Distance(PositionOf(riderBody), PositionOf(cart)),
              0.5f)
        << "the rider moves on its own";
}

TEST_F(CollidersTest, AddingABodyMakesStaticCollidersDynamicAndRemovingItMakesThemStaticAgain) {
    Ground();
    SceneObject& crate = StaticBox("Crate", {0, 3, 0}, Vec3(1));
    Seconds(0.5f);
    EXPECT_EQ(PositionOf(*crate.Get<BoxCollider>()).y, 3);
    RigidBody& body = crate.Add<RigidBody>();
    EXPECT_EQ(crate.Get<BoxCollider>()->AttachedBody(), &body);
    Seconds(0.3f);
    float falling = PositionOf(body).y;
    // Under Earth gravity 0.3 s of falling covers about 0.44 m, which takes the crate from 3 to
    // about 2.56.
    EXPECT_LT(falling, 2.8f);
    Destroy(body);
    Frames(1);
    Seconds(0.5f);
    EXPECT_NEAR(PositionOf(*crate.Get<BoxCollider>()).y, falling, 0.1f) << "no longer falls";
    EXPECT_EQ(crate.Get<BoxCollider>()->AttachedBody(), nullptr);
}

TEST_F(CollidersTest, SizeLayerAndTriggerFlagChangeAtRunTime) {
    SceneObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
    auto& floorBox = *floor.Get<BoxCollider>();
    RigidBody& ball = Ball("Ball", {0, 0.5f, 0});
    Seconds(0.5f);
    EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.02f);

    // The box grows about its centre at -0.5, so the top is at -0.5 + 3 / 2 = 1. The resting ball
    // is now inside it and has to be pushed out, up to 1 plus its radius of 0.5.
    floorBox.SetSize({4, 3, 4}); // top face now at 1
    Seconds(1);
    EXPECT_NEAR(PositionOf(ball).y, 1.5f, 0.05f);

    Physics::IgnoreLayerCollision(0, 5);
    floor.SetLayer(5);
    Seconds(1);
    EXPECT_LT(PositionOf(ball).y, 0) << "layers that ignore each other pass through";

    floor.SetLayer(0);
    // The ball has dropped below the floor by now, so it is placed above again and its falling
    // speed cleared before the next check.
    ball.GetTransform().SetPosition({0, 2.5f, 0});
    ball.SetVelocity(Vec3(0));
    Seconds(1);
    EXPECT_NEAR(PositionOf(ball).y, 1.5f, 0.05f);
    floorBox.SetTrigger(true);
    Seconds(0.5f);
    EXPECT_LT(PositionOf(ball).y, 1) << "a trigger stops nothing";
}

TEST_F(CollidersTest, AMaterialSetsFrictionAndBounceAndMayChangeAtRunTime) {
    Ground();
    PhysicsMaterial ice, rubber;
    ice.DynamicFriction = ice.StaticFriction = 0;
    // Minimum lets the zero win whatever friction the ground has; Maximum further down does the
    // same for the value 1.
    ice.FrictionCombine = CombineMode::Minimum;
    rubber.Bounciness = 0.9f;
    rubber.BounceCombine = CombineMode::Maximum;

    RigidBody& sled = Box("Sled", {0, 0.5f, 0}, {1, 1, 1});
    sled.Owner().Get<BoxCollider>()->SetMaterial(&ice);
    Seconds(0.2f);
    sled.SetVelocity({4, 0, 0});
    Seconds(1);
    EXPECT_GT(sled.Velocity().x, 3.9f) << "ice keeps it sliding";
    // The collider was given a pointer to this material, so editing it here acts on the sled
    // without setting it again. Friction of 1 slows the sled by about 9.8 m/s², which stops 4 m/s
    // in roughly 0.4 s.
    ice.DynamicFriction = ice.StaticFriction = 1;
    ice.FrictionCombine = CombineMode::Maximum;
    Seconds(1);
    EXPECT_LT(std::abs(sled.Velocity().x), 0.1f) << "the edited material stops it";

    RigidBody& ball = Ball("Ball", {5, 3, 0});
    ball.Owner().Get<SphereCollider>()->SetMaterial(&rubber);
    float highest = 0;
    bool bounced = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (ball.Velocity().y > 1) bounced = true;
        // Heights count only after the first rebound, or the starting height of 3 would pass the
        // check by itself. With a bounciness of 0.9 the 2.5 m drop returns about 0.81 × 2.5 ≈ 2 m,
        // a peak near 2.5.
        if (bounced) highest = std::max(highest, PositionOf(ball).y);
    }
    EXPECT_GT(highest, 1.5f);
}

/// Casts a ray down onto its own object as it is switched on, between its collider and its body.
class ProbeOnEnable : public Component {
public:
    bool Hit = false;
    void OnEnable() override { Hit = Physics::Raycast(GetTransform().Position() + Vec3(0, 3, 0), Math::Down, 5); }
};

TEST_F(CollidersTest, ACollidersBodySwitchedOnWithItTakesItAndAQueryBetweenThemStillSeesIt) {
    Ground();
    struct Case {
        const char* name;
        bool probe; ///< a component between the collider and the body queries the world as it is switched on
    };
    for (Case c : {Case{"collider then body", false}, Case{"a ray between them", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& limb = SceneObject::Create("Limb");
        // Inactive while it is put together, so that its components are switched on together by
        // SetActive(true) below instead of one by one as they are added.
        limb.SetActive(false);
        limb.GetTransform().SetPosition({c.probe ? 3.0f : -3.0f, 2, 0});
        auto& box = limb.Add<BoxCollider>();
        // Added after the collider and before the body, because its place between the two is what
        // this case tests.
        ProbeOnEnable* probe = c.probe ? &limb.Add<ProbeOnEnable>() : nullptr;
        RigidBody& body = limb.Add<RigidBody>();
        limb.SetActive(true);
        if (probe) {
            EXPECT_TRUE(probe->Hit) << "the collider is in the world before its body";
        }
        EXPECT_EQ(box.AttachedBody(), &body);
        Seconds(1);
        EXPECT_NEAR(PositionOf(body).y, 0.5f, 0.05f) << "falls as a body and rests on the ground";
    }
}

TEST_F(CollidersTest, CapsulesLieAlongTheirAxisAndMeshesCollideWithBodies) {
    auto mesh = std::make_shared<MeshData>();
    mesh->Positions = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    // Wound so that both triangles face up, towards the falling log.
    mesh->Indices = {0, 1, 2, 0, 2, 3};
    SceneObject& road = SceneObject::Create("Road");
    road.Add<MeshCollider>().SetMesh(mesh);

    SceneObject& log = SceneObject::Create("Log");
    log.GetTransform().SetPosition({0, 2, 0});
    auto& capsule = log.Add<CapsuleCollider>();
    capsule.SetDirection(CapsuleAxis::X);
    capsule.SetRadius(0.25f);
    capsule.SetHeight(3);
    RigidBody& body = log.Add<RigidBody>();
    Bounds bounds = capsule.WorldBounds();
    // The height includes the round ends, so the capsule is 3 long in x and twice its radius, 0.5,
    // in y. Lying down it rests at 0.25; standing up its middle would be at 1.5.
    EXPECT_NEAR(bounds.Size().x, 3, 0.01f);
    EXPECT_NEAR(bounds.Size().y, 0.5f, 0.01f);
    Seconds(2);
    EXPECT_NEAR(PositionOf(body).y, 0.25f, 0.03f) << "rests on the mesh, lying down";
}

// A limb pushed into a street of one sheet of triangles past its middle comes back up onto it, however it lies
// across the seam; the back face would push it on through, to hang under the street.
TEST_F(CollidersTest, ABodySunkIntoAFloorPastItsMiddleComesBackUpOntoIt) {
    auto mesh = std::make_shared<MeshData>();
    mesh->Positions = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    mesh->Indices = {0, 1, 2, 0, 2, 3};
    SceneObject::Create("Street").Add<MeshCollider>().SetMesh(mesh);
    struct Row {
        float Below; ///< how far the limb's middle starts under the street
        float Yaw;   ///< degrees; at 45 it lies along the seam between the two triangles
    };
    // With a radius of 0.1, each limb starts with its middle under the sheet but its upper side
    // still through it; at 0.08 only 0.02 is left above.
    const Row rows[] = {{0.03f, 0}, {0.08f, 0}, {0.05f, 45}, {0.05f, 90}};
    std::vector<SceneObject*> limbs;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SceneObject& limb = SceneObject::Create("Forearm" + std::to_string(i));
        // The limbs start 3 m apart in x, at -4.5, -1.5, 1.5 and 4.5, so these 0.8 m capsules do
        // not touch one another.
        limb.GetTransform().SetPose({float(i) * 3 - 4.5f, -rows[i].Below, 2}, Math::Euler(0, rows[i].Yaw, 0));
        auto& capsule = limb.Add<CapsuleCollider>();
        capsule.SetDirection(CapsuleAxis::X);
        capsule.SetRadius(0.1f);
        capsule.SetHeight(0.8f);
        limb.Add<RigidBody>().SetMass(2);
        limbs.push_back(&limb);
    }
    Seconds(1.5f);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Vec3 at = limbs[i]->GetTransform().Position();
        // Lying on the street puts the middle one radius above it, at 0.1; hanging underneath
        // would put it near -0.1, far outside the tolerance.
        EXPECT_NEAR(at.y, 0.1f, 0.03f) << "the limb " << rows[i].Below << " m under at " << rows[i].Yaw
                                       << " degrees lies on the street";
    }
}

} // namespace
