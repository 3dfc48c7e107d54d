/*
 * Builds small scenes of still boxes, rigid bodies and triggers, runs the physics for a number of
 * steps, and checks which contact callbacks a ContactLog on each object has written down. Most
 * checks compare counts taken before and after a known number of steps, so the order of placing,
 * stepping and counting is part of each test. In a step where two colliders first meet an enter is
 * expected, in later steps a stay, and an exit once they part. The later tests turn to still
 * triggers, and check that changes made around them, or while they are off, show in the very next
 * step. The last ones cover triggers carried by moving bodies and bodies told to pass through each
 * other.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <functional>

using namespace Engine;
using Testing::ContactLog;
using Testing::PhysicsTest;

namespace {

// The fixture adds only the fist helper; stepping and the makers of boxes and balls come from
// PhysicsTest. The last test stands outside the unnamed namespace and can still use this class,
// because its names stay visible to the end of the file.
class ContactsTest : public PhysicsTest {
protected:
    /// A fist: a small ball trigger on a child of `hand`, whose callbacks it writes down.
    static ContactLog& Fist(Transform& hand, Vec3 local) {
        SceneObject& fist = SceneObject::Create("Fist", &hand);
        fist.GetTransform().SetLocalPosition(local);
        auto& ball = fist.Add<SphereCollider>();
        ball.SetRadius(0.2f);
        ball.SetTrigger(true);
        // Callers keep only the log; they reach the fist itself through the log's transform, as
        // the swinging test does.
        return fist.Add<ContactLog>();
    }
};

// The ball falls about 2.5 m, which under earth-like gravity ends near 7 m/s, so the limit of 5
// leaves room. The same blow is then read from both logs, where the normal and the relative
// velocity must both change sign.
TEST_F(ContactsTest, ContactsReachBothPartiesWithTheNormalTowardEachReceiver) {
    SceneObject& ground = Ground();
    auto& groundLog = ground.Add<ContactLog>();
    groundLog.SetEnabled(false); // disabled components hear contacts too
    RigidBody& ball = Ball("Ball", {0, 3, 0});
    auto& ballLog = ball.Owner().Add<ContactLog>();
    Seconds(1.5f);

    const ContactLog::Entry* hit = ballLog.First("CollisionEnter");
    // First gives a pointer that may be null, so the test has to stop here before any field is
    // read.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Other->Owner().Name(), "Ground");
    EXPECT_GT(hit->Normal.y, 0.99f) << "toward the ball";
    // The relative velocity is the other party's less the receiver's own. With the ball at -7 the
    // ball reads 0 - (-7) = +7 along a normal of +1, and the ground reads -7 - 0 = -7 along a
    // normal of -1; the product is positive for both.
    EXPECT_GT(Math::Dot(hit->RelativeVelocity, hit->Normal), 5) << "head-on: positive";
    EXPECT_LT(hit->Velocity.y, -5) << "the ball's own fall";
    EXPECT_GT(Math::Dot(hit->Impulse, hit->Normal), 0);
    EXPECT_GE(hit->Points, 1u);
    const ContactLog::Entry* felt = groundLog.First("CollisionEnter");
    ASSERT_TRUE(felt);
    EXPECT_EQ(felt->Other->Owner().Name(), "Ball");
    EXPECT_LT(felt->Normal.y, -0.99f) << "toward the ground";
    EXPECT_GT(Math::Dot(felt->RelativeVelocity, felt->Normal), 5);
    EXPECT_EQ(felt->Velocity, Vec3(0)) << "the ground stands still";
    EXPECT_NEAR(felt->RelativeVelocity.y, hit->Velocity.y, 0.01f) << "what the ground feels is the ball's fall";
    EXPECT_GT(ballLog.Count("CollisionStay"), 10);

    Seconds(3);
    ASSERT_TRUE(ball.IsSleeping());
    // The count is taken once the ball is asleep, so that one stay more in the next ten steps
    // would show. Waking the ball must then bring exactly one for the one step run.
    int stays = ballLog.Count("CollisionStay");
    Frames(10);
    EXPECT_EQ(ballLog.Count("CollisionStay"), stays) << "a sleeping pair stays quiet";
    ball.WakeUp();
    Frames(1);
    EXPECT_EQ(ballLog.Count("CollisionStay"), stays + 1);

    ball.GetTransform().SetPosition({0, 5, 0});
    // Two steps let the ball fall less than a centimetre from its new height, so the exit is not
    // mixed with a second landing.
    Frames(2);
    EXPECT_EQ(ballLog.Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog.Count("CollisionExit"), 1);
}

TEST_F(ContactsTest, ASleepingBodyKeepsItsContactsWithStillCollidersAndFindsThemWherePlaced) {
    Ground();
    // Centred at y = 1 and 2 m tall, the ledge has its top at y = 2. A ball of radius 0.5 placed
    // at y = 2.5 later in the test therefore just touches it.
    StaticBox("Ledge", {10, 1, 0}, {2, 2, 2});
    RigidBody& ball = Ball("Ball", {0, 0.5f, 0});
    auto& ballLog = ball.Owner().Add<ContactLog>();
    Seconds(3);
    ASSERT_TRUE(ball.IsSleeping());
    ASSERT_EQ(ballLog.Count("CollisionEnter"), 1);

    // A new layer matrix makes every pair afresh; the ground still holds the sleeping ball.
    Physics::IgnoreLayerCollision(3, 4);
    // Nothing in this test is put on layers 3 and 4, so the new matrix changes no pair that
    // matters here. An exit or a waking would come from the rebuilding of the pairs alone.
    Frames(2);
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_EQ(ballLog.Count("CollisionExit"), 0);

    // Placed by code, it is not woken, and nothing that moves comes near it: its contacts must still be found.
    ball.GetTransform().SetPosition({10, 2.5f, 0});
    Frames(2);
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_EQ(ballLog.Count("CollisionExit"), 1);
    ASSERT_EQ(ballLog.Count("CollisionEnter"), 2);
    // Searched from the back, because the first enter in the log is the one with the ground. The
    // assertion above has made sure that there is a match, so the iterator may be read.
    auto landed = std::find_if(ballLog.Entries.rbegin(), ballLog.Entries.rend(),
                               [](const ContactLog::Entry& e) { return e.What == "CollisionEnter"; });
    EXPECT_EQ(landed->Other->Owner().Name(), "Ledge");
    EXPECT_GT(landed->Normal.y, 0.99f);
}

// The wheel hangs 0.5 m below the cart and has a radius of 0.3, so its lowest point is 0.8 m under
// the cart's centre against 0.1 m for the cart's own box. The wheel lands first, and that one
// contact must be heard once on the wheel and once on the cart.
TEST_F(ContactsTest, AChildColliderAndItsBodysObjectBothHearAContact) {
    Ground();
    RigidBody& cart = Box("Cart", {0, 2, 0}, {1, 0.2f, 1});
    auto& cartLog = cart.Owner().Add<ContactLog>();
    SceneObject& wheel = SceneObject::Create("Wheel", &cart.GetTransform());
    wheel.GetTransform().SetLocalPosition({0, -0.5f, 0});
    wheel.Add<SphereCollider>().SetRadius(0.3f);
    auto& wheelLog = wheel.Add<ContactLog>();
    Seconds(1.5f);
    EXPECT_EQ(wheelLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(cartLog.Count("CollisionEnter"), 1);
}

// The same cart as in the test before, but with no log on the wheel. The wheel's object has nobody
// to take a stay, and that must not keep the stay from the body's object above it.
TEST_F(ContactsTest, StaysOfAChildColliderWhoseObjectTakesNoneStillReachItsBodysObject) {
    Ground();
    RigidBody& cart = Box("Cart", {0, 2, 0}, {1, 0.2f, 1});
    SceneObject& wheel = SceneObject::Create("Wheel", &cart.GetTransform());
    wheel.GetTransform().SetLocalPosition({0, -0.5f, 0});
    wheel.Add<SphereCollider>().SetRadius(0.3f);
    auto& cartLog = cart.Owner().Add<ContactLog>();
    Seconds(1.5f);
    // Taken when the cart is already resting, so the three steps that follow must add exactly
    // three.
    int stays = cartLog.Count("CollisionStay");
    EXPECT_GT(stays, 0);
    Frames(3);
    EXPECT_EQ(cartLog.Count("CollisionStay"), stays + 3) << "one stay a step, resting on the wheel";
}

// The centres are 1.2 m apart and both balls fall alike, so A meets the ground while B is still
// about 0.2 m above it. A's callback switches B off at that moment, in the middle of the
// reporting, and B must hear nothing at all.
TEST_F(ContactsTest, AContactWhosePartyHasGoneIsDropped) {
    Ground();
    RigidBody& a = Ball("A", {0, 2, 0});
    RigidBody& b = Ball("B", {0, 3.2f, 0});
    auto& logA = a.Owner().Add<ContactLog>();
    auto& logB = b.Owner().Add<ContactLog>();
    // Set before the first step, so that it is in place when A lands. It answers only to the
    // ground, since A could also be touched by B.
    logA.Then = [&](const ContactLog::Entry& e) {
        if (e.What == "CollisionEnter" && e.Other->Owner().Name() == "Ground") b.Owner().SetActive(false);
    };
    Seconds(2);
    EXPECT_EQ(logB.Entries.size(), 0u) << "gone before its turn";
    // A ball may bounce and land again, so only a lower bound is checked.
    EXPECT_GE(logA.Count("CollisionEnter"), 1);
}

TEST_F(ContactsTest, TriggersReportStaticAndSleepingCollidersButNeverTheirOwnBody) {
    Ground();
    RigidBody& crate = Box("Crate", {0, 0.5f, 0});
    // The crate comes to rest before the zone and the sensor exist, so what they report is found
    // around a body that is already lying still.
    Seconds(3);
    SceneObject& zone = StaticBox("Zone", {0, 1, 0}, {3, 3, 3});
    zone.Get<BoxCollider>()->SetTrigger(true);
    auto& zoneLog = zone.Add<ContactLog>();
    auto& crateLog = crate.Owner().Add<ContactLog>();
    SceneObject& sensor = SceneObject::Create("Sensor", &crate.GetTransform());
    sensor.Add<SphereCollider>().SetTrigger(true);
    auto& sensorLog = sensor.Add<ContactLog>();
    // Put to sleep after the sensor has been added, so that the enters below are all reported for
    // a sleeping body.
    crate.Sleep();
    Frames(3);

    EXPECT_EQ(zoneLog.Count("TriggerEnter"), 3) << "ground, crate and the crate's sensor";
    // The crate hears its own box in the zone, its sensor in the zone and its sensor in the
    // ground: three. Its box against its own sensor would be a fourth, and must not occur.
    EXPECT_EQ(crateLog.Count("TriggerEnter"), 3) << "the zone, and through its child the sensor's zone and ground";
    EXPECT_EQ(sensorLog.Count("TriggerEnter"), 2) << "the zone and the ground, not its own crate";
    for (auto& e : sensorLog.Entries) EXPECT_NE(&e.Other->Owner(), &crate.Owner());
    // Three steps give the first one to the enters, and leave the other two for stays.
    EXPECT_GE(zoneLog.Count("TriggerStay"), 3);
    EXPECT_TRUE(crate.IsSleeping()) << "looking does not wake it";

    crate.GetTransform().SetPosition({10, 0.5f, 0});
    Frames(1);
    // At x = 10 the crate is clear of the zone, which ends at x = 1.5. Its box and its sensor each
    // leave the zone, giving two exits; the sensor is still in the ground, so that contact does
    // not end.
    EXPECT_EQ(crateLog.Count("TriggerExit"), 2);
}

// The ball needs 0.6 s at 10 m/s to go from x = 0 to x = 6, straight through a post whose near
// face is at 2.8. With a radius of 0.3 it would stand at about 2.5 if it were stopped, so a limit
// of 5 tells the two cases apart.
TEST_F(ContactsTest, AKinematicBodyThatGivesWayReportsTheBlowButLetsWhatHitsItThrough) {
    RigidBody& post = Box("Post", {3, 1, 0}, {0.4f, 2, 0.4f});
    post.SetKinematic(true);
    post.SetGivesWay(true);
    auto& postLog = post.Owner().Add<ContactLog>();
    RigidBody& ball = Ball("Ball", {0, 1, 0}, 0.3f, 75);
    ball.SetUseGravity(false);
    ball.SetVelocity({10, 0, 0});
    Seconds(0.6f);
    EXPECT_GT(ball.Position().x, 5) << "stopped at the post";
    EXPECT_NEAR(ball.Velocity().x, 10, 0.1f);
    const ContactLog::Entry* hit = postLog.First("CollisionEnter");
    ASSERT_TRUE(hit) << "the post never felt it";
    EXPECT_EQ(hit->Other->Owner().Name(), "Ball");
    // Only the size of the blow matters here, so the sign is taken off; the first test checks the
    // sign.
    EXPECT_GT(std::abs(Math::Dot(hit->RelativeVelocity, hit->Normal)), 5) << "the blow's speed along its normal";

    // Firm again, or dynamic, the same post stops the ball.
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "firm" : "dynamic, still marked to give way");
        // The two settings are turned opposite ways. The first round is kinematic without giving
        // way, the second gives way without being kinematic, which shows that the mark has an
        // effect on a kinematic body only.
        post.SetGivesWay(!kinematic);
        post.SetKinematic(kinematic);
        // There is no ground in this test, so a dynamic post would drop out of the ball's way.
        post.SetUseGravity(false);
        post.GetTransform().SetPose({3, 1, 0}, Math::Identity);
        post.SetVelocity(Vec3(0));
        // Heavy against the ball's 75, so that even the dynamic post barely yields. If both went
        // on together they would move at 10 * 75 / 1075, about 0.7 m/s, and the ball would end
        // near x = 2.7, still under the limit of 3.
        post.SetMass(1000);
        ball.GetTransform().SetPosition({0, 1, 0});
        ball.SetVelocity({10, 0, 0});
        Seconds(0.6f);
        EXPECT_LT(ball.Position().x, 3);
        EXPECT_LT(ball.Velocity().x, 5);
    }
}

TEST_F(ContactsTest, AComponentAddedToAnObjectThatTookNoStayCallsHearsThemFromTheNextStep) {
    SceneObject& zone = StaticBox("Zone", {0, 1, 0}, {3, 3, 3});
    zone.Get<BoxCollider>()->SetTrigger(true);
    RigidBody& crate = Box("Crate", {0, 1, 0});
    // With no ground below, being kinematic is what keeps the crate hanging inside the zone.
    crate.SetKinematic(true);
    Frames(5); // the crate's own components have no stay hooks, and the engine has learnt so
    auto& crateLog = crate.Owner().Add<ContactLog>();
    Frames(3);
    EXPECT_EQ(crateLog.Count("TriggerStay"), 3);
    // Now the trigger's side gets its first listener, in the middle of a contact that has long
    // begun. It must hear the next two steps, while the crate's count goes on undisturbed from 3
    // to 5.
    auto& zoneLog = zone.Add<ContactLog>();
    Frames(2);
    EXPECT_EQ(zoneLog.Count("TriggerStay"), 2);
    EXPECT_EQ(crateLog.Count("TriggerStay"), 5);
}

TEST_F(ContactsTest, ATriggerOnABodyFollowsAScaledMeshFromTriangleToTriangleAndLeavesItWhenLifted) {
    // Two squares of two triangles each, side by side along x; scaled twice up, they lie at y = 1. A wall
    // far off makes the mesh's box tall enough to hold the trigger wherever it goes.
    auto mesh = std::make_shared<MeshData>();
    mesh->Positions = {{-2, 0.5f, -1}, {-2, 0.5f, 1}, {0, 0.5f, 1}, {0, 0.5f, -1}, {2, 0.5f, 1},
                       {2, 0.5f, -1},  {-2, -1, 5},   {2, -1, 5},   {0, 2, 5}};
    // The first two triangles are the square left of x = 0, the next two the square right of it,
    // and the last is the far wall. The squares share the edge between corners 2 and 3.
    mesh->Indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5, 6, 7, 8};
    SceneObject& road = SceneObject::Create("Road");
    road.GetTransform().SetLocalScale(Vec3(2));
    road.Add<MeshCollider>().SetMesh(mesh);
    // The sensor hangs 0.5 m under the cart, so with the cart at y = 1.5 its centre lies in the
    // plane of the scaled squares. At x = -0.5 and with a radius of 0.3 it reaches from -0.8 to
    // -0.2 and touches the left square only.
    RigidBody& cart = Box("Cart", {-0.5f, 1.5f, 0}, Vec3(0.2f));
    cart.SetKinematic(true);
    SceneObject& sensor = SceneObject::Create("Sensor", &cart.GetTransform());
    sensor.GetTransform().SetLocalPosition({0, -0.5f, 0});
    sensor.Add<SphereCollider>().SetRadius(0.3f);
    sensor.Get<SphereCollider>()->SetTrigger(true);
    auto& log = sensor.Add<ContactLog>();
    auto count = [&](std::string_view what) {
        int n = 0;
        // Other is tested before it is followed, because the other party of an old entry may be
        // gone by the time the log is read.
        for (auto& e : log.Entries) n += e.What == what && e.Other && &e.Other->Owner() == &road;
        return n;
    };
    Frames(2);
    ASSERT_EQ(count("TriggerEnter"), 1);
    cart.GetTransform().SetPosition({1, 1.5f, 0}); // onto the other square, within the reach already searched
    Frames(2);
    EXPECT_EQ(count("TriggerExit"), 0);
    // The first two steps gave one enter and one stay, and the two after the move give two stays
    // more. Passing to other triangles of the same mesh counts as one unbroken contact.
    EXPECT_EQ(count("TriggerStay"), 3);
    // The sensor's centre is now at y = 0.5 and its top at 0.8, below the squares at y = 1. A
    // search that forgot the scale would still find them at 0.5 and report no exit.
    cart.GetTransform().SetPosition({1, 1, 0}); // 0.2 m under the scaled triangles, on the unscaled ones
    Frames(1);
    EXPECT_EQ(count("TriggerExit"), 1);
}

TEST_F(ContactsTest, EnablingATriggerInsideReportsEnterAndDeactivatingReportsNoExit) {
    StaticBox("Post", {0, 0, 0}, Vec3(1));
    SceneObject& zone = StaticBox("Zone", {0, 0, 0}, Vec3(3));
    auto& box = *zone.Get<BoxCollider>();
    box.SetTrigger(true);
    auto& log = zone.Add<ContactLog>();
    Frames(2);
    ASSERT_EQ(log.Count("TriggerEnter"), 1);
    // Switching the trigger off ends the contact without an exit, and also forgets it, so that the
    // post counts as new when the trigger is back.
    box.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log.Count("TriggerExit"), 0);
    box.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(log.Count("TriggerEnter"), 2);
    // No step is run between the two calls. The contact must be forgotten by the switching itself,
    // not by a step that finds the zone gone.
    zone.SetActive(false);
    zone.SetActive(true);
    Frames(1);
    EXPECT_EQ(log.Count("TriggerExit"), 0);
    EXPECT_EQ(log.Count("TriggerEnter"), 3);
}

TEST_F(ContactsTest, AStillTriggerSwitchedOffReportsNothingAndSwitchedOnReportsWhatLiesInItThenAtOnce) {
    // A zone switched off and on across another trigger that stays on; what happens while it is off must show in
    // the first step after it is back.
    struct Row {
        const char* What;
        std::function<void(SceneObject& zone, SceneObject& post, BoxCollider& box)> WhileOff;
        // Must be listed in alphabetical order, because the names read from the log are sorted
        // before the two are compared.
        std::vector<std::string_view> Enters; ///< the zone's, in the step it is back
        bool WholeObject = false;             ///< switched as an object rather than as a component
    };
    // Holds what a row adds to the scene, so that the end of the loop can destroy it. It is
    // declared before the rows because one of them captures it by reference.
    std::vector<Ref<SceneObject>> made;
    const Row rows[] = {
        {"nothing changes", [](SceneObject&, SceneObject&, BoxCollider&) {}, {"Cross", "Ground", "Post"}},
        {"nothing changes, the object switched",
         [](SceneObject&, SceneObject&, BoxCollider&) {},
         {"Cross", "Ground", "Post"},
         true},
        {"the post is moved away",
         [](SceneObject&, SceneObject& post, BoxCollider&) {
             post.GetTransform().SetPosition({30, 0, 0});
         },
         {"Cross", "Ground"}},
        {"the post is destroyed",
         [this](SceneObject&, SceneObject& post, BoxCollider&) { Destroy(post); },
         {"Cross", "Ground"}},
        {"a box is placed inside",
         [this, &made](SceneObject&, SceneObject&, BoxCollider&) {
             made.push_back(&StaticBox("Crate", {-1, 0.5f, 0}, Vec3(0.5f)));
         },
         {"Crate", "Cross", "Ground", "Post"}},
        {"the zone is moved onto another post",
         [](SceneObject& zone, SceneObject&, BoxCollider&) {
             // The zone now spans x from 18.5 to 21.5, which takes in the other post at 21 and
             // leaves the cross and the first post behind.
             zone.GetTransform().SetPosition({20, 0.5f, 0});
         },
         {"Ground", "Other"}},
        {"the zone is made smaller than the gap to the post",
         [](SceneObject&, SceneObject&, BoxCollider& box) {
             // The zone now reaches only 0.2 m from its centre along x, and the post begins at
             // 0.75. Its height stays 2, so it still dips into the ground.
             box.SetSize({0.4f, 2, 0.4f});
         },
         {"Cross", "Ground"}},
    };
    for (const Row& row : rows) {
        SceneObject& ground = Ground(100);
        SceneObject& post = StaticBox("Post", {1, 0.5f, 0}, Vec3(0.5f));
        SceneObject& other = StaticBox("Other", {21, 0.5f, 0}, Vec3(0.5f));
        SceneObject& zone = StaticBox("Zone", {0, 0.5f, 0}, {3, 2, 1});
        SceneObject& cross = StaticBox("Cross", {0, 0.5f, 0}, {1, 2, 3});
        auto& box = *zone.Get<BoxCollider>();
        box.SetTrigger(true);
        cross.Get<BoxCollider>()->SetTrigger(true);
        auto& log = zone.Add<ContactLog>();
        // One row destroys the post itself. This reference tells at the end of the loop whether it
        // is still there to be destroyed.
        Ref<SceneObject> postLeft = &post;
        // Reads the log from a given entry on, so that each check sees only what has been reported
        // since that point.
        auto entered = [&](size_t from) {
            std::vector<std::string_view> names;
            for (size_t i = from; i < log.Entries.size(); ++i)
                if (log.Entries[i].What == "TriggerEnter" && log.Entries[i].Other)
                    names.push_back(log.Entries[i].Other->Owner().Name());
            std::ranges::sort(names);
            return names;
        };
        auto switchTo = [&](bool on) {
            if (row.WholeObject)
                zone.SetActive(on);
            else
                box.SetEnabled(on);
        };
        Frames(2);
        ASSERT_EQ(entered(0), (std::vector<std::string_view>{"Cross", "Ground", "Post"})) << row.What;
        switchTo(false);
        size_t before = log.Entries.size();
        // A step is run with the zone off before the change and another after it, so the change
        // falls in steps that the zone takes no part in.
        Frames(1);
        row.WhileOff(zone, post, box);
        Frames(1);
        // The whole log is compared, not just the enters: while off, the zone may add no stay and
        // no exit either.
        EXPECT_EQ(log.Entries.size(), before) << row.What << ": reported while off";
        switchTo(true);
        Frames(1);
        EXPECT_EQ(entered(before), row.Enters) << row.What;
        before = log.Entries.size();
        Frames(1);
        // A second step makes sure that what was reported on coming back is now held as known, and
        // not found anew each time.
        EXPECT_TRUE(entered(before).empty()) << row.What << ": entered twice";
        for (SceneObject* object : {&zone, &cross, &other, &ground}) Destroy(*object);
        if (postLeft) Destroy(*postLeft);
        for (Ref<SceneObject>& object : made) Destroy(*object);
        made.clear();
        // Lets a step pass with this row's objects gone before the next row sets up others with
        // the same names.
        Frames(1);
    }
}

TEST_F(ContactsTest, AStillTriggerFollowsEveryStillColliderThatMovesComesGoesOrChangesLayerAndTheBodiesAmongThem) {
    SceneObject& zone = StaticBox("Zone", {0, 0, 0}, Vec3(3));
    zone.Get<BoxCollider>()->SetTrigger(true);
    auto& log = zone.Add<ContactLog>();
    SceneObject& inside = StaticBox("Inside", {0, 0, 0}, Vec3(1));
    SceneObject& outside = StaticBox("Outside", {10, 0, 0}, Vec3(1));
    auto count = [&](std::string_view what, const SceneObject& other) {
        int n = 0;
        for (auto& e : log.Entries) n += e.What == what && e.Other && &e.Other->Owner() == &other;
        return n;
    };
    // The first step gives the enter and the next two a stay each.
    Frames(3);
    ASSERT_EQ(count("TriggerEnter", inside), 1);
    EXPECT_EQ(count("TriggerStay", inside), 2) << "what it found stays reported while nothing moves";
    EXPECT_EQ(count("TriggerEnter", outside), 0);

    // Three changes fall in one step: one box comes in, spanning 0.5 to 1.5 in a zone that ends at
    // 1.5, one goes, and one appears where it has no effect.
    outside.GetTransform().SetPosition({1, 0, 0});
    inside.GetTransform().SetPosition({50, 0, 0});
    StaticBox("FarAway", {100, 0, 0}, Vec3(1));
    Frames(1);
    EXPECT_EQ(count("TriggerEnter", outside), 1);
    EXPECT_EQ(count("TriggerExit", inside), 1);

    // More changes in one step than are kept one by one: everything is looked at again.
    for (int i = 0; i < 300; ++i) StaticBox("Crowd", {200 + float(i) * 2, 0, 0}, Vec3(1));
    // The one change that matters is made after the 300 others, so it would be lost if changes
    // past some number were simply dropped.
    outside.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_EQ(count("TriggerExit", outside), 1);

    inside.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    ASSERT_EQ(count("TriggerEnter", inside), 2);
    Physics::IgnoreLayerCollision(0, 5);
    // The new matrix gets a step of its own. The exit that follows then comes from the box
    // changing its layer and not from the matrix.
    Frames(1);
    inside.SetLayer(5);
    Frames(1);
    EXPECT_EQ(count("TriggerExit", inside), 2) << "moved to a layer that the zone's ignores";
    inside.SetLayer(0);
    Frames(1);
    EXPECT_EQ(count("TriggerEnter", inside), 3) << "and back";
    Physics::IgnoreLayerCollision(0, 5, false);
    inside.Get<BoxCollider>()->SetEnabled(false);
    Frames(1);
    // Counted after the step in which the collider went, so that only stays reported for something
    // no longer there would raise it.
    int stays = count("TriggerStay", inside);
    Frames(2);
    EXPECT_EQ(count("TriggerStay", inside), stays) << "a collider switched off is no longer there";

    // Without gravity the ball stays at y = 4, clear of the zone, which ends at 1.5. It is then
    // placed inside by code, while none of the still colliders changes.
    RigidBody& ball = Ball("Ball", {0, 4, 0});
    ball.SetUseGravity(false);
    Frames(1);
    EXPECT_EQ(count("TriggerEnter", ball.Owner()), 0);
    ball.GetTransform().SetPosition({0, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(count("TriggerEnter", ball.Owner()), 1) << "bodies are tested in every step";
}

TEST_F(ContactsTest, AChangeInsideAStillTriggerLeavesWhatItMissesReportedAndFindsWhatItTouchesAgain) {
    // A long zone with a box at each end, one in the middle and one astride its edge. Each change below happens
    // inside the zone, beside some of them and away from others: those that stay inside are reported in every
    // step without a new enter, and the one that leaves has its exit.
    SceneObject& zone = StaticBox("Zone", {0, 0, 0}, {10, 2, 2});
    zone.Get<BoxCollider>()->SetTrigger(true);
    auto& log = zone.Add<ContactLog>();
    StaticBox("Left", {-4, 0, 0}, Vec3(1));
    SceneObject& middle = StaticBox("Middle", {0, 0, 0}, Vec3(1));
    SceneObject& right = StaticBox("Right", {4, 0, 0}, Vec3(1));
    SceneObject& edge = StaticBox("Edge", {5.2f, 0, 0}, Vec3(1));
    auto count = [&](std::string_view what, std::string_view name) {
        int n = 0;
        for (auto& e : log.Entries) n += e.What == what && e.Other && e.Other->Owner().Name() == name;
        return n;
    };
    // Set before the first step, so that the last change in the table is the box's new layer
    // alone.
    Physics::IgnoreLayerCollision(0, 5);
    Frames(2);
    // Filled in by one row and used by a later one, so the changes must be made in the order in
    // which they are listed.
    SceneObject* newcomer = nullptr;
    struct Change {
        const char* What;
        std::function<void()> Make;
        std::vector<std::string_view> Inside; ///< of the four, after the change
        std::string_view Enters = {};         ///< a newcomer
    };
    const Change changes[] = {
        {"the middle box moves a little",
         [&] {
             middle.GetTransform().SetPosition({0.3f, 0, 0});
         },
         {"Left", "Middle", "Right", "Edge"}},
        {"a box appears beside the right one",
         [&] {
             // Spans 2.5 to 3.5 and so meets the right box, which begins at 3.5. That neighbour
             // must not be entered again because of it.
             newcomer = &StaticBox("Newcomer", {3, 0, 0}, Vec3(1));
         },
         {"Left", "Middle", "Right", "Edge"},
         "Newcomer"},
        {"a box beyond the zone appears, touching the edge one",
         [&] {
             // Spans 5.6 to 6.6: it overlaps the edge box, which ends at 5.7, but not the zone,
             // which ends at 5.
             StaticBox("Beyond", {6.1f, 0, 0}, Vec3(1));
         },
         {"Left", "Middle", "Right", "Edge"}},
        {"the newcomer goes", [&] { Destroy(*newcomer); }, {"Left", "Middle", "Right", "Edge"}},
        {"the edge box is pushed out",
         [&] {
             // The edge box now begins at 5.3, just outside the zone.
             edge.GetTransform().SetPosition({5.8f, 0, 0});
         },
         {"Left", "Middle", "Right"}},
        {"the right box changes to a layer that the zone ignores", [&] { right.SetLayer(5); }, {"Left", "Middle"}},
    };
    std::vector<std::string_view> inside = {"Left", "Middle", "Right", "Edge"};
    for (std::string_view name : inside) ASSERT_EQ(count("TriggerEnter", name), 1) << name;
    for (const Change& change : changes) {
        std::vector<int> stays;
        // Counts from before the change, one for each box still inside. A box that stays must gain
        // exactly one in the single step that follows, and one that leaves must gain none.
        for (std::string_view name : inside) stays.push_back(count("TriggerStay", name));
        change.Make();
        Frames(1);
        for (size_t i = 0; i < inside.size(); ++i) {
            bool stayed = std::ranges::find(change.Inside, inside[i]) != change.Inside.end();
            EXPECT_EQ(count("TriggerEnter", inside[i]), 1) << change.What << ": " << inside[i] << " entered again";
            EXPECT_EQ(count("TriggerExit", inside[i]), stayed ? 0 : 1) << change.What << ": " << inside[i];
            EXPECT_EQ(count("TriggerStay", inside[i]), stays[i] + (stayed ? 1 : 0)) << change.What << ": " << inside[i];
        }
        if (!change.Enters.empty()) {
            EXPECT_EQ(count("TriggerEnter", change.Enters), 1) << change.What;
        }
        // A box that has left is no longer followed, so each exit is checked only in the step
        // where it happens.
        inside = change.Inside;
    }
    EXPECT_EQ(count("TriggerEnter", "Beyond"), 0);
    Physics::IgnoreLayerCollision(0, 5, false);
}

// A block streamed in or out changes hundreds of still colliders in one step, far more than are gone through one
// by one; a change inside the zone in the same step is still seen, coming or leaving, and what the zone already
// held is not entered again.
TEST_F(ContactsTest, AStillTriggerSeesAChangeInsideItAmongHundredsOfChangesElsewhere) {
    SceneObject& zone = StaticBox("Zone", {0, 0, 0}, {10, 2, 2});
    zone.Get<BoxCollider>()->SetTrigger(true);
    auto& log = zone.Add<ContactLog>();
    StaticBox("Kept", {-4, 0, 0}, Vec3(1));
    Frames(2);
    auto count = [&](std::string_view what, std::string_view name) {
        return std::ranges::count_if(
            log.Entries, [&](const auto& e) { return e.What == what && e.Other && e.Other->Owner().Name() == name; });
    };
    ASSERT_EQ(count("TriggerEnter", "Kept"), 1);
    std::vector<SceneObject*> block;
    // A grid of 30 by 20 boxes, 2 m apart and starting at x = 200. Number 31, for example, stands
    // at x = 202 and z = 2.
    for (int i = 0; i < 600; ++i)
        block.push_back(&StaticBox("Block", {200.f + float(i % 30) * 2, 0, float(i / 30) * 2}, Vec3(1)));
    SceneObject& newcomer = StaticBox("Newcomer", {3, 0, 0}, Vec3(1));
    // The 600 far boxes and the one near box all arrive in this single step.
    Frames(1);
    EXPECT_EQ(count("TriggerEnter", "Newcomer"), 1);
    EXPECT_EQ(count("TriggerEnter", "Kept"), 1) << "entered again";
    for (SceneObject* box : block) Destroy(*box);
    // Spanning 7.5 to 8.5, the box is now out of the zone, which ends at 5. It leaves in the same
    // step as the 600 boxes are destroyed.
    newcomer.GetTransform().SetPosition({8, 0, 0});
    Frames(1);
    EXPECT_EQ(count("TriggerExit", "Newcomer"), 1);
    EXPECT_EQ(count("TriggerExit", "Kept"), 0);
    EXPECT_EQ(count("TriggerEnter", "Block"), 0);
}

TEST_F(ContactsTest, ATriggerOnAMovingKinematicBoneReportsWhatItSweepsThrough) {
    // The fist circles at 1 m from the arm's axis, and halfway through a quarter turn it is at x =
    // z = 0.71, the target's centre. At the start and at the end it is clear of the target.
    SceneObject& target = StaticBox("Target", {0.71f, 1, 0.71f}, {0.5f, 2, 0.5f});
    auto& targetLog = target.Add<ContactLog>();
    SceneObject& arm = SceneObject::Create("Arm");
    arm.GetTransform().SetPosition({0, 1, 0});
    arm.Add<RigidBody>().SetKinematic(true);
    ContactLog& fistLog = Fist(arm.GetTransform(), {0, 0, 1});
    Frames(1);
    // Animation swings the arm round: the fist passes through the target.
    for (int i = 1; i <= 18; ++i) {
        // Five degrees at a radius of 1 m carry the fist about 0.09 m a step, less than its own
        // radius of 0.2, so it cannot jump over the target.
        arm.GetTransform().SetEuler({0, float(i) * 5, 0});
        Frames(1);
    }
    const ContactLog::Entry* hit = fistLog.First("TriggerEnter");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Other->Owner().Name(), "Target");
    EXPECT_EQ(targetLog.Count("TriggerEnter"), 1);
}

TEST_F(ContactsTest, ATriggerRidingABodySeesStillCollidersComeMoveGoAndChangeLayerNearItAndOnItsWay) {
    SceneObject& cart = SceneObject::Create("Cart");
    cart.Add<RigidBody>().SetKinematic(true);
    SceneObject& sensor = SceneObject::Create("Sensor", &cart.GetTransform());
    auto& box = sensor.Add<BoxCollider>();
    // The sensor reaches 1 m from the cart on each side, and the checks below measure from there.
    box.SetSize(Vec3(2));
    box.SetTrigger(true);
    auto& log = sensor.Add<ContactLog>();
    auto count = [&](std::string_view what, const SceneObject& other) {
        int n = 0;
        for (auto& e : log.Entries) n += e.What == what && e.Other && &e.Other->Owner() == &other;
        return n;
    };
    SceneObject& post = StaticBox("Post", {0.5f, 0, 0}, Vec3(1));
    Frames(3);
    ASSERT_EQ(count("TriggerEnter", post), 1);
    EXPECT_EQ(count("TriggerStay", post), 2);

    // Changes close by, with the cart standing: moved out, one put down, one put on an ignored layer.
    post.GetTransform().SetPosition({2.6f, 0, 0});
    SceneObject& crate = StaticBox("Crate", {-0.5f, 0, 0}, Vec3(1));
    Frames(1);
    EXPECT_EQ(count("TriggerExit", post), 1);
    EXPECT_EQ(count("TriggerEnter", crate), 1);
    Physics::IgnoreLayerCollision(0, 5);
    crate.SetLayer(5);
    Frames(1);
    EXPECT_EQ(count("TriggerExit", crate), 1);
    Physics::IgnoreLayerCollision(0, 5, false);
    // Switched off before a step is run with the old matrix, or the crate would enter again now
    // that its layer is no longer ignored.
    crate.Get<BoxCollider>()->SetEnabled(false);
    Frames(1);

    // Driven along in small steps, out of the box searched at first: it meets what lies on its way.
    SceneObject& wall = StaticBox("Wall", {8, 0, 0}, {1, 4, 4});
    float enteredAt = 0; // the sensor's front when it first met the wall, whose face is at 7.5
    // Zero stands for not yet met, and the loop ends at the first meeting. With steps of 0.1 m the
    // front is at 7.5 in step 65.
    for (int i = 1; i <= 80 && enteredAt == 0; ++i) {
        cart.GetTransform().SetPosition({float(i) * 0.1f, 0, 0});
        Frames(1);
        if (count("TriggerEnter", wall) > 0) enteredAt = float(i) * 0.1f + 1;
    }
    // The front moves 0.1 m a step, so a tolerance of 0.06 admits the step that brings it to the
    // wall's face and neither of its neighbours.
    EXPECT_NEAR(enteredAt, 7.5f, 0.06f);
    EXPECT_EQ(count("TriggerEnter", post), 2) << "passed on the way";
    // The post was moved to 2.1 to 3.1 and the sensor's rear ends at 5.5, so the sensor has gone
    // all the way through it.
    EXPECT_EQ(count("TriggerExit", post), 2);

    // Taken away while inside, among more changes in one step than are kept one by one.
    for (int i = 0; i < 300; ++i) StaticBox("Crowd", {200 + float(i) * 2, 0, 0}, Vec3(1));
    wall.Get<BoxCollider>()->SetEnabled(false);
    Frames(1);
    // Counted after the step that took the wall away; from here on the wall may not be reported
    // again.
    int stays = count("TriggerStay", wall);
    Frames(2);
    EXPECT_EQ(count("TriggerStay", wall), stays);
}

TEST_F(ContactsTest, ATriggerSwungFromAWalkingBodyMeetsABodyStandingStillAwakeOrAsleepNotOnlyItsSensor) {
    // A fist on a walking hero's hand, swung through someone who stands still with a wide sensor of her own.
    struct Row {
        const char* Name;
        bool Asleep;
        bool Walking; // the hero's body moves along as well as the hand
    };
    Ground();
    float z = 0; // each row stands apart from the others
    for (const Row& row :
         {Row{"awake", false, false}, Row{"asleep", true, false}, Row{"asleep, hero walking", true, true}}) {
        SCOPED_TRACE(row.Name);
        // The sensors have a radius of 4, so rows 12 m apart do not reach into each other.
        z += 12;
        RigidBody& person = Box("Person", {0, 0.9f, z}, {0.6f, 1.8f, 0.4f}, 60);
        SceneObject& sensor = SceneObject::Create("Sensor", &person.GetTransform());
        sensor.Add<SphereCollider>().SetRadius(4);
        sensor.Get<SphereCollider>()->SetTrigger(true);
        RigidBody& hero = Box("Hero", {-1.6f, 0.9f, z}, {0.6f, 1.8f, 0.4f}, 80);
        hero.SetLocks({true, true, true});
        ContactLog& log = Fist(hero.GetTransform(), {0.3f, 0.5f, 0});
        Transform& fist = log.GetTransform();
        // Both bodies come to rest first, so that in the sleeping rows the person is put to sleep
        // from a settled pose.
        Seconds(1);
        if (row.Asleep) person.Sleep();
        Frames(2);
        auto count = [&](std::string_view what, const SceneObject& other) {
            int n = 0;
            for (auto& e : log.Entries) n += e.What == what && e.Other && &e.Other->Owner() == &other;
            return n;
        };
        // The fist starts inside the wide sensor but short of the body. What is already known of
        // the sensor must not hide the body when the fist gets there later.
        ASSERT_EQ(count("TriggerEnter", sensor), 1);
        ASSERT_EQ(count("TriggerEnter", person.Owner()), 0);

        // The swing reaches out and back, a few centimetres a frame, as the animation carries the hand.
        for (int i = 1; i <= 30; ++i) {
            // Grows to 1.5 m in step 15 and shrinks to zero in step 30. With a standing hero the
            // fist goes from x = -1.3 to 0.2, inside the body that spans -0.3 to 0.3, and back
            // out.
            float reach = i <= 15 ? float(i) * 0.1f : float(30 - i) * 0.1f;
            fist.SetLocalPosition({0.3f + reach, 0.5f, 0});
            // Set afresh before each step, since contact with the ground could slow the hero. In
            // 30 steps he covers about 0.25 m and stays clear of the person.
            if (row.Walking) hero.SetVelocity({0.5f, 0, 0});
            Frames(1);
        }
        EXPECT_EQ(count("TriggerEnter", person.Owner()), 1) << "the swing passed through her";
        EXPECT_EQ(count("TriggerExit", person.Owner()), 1) << "and out again";
        EXPECT_EQ(count("TriggerExit", sensor), 0);
        if (!row.Walking) {
            EXPECT_EQ(person.IsSleeping(), row.Asleep) << "looking does not wake her";
        }
    }
}

} // namespace

// A rocket leaves from inside the vehicle that fires it. Either body may name the other; the pass covers the
// vehicle's child colliders too, and ends when it is let go.
TEST_F(ContactsTest, ABodyPassesThroughTheOneItNamesWithItsChildCollidersAndStrikesItOnceLetGo) {
    Ground();
    struct Case {
        const char* name;
        bool rocketNames; ///< else the vehicle names the rocket
        float height;     ///< 1 through the hull, 2 through the cabin above it
    };
    const Case cases[] = {
        {"rocket names the hull", true, 1}, {"vehicle names the rocket", false, 1}, {"through the cabin", true, 2}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody& vehicle = Box("Vehicle", {0, 1, z}, {2, 1, 2}, 1000);
        SceneObject& cabin = SceneObject::Create("Cabin", &vehicle.GetTransform());
        cabin.GetTransform().SetLocalPosition({0, 1, 0});
        cabin.Add<BoxCollider>().SetSize(Vec3(1));
        auto& vehicleLog = vehicle.Owner().Add<ContactLog>();
        // Counted in the vehicle's own log, which also hears what strikes the cabin, since the
        // cabin is a child collider of its body.
        auto struck = [&] {
            int n = 0;
            for (const ContactLog::Entry& e : vehicleLog.Entries)
                n += e.What == "CollisionEnter" && e.Other && e.Other->Owner().Name() == "Rocket";
            return n;
        };
        RigidBody& rocket = Ball("Rocket", {-3, c.height, z}, 0.2f);
        rocket.SetUseGravity(false);
        (c.rocketNames ? rocket : vehicle).SetPassesThrough(c.rocketNames ? &vehicle : &rocket);
        rocket.SetVelocity({20, 0, 0});
        // At 20 m/s the rocket would go from x = -3 to 7 in this time, through a vehicle that
        // spans -1 to 1.
        Seconds(0.5f);
        EXPECT_GT(PositionOf(rocket).x, 5) << "it flew on through";
        EXPECT_EQ(struck(), 0);

        (c.rocketNames ? rocket : vehicle).SetPassesThrough(nullptr);
        // Back to the same start for a second run. Only the permission to pass has changed, so a
        // different result can come from nothing else.
        rocket.GetTransform().SetPosition({-3, c.height, z});
        rocket.SetVelocity({20, 0, 0});
        Seconds(0.5f);
        EXPECT_LT(PositionOf(rocket).x, 0) << "let go, it strikes the vehicle";
        EXPECT_EQ(struck(), 1);
        // Moves the next case 10 m aside, away from the vehicle and the rocket that this one
        // leaves behind.
        z += 10;
    }
}
