/*
 * Checks how much health blasts take from targets at known distances, and whom they freeze, throw
 * or leave alone. The fixture puts a faction manager in the test world; most tests then add
 * targets on the x axis, run a frame, fire a blast from the origin with Init and read the result.
 * The frost test skips Init and asks FillMessage directly for the damage and freeze time at a
 * point.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/damage/HitEntity.h"

using namespace Engine;
using namespace Game;

namespace {

class ExplosionTest : public Testing::WorldTest {
protected:
    // The profile member is constructed before SetUp runs, so it is already in place when the
    // manager is added here.
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject::Create("Managers").Add<FactionsManager>();
    }
    Testing::TemporaryProfile profile; // the factions read the player's saved standings when they wake
    /// A 1000-health target whose nearest point lies `distance` metres from the origin along +x.
    HitEntity& Single(float distance) {
        SceneObject& object = SceneObject::Create("Target");
        object.Add<SphereCollider>().SetRadius(0.25f);
        // The centre sits one radius beyond the wanted distance: for 4 m it is at x = 4.25, which
        // puts the near side of the 0.25 m sphere at exactly 4.
        object.GetTransform().SetPosition({distance + 0.25f, 0, 0});
        HitEntity& entity = object.Add<HitEntity>();
        // Max is set before Initialization so that the life starts full at 1000, and a 100-point
        // blast cannot kill the target and blur the measurement.
        entity.Health.Max = 1000;
        entity.Initialization(true, true);
        return entity;
    }
    template <class T>
    T& Blast() {
        return SceneObject::Create("Blast").Add<T>();
    }
    // A heal would show up as a negative loss, so comparing with zero catches it too.
    static float Lost(const HitEntity& entity) { return entity.Health.Max - entity.Health.Current; }
};

TEST_F(ExplosionTest, ASimpleBlastFallsOffLinearlyToNothingAtItsRangeAndNeverHeals) {
    struct Case {
        float Distance, Lost;
    } cases[] = {{0, 100}, {4, 60}, {9.5f, 5}, {10, 0}};
    // Damage is 100 x (1 - distance / 10): 4 m costs 60, 9.5 m costs 5, and the edge itself costs
    // nothing. Each target is destroyed before the next case, so that only one stands on the axis
    // at a time.
    for (Case c : cases) {
        HitEntity& target = Single(c.Distance);
        Frames(1);
        Blast<ExplosionSimple>().Init(nullptr, 100, 10, 1000.0f, {});
        EXPECT_NEAR(Lost(target), c.Lost, 0.05f) << c.Distance;
        Destroy(target.Owner());
        Frames(1);
    }
    HitEntity& near = Single(2);
    Frames(1);
    Blast<ExplosionSimple>().Init(nullptr, 100, 0, 1000.0f, {});
    EXPECT_EQ(Lost(near), 0) << "a blast without range reaches nothing";
}

TEST_F(ExplosionTest, AWallSheltersAndAnIgnoredObjectIsLeftAlone) {
    // Without the wall this target would lose 50. The wall is 0.2 m thick around x = 4, so it lies
    // between the blast and the near side at 5 m.
    HitEntity& behind = Single(5);
    HitEntity& ignored = Single(3);
    SceneObject& wall = SceneObject::Create("Wall");
    constexpr int WallLayer = 7;
    wall.SetLayer(WallLayer);
    wall.Add<BoxCollider>().SetSize({0.2f, 4, 4});
    wall.GetTransform().SetPosition({4, 0, 0});
    // Moved to the other side, 3 m away, where the wall cannot shelter it: only the ignore list
    // keeps it from losing 70.
    ignored.GetTransform().SetPosition({-3.25f, 0, 0});
    Frames(1);
    ExplosionSimple& blast = Blast<ExplosionSimple>();
    // The mask has to be set before Init, because Init deals the damage at once.
    blast.ExplosionBlockerLayerMask = LayerMask{}.With(WallLayer);
    blast.Init(nullptr, 100, 10, 1000.0f, {&ignored.Owner()});
    EXPECT_EQ(Lost(behind), 0);
    EXPECT_EQ(Lost(ignored), 0);
}

TEST_F(ExplosionTest, AFrostBlastFreezesLongestAtItsCentreAndALaunchOfForce100FreezesOnePeriod) {
    FrostExplosion& blast = Blast<FrostExplosion>();
    blast.freezeTimeSeconds = 2;
    blast.EvaluateForce(100);
    EXPECT_FLOAT_EQ(blast.ActualFreezeTime, 2);
    blast.range = 10;
    blast.maxDamage = 100;
    blast.FillMessage({4, 0, 0});
    // Damage falls with the square of the distance, 100 x (1 - 0.4 x 0.4) = 84, while the freeze
    // keeps 0.8 of its 2 s: the two follow different curves.
    EXPECT_NEAR(blast.currentMessage.Damage, 84, 1e-3f);
    EXPECT_NEAR(blast.currentMessage.FreezeTime, 0.8f * 2, 1e-4f);
    // At twice the range the same formula would give 100 x (1 - 4) = -300, so the result has to be
    // cut off at zero.
    blast.FillMessage({20, 0, 0});
    EXPECT_EQ(blast.currentMessage.Damage, 0) << "beyond the range nothing, not a heal";
    EXPECT_EQ(blast.currentMessage.FreezeTime, 0);
}

TEST_F(ExplosionTest, TheOlderBlastHurtsEachEntityOnceHoweverManyCollidersItHas) {
    SceneObject& body = SceneObject::Create("Body");
    HitEntity& entity = body.Add<HitEntity>();
    entity.Health.Max = 1000;
    entity.Initialization(true, true);
    // The spheres' near sides lie 4.0, 3.9 and 3.8 m away. One hit stays between the bounds of 55
    // and 70 below, while a hit for each collider would go far beyond them.
    for (int i = 0; i < 3; ++i) body.Add<SphereCollider>().SetRadius(0.3f + 0.1f * float(i));
    body.GetTransform().SetPosition({4.3f, 0, 0});
    Frames(1);
    Blast<Explosion>().Init(nullptr, 100, 10, {});
    EXPECT_GT(Lost(entity), 55);
    EXPECT_LT(Lost(entity), 70) << "one visit, not three";

    // A limb's collider hurts the body it belongs to, and still only once.
    SceneObject& arm = SceneObject::Create("Arm");
    arm.Add<SphereCollider>().SetRadius(0.2f);
    arm.GetTransform().SetPosition({-4.2f, 0, 0});
    auto& limb = arm.Add<BodyPartDamageReciever>();
    limb.RerouteEntity = &entity;
    float before = Lost(entity);
    Frames(1);
    Blast<Explosion>().Init(nullptr, 100, 10, {});
    EXPECT_GT(Lost(entity) - before, 55) << "through the nearer of body and limb";
    EXPECT_LT(Lost(entity) - before, 70);
    EXPECT_EQ(limb.LastDamage, 0) << "the limb itself keeps no wounds";
}

TEST_F(ExplosionTest, TheOlderBlastThrowsLooseRagdollLimbsButNotLightOnes) {
    struct Case {
        float Mass;
        bool Thrown;
    } cases[] = {{4.4f, false}, {4.5f, true}};
    for (const Case& c : cases) {
        SceneObject& limb = SceneObject::Create("Limb");
        limb.Add<SphereCollider>().SetRadius(0.2f);
        limb.GetTransform().SetPosition({3, 0, 0});
        RigidBody& body = limb.Add<RigidBody>();
        body.SetMass(c.Mass);
        // With gravity off, any speed measured later comes from the blast alone.
        body.SetUseGravity(false);
        limb.Add<Combat::RagdollMark>();
        Frames(1);
        Blast<Explosion>().Init(nullptr, 100, 10, {});
        // The frame after the blast lets the physics step act on the limb before its speed is
        // read.
        Frames(1);
        EXPECT_EQ(Math::Length(body.Velocity()) > 1, c.Thrown) << c.Mass;
        Engine::Destroy(limb);
        Frames(1);
    }
}

} // namespace
