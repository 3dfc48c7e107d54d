/*
 * Tests a boss in two halves. BossGraphTest drives the state machine alone: a test wires decisions
 * between the states A, B and C, enters one through SetupAI and calls Step by hand with its own
 * time step. BossBodyTest builds the boss object with health, weapons and animation slot but
 * without a graph, and calls decisions, attacks and animation moments directly. An attack passes
 * from BossShooting to the animation controller, whose Action fires the shot and whose EndAction
 * frees the slot for the next one. World time matters only in the second half, where reloading and
 * recent hits depend on Frames.
 */
#include "support/TestSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/bosses/BossManager.h"
#include "game/combat/bosses/StateController.h"

#include <memory>
#include <stdexcept>

using namespace Engine;
using namespace Game;

namespace {

/// A decision whose answer the test sets, counting how often it was asked.
class FixedDecision : public Decision {
public:
    bool answer = false;
    int asked = 0;
    // The controller is ignored, so the answer depends on the test alone, and the count shows
    // whether the machine got as far as this decision.
    bool Decide(StateController&) override {
        ++asked;
        return answer;
    }
};

/// A boss without a body: the machine alone, with a graph the test wires.
class BossGraphTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        graph = std::make_unique<AIGraph>();
        for (const char* name : {"A", "B", "C"}) graph->nodes.push_back(State{.name = name});
        SceneObject& boss = SceneObject::Create("Boss");
        controller = &boss.Add<StateController>();
        // The controller holds a plain pointer. The fixture owns the graph and has to keep it
        // alive for as long as the machine is stepped.
        controller->m_AiGragh = graph.get();
    }
    /// A transition of `from` asking `decision`, its sides wired to `onTrue` and `onFalse` (empty: unwired).
    void AddTransition(const std::string& from, Decision& decision, const std::string& onTrue,
                       const std::string& onFalse) {
        State& node = *graph->FindState(from);
        // The number of transitions so far names the ports: the first transition of a state gets
        // T0 and F0, the next T1 and F1. Tests that cut a wire rely on these names.
        const std::string index = std::to_string(node.transitions.size());
        node.transitions.push_back({.decision = &decision, .truePortName = "T" + index, .falsePortName = "F" + index});
        // Both ports are created even when a side stays unwired; such a port simply has no
        // connections. They have to be there before Connect is asked to wire them.
        node.ports.push_back({"T" + index, {}});
        node.ports.push_back({"F" + index, {}});
        if (!onTrue.empty()) graph->Connect(from, "T" + index, onTrue);
        if (!onFalse.empty()) graph->Connect(from, "F" + index, onFalse);
    }
    void StartIn(const std::string& state) {
        // The start state must be named before SetupAI, which enters it.
        graph->m_StartState = state;
        controller->SetupAI(true, {});
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on in the wrong state.
        ASSERT_EQ(controller->CurrentState(), graph->FindState(state));
    }
    std::string Current() const { return controller->CurrentState() ? controller->CurrentState()->name : "none"; }

    std::unique_ptr<AIGraph> graph;
    StateController* controller = nullptr;
};

TEST_F(BossGraphTest, TheFirstTransitionThatLeadsSomewhereWins) {
    FixedDecision yes, alsoYes;
    yes.answer = alsoYes.answer = true;
    // Both decisions are true, so the order in which the transitions were added settles the
    // outcome.
    AddTransition("A", yes, "B", "");
    AddTransition("A", alsoYes, "C", "");
    StartIn("A");
    controller->Step(0.1f);
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(alsoYes.asked, 0) << "the later transition is not tried";
}

