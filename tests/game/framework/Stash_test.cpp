/*
 * Checks how placed objects are switched on and off with the sectors around the camera, and how
 * respawners place, lose and replace their copies. The fixture builds the camera, the managers and
 * the templates; the tests then add props and respawners and hand them to a stash. Moving the
 * camera changes the active sectors, the stash switches its objects accordingly, and a respawner
 * acts when its object wakes. Copies come from the shared pools, so several tests also look at
 * what the pools hold. Sectors are 100 units wide and numbered with the tens from z and the units
 * from x.
 */
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "game/combat/EntityManager.h"
#include "game/combat/areas/EffectArea.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/Walkers.h"
#include "game/combat/pickups/PickUp.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/framework/stash/StashManager.h"
#include "game/quests/CollectionPickUpsManager.h"
#include "game/traffic/TrafficLight.h"

using namespace Engine;
using namespace Game;

namespace {

// Holds the parts the stash tests have in common. The respawner and stash helpers return objects
// whose settings are complete before they wake.
class StashTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Assets::LoadLayerNames(); // the fighting controller looks its layers up
        camera = &SceneObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({50, 0, 50}); // sector 55
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<PoolManager>();
        sectors = &managers.Add<SectorManager>();
        pickups = &managers.Add<PickUpManager>();
        managers.Add<CollectionPickUpsManager>();
        // These templates are what respawners copy. The component on each decides how its copies
        // are treated: a plain pick-up, a collectible, or a character with health and controllers.
        coin = &world->CreateTemplateObject("Coin");
        coin->Add<PickUp>();
        gem = &world->CreateTemplateObject("Gem");
        gem->Add<CollectionPickup>();
        SceneObject& walk = world->CreateTemplateObject("GuardWalk");
        walk.Add<SimpleHumanoidController>();
        SceneObject& fight = world->CreateTemplateObject("GuardFight");
        fight.Add<SmartHumanoidController>();
        guard = &world->CreateTemplateObject("Guard");
        guard->Add<HitEntity>();
        auto& npc = guard->Add<BaseNPC>();
        // The guard can switch between a plain walking controller and a fighting one, each with
        // its own template; the guard test tells them apart by type.
        npc.Controllers = {{BaseNPC::NPCControllerType::Simple, &walk}, {BaseNPC::NPCControllerType::Smart, &fight}};
    }
    // Comes back inactive, because a respawner places its copy as it wakes and needs its prefab,
    // type and position by then. The test or the stash has to switch it on. The object is really a
    // ControlableObjectRespawner, which one test relies on when it casts the reference.
    ObjectRespawner& Respawner(SceneObject& prefab, Vec3 at, RespawnedObjectType type = RespawnedObjectType::Pickup) {
        SceneObject& object = SceneObject::Create("Respawner");
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        auto& respawner = object.Add<ControlableObjectRespawner>();
        respawner.ObjectPrefab = &prefab;
        respawner.ObjectType = type;
        return respawner;
    }
    // The list is filled while the stash is inactive, and the frame afterwards lets it start,
    // which is when it files its objects by sector.
    StashManager& Stash(std::vector<SceneObject*> objects) {
        SceneObject& object = SceneObject::Create("Stash");
        object.SetActive(false);
        auto& stash = object.Add<StashManager>();
        for (SceneObject* managed : objects) stash.ObjectsToManage.push_back(managed);
        object.SetActive(true);
        Frames(1);
        return stash;
    }
    // At rest the sectors are looked at every 2 s, so 2.5 s is sure to include a look at the new
    // place.
    void Travel(Vec3 to) {
        camera->GetTransform().SetPosition(to);
        Seconds(2.5f); // one sector update at rest
    }
    SceneObject* camera = nullptr;
    SectorManager* sectors = nullptr;
    PickUpManager* pickups = nullptr;
    SceneObject *coin = nullptr, *gem = nullptr, *guard = nullptr;
};

