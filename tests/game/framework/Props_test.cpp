/*
 * Checks props that stand fixed until a strong enough blow turns them into physical bodies. Bodies
 * of known mass and speed are sent against lamp posts and benches, and the tests read whether the
 * prop switched, how it moved and what it cost the car. Each prop needs its configuration before
 * it becomes active, and the lamps configuration is also registered with the manager that the
 * fixture creates. The last test follows a prop back to its fixed state.
 */
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"

using namespace Engine;
using namespace Game;

namespace {

class PropTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& ground = SceneObject::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.Add<BoxCollider>().SetSize({200, 1, 200});
        SceneObject& manager = SceneObject::Create("Props");
        manager.Add<PDOManager>().m_PdoConfigs.emplace_back(&lamps);
    }
    PseudoDynamicObject& LampPost(Vec3 at) {
        SceneObject& post = SceneObject::Create("LampPost");
        // The object stays inactive while it is assembled, so the prop first becomes active with
        // its collider and configuration already in place.
        post.SetActive(false);
        post.GetTransform().SetPosition(at);
        BoxCollider& collider = post.Add<BoxCollider>();
        collider.SetSize({0.3f, 4, 0.3f});
        // The collider is 4 high and centred at 2, which puts the object's position at the foot of
        // the post.
        collider.SetCenter({0, 2, 0});
        PseudoDynamicObject& prop = post.Add<PseudoDynamicObject>();
        prop.m_Config = &lamps;
        post.SetActive(true);
        return prop;
    }
    RigidBody& Mover(const char* name, float mass, Vec3 size, Vec3 at, Vec3 velocity) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(at);
        object.Add<BoxCollider>().SetSize(size);
        RigidBody& body = object.Add<RigidBody>();
        body.SetMass(mass);
        body.SetVelocity(velocity);
        return body;
    }
    PdoConfiguration lamps;
};

