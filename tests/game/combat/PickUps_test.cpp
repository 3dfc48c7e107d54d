/*
 * Runs pooled combat objects through their life in a test world: dropped money, shells, rocket
 * smoke and damage areas are taken from the pool, used for a while and returned. The shared
 * fixture supplies the managers and a coin template, and the tests read the outcome from object
 * state, health, particle counts or the list of placed drops. Several tests then take the same
 * template out again, since state left over from the previous use is what they look for. The last
 * test works differently: it loads the authored city pick-ups and compares their positions with
 * the layout built from the city description.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/areas/EffectArea.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/projectiles/Projectile.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/stash/ObjectRespawner.h"

using namespace Engine;
using namespace Game;

namespace {

class PoolTest : public Testing::WorldTest {
protected:
    // The base set-up comes first because the template below is made through its world pointer.
    // The coin is a template that the tests hand to the manager or to a projectile as a prefab.
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<PoolManager>();
        managers.Add<FactionsManager>();
        pickups = &managers.Add<PickUpManager>();
        coin = &world->CreateTemplateObject("Coin");
        coin->Add<MoneyPickup>();
    }
    // As a fixture member it is constructed before SetUp runs and destroyed after TearDown, so it
    // covers the managers for the whole test.
    Testing::TemporaryProfile profile;
    PickUpManager* pickups = nullptr;
    SceneObject* coin = nullptr;
};

// Twenty drops is the limit. The 21st pushes out placed[0], returning one by hand leaves 19, and
// one more placement fits again without pushing another out.
TEST_F(PoolTest, TheTwentyFirstDropTakesTheOldestAwayAndAReturnedDropIsForgotten) {
    std::vector<PickUp*> placed;
    for (int i = 0; i < 21; ++i) placed.push_back(pickups->PlacePickupPrefab(*coin->Get<PickUp>(), {float(i), 0, 0}));
    EXPECT_EQ(pickups->DropedPickups().size(), 20u);
    EXPECT_FALSE(placed[0]->Owner().ActiveSelf()) << "the oldest went back to its pool";
    // A drop removed by the limit answers as taken, just like one the player collected. The
    // pointer can still be read because the pool switches the object off and keeps it.
    EXPECT_TRUE(pickups->PickupWasTaked(*placed[0]));
    // This return goes straight to the pool and not through the pick-up manager, so the count
    // falls to 19 only if the manager notices returns made elsewhere.
    PoolManager::Instance().ReturnToPool(&placed[5]->Owner());
    EXPECT_EQ(pickups->DropedPickups().size(), 19u) << "a pick-up back in its pool is no longer placed";
    PickUp* again = pickups->PlacePickupPrefab(*coin->Get<PickUp>(), {0, 0, 0});
    EXPECT_FALSE(pickups->PickupWasTaked(*again)) << "handed out again, it is untaken";
}

TEST_F(PoolTest, AMissingTemplateIsReportedAndPlacesNothing) {
    // One error is expected for each of the three calls below, as the fixture gives the manager no
    // money, energy or bullet template.
    Testing::ExpectErrors(3);
    pickups->GenerateMoneyOnPoint({0, 0, 0});
    pickups->GenerateEnergyOnPoint({0, 0, 0});
    pickups->GenerateBulletsOnPoint({0, 0, 0}, AmmoTypes::cal12);
    EXPECT_TRUE(pickups->DropedPickups().empty());
}

TEST_F(PoolTest, AProjectileThatFliesOutOfTheWorldGoesHomeWithoutExploding) {
    SceneObject& shell = world->CreateTemplateObject("Shell");
    shell.Add<SphereCollider>().SetRadius(0.1f);
    BallisticProjectile& projectile = shell.Add<BallisticProjectile>();
    projectile.ExplosionPrefab = coin; // were it to explode, a pick-up would appear
    for (int i = 0; i < 110; ++i) {
        auto* copy = PoolManager::Instance().GetFromPool(projectile, {0, 0, 0});
        ASSERT_NE(copy, nullptr) << i;
        copy->Init(nullptr);
        // Ten units above the limit counts as lost. The wait is 0.1 s longer than the check period
        // so that a check falls within it, and nothing here returns the copy by hand.
        copy->GetTransform().SetPosition({0, Projectile::HighestHeight + 10, 0});
        Seconds(Projectile::LostCheckPeriod + 0.1f);
    }
    EXPECT_TRUE(pickups->DropedPickups().empty());
}

// The smoke is a child of the rocket in flight, is detached when the rocket ends, and returns to
// the pool by itself after DetachedTrailLifeTime.
TEST_F(PoolTest, ARocketsSmokeDriftsOnAfterItAndGoesHomeEmpty) {
    SceneObject& smokeTemplate = world->CreateTemplateObject("Smoke");
    ParticleSystem& puffs = smokeTemplate.Add<ParticleSystem>();
    // With automatic play off, any particles counted later come from the projectile starting its
    // trail.
    puffs.PlayOnAwake = false;
    puffs.Rate = 60;
    puffs.StartLifetime = {5, 5}; // outlives the trail's time in the world
    SceneObject& rocketTemplate = world->CreateTemplateObject("Rocket");
    BallisticProjectile& rocket = rocketTemplate.Add<BallisticProjectile>();
    rocket.DetachedTrail = &smokeTemplate;
    rocket.DetachedTrailLifeTime = 0.5f;

    BallisticProjectile* copy = PoolManager::Instance().GetFromPool(rocket, {0, 0, 0});
    copy->Init(nullptr);
    Seconds(0.5f);
    // The smoke has to be looked up before DeInit, while it is still a child of the rocket.
    ParticleSystem* smoke = copy->GetInChildren<ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    ASSERT_GT(smoke->ParticleCount(), 0u);
    copy->DeInit();
    EXPECT_EQ(smoke->GetTransform().Parent(), nullptr) << "left behind where the rocket ended";
    EXPECT_TRUE(smoke->Owner().ActiveInHierarchy());
    // The trail has 0.5 s to live, so 0.7 s is enough for it to go home. The oldest particles are
    // then about 1.2 s old out of 5, so a count of zero means they were cleared and did not just
    // expire.
    Seconds(0.7f);
    EXPECT_FALSE(smoke->Owner().ActiveSelf()) << "home after its lifetime";
    EXPECT_EQ(smoke->ParticleCount(), 0u) << "the next rocket that takes it starts with clean air";
}

// The victim stands 1 unit from the centre of an area of radius 3. One tick of 100 takes it from
// 250 to 150 within the first 0.1 s, well before a full period of 1 s has passed.
TEST_F(PoolTest, ADamageAreaHurtsThoseInsideEachPeriodAndForgetsOneBackInItsPool) {
    SceneObject& areaTemplate = world->CreateTemplateObject("Area");
    areaTemplate.Add<SphereCollider>().SetRadius(3);
    DamageOverTimeArea& area = areaTemplate.Add<DamageOverTimeArea>();
    area.TicPeriod = 1;
    area.DamagePerTic = 100;
    SceneObject& victimTemplate = world->CreateTemplateObject("Victim");
    victimTemplate.Add<SphereCollider>().SetRadius(0.4f);
    victimTemplate.Add<HitEntity>().Health.Max = 250;
    HitEntity* victim = PoolManager::Instance().GetFromPool(*victimTemplate.Get<HitEntity>(), {1, 0, 0});
    victim->Initialization(true, true);
    Frames(1);
    PoolManager::Instance().GetFromPool(area, {0, 0, 0});
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(victim->Health.Current, 150) << "the first tick comes at once";
    PoolManager::Instance().ReturnToPool(victim);
    // The victim comes out again at 50 units, far outside the radius, and Initialization fills its
    // health. Two seconds span about two more periods, so an area that still remembered it would
    // bring the health below 250.
    victim = PoolManager::Instance().GetFromPool(*victimTemplate.Get<HitEntity>(), {50, 0, 0});
    victim->Initialization(true, true);
    Seconds(2);
    EXPECT_FLOAT_EQ(victim->Health.Current, 250) << "back from the pool far away, it is not hurt from afar";
}

TEST_F(PoolTest, AFireAreaPutsOutItsFlamesWhenItStopsHurtingAndLightsThemAgainFromThePool) {
    Assets::LoadLayerNames();
    SceneObject* fire = Templates::Get("effects/areas/FireArea");
    ASSERT_NE(fire, nullptr);
    SceneObject& area = PoolManager::Instance().GetFromPool(*fire, Vec3(0), Math::Identity);
    auto* burning = area.Get<DamageOverTimeArea>();
    auto* flames = area.GetInChildren<ParticleSystem>();
    ASSERT_NE(burning, nullptr);
    ASSERT_NE(flames, nullptr);
    Frames(2);
    EXPECT_TRUE(flames->IsPlaying());
    // The wait is read from the authored effect, so the test follows changes to its duration. The
    // extra 0.3 s gives the area time to stop, and at that point it is still out of the pool.
    Seconds(burning->EffectDuration + 0.3f);
    ASSERT_FALSE(burning->IsActive());
    EXPECT_FALSE(flames->IsPlaying()) << "no flames that hurt nobody burn on until the area goes home";
    PoolManager::Instance().ReturnToPool(&area);
    // The second use has to restart both the damage and the flames, which were both stopped when
    // the area went back.
    SceneObject& again = PoolManager::Instance().GetFromPool(*fire, Vec3(0), Math::Identity);
    Frames(2);
    EXPECT_TRUE(again.Get<DamageOverTimeArea>()->IsActive());
    EXPECT_TRUE(again.GetInChildren<ParticleSystem>()->IsPlaying()) << "the next shell's fire burns";
}

// Each spot is checked for its place and its settings, then noted under its district. The loop at
// the end requires both kinds in every district of the description.
TEST_F(PoolTest, EveryDistrictOffersMoneyAndHealthOnOpenGroundThatComeBackAMinuteAfterTaking) {
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout layout = Art::City::BuildLayout(description);
    Assets::LoadLayerNames();
    SceneObject* placements = Templates::Get("pickups/CityPickups");
    ASSERT_NE(placements, nullptr);
    std::map<int, std::set<std::string>> offered; // district → kinds
    for (ObjectRespawner* spot : placements->GetAllInChildren<ObjectRespawner>(true)) {
        // Adds the spot's name to any failure below, which otherwise would not tell which of the
        // placements is wrong.
        SCOPED_TRACE(spot->Owner().Name());
        Vec3 at = spot->GetTransform().Position();
        // The layout works on the ground plane, so world x and z become its two coordinates and y
        // is compared separately with the ground height.
        Vec2 ground{at.x, at.z};
        EXPECT_TRUE(layout.OnLand(ground));
        EXPECT_EQ(layout.BuildingAt(ground, 0.5f), nullptr) << "clear of walls";
        EXPECT_FALSE(layout.InMetroPit(ground));
        EXPECT_NEAR(at.y, layout.GroundHeight(ground), 0.3f) << "standing on the street, not floating or buried";
        // This one is an assertion because the prefab is dereferenced in the lines that follow.
        ASSERT_TRUE(spot->ObjectPrefab);
        EXPECT_EQ(spot->ObjectType, RespawnedObjectType::Pickup);
        EXPECT_EQ(spot->RespawnTime, 60);
        // A set keeps a kind once however many spots offer it, so a size of 2 can mean nothing but
        // money and health together.
        if (spot->ObjectPrefab->Get<MoneyPickup>()) offered[layout.DistrictAt(ground)].insert("money");
        if (spot->ObjectPrefab->Get<HealthPickup>()) offered[layout.DistrictAt(ground)].insert("health");
        EXPECT_NE(spot->ObjectPrefab->Get<PickUp>(), nullptr);
    }
    // Indexing the map creates an empty set for a district without any spot, which then fails with
    // size 0 under the district's name.
    for (int district = 0; district < int(description.Districts.size()); ++district)
        EXPECT_EQ(offered[district].size(), 2u) << description.Districts[size_t(district)].Name;
}

} // namespace