// The bench lies in the camera's own sector 55, while the lamp and the coin respawner both lie in
// sector 11, outside the block of nine around it. Travelling to sector 11 swaps the two groups.
TEST_F(StashTest, ObjectsFollowTheirSectorsAndRespawnersPlaceCopiesWhenTheyWake) {
    SceneObject& nearProp = SceneObject::Create("Bench");
    nearProp.Add<CityObject>();
    nearProp.GetTransform().SetPosition({60, 0, 40});
    SceneObject& farProp = SceneObject::Create("Lamp");
    farProp.Add<CityObject>();
    farProp.GetTransform().SetPosition({-350, 0, -350});
    ObjectRespawner& farCoins = Respawner(*coin, {-340, 0, -340});
    StashManager& stash = Stash({&nearProp, &farProp, &farCoins.Owner()});
    EXPECT_TRUE(nearProp.ActiveSelf());
    EXPECT_FALSE(farProp.ActiveSelf()) << "switched off in an inactive sector";
    EXPECT_EQ(farCoins.ControlledObject(), nullptr);
    EXPECT_TRUE(stash.ObjectsToManage.empty()) << "let go once filed";
    Travel({-350, 0, -350});
    EXPECT_TRUE(farProp.ActiveSelf());
    EXPECT_FALSE(nearProp.ActiveSelf());
    ASSERT_NE(farCoins.ControlledObject(), nullptr) << "the respawner woke with its sector";
    EXPECT_LT(Math::Length(farCoins.ControlledObject()->GetTransform().Position() - Vec3(-340, 0, -340)), 0.01f);
    // The lamp and the respawner's own object make two; the coin it placed is not filed with them.
    EXPECT_EQ(stash.SectorObjects(sectors->GetSector({-350, 0, -350})).size(), 2u);
}

// The world wakes all at once, before the stash puts the sectors out of reach away: a respawner out there places
// nothing at load, where its copy would go back a second later and stay in the pools for good, but only once its
// sector wakes. One near the viewer places its copy as it wakes.
TEST_F(StashTest, ARespawnerWakingOutOfReachBeforeTheStashStartsWaitsForItsSector) {
    ObjectRespawner& nearGuard = Respawner(*guard, {60, 0, 40}, RespawnedObjectType::Entity);
    ObjectRespawner& farGuard = Respawner(*guard, {-340, 0, -340}, RespawnedObjectType::Entity);
    SceneObject& object = SceneObject::Create("Stash");
    // This stash is built on an active object, without the helper, because the respawners must
    // wake before it has started. It starts in the first frame below.
    StashManager& stash = object.Add<StashManager>();
    stash.ObjectsToManage = {&nearGuard.Owner(), &farGuard.Owner()};
    nearGuard.Owner().SetActive(true);
    farGuard.Owner().SetActive(true);
    EXPECT_NE(nearGuard.ControlledObject(), nullptr) << "the one near the viewer placed nobody";
    EXPECT_EQ(farGuard.ControlledObject(), nullptr) << "placed out of reach at load";
    Frames(1);
    ASSERT_TRUE(stash.Started());
    // Once started, the stash also puts the respawner's object to sleep, so the journey can wake
    // it again, and that waking is what places the guard.
    EXPECT_FALSE(farGuard.Owner().ActiveSelf());
    Travel({-350, 0, -350});
    ASSERT_NE(farGuard.ControlledObject(), nullptr) << "nobody came when its sector woke";
    EXPECT_LT(Math::Length(farGuard.ControlledObject()->GetTransform().Position() - Vec3(-340, 0, -340)), 0.01f);
}