TEST_F(BossGraphTest, AnUnwiredSideNeverFiresAndTheNextTransitionIsTried) {
    FixedDecision yes, no;
    yes.answer = true;
    AddTransition("A", yes, "", "B"); // true, but only its false side is wired
    AddTransition("A", no, "", "C");
    StartIn("A");
    // The first decision answers true, but T0 leads nowhere. The second answers false, and F1
    // leads to C.
    controller->Step(0.1f);
    EXPECT_EQ(Current(), "C") << "the second transition's false side is taken";
    EXPECT_EQ(yes.asked, 1);
    // Cutting the wire of a true decision leaves the state where it is.
    AddTransition("C", yes, "A", "");
    // This is the first transition of C, so its true side is T0 again. The port stays and only its
    // connection goes.
    graph->Disconnect("C", "T0", "A");
    controller->Step(0.1f);
    EXPECT_EQ(Current(), "C");
}

TEST_F(BossGraphTest, TimeOverFiresJustAfterItsTimeAndReenteringRestartsTheCount) {
    TimeOverStateDesition four;
    four.time = 4;
    AddTransition("A", four, "A", ""); // back into itself
    StartIn("A");
    // 40 steps of 0.1 bring the count to about 4 without firing; the 41st goes past it.
    for (int i = 0; i < 40; ++i) controller->Step(0.1f);
    EXPECT_NEAR(controller->stateTimeElapsed, 4.0f, 1e-3f) << "not yet at exactly 4 s";
    controller->Step(0.1f);
    // Entering a state sets its time to 0, even when the state is the one just left. Without that
    // the decision would fire again at each following step.
    EXPECT_FLOAT_EQ(controller->stateTimeElapsed, 0) << "past 4 s it re-enters and counts afresh";
    // The check includes its limit: with 0 elapsed, a count of 0 is already over while 0.1 is not.
    EXPECT_TRUE(controller->CheckIfCountDownElapsed(0));
    EXPECT_FALSE(controller->CheckIfCountDownElapsed(0.1f));
}

TEST_F(BossGraphTest, AnIdleMachineDoesNothingUntilSetUp) {
    FixedDecision yes;
    yes.answer = true;
    AddTransition("A", yes, "B", "");
    // The graph is wired, but SetupAI has not run and no state is current. Step must return before
    // it asks any decision.
    controller->Step(1);
    EXPECT_EQ(controller->CurrentState(), nullptr);
    EXPECT_EQ(yes.asked, 0);
    EXPECT_FALSE(controller->TransitionToState(nullptr)) << "no state is no transition";
}

TEST_F(BossGraphTest, WayPointIndicesOutsideTheListAreErrors) {
    PatrolAction patrol;
    WalkToPoint walk;
    walk.indexLevelPoint = 3;
    // SetupAI also hands over the way points, and its first argument is false here because only
    // the list is needed. Calling it again replaces the list.
    controller->SetupAI(false, {});
    EXPECT_THROW(patrol.Act(*controller), std::out_of_range) << "an empty list has no point to patrol";
    controller->SetupAI(false, {MissionPoint{}, MissionPoint{}});
    EXPECT_THROW(walk.Act(*controller), std::out_of_range);
    // With two points, 1 is the last valid index. The action then makes it the controller's next
    // way point.
    walk.indexLevelPoint = 1;
    EXPECT_NO_THROW(walk.Act(*controller));
    EXPECT_EQ(controller->nextWayPoint, 1);
}

