/*
 * Drives achievements through the hub's events and reads their counters, lists and done flags. A
 * test wakes a hub with one achievement, raises events as the game would, and often restarts to
 * see what the profile kept. Waking a second hub destroys the first, so references to the earlier
 * achievement are dead from then on, while vehicles and characters made by the test live on. The
 * last test wakes nothing and runs the authoring check over a sleeping hub.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/damage/HitEntity.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/Player.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/achievements/AchievementKinds.h"
#include "game/quests/authoring/AchievementCheck.h"
#include "game/quests/authoring/QwestCheck.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>
#include <functional>
#include <typeinfo>

using namespace Engine;
using namespace Game;
using Vehicle::VehicleList;

namespace {

/// A hub woken with achievements under it, on a profile that outlives it, so that a second hub is the next
/// run of the game.
class AchievementsTest : public Testing::WorldTest {
public:
    /// Wakes a hub whose only achievement is `T`, set up by `author` as the scene would.
    template <class T>
    T& Wake(const std::function<void(T&)>& author = {}) {
        // The old hub has to be gone before the next one wakes, and the frame completes its
        // destruction. Otherwise two hubs would live in the same world.
        if (hub) {
            Destroy(hub->Owner());
            Frames(1);
        }
        SceneObject& root = SceneObject::Create("Hub");
        // The hub is built asleep so that the name, the authored lists and the goal itself are all
        // in place when it wakes.
        root.SetActive(false);
        SceneObject& goal = SceneObject::Create("Goal", &root.GetTransform());
        T& achievement = goal.Add<T>();
        // The name is the same for the same type within a run, so a restarted goal finds the
        // record its predecessor saved, while two kinds never share one.
        achievement.achievementName = typeid(T).name(); // a save key of its own for each kind
        if (author) author(achievement);
        hub = &root.Add<GameEventManager>();
        root.SetActive(true);
        return achievement;
    }
    /// Saves as leaving the game does and wakes the same achievement under a new hub.
    template <class T>
    T& Restart(const std::function<void(T&)>& author = {}) {
        // The save has to come before the wake, which destroys the hub that holds the progress.
        // The author then fills in the full list again, as a scene load would, and the saved
        // record has to win over it.
        hub->SaveAchievements();
        return Wake<T>(author);
    }
    // Compares addresses, so it tells whether this very object is still on the hub's list of
    // active goals.
    bool Active(const Achievement& achievement) const {
        return std::any_of(hub->activeAchievements.begin(), hub->activeAchievements.end(),
                           [&](const Ref<Achievement>& a) { return a.Get() == &achievement; });
    }
    /// A vehicle of this model, asleep: enough for the events that name it.
    Vehicle::DrivableVehicle& Model(VehicleList model) {
        SceneObject& object = SceneObject::Create("Vehicle");
        // Asleep before its components are added, so the vehicle never starts up and needs none of
        // the parts a driven one would.
        object.SetActive(false);
        auto& specific = object.Add<Vehicle::VehicleSpecific>();
        specific.Name = model;
        auto& vehicle = object.Add<Vehicle::DrivableVehicle>();
        vehicle.VehicleSpecificPrefab = &specific;
        return vehicle;
    }

    Testing::TemporaryProfile profile;
    GameEventManager* hub = nullptr;
};

// Runs three kinds of goal through the same steps: one event short of the target it is open and
// active, and the next event completes it. For the level goal the n-th event reports level n + 1,
// so 19 events run from level 2 to level 20.
TEST_F(AchievementsTest, ACountedGoalCompletesOnTheEventThatBringsItsCounterToTheTarget) {
    struct Case {
        const char* name;
        std::function<Achievement&(AchievementsTest&)> wake;
        std::function<void(GameEventManager&, int)> raise; ///< the n-th event, from 1
        int target;
    } cases[] = {
        {"level", [](AchievementsTest& t) -> Achievement& { return t.Wake<GetLevellAchievement>(); },
         [](GameEventManager& h, int n) { h.Event.GetLevelEvent(n + 1); }, 19},
        {"deaths", [](AchievementsTest& t) -> Achievement& { return t.Wake<DieAchievment>(); },
         [](GameEventManager& h, int) { h.Event.PlayerDeadEvent(DethType::Falling); }, 10},
        {"purchases", [](AchievementsTest& t) -> Achievement& { return t.Wake<GetStoreAchievement>(); },
         [](GameEventManager& h, int) { h.Event.GetShopEvent(); }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each wake replaces the hub, which is why the events below are raised through the member
        // and not through a pointer kept from before the loop.
        Achievement& goal = c.wake(*this);
        // Stops one short: with a target of 10 it raises nine events, and the tenth follows the
        // checks.
        for (int n = 1; n < c.target; ++n) c.raise(*hub, n);
        EXPECT_FALSE(goal.achiveParams.isDone);
        EXPECT_TRUE(Active(goal));
        c.raise(*hub, c.target);
        EXPECT_TRUE(goal.achiveParams.isDone) << "the list reads " << goal.achiveParams.achiveCounter << "/"
                                              << goal.achiveParams.achiveTarget << " when it completes";
        // The counter has to reach the target in the same event that sets the done flag, since the
        // list shows both numbers at that moment.
        EXPECT_EQ(goal.achiveParams.achiveCounter, goal.achiveParams.achiveTarget);
        EXPECT_FALSE(Active(goal)) << "a done goal hears no more";
    }
}

TEST_F(AchievementsTest, OnlyPeopleThePlayerKillsCountAndTheCountSurvivesARestart) {
    auto& kills = Wake<KillAchievement>();
    SceneObject& hero = SceneObject::Create("Hero");
    hero.Add<RigidBody>();
    hero.Add<CapsuleCollider>();
    auto& player = hero.Add<Character::Player>();
    HitEntity& stranger = SceneObject::Create("Stranger").Add<HitEntity>();
    HitEntity& victim = SceneObject::Create("Victim").Add<HitEntity>();
    auto& car = SceneObject::Create("Car").Add<Vehicle::VehicleStatus>();

    // The third argument is the one killed and the fourth the killer. The three calls spoil one
    // condition each: the victim is a car, the killer is another person, and there is no killer at
    // all.
    hub->Event.NpcKilledEvent({}, Faction::Civilian, &car, &player);
    hub->Event.NpcKilledEvent({}, Faction::Civilian, &victim, &stranger);
    hub->Event.NpcKilledEvent({}, Faction::Civilian, &victim, nullptr);
    EXPECT_EQ(kills.achiveParams.achiveCounter, 0) << "a wrecked car and another's kill count for nothing";
    for (int i = 0; i < 3; ++i) hub->Event.NpcKilledEvent({}, Faction::Civilian, &victim, &player);
    EXPECT_EQ(kills.achiveParams.achiveCounter, 3);

    auto& again = Restart<KillAchievement>();
    // The counter comes from the profile, as the new goal has heard no event yet.
    EXPECT_EQ(again.achiveParams.achiveCounter, 3);
    EXPECT_EQ(again.achiveParams.achiveTarget, 100);
    // Goes on from the 3 saved kills: i runs from 3 to 98, which is 96 kills and brings the count
    // to 99.
    for (int i = 3; i < 99; ++i) hub->Event.NpcKilledEvent({}, Faction::Civilian, &victim, &player);
    EXPECT_FALSE(again.achiveParams.isDone);
    hub->Event.NpcKilledEvent({}, Faction::Civilian, &victim, &player);
    EXPECT_TRUE(again.achiveParams.isDone) << "the hundredth kill completes it";
}

TEST_F(AchievementsTest, OnlyATankTheHeroDrivesIntoDeepWaterSinksTheGoal) {
    auto& sunk = Wake<DrownTankAchievement>();
    SceneObject& hero = SceneObject::Create("Hero");
    hero.Add<RigidBody>();
    hero.Add<CapsuleCollider>();
    auto& player = hero.Add<Character::Player>();
    HitEntity& officer = SceneObject::Create("Officer").Add<HitEntity>();
    SceneObject& object = SceneObject::Create("Tank");
    // The tank sleeps, so its driver can be set by hand without anyone getting in.
    object.SetActive(false);
    auto& tank = object.Add<Vehicle::DrivableTank>();

    // The cast gives both entries the type HitEntity*. A bare nullptr beside a pointer would leave
    // the list's type undeducible.
    for (HitEntity* driver : {static_cast<HitEntity*>(nullptr), &officer}) {
        tank.CurrentDriver = driver;
        hub->Event.VehicleDrawingEvent(&tank);
    }
    hub->Event.VehicleDrawingEvent(&Model(VehicleList::Taxi));
    EXPECT_FALSE(sunk.achiveParams.isDone) << "a police tank sunk by its officer, or a car, is not the hero's dive";
    // The same tank is used again, so the driver is the one thing that differs from the refused
    // events.
    tank.CurrentDriver = &player;
    hub->Event.VehicleDrawingEvent(&tank);
    EXPECT_TRUE(sunk.achiveParams.isDone);
}

// A list goal takes its target from the length of its list and strikes out an entry when its event
// comes. After a restart the list holds what is left, while the counter holds what was done, so 1
// done and 2 left still make 3.
TEST_F(AchievementsTest, AListGoalCountsEachEntryOnceAndKeepsWhatIsLeftAcrossARestart) {
    auto thief = [](CarThiefAchievement& a) {
        a.carsYouNeed = {VehicleList::Taxi, VehicleList::Police, VehicleList::SteelSnake};
    };
    auto& cars = Wake<CarThiefAchievement>(thief);
    // Three models are listed, so the target is 3.
    EXPECT_EQ(cars.achiveParams.achiveTarget, 3);
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::Taxi));
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::Taxi));
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::Sedan));
    EXPECT_EQ(cars.achiveParams.achiveCounter, 1) << "the same model twice, and one not asked for, count once";

    auto& later = Restart<CarThiefAchievement>(thief);
    // The author has put the taxi back in the list for this wake, so its absence shows that the
    // saved remainder replaced the scene's list.
    EXPECT_EQ(later.carsYouNeed, (std::vector{VehicleList::Police, VehicleList::SteelSnake}));
    EXPECT_EQ(later.achiveParams.achiveCounter, 1);
    // The taxi was struck off before the restart and must not count again. The police car then
    // makes 2 of 3, and the snake completes the goal.
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::Taxi));
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::Police));
    EXPECT_FALSE(later.achiveParams.isDone);
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::SteelSnake));
    EXPECT_TRUE(later.achiveParams.isDone);

    // The same rules for causes of death: a repeated cause and one that isn't listed leave the
    // counter at 1. This wake replaces the car thief's hub, and the goal saves under its own key.
    auto deaths = [](SuicideAchievment& a) { a.deathYouNeed = {DethType::Drowing, DethType::Falling}; };
    auto& ways = Wake<SuicideAchievment>(deaths);
    hub->Event.PlayerDeadEvent(DethType::Drowing);
    hub->Event.PlayerDeadEvent(DethType::Drowing);
    hub->Event.PlayerDeadEvent(DethType::Shooting);
    EXPECT_EQ(ways.achiveParams.achiveCounter, 1);
    auto& resumed = Restart<SuicideAchievment>(deaths);
    EXPECT_EQ(resumed.deathYouNeed, std::vector{DethType::Falling});
    hub->Event.PlayerDeadEvent(DethType::Falling);
    EXPECT_TRUE(resumed.achiveParams.isDone);
}

// With nothing listed, counter and target are both 0 from the start. A bare comparison of the two
// would call the goal done, so an empty list must be held back from completing.
TEST_F(AchievementsTest, AnEmptyListHasNoTargetAndNeverCompletes) {
    auto& cars = Wake<CarThiefAchievement>();
    EXPECT_EQ(cars.achiveParams.achiveTarget, 0);
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::Taxi));
    EXPECT_FALSE(cars.achiveParams.isDone);
}

TEST_F(AchievementsTest, AnUnreadableSavedListLeavesTheScenesList) {
    auto deaths = [](SuicideAchievment& a) { a.deathYouNeed = {DethType::Drowing, DethType::Falling}; };
    auto& ways = Wake<SuicideAchievment>(deaths);
    hub->SaveAchievements();
    BaseProfile::StoreValue(std::string("not a cause"), ways.ListKey() + "0");
    auto& resumed = Restart<SuicideAchievment>(deaths);
    EXPECT_EQ(resumed.deathYouNeed, (std::vector{DethType::Drowing, DethType::Falling}));
}

TEST_F(AchievementsTest, TaxiTimeAddsUpOverRidesAndRunsOfTheGameAndOtherCarsDoNotCount) {
    auto& taxi = Wake<TaxiDriverAchievement>();
    // The cab is not part of the hub, so it survives the restart below and can be entered again.
    Vehicle::DrivableVehicle& cab = Model(VehicleList::Taxi);
    hub->Event.GetIntoVehicleEvent(&Model(VehicleList::Sedan));
    Seconds(30);
    // Half a minute in a sedan leaves the meter at its full start value.
    EXPECT_FLOAT_EQ(taxi.timeLeft, TaxiDriverAchievement::StartTime);
    hub->Event.GetIntoVehicleEvent(&cab);
    Seconds(240);
    hub->Event.GetOutVehicleEvent(&cab);
    // Half a minute on foot, which must not show in the 240 seconds read after the restart.
    Seconds(30);

    auto& later = Restart<TaxiDriverAchievement>();
    EXPECT_EQ(later.achiveParams.achiveCounter, 240) << "four minutes at the wheel were kept";
    hub->Event.GetIntoVehicleEvent(&cab);
    // 240 kept and 350 more make 590 seconds, ten short of the goal.
    Seconds(350);
    hub->Event.PlayerDeadEvent(DethType::CarAccident);
    // Had the meter run on after the death, these 30 seconds would have taken it to 620 and
    // completed the goal.
    Seconds(30);
    EXPECT_FALSE(later.achiveParams.isDone) << "a death stops the meter";
    hub->Event.GetIntoVehicleEvent(&cab);
    // 590 and 11 make 601 seconds, just past the ten minutes, with a second to spare for rounding
    // over many frames.
    Seconds(11);
    EXPECT_TRUE(later.achiveParams.isDone) << "ten minutes in all complete it";
}

// Each bad goal breaks one rule and is right in all else, so a fault can be traced to its cause.
// The total at the end catches faults reported against the sound ones.
TEST_F(AchievementsTest, TheCheckRefusesASharedNameAGoalThatPaysNothingAHiddenGoalAndAModelTheCityLacks) {
    SceneObject& hub = SceneObject::Create("Hub");
    // The whole hub sleeps, yet only the goal switched off by itself is reported as inactive, so
    // the check must not blame a goal for its sleeping parent.
    hub.SetActive(false);
    auto goal = [&](const char* object, const char* name, int money) -> Achievement& {
        SceneObject& child = SceneObject::Create(object, &hub.GetTransform());
        // Wrapping one side in a string compares the text and not the two pointers. The cast gives
        // both branches a common type, since the two kinds of goal don't convert to each other.
        Achievement& a = object == std::string("Thief") ? static_cast<Achievement&>(child.Add<CarThiefAchievement>())
                                                        : child.Add<KillAchievement>();
        a.achievementName = name;
        a.achievementDiscription = "Something to do.";
        a.achievementPicture = IconCode{0xF4FE};
        a.Rewards.MoneyReward = money;
        return a;
    };
    goal("Good", "Sharpshooter", 100);
    goal("Twin", "Sharpshooter", 100);
    goal("Free", "Charity", 0);
    goal("Hidden", "Hidden", 100).Owner().SetActive(false);
    auto& thief = static_cast<CarThiefAchievement&>(goal("Thief", "Thief", 100));
    // The city below knows the taxi alone, so one of these two models passes and the other is a
    // fault.
    thief.carsYouNeed = {VehicleList::Taxi, VehicleList::Spider};
    QwestWorld city;
    city.VehicleModels = {int(VehicleList::Taxi)};

    std::vector<std::string> faults = CheckAchievements(hub, city);
    auto said = [&](const std::string& words) {
        return std::count_if(faults.begin(), faults.end(),
                             [&](const std::string& f) { return f.find(words) != std::string::npos; });
    };
    // Good has the same name and comes first. The fault is laid on the later twin alone, and so is
    // counted once.
    EXPECT_EQ(said("Twin (Sharpshooter): needs a name of its own"), 1);
    EXPECT_EQ(said("Free (Charity): pays nothing"), 1);
    EXPECT_EQ(said("Hidden (Hidden): inactive"), 1);
    EXPECT_EQ(said("asks for the model Spider"), 1);
    EXPECT_EQ(faults.size(), 4u) << "the good goal and the taxi pass";
}

} // namespace