// Two coins in reach empty their pool as the city wakes, which asks the background refill for more; four guards
// stand in the next block. The stash stocks both pools at load, so that the refill makes nothing while the game
// runs and the step into the next block finds its men made; nothing is made for a guard further off.
TEST_F(StashTest, AtStartThePoolsHoldCopiesForTheRespawnersInReachAndOneStepAway) {
    std::vector<SceneObject*> managed;
    for (Vec3 at : {Vec3(60, 0, 40), Vec3(40, 0, 60)}) {
        managed.push_back(&Respawner(*coin, at).Owner());
        // Waking the coin respawners before there is a stash makes them take their copies from the
        // pool, which leads to the empty pool and the pending refill asserted below.
        managed.back()->SetActive(true);
    }
    // x = 250 lies in sector 57, just outside the block around 55 but inside the one around 56.
    // The guard at -340 is in sector 11, many steps away.
    for (float z : {20.f, 40.f, 60.f, 80.f})
        managed.push_back(&Respawner(*guard, {250, 0, z}, RespawnedObjectType::Entity).Owner());
    managed.push_back(&Respawner(*guard, {-340, 0, -340}, RespawnedObjectType::Entity).Owner());
    PoolManager& pools = PoolManager::Instance();
    ASSERT_EQ(pools.VacantCount("Coin"), 0u);
    ASSERT_GT(pools.PendingFillRequests(), 0u);
    Stash(managed);
    EXPECT_EQ(pools.VacantCount("Coin"), size_t(PoolManager::RefillSize));
    EXPECT_EQ(pools.VacantCount("Guard"), 4u) << "one for each man a step away, none for the one further off";
    // Counting after the stash has started and again 3 s later shows whether a refill request was
    // still left to be served.
    const int made = pools.TotalItemsCount;
    Seconds(3);
    EXPECT_EQ(pools.TotalItemsCount, made) << "the refill asked for at load made copies while the game ran";
}

// Nothing lists them: the stash finds the city's traffic lights and effect areas itself when it starts, but
// not an area resting in its pool.
TEST_F(StashTest, TrafficLightsAndEffectAreasAreFoundAtStartAndFollowTheirSectors) {
    auto placed = [](const char* name, Vec3 at) -> SceneObject& {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(at);
        return object;
    };
    SceneObject& nearLight = placed("NearLight", {55, 0, 45});
    nearLight.Add<TrafficLight>();
    SceneObject& farLight = placed("FarLight", {-350, 0, -350});
    farLight.Add<TrafficLight>();
    SceneObject& farArea = placed("FarArea", {-345, 0, -350});
    farArea.Add<EffectArea>();
    // This area lies in the same sector as the far light and area, so it would wake with them if
    // the stash had taken it in. Being inactive when the stash starts is what keeps it out.
    SceneObject& pooledArea = placed("PooledArea", {-345, 0, -345});
    pooledArea.Add<EffectArea>();
    pooledArea.SetActive(false);
    Stash({});
    EXPECT_TRUE(nearLight.ActiveSelf());
    EXPECT_FALSE(farLight.ActiveSelf()) << "switched off in an inactive sector";
    EXPECT_FALSE(farArea.ActiveSelf());
    Travel({-350, 0, -350});
    EXPECT_TRUE(farLight.ActiveSelf());
    EXPECT_TRUE(farArea.ActiveSelf());
    EXPECT_FALSE(nearLight.ActiveSelf());
    EXPECT_FALSE(pooledArea.ActiveSelf()) << "an area in its pool is not the stash's";
}