/// The body of a boss, without animator or navigation: health, the attack slot and two weapons.
class BossBodyTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        clip = std::make_unique<AnimationClip>();
        sound = std::make_unique<AudioClip>("Shot", 22050, 1, std::vector<int16_t>(64, 0));
        // The shot is a template that weapons copy when they fire. It does not show up in Shots(),
        // which reads exactly 1 after the first smash.
        SceneObject& shotTemplate = world->CreateTemplateObject("Shot");
        shotTemplate.Add<SmashShot>();
        config = std::make_unique<HitEntityConfig>();
        // With 1000 health each hit of 100 takes a tenth, which keeps the expected ratios simple.
        config->m_BaseHp = 1000;

        SceneObject& root = SceneObject::Create("Boss");
        hit = &root.Add<BossHitEntity>();
        animation = &root.Add<BossAnimationController>();
        shooting = &root.Add<BossShooting>();
        brain = &root.Add<StateController>();
        manager = &root.Add<BossManager>();
        // The parts know each other only through these pointers, so all of them, the weapons
        // included, are set before Setup runs.
        manager->m_HitEntity = hit;
        manager->m_Shooting = shooting;
        manager->m_StateController = brain;
        manager->m_HitEntityConfig = config.get();
        brain->m_HitEntity = hit;
        shooting->m_AnimationController = animation;
        shooting->manager = manager;
        for (int i = 0; i < 2; ++i) {
            Smash& smash = SceneObject::Create("Weapon", &root.GetTransform()).Add<Smash>();
            smash.weaponAnimationClip = clip.get();
            smash.weaponShotClip = sound.get();
            smash.m_ShotPrefab = &shotTemplate;
            shooting->weapons.push_back(&smash);
            weapons.push_back(&smash);
        }
        attacker = &SceneObject::Create("Hero").Add<HitEntity>();
        // A position away from the origin, because a zero vector stands for having nowhere to
        // look.
        attacker->GetTransform().SetPosition({3, 0, 4});
        manager->Setup({});
    }
    int Shots() const { return int(world->FindAll<SmashShot>().size()); }

    std::unique_ptr<AnimationClip> clip;
    std::unique_ptr<AudioClip> sound;
    std::unique_ptr<HitEntityConfig> config;
    BossHitEntity* hit = nullptr;
    BossAnimationController* animation = nullptr;
    BossShooting* shooting = nullptr;
    StateController* brain = nullptr;
    BossManager* manager = nullptr;
    std::vector<Smash*> weapons;
    HitEntity* attacker = nullptr;
};

TEST_F(BossBodyTest, OnlyAHitWithAnAttackerTellsTheBossWhereToLook) {
    EXPECT_FLOAT_EQ(manager->GetHpStatus(), 1);
    FullHealthDecision hurt;
    OnHitDecision justHit;
    EXPECT_FALSE(hurt.Decide(*brain));
    Frames(30); // half a second into the level
    hit->OnHit(DamageType::Explosion, nullptr, 100, Vec3(0), Vec3(0), 0);
    // 1000 - 100 = 900, or 0.9 of the full health. The hit counts although nobody is named as its
    // attacker.
    EXPECT_FLOAT_EQ(manager->GetHpStatus(), 0.9f);
    EXPECT_EQ(hit->m_ChaserPosition, Vec3(0)) << "no attacker, nowhere to look";
    EXPECT_FALSE(justHit.Decide(*brain));
    EXPECT_TRUE(hurt.Decide(*brain)) << "true once the boss has lost health";
    hit->OnHit(DamageType::Bullet, attacker, 100, Vec3(0), Vec3(0), 0);
    EXPECT_EQ(hit->m_ChaserPosition, Vec3(3, 0, 4));
    EXPECT_TRUE(justHit.Decide(*brain));
    Frames(20);
    EXPECT_FALSE(justHit.Decide(*brain)) << "a third of a second later it is old news";
    HealthLowerThanDecision half;
    // Health stands at 800 of 1000 here. The next hit of 400 takes it to 0.4, below the half that
    // this decision uses by default.
    EXPECT_FALSE(half.Decide(*brain));
    hit->OnHit(DamageType::Bullet, attacker, 400, Vec3(0), Vec3(0), 0);
    EXPECT_TRUE(half.Decide(*brain));
}