TEST_F(PropTest, AWalkerLeavesALampPostStandingAndAFastCarKnocksItOver) {
    PseudoDynamicObject& post = LampPost({0, 0, 0});
    // About 105 kg·m/s of momentum. The gap to the post is 1.6 m, which 1.5 m/s covers in just
    // over a second, so two seconds include the contact.
    Mover("Walker", 70, {0.5f, 1.8f, 0.5f}, {-2, 0.9f, 0}, {1.5f, 0, 0});
    Seconds(2);
    EXPECT_FALSE(post.AlreadyDynamic()) << "a walker must not exceed the impulse";

    PseudoDynamicObject& other = LampPost({0, 0, 10});
    RigidBody& car = Mover("Car", 1200, {1.8f, 1.4f, 4.4f}, {-6, 0.75f, 10}, {14, 0, 0});
    // Locked rotation keeps the car from spinning on impact, so the speed compared below is not
    // lost to turning.
    car.SetLocks({true, true, true});
    float before = 0;
    for (int i = 0; i < 60 && !other.AlreadyDynamic(); ++i) {
        // Taken before every frame, so when the loop ends it holds the speed from just before the
        // frame in which the post gave way.
        before = car.Velocity().x;
        Frames(1);
    }
    ASSERT_TRUE(other.AlreadyDynamic()) << "a car at town speed exceeds it";
    ASSERT_NE(other.OwnRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(other.OwnRigidbody()->Mass(), 190);
    EXPECT_GT(car.Velocity().x, before * 0.8f) << "the car carries on";
}

// A prop of several colliders side by side (a bench's seat and its round ends) takes a car's blow as one: each part's
// share of it is below the impulse that moves the prop, the whole is not. A slower car's whole blow still is.
TEST_F(PropTest, APropOfSeveralPartsTakesTheWholeBlowOfTheCarThatMetThemAll) {
    PdoConfiguration benches;
    // The threshold lies between the two cars: 1450 kg at 3 m/s brings 4350 and leaves the bench
    // standing, while 4.2 m/s brings 6090 and moves it.
    benches.StayImpulse = 5000;
    for (const float speed : {3.0f, 4.2f}) {
        SCOPED_TRACE(testing::Message() << "a car at " << speed << " m/s");
        // Puts the two runs at z = 30 and z = 42, so the bench and car of the first do not disturb
        // the second.
        const float z = speed * 10;
        SceneObject& bench = SceneObject::Create("Bench");
        bench.SetActive(false);
        bench.GetTransform().SetPosition({0, 0, z});
        BoxCollider& seat = bench.Add<BoxCollider>();
        seat.SetSize({0.6f, 0.9f, 1.2f});
        seat.SetCenter({0, 0.45f, 0});
        // The round ends sit at the ends of the seat with a radius of half its depth. All three
        // parts therefore reach x = -0.3, and the car's flat front meets them together.
        for (const float end : {-0.6f, 0.6f}) {
            CapsuleCollider& round = bench.Add<CapsuleCollider>();
            round.SetRadius(0.3f);
            round.SetHeight(0.9f);
            round.SetCenter({0, 0.45f, end});
        }
        PseudoDynamicObject& prop = bench.Add<PseudoDynamicObject>();
        prop.m_Config = &benches;
        bench.SetActive(true);
        // Free to turn, so that a part it meets first does not stop it whole.
        Mover("Car", 1450, {4.4f, 1.0f, 1.8f}, {-2.55f, 0.5f, z}, {speed, 0, 0});
        Seconds(1);
        EXPECT_EQ(prop.AlreadyDynamic(), speed * 1450 > benches.StayImpulse);
    }
}

// A knocked bench that has come to lie under a car is pushed out from under it, to the side nearer its middle; a
// walker standing on it leaves it where it lies.
TEST_F(PropTest, AKnockedPropUnderACarIsPushedOutAndOneUnderAWalkerIsNot) {
    auto lying = [&](Vec3 at) -> PseudoDynamicObject& {
        SceneObject& bench = SceneObject::Create("Bench");
        bench.SetActive(false);
        bench.GetTransform().SetPosition(at);
        BoxCollider& collider = bench.Add<BoxCollider>();
        collider.SetSize({0.9f, 0.6f, 1.8f}); // on its back, its length along the car
        collider.SetCenter({0, 0.3f, 0});
        PseudoDynamicObject& prop = bench.Add<PseudoDynamicObject>();
        prop.m_Config = &lamps;
        bench.SetActive(true);
        // Zero vectors make the bench physical without giving it a push, so any later movement
        // comes from what lies on it.
        prop.ReplaceOnDynamic({0, 0, 0}, {0, 0, 0});
        return prop;
    };
    // The bench covers x from -0.85 to 0.05 under a car reaching from -0.9 to 0.9. Its middle is
    // left of the car's, so left is the shorter way out.
    PseudoDynamicObject& underCar = lying({-0.4f, 0, 0});
    // The underside of the car is at 0.65, just above the bench's top at 0.6, so the car settles
    // onto it gently.
    RigidBody& car = Mover("Car", 1200, {1.8f, 0.8f, 4.4f}, {0, 1.05f, 0}, {0, 0, 0});
    car.SetLocks({true, true, true});
    PseudoDynamicObject& underWalker = lying({0, 0, 10});
    Mover("Walker", 70, {0.5f, 1.8f, 0.5f}, {0, 1.55f, 10}, {0, 0, 0});
    Seconds(2);
    // Fully clear would be -1.35, the car's side at -0.9 less half the bench's width; the limit
    // leaves 0.05 for contact tolerance.
    EXPECT_LT(underCar.GetTransform().Position().x, -1.3f) << "out from under the car, on its left";
    // With a height of 0.8 the car's centre rests at 0.4, so a value under 0.5 means that nothing
    // is left beneath it.
    EXPECT_LT(car.GetTransform().Position().y, 0.5f) << "the car is down on the ground";
    EXPECT_LT(Math::Distance(underWalker.GetTransform().Position(), {0, 0, 10}), 0.05f);
}

TEST_F(PropTest, PhysicalPropsAreSpeedCappedAndGoBackWhenTheirObjectIsSwitchedOff) {
    PseudoDynamicObject& post = LampPost({0, 0, 0});
    post.ReplaceOnDynamic({0, 0, 0}, {0, 0, 0});
    post.ReplaceOnDynamic({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(post.Owner().GetAll<RigidBody>().size(), 1u) << "a second trigger adds no second body";
    // Well above the cap of 75, so a single frame is enough to show the speed being cut down.
    post.OwnRigidbody()->SetVelocity({100, 0, 0});
    Frames(1);
    EXPECT_NEAR(Math::Length(post.OwnRigidbody()->Velocity()), 75, 2);
    post.SetEnabled(false);
    EXPECT_NE(post.OwnRigidbody(), nullptr) << "only the component: it stays physical";
    post.SetEnabled(true);
    Frames(5);
    // Switching off the whole object, unlike the component alone, removes the body, clears the
    // dynamic state and puts the post back where it first stood. The configuration's count of
    // physical props must fall to zero with it.
    post.Owner().SetActive(false);
    EXPECT_EQ(post.OwnRigidbody(), nullptr);
    EXPECT_FALSE(post.AlreadyDynamic());
    EXPECT_TRUE(Math::Approximately(post.GetTransform().Position(), {0, 0, 0}));
    EXPECT_EQ(lamps.Count(), 0u);
}

} // namespace
