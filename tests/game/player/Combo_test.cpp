/*
 * Kills pedestrians in a small test world and checks what the streak counters, the meter and the
 * combo effects make of it. The fixture supplies the managers, a meter and a player with a weapon
 * controller; a test then adds weapons or effects and either kills through the fixture or starts
 * an effect by hand. A kill goes through the victim's Die with the player as culprit, and the
 * outcome is read from ComboManager, the player's values or the weapon itself. Streaks and effects
 * run on game time, so how far a test moves the clock decides what is still alive.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/damage/HitEntity.h"
#include "game/player/Human.h"
#include "game/player/combo/ComboEffects.h"
#include "game/player/combo/SpecialWeaponComboController.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

using namespace Engine;
using namespace Game;
using namespace Game::Character;

namespace {

// The profile is a member, so it is in place before SetUp adds the managers. The raw pointers only
// watch objects that live in the scene and are filled anew by SetUp for each test.
class ComboTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<FactionsManager>();
        managers.Add<PlayerInfoManager>();
        managers.Add<Stats::LevelManager>();
        SceneObject& meter = SceneObject::Create("Meter");
        combo = &managers.Add<ComboManager>();
        combo->ComboPanel = meter.GetTransform();
        combo->ComboMeterText = SceneObject::Create("Text", &meter.GetTransform()).Add<Ui::Text>();
        combo->ComboMeterSlider = SceneObject::Create("Slider", &meter.GetTransform()).Add<Ui::Image>();

        player = &SceneObject::Create("Player").Add<HitEntity>();
        player->Faction = Faction::Player;
        player->Initialization(true, true);
        // Effects that sit outside the player's own objects, such as the health combo built on the
        // stack further down, still act on this entity, so it is registered before a test body
        // runs.
        EntityManager::Instance().RegisterPlayer(*player);
        hand = &player->Owner().Add<WeaponController>();
        pistol = &Arm("Pistol", WeaponNameList::ServicePistol);
    }
    // Every weapon here is a MeleeWeapon, whatever its kind says, because the streaks go by the
    // name in the list. It hangs under the player, which makes it a carried one, but it is not in
    // hand until the test sets currentWeapon.
    Weapon& Arm(const char* name, WeaponNameList kind) {
        Weapon& weapon = SceneObject::Create(name, &player->GetTransform()).Add<MeleeWeapon>();
        weapon.WeaponNameInList = kind;
        weapon.Name = name;
        return weapon;
    }
    // Each call makes a fresh victim, since a dead one cannot serve twice. The ability has to be
    // set before Die, which reports the kill; left at None, the kill counts for the weapon in
    // hand.
    void Kill(WeaponNameList ability = WeaponNameList::None) {
        HitEntity& victim = SceneObject::Create("Pedestrian").Add<HitEntity>();
        victim.Faction = Faction::Civilian;
        victim.Initialization(true, true);
        victim.KilledByAbillity = ability;
        victim.Die(player);
    }
    std::string Meter() const { return combo->ComboMeterText->Content; }

    Testing::TemporaryProfile profile;
    ComboManager* combo = nullptr;
    HitEntity* player = nullptr;
    WeaponController* hand = nullptr;
    Weapon* pistol = nullptr;
};

// Ten gaps of 17 s put 170 s between the first kill and the last, far more than one window of 18
// s. The count reaches 11 only because every kill opens the window afresh.
TEST_F(ComboTest, ElevenQuickKillsWithAComboWeaponShowTheMeterAndRaiseTheLevel) {
    Weapon& blaster = Arm("Arc Blaster", WeaponNameList::Blaster);
    blaster.Owner().Add<SpecialWeaponComboController>();
    hand->currentWeapon = blaster;
    Frames(1);
    EXPECT_FLOAT_EQ(combo->MaxTimeBetweenKillsInForce(), 18) << "90 s over a pedestrian cap of 5";
    for (int kill = 0; kill < 11; ++kill) {
        if (kill > 0) Seconds(17);
        Kill();
    }
    EXPECT_EQ(combo->WeaponComboInfo().ComboMultiplier, 11);
    EXPECT_EQ(Meter(), "X11 COMBO with Arc Blaster");
    EXPECT_TRUE(combo->ComboPanel->Owner().ActiveSelf());
    EXPECT_EQ(PlayerInfoManager::Level(), 2);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
    // One second past the 18 s window, counted from the last kill.
    Seconds(19);
    EXPECT_FALSE(combo->ComboPanel->Owner().ActiveSelf()) << "the meter goes with the window";
    EXPECT_EQ(combo->WeaponComboInfo().ComboMultiplier, 0);
}

// Two counters are followed side by side: the overall one goes on through a change of weapon,
// while the weapon one starts again at 1. Both end when the window runs out.
TEST_F(ComboTest, StreaksCountEveryKillAndKillsWithOneWeaponAndEndWithTheWindow) {
    // With the automatic window off, the 3 s set here stay in force instead of being worked out
    // again from the pedestrian cap.
    combo->AutoCalculateMaxTime = false;
    combo->MaxTimeBetweenKills = 3;
    Frames(1);
    hand->currentWeapon = *pistol;
    std::vector<int> overall, weapon;
    // The listeners keep the multiplier of every event, so the vectors show the whole course of
    // the streak, including a missing or doubled event that the final value would hide.
    combo->OverallComboEvent.Add([&](const ComboManager::ComboInfo& i) { overall.push_back(i.ComboMultiplier); });
    combo->WeaponComboEvent.Add([&](const ComboManager::ComboInfo& i) { weapon.push_back(i.ComboMultiplier); });
    for (int kill = 0; kill < 3; ++kill) {
        Kill();
        Seconds(1);
    }
    // The last pistol kill is 1 s old, inside the window, so only the change of weapon can account
    // for the weapon streak falling back to 1.
    hand->currentWeapon = Arm("Bat", WeaponNameList::Bat);
    Kill();
    EXPECT_EQ(overall, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(weapon, (std::vector<int>{1, 2, 3, 1}));

    // The bat is still in hand; the ability recorded on the victim takes precedence over it.
    Kill(WeaponNameList::SuperKick);
    EXPECT_EQ(combo->WeaponComboInfo().WeaponNameInList, WeaponNameList::SuperKick) << "a kick counts as itself";

    // Longer than the 3 s window, so the next kill is the first of both streaks.
    Seconds(4);
    Kill();
    EXPECT_EQ(combo->OverallComboInfo().ComboMultiplier, 1);
    EXPECT_EQ(combo->WeaponComboInfo().ComboMultiplier, 1);

    SceneObject& car = SceneObject::Create("Car");
    car.Add<Vehicle::DrivableVehicle>();
    auto& hull = SceneObject::Create("Hull", &car.GetTransform()).Add<Vehicle::VehicleStatus>();
    hull.Faction = Faction::Civilian;
    hull.Initialization(true, true);
    hull.Die(player);
    // Without this the checks below would also pass if the hull had simply survived.
    ASSERT_TRUE(hull.Dead);
    // Four kills, the kick and the one after the pause make six events; the wreck must not add a
    // seventh.
    EXPECT_EQ(overall.size(), 6u) << "a wrecked car is no kill of the streak";
    EXPECT_EQ(combo->OverallComboInfo().ComboMultiplier, 1);
}

// Three controllers listen to the same kills, two on carried weapons and one on a stranger's
// pistol of the same kind. The meter has to follow the weapon in hand, and the stranger's effect
// must not start.
TEST_F(ComboTest, EachCarriedComboWeaponKeepsTheMeterOnItsOwnStreakAndACopyInOtherHandsStaysOut) {
    Weapon& rifle = Arm("Rifle", WeaponNameList::CombatRifle);
    Weapon& copy = SceneObject::Create("Street pistol").Add<MeleeWeapon>(); // a pedestrian's, not the player's
    copy.WeaponNameInList = WeaponNameList::ServicePistol;
    auto& copyBurst = copy.Owner().Add<DamageBurstCombo>();
    // A trigger at a streak of 1 would fire on the very first pistol kill if the controller
    // matched the weapon's kind alone.
    copy.Owner().Add<SpecialWeaponComboController>().comboEffectTriggers.push_back({1, {copyBurst}});
    // The pistol's controller hears every kill first: after a switch, the controller letting go of the meter
    // comes before the one taking it, and after the switch back, after it.
    pistol->Owner().Add<SpecialWeaponComboController>();
    rifle.Owner().Add<SpecialWeaponComboController>();
    Frames(1);
    // The pistol comes round twice, and its second turn shows X2 again rather than X4: the rifle's
    // kills in between ended its first streak.
    for (Weapon* held : {pistol, &rifle, pistol}) {
        hand->currentWeapon = *held;
        for (int kill = 0; kill < 2; ++kill) {
            Kill();
            Seconds(0.1f);
        }
        EXPECT_EQ(Meter(), "X2 COMBO with " + held->Name);
        EXPECT_TRUE(combo->ComboPanel->Owner().ActiveSelf());
    }
    EXPECT_FALSE(copyBurst.IsActive());

    // The bat has no controller to claim the meter, so the panel can only go dark if the pistol's
    // controller lets go of it.
    hand->currentWeapon = Arm("Bat", WeaponNameList::Bat);
    Kill();
    EXPECT_FALSE(combo->ComboPanel->Owner().ActiveSelf()) << "a weapon without combos takes the pistol's streak off";
}

// Five stacks take 40 to 60, a tenth of the original damage for each. Compounding would give about
// 64.4, so the stacks are added to the base value and not to each other.
TEST_F(ComboTest, ADamageBurstRaisesTheLinkedWeaponPerStackAndRestoresIt) {
    pistol->Damage = 40;
    // Swings with triggers up to the first without one take the burst too.
    auto& melee = static_cast<MeleeWeapon&>(*pistol);
    MeleeDamageTrigger* triggers[3];
    for (MeleeDamageTrigger*& trigger : triggers) {
        trigger = &SceneObject::Create("Fist", &pistol->GetTransform()).Add<MeleeDamageTrigger>();
        trigger->Damage = 40;
    }
    // Index 2 is left without a trigger. The burst walks the swings from the start and ends there,
    // which is why the trigger at index 3 keeps its 40.
    melee.MeleeAnimations.resize(4);
    melee.MeleeAnimations[0].DamageTrigger = *triggers[0];
    melee.MeleeAnimations[1].DamageTrigger = *triggers[1];
    melee.MeleeAnimations[3].DamageTrigger = *triggers[2];
    auto& controller = pistol->Owner().Add<SpecialWeaponComboController>();
    auto& burst = pistol->Owner().Add<DamageBurstCombo>();
    burst.MaxStacks = 5;
    // The number is the streak from which the listed effects start, here the second kill.
    controller.comboEffectTriggers.push_back({2, {burst}});
    hand->currentWeapon = *pistol;
    Frames(1);
    Kill();
    EXPECT_FALSE(burst.IsActive()) << "below the trigger's streak";
    // These six kills bring the streak to 2 through 7 and start the burst six times, one more than
    // MaxStacks allows.
    for (int kill = 0; kill < 6; ++kill) Kill();
    EXPECT_EQ(burst.CurrentStacks(), 5);
    EXPECT_FLOAT_EQ(pistol->Damage, 60);
    EXPECT_FLOAT_EQ(triggers[0]->Damage, 60);
    EXPECT_FLOAT_EQ(triggers[1]->Damage, 60);
    EXPECT_FLOAT_EQ(triggers[2]->Damage, 40) << "after a swing without a trigger";
    // No time passed between the kills, so the burst ends within 5.1 s of its last start; the
    // stacks do not lengthen it.
    Seconds(5.1f);
    EXPECT_FALSE(burst.IsActive());
    EXPECT_FLOAT_EQ(pistol->Damage, 40);
    EXPECT_FLOAT_EQ(triggers[1]->Damage, 40);
}

// The second start comes 3 s into a 5 s buff. Stackable, it adds 5 s to the old end and stops at
// start + 10; plain, it counts 5 s from the restart and stops near start + 8.
TEST_F(ComboTest, AStackableBuffRunsOnFromItsOldEndAndAPlainOneFromTheRestart) {
    for (bool stackable : {true, false}) {
        auto& buff = SceneObject::Create("Buff").Add<EnrageCombo>();
        buff.StackableDuration = stackable;
        Frames(1);
        double start = Time::Now();
        buff.StartEffect();
        Seconds(3);
        buff.StartEffect();
        double expected = stackable ? start + 10 : Time::Now() + 5;
        EXPECT_NEAR(buff.TimeToStop(), expected, 1e-4) << stackable;
    }
}

// The finisher runs for 2 s, and for that time the controller allows no combos. Its start also
// takes the defence bonus back.
TEST_F(ComboTest, AFinisherStopsTheOtherEffectsAndPausesCombos) {
    auto& controller = pistol->Owner().Add<SpecialWeaponComboController>();
    auto& defence = pistol->Owner().Add<DefenceBurstCombo>();
    defence.DefencePerStack.SetValue(DamageType::Bullet, 0.2f);
    defence.EffectDuration = 0;
    auto& finisher = pistol->Owner().Add<EnrageCombo>();
    finisher.IsFinisher = true;
    finisher.EffectDuration = 2;
    // The defence answers from the first kill on, the finisher from the third.
    controller.comboEffectTriggers = {{1, {defence}}, {3, {finisher}}};
    hand->currentWeapon = *pistol;
    player->Defence.SetValue(DamageType::Bullet, 0.1f);
    Frames(1);
    Kill();
    Kill();
    // The player's own 0.1 plus a single 0.2: the second kill has not added another share.
    EXPECT_FLOAT_EQ(player->Defence.GetValue(DamageType::Bullet), 0.3f);
    Kill(); // the defence stacks again, then the finisher stops it
    EXPECT_FALSE(controller.ComboAllowed());
    EXPECT_FALSE(defence.IsActive());
    EXPECT_FLOAT_EQ(player->Defence.GetValue(DamageType::Bullet), 0.1f);
    Kill();
    EXPECT_FALSE(combo->ComboPanel->Owner().ActiveSelf()) << "no meter while paused";
    EXPECT_FALSE(defence.IsActive());
    // Just past the finisher's 2 s, which lifts the pause.
    Seconds(2.1f);
    EXPECT_TRUE(controller.ComboAllowed());
    Kill();
    EXPECT_EQ(combo->WeaponComboInfo().ComboMultiplier, 1) << "the weapon streak starts again";
    // The new streak of 1 meets the defence trigger again, so the bonus is back on top of 0.1.
    EXPECT_FLOAT_EQ(player->Defence.GetValue(DamageType::Bullet), 0.3f);
    controller.StopAllEffects();
    EXPECT_FLOAT_EQ(player->Defence.GetValue(DamageType::Bullet), 0.1f);
}

// At a streak of 4 a victim worth 100 pays 20 extra, 5 for each kill. At 40 that would be 200, but
// the bonus stops at 100, so the total goes from 20 to 120.
TEST_F(ComboTest, ExperienceAndHealthCombosGrowWithTheStreakUpToTheirCaps) {
    ExperienceBurstCombo experience;
    HPRegenCombo health;
    HitEntity& victim = SceneObject::Create("Victim").Add<HitEntity>();
    victim.ExperienceForAKill = 100;
    ComboManager::ComboInfo info{WeaponNameList::Fists, 4, victim};
    experience.StartEffect(info);
    EXPECT_EQ(PlayerInfoManager::Experience(), 20);
    info.ComboMultiplier = 40;
    experience.StartEffect(info);
    EXPECT_EQ(PlayerInfoManager::Experience(), 120) << "at most the whole experience again";
    player->Health.Set(50);
    health.StartEffect(info);
    EXPECT_FLOAT_EQ(player->Health.Current, 100);
}

// Three stacks of a tenth each multiply every speed by 1.3: 1 to 1.3, 2 to 2.6 and 6 to 7.8.
// Compounded they would give 1.331.
TEST_F(ComboTest, ASpeedBurstQuickensRunningJumpingAndClimbingPerStackAndGivesThemBack) {
    Human& body = SceneObject::Create("Body").Add<Human>();
    body.Faction = Faction::Player;
    auto& legs = body.Owner().Add<CharacterController::AnimationController>();
    body.ScriptsInitialization();
    // The burst sits on an object of its own, so registering this body in place of the fixture's
    // player is what leads it to these legs.
    EntityManager::Instance().RegisterPlayer(body);
    legs.SetSpeedMults({1, 2});
    legs.SetAirSpeed(6);
    legs.ClimbingSpeed = 2;
    auto& burst = SceneObject::Create("Buff").Add<SpeedBurstCombo>();
    burst.MaxStacks = 3;
    Frames(1);
    for (int kill = 0; kill < 3; ++kill) burst.StartEffect();
    EXPECT_FLOAT_EQ(legs.SpeedMults().x, 1.3f);
    EXPECT_FLOAT_EQ(legs.SpeedMults().y, 2.6f);
    EXPECT_FLOAT_EQ(legs.AirSpeed(), 7.8f);
    EXPECT_FLOAT_EQ(legs.ClimbingSpeed, 2.6f);
    burst.StopEffect();
    EXPECT_FLOAT_EQ(legs.SpeedMults().y, 2);
    EXPECT_FLOAT_EQ(legs.AirSpeed(), 6);
    EXPECT_FLOAT_EQ(legs.ClimbingSpeed, 2);
}

// Immunity is held by requests, and several holders can ask at once. The buff has to give back its
// own and leave the item's alone, however many stacks it had.
TEST_F(ComboTest, AKnockDownImmunityBuffReleasesExactlyTheRequestsItMade) {
    Human& body = SceneObject::Create("Body").Add<Human>();
    body.Faction = Faction::Player;
    EntityManager::Instance().RegisterPlayer(body);
    body.SetRDExpInvul(true); // the body's own immunity, from an item
    auto& buff = SceneObject::Create("Buff").Add<ImuneToFallCombo>();
    buff.CollisionInvul = buff.ExplosionInvul = true;
    buff.MaxStacks = 3;
    Frames(1);
    for (int kill = 0; kill < 3; ++kill) buff.StartEffect();
    EXPECT_TRUE(body.RDFullInvul());
    buff.StopEffect();
    buff.StopEffect(); // a second stop holds nothing to release
    // Nobody but the buff asked for collision immunity, so one stop must have released all three
    // stacks.
    EXPECT_FALSE(body.RDCollInvul());
    EXPECT_TRUE(body.RDExpInvul()) << "the item's request stays";
    // One release clears it, which shows that the buff left no explosion request behind.
    body.SetRDExpInvul(false);
    EXPECT_FALSE(body.RDExpInvul());
}

} // namespace