TEST_F(BossBodyTest, AnAttackUnderWayKeepsItsWeaponAndEachWeaponReloads) {
    // Set before the first attack, so that the loop below runs against a known reload of one
    // second.
    weapons[1]->reloadTime = 1;
    Frames(1); // a weapon is ready from just after the level's start
    shooting->Atack(1);
    EXPECT_TRUE(animation->ActionIsPlaying());
    shooting->Atack(0); // asked every frame by another state's action meanwhile
    EXPECT_EQ(shooting->m_WeaponIndex, 1) << "the attack under way keeps its weapon";
    // The test plays the part of the animation and calls its three moments in order. The shot
    // leaves at Action, and a second Action finds nothing left to fire.
    animation->StartAction();
    animation->Action();
    EXPECT_EQ(Shots(), 1);
    animation->Action(); // the moment passes once
    EXPECT_EQ(Shots(), 1);
    animation->EndAction();
    EXPECT_FALSE(animation->ActionIsPlaying());
    // However often it is asked, the smash fires at most once a second.
    int fired = 0;
    // The 180 frames start right after the smash above. Reloads end about 60 and 120 frames in,
    // and a third would end only after the loop.
    for (int frame = 0; frame < 180; ++frame) {
        shooting->Atack(1);
        // ActionDelegate is set only while an attack waits for its moment, so it tells whether
        // Atack was accepted. EndAction then frees the slot, or later requests would be turned
        // away.
        if (animation->ActionDelegate) {
            animation->Action();
            animation->EndAction();
            ++fired;
        }
        Frames(1);
    }
    EXPECT_EQ(fired, 2) << "three more seconds, two more smashes, a second apart";
    // Indices outside the weapon list throw and are not clamped, at either end.
    EXPECT_THROW(shooting->Atack(2), std::out_of_range);
    EXPECT_THROW(shooting->Atack(-1), std::out_of_range);
}

TEST_F(BossBodyTest, AWeaponWithoutClipNeverAttacksAndOneWithoutSoundNeverFires) {
    Frames(1);
    weapons[0]->weaponAnimationClip = nullptr;
    shooting->Atack(0);
    EXPECT_FALSE(animation->ActionIsPlaying());
    // The clip is put back so that the missing sound alone keeps the shot away.
    weapons[0]->weaponAnimationClip = clip.get();
    weapons[0]->weaponShotClip = nullptr;
    shooting->Atack(0);
    animation->Action();
    animation->EndAction();
    EXPECT_EQ(Shots(), 0);
}

TEST_F(BossBodyTest, TheDieEventRaisesTheAuthoredCallsOnce) {
    // The call names its operation by text, and Setup runs again because the first one, in SetUp,
    // saw an event without calls.
    hit->m_DieEvent.Calls.push_back({.Target = &animation->Owner(), .Operation = "SetDie", .Argument = true});
    manager->Setup({});
    hit->Die(attacker);
    // A hit after death must neither fail nor move the health away from 0.
    hit->OnHit(DamageType::Bullet, attacker, 100, Vec3(0), Vec3(0), 0);
    EXPECT_TRUE(animation->m_Die);
    EXPECT_FLOAT_EQ(manager->GetHpStatus(), 0);
}

TEST_F(BossBodyTest, ARocketWithNowhereToFlyIsAtItsEndAtOnce) {
    // No hero in this world: the rocket's aim is its own position.
    RocketShot& rocket = SceneObject::Create("Rocket").Add<RocketShot>();
    rocket.GetTransform().SetPosition({1, 2, 3});
    // The height curve ends at 0.5. A finished flight therefore adds 0.5 to the y of 2, which
    // tells t = 1 apart from t = 0.
    rocket.m_Yoffset = Curve({{0, 0}, {1, 0.5f}});
    rocket.Init(1, manager);
    // With a distance of 0, progress as travelled over distance would be 0 / 0. A NaN position
    // would then never count as arrived.
    EXPECT_FLOAT_EQ(rocket.distance, 0);
    Frames(1);
    EXPECT_FALSE(rocket.active) << "it went off";
    EXPECT_EQ(rocket.GetTransform().Position(), Vec3(1, 2.5f, 3)) << "t = 1, not a division by zero";
}

} // namespace