// A step into a new block wakes three sectors, some sixty objects each: switched on all in the step of the change,
// they made a frame several times the usual. They are switched on a few a step, and the sectors left behind are
// switched off at once. A jump across the city wakes its block at once, as it shows behind the jump's fade.
TEST_F(StashTest, AStepWakesItsSectorsAFewObjectsAStepAndAJumpAllAtOnce) {
    // Forty props one unit apart reach 39 units along x, from 20 to 59 or from -80 to -41, so each
    // row stays within a single sector.
    auto props = [](Vec3 at) {
        std::vector<SceneObject*> list;
        for (int i = 0; i < 40; ++i) {
            SceneObject& prop = SceneObject::Create("Prop");
            prop.Add<CityObject>();
            prop.GetTransform().SetPosition(at + Vec3(float(i), 0, 0));
            list.push_back(&prop);
        }
        return list;
    };
    const std::vector<SceneObject*> ahead = props({20, 0, -150});  // sector 35, woken by the step to 45
    const std::vector<SceneObject*> aside = props({-80, 0, -150}); // 34, woken with it
    const std::vector<SceneObject*> left = props({20, 0, 150});    // 65, put to sleep
    const std::vector<SceneObject*> faraway = props({20, 0, 350}); // 85, where he jumps then
    std::vector<SceneObject*> all;
    for (const auto* list : {&ahead, &aside, &left, &faraway}) all.insert(all.end(), list->begin(), list->end());
    StashManager& stash = Stash(all);
    auto on = [](const std::vector<SceneObject*>& list) {
        return size_t(std::ranges::count_if(list, [](const SceneObject* prop) { return prop->ActiveSelf(); }));
    };
    ASSERT_EQ(on(left), 40u);
    ASSERT_EQ(on(ahead) + on(aside), 0u);
    // Stops in the very frame in which the viewer's sector changes, so the counts that follow show
    // what was switched in that step. It gives up after 300 frames and returns false.
    auto moveTo = [&](Vec3 to) {
        camera->GetTransform().SetPosition(to);
        const int sector = sectors->GetSector(to);
        for (int frame = 0; frame < 300 && sectors->ViewerSector() != sector; ++frame) Frames(1);
        return sectors->ViewerSector() == sector;
    };
    // From 55 to 45 the block gains 34, 35 and 36 and loses 64, 65 and 66, so 80 listed props have
    // to wake and 40 go to sleep.
    ASSERT_TRUE(moveTo({50, 0, -50}));
    EXPECT_EQ(on(left), 0u) << "the sector left behind is still on";
    EXPECT_LE(on(ahead) + on(aside), StashManager::SwitchedInAStep) << "more than a step's share switched on at once";
    int steps = 0;
    // Runs until no sector is waiting to be switched; the limit of 100 only keeps a stuck queue
    // from hanging the test.
    for (; stash.SectorsToSwitch() > 0 && steps < 100; ++steps) Frames(1);
    // The step of the change may already have switched one share, hence the 1 taken off: a share
    // of 8 would need ten steps in all and at least nine here.
    EXPECT_GE(steps, int(80 / StashManager::SwitchedInAStep) - 1) << "not spread over the steps";
    EXPECT_EQ(on(ahead), 40u);
    EXPECT_EQ(on(aside), 40u);
    // The jump has to be announced before the camera moves, otherwise the move would be treated
    // like an ordinary step and spread out.
    sectors->CentreJumpedTo({50, 0, 350});
    ASSERT_TRUE(moveTo({50, 0, 350}));
    EXPECT_EQ(on(faraway), 40u) << "the block a jump lands in is not all there as it shows";
    EXPECT_EQ(on(ahead) + on(aside), 0u);
}

// Switching the respawner's object off and on stands for its sector going to sleep and waking, the
// moment at which it may place a copy. Only a copy that was taken starts the 60 s; one that merely
// went back to the pool is replaced at the next waking.
TEST_F(StashTest, ATakenPickUpStaysAwayForItsRespawnTimeAndAnUntakenOneComesBackAtOnce) {
    ObjectRespawner& respawner = Respawner(*coin, {0, 0, 0});
    respawner.Owner().SetActive(true);
    SceneObject* first = respawner.ControlledObject();
    ASSERT_NE(first, nullptr);
    first->Get<PickUp>()->TakePickUp();
    EXPECT_EQ(respawner.ControlledObject(), nullptr);
    respawner.Owner().SetActive(false);
    respawner.Owner().SetActive(true);
    EXPECT_EQ(respawner.ControlledObject(), nullptr) << "not before 60 s, even switched off and on";
    Seconds(61);
    EXPECT_EQ(respawner.ControlledObject(), nullptr) << "waiting alone brings nothing";
    respawner.Owner().SetActive(false);
    respawner.Owner().SetActive(true);
    SceneObject* second = respawner.ControlledObject();
    ASSERT_NE(second, nullptr);
    PoolManager::Instance().ReturnToPool(second); // gone untaken
    respawner.Owner().SetActive(false);
    respawner.Owner().SetActive(true);
    EXPECT_NE(respawner.ControlledObject(), nullptr);
}

// The death is reported while the character is still out, and only then does it return to its
// pool. With a respawn time of 5 s, waking at 4 s brings nobody and waking at 5.5 s brings the
// next one.
TEST_F(StashTest, AKilledCharacterIsReplacedOnlyAfterItsRespawnTime) {
    ObjectRespawner& respawner = Respawner(*guard, {0, 0, 0}, RespawnedObjectType::Entity);
    respawner.RespawnTime = 5;
    respawner.Owner().SetActive(true);
    SceneObject* npc = respawner.ControlledObject();
    ASSERT_NE(npc, nullptr);
    EntityManager::Instance().OnDeath(*npc->Get<HitEntity>());
    PoolManager::Instance().ReturnToPool(npc);
    Seconds(4);
    respawner.Owner().SetActive(false);
    respawner.Owner().SetActive(true);
    EXPECT_EQ(respawner.ControlledObject(), nullptr);
    Seconds(1.5f);
    respawner.Owner().SetActive(false);
    respawner.Owner().SetActive(true);
    EXPECT_NE(respawner.ControlledObject(), nullptr);
}

// Only the guard flag differs between the two passes. The cast gives null for a character without
// the fighting controller, so the maniac check applies to the guard alone, while both keep Simple
// as their quiet controller.
TEST_F(StashTest, GuardsFightAsManiacsAndPlainCharactersStayCalm) {
    for (bool isGuard : {true, false}) {
        ObjectRespawner& respawner = Respawner(*guard, {0, 0, 0}, RespawnedObjectType::Entity);
        respawner.SpawnGuardNpc = isGuard;
        respawner.Owner().SetActive(true);
        BaseNPC* npc = respawner.ControlledObject()->Get<BaseNPC>();
        ASSERT_NE(npc->CurrentController(), nullptr);
        auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
        EXPECT_EQ(smart != nullptr, isGuard);
        EXPECT_TRUE(!smart || smart->IsFCKingManiac);
        EXPECT_EQ(npc->QuietControllerType, BaseNPC::NPCControllerType::Simple);
    }
}

// The respawner is set up as a plain pick-up and corrects its type from the template when it
// wakes. The 61 s are longer than the wait after which a coin returns, so the empty place is due
// to the item being marked as taken.
TEST_F(StashTest, ACollectedItemIsNeverPlacedAgain) {
    ObjectRespawner& respawner = Respawner(*gem, {0, 0, 0});
    respawner.Owner().SetActive(true);
    EXPECT_EQ(respawner.ObjectType, RespawnedObjectType::CollectionItem) << "its template makes it a collectible";
    SceneObject* item = respawner.ControlledObject();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(CollectionPickUpsManager::Instance()->RespawnerOf(*item), &respawner);
    respawner.SetIsTaken(true);
    // Naming the base class calls its version directly, past any override in the collectible.
    item->Get<PickUp>()->PickUp::TakePickUp(); // the collectible's money aside
    Seconds(61);
    respawner.Owner().SetActive(false);
    respawner.Owner().SetActive(true);
    EXPECT_EQ(respawner.ControlledObject(), nullptr);
}

// The cast holds because the helper creates this very type.
TEST_F(StashTest, ANewTemplateReplacesTheCopyAtOnceOnlyWhenAsked) {
    auto& respawner = static_cast<ControlableObjectRespawner&>(Respawner(*coin, {0, 0, 0}));
    respawner.Owner().SetActive(true);
    SceneObject* held = respawner.GetControlledObject();
    // None leaves the respawner's type as it was, and false leaves the copy already placed alone.
    respawner.SetNewObject(gem, RespawnedObjectType::None, false);
    EXPECT_EQ(respawner.GetControlledObject(), held) << "the held copy stays";
    EXPECT_EQ(respawner.ObjectType, RespawnedObjectType::Pickup);
    respawner.SetNewObject(guard, RespawnedObjectType::Entity, true);
    ASSERT_NE(respawner.GetControlledObject(), nullptr);
    EXPECT_NE(respawner.GetControlledObject()->Get<BaseNPC>(), nullptr) << "a copy of the new template at once";
    // The coin replaced by the guard has gone back to its pool and was not left standing in the
    // world.
    EXPECT_FALSE(PoolManager::Instance().IsInUse(*held));
}

} // namespace
