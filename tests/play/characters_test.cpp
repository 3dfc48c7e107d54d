// People in the running world: pedestrians walk the pavements, a hit sends the victim and the cowards who
// saw it running, the police take a civilian's side and remember it, a knocked-down body falls as a ragdoll
// and stands up again where it lay, and a killed one stays as a single corpse. Every faction keeps to its
// district, a pooled character comes back with nothing of its last life, and the three bosses fight in their
// arenas: each can kill the hero and each can be beaten.

#include "WorldPlaytest.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/bosses/BossManager.h"
#include "game/combat/bosses/StateController.h"
#include "game/combat/effects/VisualEffects.h"
#include "game/combat/effects/WeaponEffects.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/SmartHumanoidWeaponController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/Walkers.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/scheduling/Scheduler.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/hud/WantedStars.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/abilities/superkick/SuperKick.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/missions/MissionManager.h"
#include "game/quests/missions/MissionViews.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/vehicles/VehicleStatus.h"

using namespace Engine;
using namespace Testing;
using Game::BaseNPC;
using Game::Faction;
using Game::HitEntity;
using Game::HumanoidStatusNPC;
using Game::SmartHumanoidController;
using Game::Character::Player;
using Game::Character::PlayerManager;

namespace {

class NpcPlaytest : public WorldPlaytest {
protected:
    void StartInWorld() {
        WorldPlaytest::StartInWorld({1280, 720}, 4, [&] { return !People().empty(); }); // after the settings panel
    }
    /// The people in the world, nearest to the hero first.
    std::vector<HumanoidStatusNPC*> People(Faction faction = Faction::NoneFaction) const {
        std::vector<HumanoidStatusNPC*> found;
        for (HumanoidStatusNPC* person : World::Current().FindAll<HumanoidStatusNPC>())
            if (person->Owner().ActiveInHierarchy() && (faction == Faction::NoneFaction || person->Faction == faction))
                found.push_back(person); // not the pooled ones, which wait out of the world
        if (player) {
            Vec3 at = player->GetTransform().Position();
            std::sort(found.begin(), found.end(), [&](auto* a, auto* b) {
                return Math::Distance(a->GetTransform().Position(), at) <
                       Math::Distance(b->GetTransform().Position(), at);
            });
        }
        return found;
    }
    /// Stands the hero a few metres from someone, between them and the camera, so that the view shows both.
    void FaceFrom(const Game::HitEntity& target, float distance) {
        Vec3 look = Camera::Main() ? Camera::Main()->GetTransform().Forward() : target.GetTransform().Forward();
        look = Math::Normalize(Vec3(look.x, 0, look.z));
        Vec3 at = target.GetTransform().Position();
        Vec3 aside{look.z, 0, -look.x}; // the hero stands beside the line of sight, not in it
        player->GetTransform().SetPose(at - look * distance + aside * 2.5f + Vec3(0, 0.1f, 0),
                                       Math::LookRotation(look));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        Frames(2);
    }
    /// A blow of the hero's.
    void Punch(Game::HitEntity& target, float damage) {
        target.OnHit(Game::DamageType::MeleeHit, player.Get(), damage,
                     target.GetTransform().Position() + Vec3(0, 1.2f, 0), target.GetTransform().Forward(), 0);
    }
    SmartHumanoidController* Smart(Game::BaseStatusNPC& person) const {
        return person.NPC() ? dynamic_cast<SmartHumanoidController*>(person.NPC()->CurrentController()) : nullptr;
    }
    /// Provokes an officer from 8 m away until he has fired his first round at the hero; his gun, or null. Struck,
    /// the officer is the hero's victim; otherwise he answers a crime against someone else in his sight.
    Game::RangedWeapon* OpenFire(HumanoidStatusNPC& officer, bool struck = true) {
        FaceFrom(officer, 8);
        if (struck)
            Punch(officer, 1);
        else
            Game::FactionsManager::Instance().CommitedACrime();
        officer.OnStatusAlarm(player.Get());
        SmartHumanoidController* fighter = Smart(officer);
        if (!fighter || !fighter->WeaponController) return nullptr;
        const double since = Time::Now();
        Game::RangedWeapon* gun = nullptr;
        bool fired = RunUntil(
            [&] {
                gun = dynamic_cast<Game::RangedWeapon*>(fighter->WeaponController->CurrentWeapon());
                return gun && gun->lastAttackTime > since;
            },
            std::chrono::seconds(15));
        return fired ? gun : nullptr;
    }
    /// The nearest officer, provoked until he fires at the hero, who cannot die of it; no gun when nobody fires.
    std::pair<HumanoidStatusNPC*, Game::RangedWeapon*> OfficerFiringAtAnImmortalHero() {
        std::vector<HumanoidStatusNPC*> police = People(Faction::Police);
        if (police.empty()) return {};
        player->Immortal = true;
        return {police.front(), OpenFire(*police.front())};
    }
    float Police() const { return Game::FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police); }
    /// Walks up to a person until the kick is offered, kicks, and waits for the death.
    void KickDead(HitEntity& person) {
        auto* kick = player->Owner().GetInChildren<Game::Character::SuperKick>();
        ASSERT_NE(kick, nullptr);
        player->stats.stamina.Current = player->stats.stamina.Max;
        const bool offered = RunUntil(
            [&] {
                StandBefore(person.GetTransform(), 1.3f);
                return kick->KickConditions();
            },
            std::chrono::duration<double>(Game::Character::SuperKick::KickCooldown + 2));
        ASSERT_TRUE(offered) << "no kick offered beside a person 1.3 m ahead";
        InputRegistry::Current().SetButton("SuperKick", true);
        Frames(1);
        InputRegistry::Current().SetButton("SuperKick", false);
        ASSERT_TRUE(RunUntil([&] { return person.Dead; }, std::chrono::seconds(2))) << "the kick never landed";
    }
};

// The passers-by the traffic brings walk their routes along the pavements; the people set at the start square's
// marks stand about where they were put. Each person's controller is his own: with more people placed than the
// controllers' pool holds, the pool took a controller back from one man and handed it to another, and the first
// stood deaf to blows under a controller that steered someone else.
TEST_F(NpcPlaytest, PassersByWalkThePavementsAndThePeopleAtTheMarksStandAbout) {
    StartInWorld();
    const std::vector<HumanoidStatusNPC*> standing = People(Faction::Civilian);
    ASSERT_GE(standing.size(), 3u);
    std::vector<Vec3> standingAt;
    for (auto* person : standing) standingAt.push_back(person->GetTransform().Position());
    const Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
    const auto passersBy = [&] {
        std::vector<HumanoidStatusNPC*> found;
        for (const auto& npc : traffic.SpawnedNpcs())
            if (auto* person = npc ? npc->Get<HumanoidStatusNPC>() : nullptr;
                person && person->Faction == Faction::Civilian && npc->Owner().ActiveInHierarchy())
                found.push_back(person);
        return found;
    };
    ASSERT_TRUE(RunUntil([&] { return passersBy().size() >= 3; }, std::chrono::seconds(40)))
        << "the pavements bring nobody";
    const std::vector<HumanoidStatusNPC*> walkers = passersBy();
    std::vector<Vec3> from;
    for (auto* walker : walkers) from.push_back(walker->GetTransform().Position());
    Seconds(6);
    int walked = 0, stayed = 0;
    for (size_t i = 0; i < walkers.size(); ++i) {
        if (!walkers[i]->Owner().ActiveInHierarchy()) continue; // far off, gone back to its pool meanwhile
        ++stayed;
        EXPECT_NE(dynamic_cast<Game::PedestrianHumanoidController*>(walkers[i]->NPC()->CurrentController()), nullptr);
        if (Math::Distance(walkers[i]->GetTransform().Position(), from[i]) > 2) ++walked;
        EXPECT_GT(walkers[i]->GetTransform().Position().y, from[i].y - 1) << "still on the ground";
    }
    EXPECT_GE(stayed, 2);
    EXPECT_GE(walked, stayed - 1) << "the pedestrians walk their routes";
    for (size_t i = 0; i < standing.size(); ++i) {
        if (!standing[i]->Owner().ActiveInHierarchy() || standing[i]->Dead) continue;
        EXPECT_EQ(dynamic_cast<Game::PedestrianHumanoidController*>(standing[i]->NPC()->CurrentController()), nullptr);
        EXPECT_LT(Math::Distance(standing[i]->GetTransform().Position(), standingAt[i]), 1.0f)
            << standing[i]->Owner().Name() << " walked off his mark";
    }
    for (HumanoidStatusNPC* person : People()) {
        const Game::BaseControllerNPC* controller = person->NPC() ? person->NPC()->CurrentController() : nullptr;
        ASSERT_NE(controller, nullptr) << person->Owner().Name() << " has no controller";
        EXPECT_EQ(controller->CurrentControlledNpc.Get(), person->NPC())
            << person->Owner().Name() << "'s controller steers someone else";
    }
    FaceFrom(*walkers.front(), 5);
    Seconds(0.5);
    Screenshot("npc-pedestrians");
}

TEST_F(NpcPlaytest, AHitCivilianFleesAndThePoliceTakeItsSide) {
    StartInWorld();
    // The victim's cry carries only so far: the one struck is the passer-by nearest to an officer on the street,
    // wherever the traffic has taken the officers by now.
    HumanoidStatusNPC* victim = nullptr;
    float nearest = Game::BaseStatusNPC::AlarmShoutRange - 5;
    for (HumanoidStatusNPC* person : People(Faction::Civilian))
        for (HumanoidStatusNPC* officer : People(Faction::Police))
            if (const float d = Math::Distance(person->GetTransform().Position(), officer->GetTransform().Position());
                d < nearest)
                nearest = d, victim = person;
    ASSERT_NE(victim, nullptr) << "no passer-by within call of an officer";
    FaceFrom(*victim, 2.5f);
    Punch(*victim, 10);
    Punch(*victim, 10);
    EXPECT_FLOAT_EQ(Police(), -1) << "two blows on one person are one crime";
    Frames(40);
    SmartHumanoidController* fleeing = Smart(*victim);
    ASSERT_NE(fleeing, nullptr) << "the victim takes to its heels";
    EXPECT_EQ(fleeing->CurrentActionState(), SmartHumanoidController::ActionState::RunOut);
    EXPECT_FLOAT_EQ(fleeing->MoveSpeed(), fleeing->RunSpeed * 2.5f);
    Vec3 start = victim->GetTransform().Position();
    Seconds(1);
    Screenshot("npc-victim-flees");
    Seconds(1.5);
    EXPECT_FLOAT_EQ(fleeing->MoveSpeed(), fleeing->RunSpeed) << "the sprint lasts two seconds";
    EXPECT_GT(Math::Distance(victim->GetTransform().Position(), start), 2.5f);
    bool officerTurned = false;
    for (HumanoidStatusNPC* officer : People(Faction::Police))
        if (SmartHumanoidController* smart = Smart(*officer); smart && smart->HasPersonalTarget(*player))
            officerTurned = true;
    EXPECT_TRUE(officerTurned) << "an officer who saw it goes for the hero";
    EXPECT_LT(Game::FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), 0)
        << "and the police remember";
    // Short of a patrol car's star, the officers' grudge shows by the corner map as half a star.
    auto* stars = World::Current().Find<Game::WantedStars>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Shown(), 0.5f);
    EXPECT_TRUE(stars->Panel->ActiveInHierarchy());
    Game::FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -2.0f);
    EXPECT_TRUE(RunUntil([&] { return stars->Shown() == 1.5f; }, std::chrono::seconds(12)))
        << "one star for the car the traffic sends, half a one for the rest; shown " << stars->Shown();
}

// The stars by the corner map follow the police's grudge the frame it changes: one for every two points, half a
// one for a grudge short of the next, five at most, none while the police think well of the hero. Counted by the
// traffic instead, they waited for its tick, and for its start in a world just entered: a newcomer who had
// earned his first star by a kill in the square was shown half of one for nine seconds.
TEST_F(NpcPlaytest, TheWantedStarsShowThePolicesGrudgeTheMomentItChanges) {
    StartInWorld();
    auto* stars = World::Current().Find<Game::WantedStars>();
    ASSERT_NE(stars, nullptr);
    Game::FactionsManager& factions = Game::FactionsManager::Instance();
    const struct {
        float standing, shown;
    } rows[] = {{-1, 0.5f}, {-2, 1},  {-3, 1.5f},    {-4, 2}, {-9, 4.5f},
                {-10, 5},   {-40, 5}, {-0.5f, 0.5f}, {2, 0},  {0, 0}};
    for (const auto& row : rows) {
        factions.CommitedACrime(); // the grudge set below holds: it starts to fade only 20 s after a crime
        factions.ChangePlayerRelations(Faction::Police,
                                       row.standing - factions.GetPlayerRelationsValue(Faction::Police));
        Frames(2);
        EXPECT_EQ(stars->Shown(), row.shown) << "at a police standing of " << row.standing;
        EXPECT_EQ(stars->Panel->ActiveInHierarchy(), row.shown > 0) << "at a police standing of " << row.standing;
    }
}

// An officer who took a civilian's side fires at the hero only while the police want him. After one blow at a
// passer-by an officer out of the newcomer's view kept shooting him long after the half star had faded, until
// he was dead.
TEST_F(NpcPlaytest, AnOfficerWhoTookACiviliansSideLetsTheHeroGoOnceTheStarHasFaded) {
    StartInWorld();
    std::vector<HumanoidStatusNPC*> police = People(Faction::Police);
    ASSERT_FALSE(police.empty());
    HumanoidStatusNPC& officer = *police.front();
    player->Immortal = true;
    // What a blow at a passer-by within the officer's sight brings: one crime, and the cry that alarms him.
    Game::RangedWeapon* gun = OpenFire(officer, false);
    ASSERT_NE(gun, nullptr) << "the officer opens fire while the hero is wanted";
    SmartHumanoidController* fighter = Smart(officer);
    ASSERT_TRUE(RunUntil([&] { return Police() >= 0; }, std::chrono::seconds(30))) << "the offence fades";
    Seconds(1.5);
    EXPECT_FALSE(fighter->HasPersonalTarget(*player)) << "he still holds the hero with no star left";
    const double lastRound = gun->lastAttackTime;
    player->LastDamage = 0;
    int hits = 0;
    RunUntil(
        [&] {
            StandBefore(officer.GetTransform(), 8);
            if (player->LastDamage > 0 && player->LastHitOwner.Get() == &officer) ++hits;
            player->LastDamage = 0;
            return false;
        },
        std::chrono::seconds(20)); // his search runs out slowly before he walks on
    EXPECT_EQ(gun->lastAttackTime, lastRound) << "he fires on after the star has faded";
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Smart(officer), nullptr) << "he goes back about his business";
}

// Shot dead by an officer, the hero wakes at the police station and owes the police's fee, though the dead
// screen has cleared the officers round the body first; he wakes looking out, not into the wall beside him.
TEST_F(NpcPlaytest, AHeroShotDeadByAnOfficerWakesAtThePolicePointAndOwesThePolicesFee) {
    StartInWorld();
    std::vector<HumanoidStatusNPC*> police = People(Faction::Police);
    ASSERT_FALSE(police.empty()) << "no officer on the streets by the start";
    HumanoidStatusNPC& officer = *police.front();
    ASSERT_LT(Math::Distance(officer.GetTransform().Position(), player->GetTransform().Position()),
              Game::Character::PlayerDieManager::ClearAroundRadius)
        << "near enough to be cleared away by the death";
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    player->OnHit(Game::DamageType::Bullet, &officer, 10000, player->GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    ASSERT_TRUE(RunUntil([&] { return !player->Dead; }, std::chrono::seconds(3))) << "alive again behind the screen";
    EXPECT_FALSE(officer.Owner().ActiveInHierarchy()) << "the officer went back to his pool";
    EXPECT_EQ(deaths->CurrentRessurectInfo().RessurectCost, deaths->PoliceRessurectCost);
    Vec3 station = World::Current().FindObject("PolicePoint")->GetTransform().Position();
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), station), 1.0f) << "woken at the police point";
    EXPECT_EQ(WallAround(player->GetTransform()), "") << "he wakes looking down the street, not into a wall";
}

TEST_F(NpcPlaytest, AKnockedDownPersonLiesAsARagdollAndStandsUpWoundedWhereItLay) {
    StartInWorld();
    HumanoidStatusNPC* person = People(Faction::Civilian).front();
    FaceFrom(*person, 6);
    person->OnHit(Game::DamageType::Collision, nullptr, 15, person->GetTransform().Position(), Vec3(0, 0, 1), 0);
    Vec3 push = Camera::Main()->GetTransform().Right() * -25.0f + Vec3(0, 15, 0); // away from the hero
    person->ReplaceOnRagdoll(true, push);
    SceneObject* ragdoll = person->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(person->Owner().ActiveSelf()) << "the ragdoll takes the body's place";
    Seconds(1);
    Screenshot("npc-knocked-down");
    Game::Combat::RagdollWakeUper* wakeUper = person->CurrentWakeUper();
    ASSERT_NE(wakeUper, nullptr);
    ASSERT_TRUE(RunUntil([&] { return wakeUper->CurrentState() == Game::Combat::RagdollState::BlendToAnim; },
                         std::chrono::seconds(15)))
        << "the body comes to rest and begins to stand";
    Vec3 lay = ragdoll->Find("metarig/hips")->GetTransform().Position();
    Frames(20);
    Screenshot("npc-getting-up");
    ASSERT_TRUE(RunUntil([&] { return person->Owner().ActiveSelf(); }, std::chrono::seconds(6))) << "it stands up";
    Vec3 stood = person->GetTransform().Position();
    EXPECT_LT(Math::Distance(Vec3(stood.x, 0, stood.z), Vec3(lay.x, 0, lay.z)), 1.5f) << "where it lay";
    EXPECT_FLOAT_EQ(person->Health.Current, person->Health.Max - 15) << "still wounded";
    EXPECT_EQ(person->CurrentRagdoll(), nullptr);
    Seconds(1);
    Screenshot("npc-stood-up");
}

TEST_F(NpcPlaytest, AKilledCivilianLeavesOneCorpseAndCostsTheHerosStanding) {
    StartInWorld();
    HumanoidStatusNPC* victim = People(Faction::Civilian).front();
    FaceFrom(*victim, 3);
    const int experience = Game::Character::PlayerInfoManager::Experience();
    victim->Die(player.Get());
    Frames(2);
    EXPECT_FLOAT_EQ(Police(), -2) << "the blow and the death are two crimes";
    EXPECT_EQ(Game::Character::PlayerInfoManager::Experience(), experience + 100);
    int corpses = 0;
    for (Game::Combat::RagdollMark* mark : World::Current().FindAll<Game::Combat::RagdollMark>())
        if (mark->Owner().ActiveInHierarchy()) ++corpses;
    EXPECT_EQ(corpses, 1);
    EXPECT_FALSE(victim->Owner().ActiveInHierarchy()) << "the person went back to its pool";
    Seconds(2);
    Screenshot("npc-corpse");
}

TEST_F(NpcPlaytest, AHitGangsterFightsBackWithHisFists) {
    StartInWorld();
    std::vector<HumanoidStatusNPC*> gang = People(Faction::Gang);
    ASSERT_FALSE(gang.empty());
    HumanoidStatusNPC* gangster = gang.front();
    FaceFrom(*gangster, 4);
    Punch(*gangster, 10);
    SmartHumanoidController* fighter = Smart(*gangster);
    ASSERT_NE(fighter, nullptr);
    EXPECT_TRUE(fighter->HasPersonalTarget(*player));
    const float health = player->Health.Current;
    ASSERT_TRUE(RunUntil([&] { return player->Health.Current < health; }, std::chrono::seconds(12)))
        << "he comes for the hero and lands a blow";
    EXPECT_EQ(fighter->CurrentActionState(), SmartHumanoidController::ActionState::Enemy);
    EXPECT_LT(Math::Distance(gangster->GetTransform().Position(), player->GetTransform().Position()), 3.0f);
    Screenshot("npc-gangster-fights");
}

// A stranger clicks at a man near him and expects the blow to land: he need not stand square on the line of the
// view first. A passer-by ahead of the hero, ahead and to the left, or at his side, one or two metres off, is hit
// by a single click of the fists: the hero turns to him and reaches him. One behind him is not what the player
// looks at: the hero does not spin round onto him.
TEST_F(NpcPlaytest, OneClickOfTheFistsHitsAPasserByAheadAheadLeftOrBesideTheHero) {
    StartInWorld();
    struct Spot {
        float degrees, metres; ///< to the left of the view, and apart from the hero
        bool struck = true;
    };
    const Spot spots[] = {{0, 1}, {0, 2}, {45, 1}, {45, 2}, {90, 1}, {90, 2}, {180, 1, false}};
    std::vector<HumanoidStatusNPC*> people = People(Faction::Civilian);
    ASSERT_FALSE(people.empty());
    HumanoidStatusNPC* person = people.front(); // one man, so that nobody else stands nearer from the last spot
    person->Immortal = true;                    // each click is counted, none ends him
    const Vec3 start = player->GetTransform().Position();
    for (const Spot& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot.degrees << " degrees left, " << spot.metres << " m");
        const Vec3 look = Math::Normalize(
            Vec3(Camera::Main()->GetTransform().Forward().x, 0, Camera::Main()->GetTransform().Forward().z));
        player->GetTransform().SetPose(start + Vec3(0, 0.05f, 0), Math::LookRotation(look));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        const Vec3 right = Camera::Main()->GetTransform().Right();
        const Vec3 left = Math::Normalize(Vec3(-right.x, 0, -right.z)); // off the shoulder the view looks over
        const float a = spot.degrees * Math::Deg2Rad;
        const Vec3 at = start + (look * std::cos(a) + left * std::sin(a)) * spot.metres;
        auto holdStill = [&] {
            person->GetTransform().SetPose(at, Math::LookRotation(-look));
            if (auto* body = person->Get<RigidBody>()) body->SetVelocity(Vec3(0));
        };
        holdStill();
        Seconds(0.5);
        person->LastDamage = 0;
        InputRegistry::Current().SetButton("Fire", true);
        Frames(2);
        InputRegistry::Current().SetButton("Fire", false);
        const bool hit = RunUntil(
            [&] {
                holdStill();
                return person->LastDamage > 0;
            },
            std::chrono::milliseconds(1200));
        EXPECT_EQ(hit, spot.struck) << (spot.struck ? "the click missed him" : "the hero turned round onto him");
        Vec3 toHim = person->GetTransform().Position() - player->GetTransform().Position();
        const float facing = Math::Angle(player->GetTransform().Forward(), Vec3(toHim.x, 0, toHim.z));
        if (spot.struck)
            EXPECT_LT(facing, 20.0f) << "the hero faces the man he struck";
        else
            EXPECT_GT(facing, 150.0f) << "the hero keeps his back to him";
        if (spot.degrees == 90 && spot.metres == 1) Screenshot("npc-punch-beside");
        Seconds(0.8); // the swing's cooldown is over before the next click
    }
}

// A gangster struck calls his mates onto the hero. Beaten from behind by two of them while he stands and takes
// it, a stranger still has time to see what is going on and run or turn to fight: more than ten seconds.
TEST_F(NpcPlaytest, AHeroBeatenByTheGangHasTimeToRunOrFightBack) {
    StartInWorld();
    FaceDownTheStartStreet();
    std::vector<HumanoidStatusNPC*> gang = People(Faction::Gang);
    ASSERT_FALSE(gang.empty());
    FaceFrom(*gang.front(), 4);
    Punch(*gang.front(), 1);
    ASSERT_TRUE(RunUntil([&] { return player->Health.Current < player->Health.Max; }, std::chrono::seconds(12)))
        << "the gang comes for the hero";
    int fighters = 0;
    for (HumanoidStatusNPC* gangster : gang)
        if (SmartHumanoidController* fighter = Smart(*gangster);
            fighter && fighter->CurrentActionState() == SmartHumanoidController::ActionState::Enemy &&
            Math::Distance(gangster->GetTransform().Position(), player->GetTransform().Position()) < 1.5f)
            ++fighters;
    EXPECT_GE(fighters, 2) << "his mates join the one he struck";
    Seconds(10);
    Screenshot("npc-gang-beating");
    EXPECT_GT(player->Health.Current, 0.0f) << "ten seconds of the gang's fists killed him";
    EXPECT_LT(player->Health.Current, player->Health.Max * 0.6f) << "a beating by the gang hurts";
}

// A passer-by of a faction set against the hero comes out hunting him. In the district a new game starts in,
// such a man came for the newcomer from behind before he had finished his first quest and beat him to death;
// the gang there waits at its corner for the hero who comes to it.
TEST_F(NpcPlaytest, NoPasserByOfTheStartingDistrictComesOutHuntingTheHero) {
    StartInWorld();
    Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
    ASSERT_TRUE(traffic.CiviliansWeightPoints);
    Transform* downtown = traffic.CiviliansWeightPoints->GetTransform().Find("Downtown");
    ASSERT_NE(downtown, nullptr);
    auto* weights = downtown->Owner().Get<Game::CivilianWeightObject>();
    ASSERT_NE(weights, nullptr);
    int kinds = 0;
    for (const Game::Chance& chance : weights->Distribution.Chances) {
        if (chance.Percent <= 0 || !chance.Prefab) continue;
        const auto* status = chance.Prefab->GetInChildren<Game::BaseStatusNPC>(true);
        ASSERT_NE(status, nullptr) << chance.Prefab->Name();
        ++kinds;
        EXPECT_NE(Game::FactionsManager::Instance().GetPlayerRelations(status->Faction), Game::Relations::Hostile)
            << chance.Prefab->Name() << " walks Downtown's pavements set against the hero";
    }
    EXPECT_GT(kinds, 0);
}

TEST_F(NpcPlaytest, AnOfficerWhoOpensFireFlashesAtHisMuzzle) {
    StartInWorld();
    std::vector<HumanoidStatusNPC*> police = People(Faction::Police);
    ASSERT_FALSE(police.empty());
    auto* shots = Game::WeaponManager::Instance();
    ASSERT_NE(shots, nullptr);
    Game::RangedWeapon* gun = OpenFire(*police.front());
    ASSERT_NE(gun, nullptr) << "the officer draws his gun and fires at the hero";
    ASSERT_TRUE(gun->Muzzle);
    Game::GunSFX* flash = shots->GetShotSFX(gun->ShotSfx);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(shots->isFlashing);
    // Officers nearby, alarmed with him, may fire in the same step; the flash of their kind of gun bursts at
    // the muzzle of whichever fired last.
    float nearest = Math::Distance(flash->GetTransform().Position(), gun->Muzzle->Position());
    for (HumanoidStatusNPC* other : People(Faction::Police))
        if (SmartHumanoidController* mate = Smart(*other); mate && mate->WeaponController)
            if (auto* theirs = dynamic_cast<Game::RangedWeapon*>(mate->WeaponController->CurrentWeapon());
                theirs && theirs->Muzzle && theirs->ShotSfx == gun->ShotSfx &&
                theirs->lastAttackTime >= gun->lastAttackTime)
                nearest =
                    std::min(nearest, Math::Distance(flash->GetTransform().Position(), theirs->Muzzle->Position()));
    EXPECT_LT(nearest, 0.5f) << "the flash bursts at the muzzle of the gun that fired";
    Screenshot("npc-officer-fires");
}

// Dying clears the street around the hero: people and the vehicles on it go back to their pools.
TEST_F(NpcPlaytest, TheHerosDeathSendsThePeopleAndVehiclesAroundHimHome) {
    StartInWorld();
    Game::PoolManager& pools = Game::PoolManager::Instance();
    const Vec3 at = player->GetTransform().Position();
    Game::Vehicle::VehicleStatus* hull = nullptr;
    for (auto* found : World::Current().FindAll<Game::Vehicle::VehicleStatus>()) {
        Transform* root = found->GetTransform().Parent();
        if (root && found->Owner().ActiveInHierarchy() && pools.IsInUse(root->Owner()) &&
            Math::Distance(found->GetTransform().Position(), at) < 100)
            hull = found;
    }
    ASSERT_NE(hull, nullptr) << "a pooled vehicle stands near the start";
    HumanoidStatusNPC* passerBy = People().front();
    auto carGone = std::make_shared<bool>(false), personGone = std::make_shared<bool>(false);
    SceneObject& car = hull->GetTransform().Parent()->Owner();
    pools.AddBeforeReturnEvent(&car, car, [carGone](SceneObject&) { *carGone = true; });
    pools.AddBeforeReturnEvent(&passerBy->Owner(), passerBy->Owner(),
                               [personGone](SceneObject&) { *personGone = true; });
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, at, Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    ASSERT_TRUE(RunUntil([&] { return !player->Dead; }, std::chrono::seconds(5)));
    EXPECT_TRUE(*carGone);
    EXPECT_TRUE(*personGone);
}

TEST_F(NpcPlaytest, NobodyStandsAboutWhileTheHeroRidesTheMetro) {
    StartInWorld();
    ASSERT_TRUE(Game::Metro::MetroManager::InstanceExists());
    HumanoidStatusNPC* passerBy = People().front();
    auto gone = std::make_shared<bool>(false);
    Game::PoolManager::Instance().AddBeforeReturnEvent(&passerBy->Owner(), passerBy->Owner(),
                                                       [gone](SceneObject&) { *gone = true; });
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    metro.InMetro = true; // the hero is below ground
    Seconds(2.5);
    metro.InMetro = false;
    EXPECT_TRUE(*gone) << "the people near the station go home";
}

TEST_F(NpcPlaytest, EveryFactionWalksItsOwnDistrict) {
    StartInWorld();
    struct Home {
        Faction faction;
        Vec3 street; ///< a pavement of the district where they keep
    };
    const Home homes[] = {
        {Faction::Gang, {13, 0, 30}},         {Faction::Mafia, {225, 0, -24}},
        {Faction::Yakuza, {12, 0, -200}},     {Faction::Rednecks, {28, 0, 198}},
        {Faction::Military, {-234, 0, -141}}, {Faction::Transformer, {-301, 0, -142}},
        {Faction::Police, {-257, 0, 82}},     {Faction::Civilian, {-298, 0, 16}},
    };
    for (const Home& home : homes) {
        SCOPED_TRACE(int(home.faction));
        // The district's people come out of the stash as the hero arrives.
        player->GetTransform().SetPose(home.street + Vec3(6, 0.3f, 6), Math::Identity);
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        Seconds(2);
        int here = 0;
        for (HumanoidStatusNPC* person : People(home.faction)) {
            Vec3 at = person->GetTransform().Position();
            if (Math::Distance(Vec3(at.x, 0, at.z), home.street) > 20) continue;
            ++here;
            EXPECT_GT(at.y, -0.5f) << "on the ground";
        }
        EXPECT_GT(here, 0) << "the faction keeps to its district";
    }
}

TEST_F(NpcPlaytest, APooledCharacterComesBackWithNothingOfItsLastLife) {
    StartInWorld();
    HumanoidStatusNPC* gangster = People(Faction::Gang).front();
    SceneObject* prefab = nullptr;
    for (auto* respawner : World::Current().FindAll<Game::ObjectRespawner>())
        if (respawner->ControlledObject() == &gangster->Owner()) prefab = respawner->ObjectPrefab.Get();
    ASSERT_NE(prefab, nullptr);
    auto looks = [&] {
        std::vector<std::shared_ptr<Material>> worn;
        for (Renderer* renderer : gangster->Owner().GetAllInChildren<Renderer>(true))
            worn.insert(worn.end(), renderer->Materials.begin(), renderer->Materials.end());
        return worn;
    };
    const std::vector<std::shared_ptr<Material>> living = looks();
    const Game::Weapon& laser = *Templates::Get("weapons/Lasergun")->Get<Game::Weapon>();
    auto blast = [&](const char* kind, float damage) {
        SceneObject& made = Game::PoolManager::Instance().GetFromPool(
            *Templates::Get(kind), gangster->GetTransform().Position() + Vec3(0, 1, 0), Math::Identity);
        made.Get<Game::ExplosionBase>()->Init(player.Get(), damage, 4, 100, {});
    };
    enum class Death { Standing, Lying, Shot, Laser, Burnt, Frozen, Exploded, Drowned, RunOver, Kicked };
    for (Death death : {Death::Standing, Death::Lying, Death::Shot, Death::Laser, Death::Burnt, Death::Frozen,
                        Death::Exploded, Death::Drowned, Death::RunOver, Death::Kicked}) {
        SCOPED_TRACE(int(death));
        FaceFrom(*gangster, 4);
        // The police, who come after the hero's crimes and after whoever fights him, are sent home: a crossfire
        // is not what this is about.
        Game::FactionsManager::Instance().ChangePlayerRelations(Faction::Police, Game::Relations::Neutral);
        for (HumanoidStatusNPC* officer : People(Faction::Police)) Game::PoolManager::Instance().ReturnToPool(officer);
        Punch(*gangster, 10);
        gangster->OnStatusAlarm(player.Get()); // he saw who hit him, whatever else he was busy with
        SmartHumanoidController* fighter = Smart(*gangster);
        ASSERT_TRUE(fighter && fighter->HasPersonalTarget(*player)) << "he turns on the hero";
        const Vec3 chest = gangster->GetTransform().Position() + Vec3(0, 1.2f, 0);
        const Vec3 forward = gangster->GetTransform().Forward();
        switch (death) {
        case Death::Standing:
            gangster->Die(player.Get());
            break;
        case Death::Lying:
            gangster->ReplaceOnRagdoll(true, Vec3(0, 5, 0));
            Frames(2);
            gangster->Die(player.Get());
            break;
        case Death::Shot:
            gangster->OnHit(Game::DamageType::Bullet, player.Get(), 1000, chest, forward, 0);
            break;
        case Death::Laser:
            gangster->OnHit(laser.WeaponDamageType, player.Get(), 50 * laser.Damage, chest, forward, 0);
            break;
        case Death::Burnt: { // as the hero's flame does: a burn that ticks on, harder each time, with its fire
            auto* scheduler = Game::EventScheduling::Scheduler::Instance();
            ASSERT_NE(scheduler, nullptr);
            Game::EventScheduling::TriggerContext<Game::HitEntity> burn;
            burn.Targets = {gangster};
            burn.Strategy = [&](Game::HitEntity& target, int tick) {
                target.OnHit(Game::DamageType::Explosion, player.Get(), 40.0f * float(tick),
                             target.GetTransform().Position(), Vec3(0), 0);
            };
            auto& fire = *Templates::Get("effects/Burning")->Get<Game::FireViewController>();
            for (auto* trigger : scheduler->Enqueue(burn, 8, 0.3f))
                Game::PoolManager::Instance().GetFromPool(fire)->Track(*trigger);
            break;
        }
        case Death::Frozen:
            blast("effects/explosions/FrostBlast", 5000);
            break;
        case Death::Exploded:
            blast("effects/explosions/RocketBlast", 5000);
            break;
        case Death::Drowned:
            for (int gulp = 0; gulp < 100 && !gangster->Dead; ++gulp) gangster->Drowning(chest.y + 1, 1);
            break;
        case Death::RunOver:
            gangster->OnHit(Game::DamageType::Collision, nullptr, 1000, chest, forward, 0);
            break;
        case Death::Kicked:
            gangster->Health.Current = 40; // one kick ends him
            KickDead(*gangster);
            break;
        }
        ASSERT_TRUE(RunUntil([&] { return !gangster->Owner().ActiveInHierarchy(); }, std::chrono::seconds(4)))
            << "killed and back in its pool";
        Frames(2);
        EXPECT_FALSE(fighter->HasPersonalTarget(*player)) << "the pooled fighter forgot the hero";
        EXPECT_FALSE(fighter->IsFCKingManiac);
        Vec3 elsewhere = player->GetTransform().Position() + Vec3(6, 0.5f, 6);
        SceneObject& again = Game::PoolManager::Instance().GetFromPool(*prefab, elsewhere, Math::Identity);
        ASSERT_EQ(&again, &gangster->Owner()) << "the pool hands out the same character";
        Frames(5);
        EXPECT_FALSE(gangster->IsDead());
        EXPECT_FLOAT_EQ(gangster->Health.Current, gangster->Health.Max);
        EXPECT_EQ(gangster->CurrentRagdoll(), nullptr);
        EXPECT_EQ(gangster->CurrentWakeUper(), nullptr);
        EXPECT_FALSE(gangster->IsInWater) << "dry land is not the sea he drowned in";
        EXPECT_EQ(gangster->KilledByAbillity, Game::WeaponNameList::None) << "the next death is his own";
        EXPECT_EQ(gangster->LastHitOwner.Get(), nullptr) << "nobody has hit him yet";
        EXPECT_TRUE(looks() == living) << "he wears his own clothes again";
        SmartHumanoidController* now = Smart(*gangster);
        EXPECT_TRUE(!now || !now->HasPersonalTarget(*player)) << "no grudge from the last life";
        // Shots in a fight nearby may stir him (the start square's officers and the gang): then he walks off,
        // as he should. Left alone, he stands where he came back.
        bool stirred = false;
        RunUntil(
            [&] {
                stirred = stirred || Smart(*gangster) != nullptr;
                return false;
            },
            std::chrono::milliseconds(2500));
        if (!stirred) {
            EXPECT_LT(Math::Distance(gangster->GetTransform().Position(), elsewhere), 3.0f)
                << "it stands where it came back";
        }
        EXPECT_TRUE(gangster->Owner().ActiveInHierarchy()) << "and lives on";
        EXPECT_FLOAT_EQ(gangster->Health.Current, gangster->Health.Max) << "no burn of the last life goes on";
    }
}

// A kick that kills leaves the street kickable: right after it the kick is offered beside the next passer-by.
// None of them walks near a quest's start, whose greeting would hold the game while the hero stands by him.
TEST_F(NpcPlaytest, AfterAKillingKickTheNextPasserByCanBeKickedToo) {
    StartInWorld();
    for (int victim = 0; victim < 3; ++victim) {
        SCOPED_TRACE(victim);
        HumanoidStatusNPC* person = nullptr;
        for (HumanoidStatusNPC* near : People(Faction::Civilian))
            if (!near->Dead && near->Owner().ActiveInHierarchy() &&
                !NearQuestStart(near->GetTransform().Position(), 15)) {
                person = near;
                break;
            }
        ASSERT_NE(person, nullptr);
        person->Health.Current = 40; // one kick ends him
        KickDead(*person);
        Frames(5);
    }
}

// The look of a special death goes on the victim's own body: a burnt police officer is still an officer.
TEST_F(NpcPlaytest, FlameLeavesABurntBodyAndFrostAFrozenOneEachInTheVictimsOwnClothes) {
    StartInWorld();
    struct Kill {
        Game::DamageType damage;
        const char* material;
        size_t bodies; ///< of that look in the street afterwards
        const char* picture;
    };
    // A laser gun's beam is no frost: its kill leaves an ordinary body, first, before any frozen one lies about.
    const Game::DamageType laser = Templates::Get("weapons/Lasergun")->Get<Game::Weapon>()->WeaponDamageType;
    for (Kill kill : {Kill{laser, "fx/Frozen", 0, "npc-corpse-laser"},
                      Kill{Game::DamageType::Explosion, "fx/Charred", 1, "npc-corpse-burnt"},
                      Kill{Game::DamageType::Energy, "fx/Frozen", 1, "npc-corpse-frozen"}}) {
        SCOPED_TRACE(kill.picture);
        HumanoidStatusNPC* victim = People().front();
        FaceFrom(*victim, 4);
        SceneObject* ownBody = victim->Ragdoll.Get();
        victim->OnHit(kill.damage, player.Get(), 1000, victim->GetTransform().Position() + Vec3(0, 1, 0), Vec3(0), 0);
        Frames(2);
        ASSERT_FALSE(victim->Owner().ActiveInHierarchy());
        std::shared_ptr<Material> look = MaterialLibrary::Get(kill.material);
        std::vector<SceneObject*> bodies;
        for (Game::Combat::RagdollMark* mark : World::Current().FindAll<Game::Combat::RagdollMark>()) {
            SceneObject* corpse = &mark->Owner();
            while (corpse->GetTransform().Parent()) corpse = &corpse->GetTransform().Parent()->Owner();
            for (Renderer* renderer : corpse->GetAllInChildren<Renderer>())
                if (!renderer->Materials.empty() && renderer->Materials.front() == look) {
                    bodies.push_back(corpse);
                    break;
                }
        }
        ASSERT_EQ(bodies.size(), kill.bodies) << "bodies of that look in the street";
        if (!bodies.empty()) {
            EXPECT_EQ(Game::PoolManager::Instance().PrefabOf(*bodies.front()), ownBody) << "the victim's own body";
        }
        Seconds(0.5);
        Screenshot(kill.picture);
    }
}

// Frost stiffens a person for a moment; a dead one drops like any other body, whether the blast killed it or a
// shot of the hero's eyes finished it off while it stood frozen.
TEST_F(NpcPlaytest, APersonKilledByFrostOrShotWhileFrozenFallsDown) {
    StartInWorld();
    struct Kill {
        float blast, shot;
        const char* picture;
    };
    for (Kill kill : {Kill{5000, 0, "npc-corpse-frost-blast"}, Kill{1, 1000, "npc-corpse-shot-frozen"}}) {
        SCOPED_TRACE(kill.picture);
        HumanoidStatusNPC* victim = People().front();
        FaceFrom(*victim, 5);
        const Vec3 at = victim->GetTransform().Position();
        SceneObject* blastTemplate = Templates::Get("effects/explosions/FrostBlast");
        ASSERT_NE(blastTemplate, nullptr);
        SceneObject& blast =
            Game::PoolManager::Instance().GetFromPool(*blastTemplate, at + Vec3(0, 1, 0), Math::Identity);
        auto* explosion = blast.Get<Game::ExplosionBase>();
        ASSERT_NE(explosion, nullptr);
        explosion->Init(player.Get(), kill.blast, 4, 100, {});
        if (kill.shot > 0) {
            Frames(5);
            SceneObject* frozen = victim->CurrentRagdoll();
            ASSERT_NE(frozen, nullptr) << "the blast freezes";
            Seconds(0.3);
            Screenshot("npc-frozen-standing");
            auto* status = frozen->GetInChildren<Game::Combat::RagdollStatus>();
            ASSERT_NE(status, nullptr);
            status->OnHit(Game::DamageType::Energy, player.Get(), kill.shot, at + Vec3(0, 1.2f, 0), Vec3(0, 0, 1), 0);
        }
        ASSERT_TRUE(
            RunUntil([&] { return victim->Dead || !victim->Owner().ActiveInHierarchy(); }, std::chrono::seconds(2)))
            << "killed";
        Frames(2);
        SceneObject* corpse = nullptr;
        for (Game::Combat::RagdollMark* mark : World::Current().FindAll<Game::Combat::RagdollMark>())
            if (Math::Distance(mark->GetTransform().Position(), at) < 3) corpse = &mark->GetTransform().Root().Owner();
        ASSERT_NE(corpse, nullptr) << "a body lies where the person stood";
        SceneObject* hipsObject = corpse->Find("metarig/hips");
        ASSERT_NE(hipsObject, nullptr);
        Transform* hips = &hipsObject->GetTransform();
        const float standing = hips->Position().y;
        Seconds(2);
        for (RigidBody* body : corpse->GetAllInChildren<RigidBody>())
            EXPECT_FALSE(body->IsKinematic()) << body->Owner().Name();
        EXPECT_LT(hips->Position().y, standing - 0.4f) << "down on the ground";
        Screenshot(kill.picture);
    }
}

TEST_F(NpcPlaytest, BossShotsHurtTheHeroByTheirOwnNumbers) {
    StartInWorld();
    // A boss far off, idle: the shots only need one to name.
    Game::BossManager* boss =
        Instantiate(*Templates::Get("bosses/Don"), player->GetTransform().Position() + Vec3(60, 0, 0), Math::Identity)
            .Get<Game::BossManager>();
    ASSERT_NE(boss, nullptr);
    player->Health.Setup(2000, 2000);
    auto fire = [&](const char* shot, Vec3 offset) -> SceneObject& {
        SceneObject& made =
            Instantiate(*Templates::Get(shot), player->GetTransform().Position() + offset, Math::Identity);
        made.Get<Game::ShotWeapon>()->Init(1, boss);
        return made;
    };
    struct Slam {
        float away, cost;
    };
    for (Slam slam : {Slam{4.5f, 100}, Slam{5.5f, 0}}) {
        const float before = player->Health.Current;
        fire("bosses/shots/SmashShot", Vec3(slam.away, 0, 0));
        Frames(1);
        EXPECT_FLOAT_EQ(before - player->Health.Current, slam.cost) << "a slam " << slam.away << " m away";
    }
    // A rocket from 15 m flies a second and lands on the hero who stands still.
    float before = player->Health.Current;
    Game::RocketShot& rocket = *fire("bosses/shots/RocketShot", Vec3(0, 1, 15)).Get<Game::RocketShot>();
    Seconds(0.8);
    EXPECT_TRUE(rocket.active);
    EXPECT_FLOAT_EQ(player->Health.Current, before);
    ASSERT_TRUE(RunUntil([&] { return !rocket.active; }, std::chrono::seconds(1)));
    EXPECT_FLOAT_EQ(before - player->Health.Current, 300);
    // A ring lets go five bolts, half a second apart, the first at once.
    std::vector<double> released;
    size_t seen = World::Current().FindAll<Game::RocketShot>().size();
    fire("bosses/shots/LaserRingShot", Vec3(0, 2, 12));
    for (int frame = 0; frame < 200; ++frame) {
        size_t now = World::Current().FindAll<Game::RocketShot>().size();
        for (; seen < now; ++seen) released.push_back(Time::LevelTime());
        Frames(1);
    }
    ASSERT_EQ(released.size(), 5u);
    for (size_t i = 1; i < released.size(); ++i) EXPECT_NEAR(released[i] - released[i - 1], 0.5, 0.04);
}

/// The three bosses, each the boss of a mission, in its arena.
struct BossCase {
    int mission;
    const char* name;
    const char* picture;
    friend void PrintTo(const BossCase& boss, std::ostream* out) { *out << boss.name; }
};
const BossCase Bosses[] = {{0, "Harbour", "boss-harbour"}, {1, "OldTown", "boss-oldtown"}, {2, "Depot", "boss-depot"}};

class BossPlaytest : public NpcPlaytest, public testing::WithParamInterface<BossCase> {
protected:
    /// Takes the boss's mission, then puts the hero in the arena eight metres from the boss, facing it with the
    /// camera behind, and turns the boss to the hero.
    Game::BossManager& EnterArena() {
        auto* missions = World::Current().Find<Game::MissionManager>();
        auto* screens = World::Current().Find<Game::MissionViewController>();
        EXPECT_TRUE(missions && screens);
        missions->PlayerStartMissionTriggerHandler(GetParam().mission);
        screens->Confirm();
        player->Immortal = true; // the boss is awake before the hero is placed
        EXPECT_TRUE(RunUntil([&] { return missions->State() == Game::MissionState::Playing; }, std::chrono::seconds(6)))
            << "the mission's fight starts";
        Game::BossManager* boss = missions->m_Variables->m_CurrentBoss.Get();
        EXPECT_NE(boss, nullptr);
        Transform& body = boss->GetTransform();
        Vec3 look = Camera::Main()->GetTransform().Forward();
        look = Math::Normalize(Vec3(look.x, 0, look.z));
        body.SetRotation(Math::LookRotation(-look));
        Vec3 at = body.Position() - look * 8.0f + Vec3(0, 0.1f, 0);
        player->GetTransform().SetPose(at, Math::LookRotation(look));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        EXPECT_TRUE(boss->m_StateController->aiActive);
        player->Immortal = false;
        return *boss;
    }
    static int ShotsInFlight() {
        World& world = World::Current();
        return int(world.FindAll<Game::SmashShot>().size() + world.FindAll<Game::RocketShot>().size() +
                   world.FindAll<Game::LaserRingShot>().size());
    }
};

TEST_P(BossPlaytest, TheBossFightsBackAndTheHeroBeatsIt) {
    StartInWorld();
    Game::BossManager& boss = EnterArena();
    Game::BossHitEntity& health = *boss.m_HitEntity;
    EXPECT_FLOAT_EQ(boss.GetHpStatus(), 1);
    ASSERT_TRUE(boss.m_StateController->aiActive);
    player->Immortal = true; // this time the hero only deals blows
    Seconds(0.5);
    Screenshot(GetParam().picture);
    ASSERT_TRUE(RunUntil([&] { return ShotsInFlight() > 0; }, std::chrono::seconds(12))) << "the boss attacks";
    Frames(8);
    Screenshot(std::string(GetParam().picture) + "-attacks");
    const Vec3 heroAt = player->GetTransform().Position();
    while (!health.IsDead()) {
        health.OnHit(Game::DamageType::Bullet, player.Get(), 150, boss.GetTransform().Position() + Vec3(0, 1.2f, 0),
                     Vec3(0, 0, 1), 0);
        EXPECT_EQ(health.m_ChaserPosition, player->GetTransform().Position()) << "it knows who hit it";
        Seconds(0.25);
    }
    EXPECT_LT(Math::Distance(player->GetTransform().Position(), heroAt), 30.0f);
    auto* animation = boss.Get<Game::BossAnimationController>();
    EXPECT_TRUE(animation->m_Die) << "its death is bound to the animator";
    Seconds(1.5);
    EXPECT_TRUE(boss.Get<Animator>()->GetCurrentStateInfo(0).IsName("Death"));
    Seconds(1);
    const int shots = ShotsInFlight();
    Seconds(3);
    EXPECT_LE(ShotsInFlight(), shots) << "a dead boss fires nothing more";
    Screenshot(std::string(GetParam().picture) + "-beaten");
}

TEST_P(BossPlaytest, TheBossKillsAHeroWhoStandsStill) {
    StartInWorld();
    Game::BossManager& boss = EnterArena();
    int deaths = 0;
    bool bossStands = false;
    // The hero's death ends the mission, which takes the boss away: look at it as the hero falls.
    Game::Character::PlayerDieManager::Instance()->PlayerDiedEvent.Add(boss, [&](float) {
        ++deaths;
        bossStands = !boss.m_HitEntity->IsDead();
    });
    ASSERT_TRUE(RunUntil([&] { return deaths > 0; }, std::chrono::seconds(30))) << "the hero falls to the boss";
    EXPECT_TRUE(bossStands);
    EXPECT_EQ(player->LastHitOwner.Get(), nullptr) << "boss shots name no attacker";
}

INSTANTIATE_TEST_SUITE_P(Arenas, BossPlaytest, testing::ValuesIn(Bosses),
                         [](const auto& arena) { return std::string(arena.param.name); });

} // namespace

// An officer who has drawn on the hero hits him at arm's length as surely as across the road, though his
// barrel then reaches into the hero or past him.
TEST_F(NpcPlaytest, AnOfficerHitsTheHeroWithEveryRoundFromArmsLengthToAcrossTheRoad) {
    StartInWorld();
    auto [found, gun] = OfficerFiringAtAnImmortalHero();
    ASSERT_NE(gun, nullptr) << "an officer draws and fires";
    HumanoidStatusNPC& officer = *found;
    for (float distance : {0.4f, 0.6f, 1.1f, 3.0f}) { // metres between the two
        SCOPED_TRACE(distance);
        int rounds = 0, hits = 0;
        double last = gun->lastAttackTime;
        RunUntil(
            [&] {
                StandBefore(officer.GetTransform(), distance);
                if (player->LastDamage > 0 && player->LastHitOwner.Get() == &officer) ++hits;
                player->LastDamage = 0;
                if (gun->lastAttackTime != last) ++rounds, last = gun->lastAttackTime;
                return rounds >= 4;
            },
            std::chrono::seconds(10));
        Frames(1);
        hits += player->LastDamage > 0 && player->LastHitOwner.Get() == &officer;
        EXPECT_GE(rounds, 4) << "he keeps firing";
        EXPECT_GE(hits, rounds - 1) << "his rounds land";
    }
}

namespace {

struct KeptInSightCase {
    const char* name;
    const char* weapon;
    const char* person;
    float ahead, aside; ///< metres from the hero where he stands at first
    bool fleeing;       ///< struck first, he runs from the hero
};

class KeptInSightPlaytest : public NpcPlaytest, public testing::WithParamInterface<KeptInSightCase> {};

// The player keeps the crosshair on a person, turning the view after him as he runs, and holds the trigger: with
// auto aim on, every round lands, from beside the hero to a runner drawing away at a run.
TEST_P(KeptInSightPlaytest, EveryRoundLandsOnAPersonTheCrosshairIsKeptOn) {
    const KeptInSightCase& c = GetParam();
    StartInWorld();
    EmptyStreets();
    FaceDownTheStartStreet();
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    ASSERT_NE(aim, nullptr);
    ASSERT_TRUE(aim->UseAutoAim);
    Camera& view = *Game::Character::CameraManager::Instance()->ViewCamera;
    HoldWeapon(c.weapon);
    Seconds(1);
    auto* gun = dynamic_cast<Game::RangedWeapon*>(player->Get<Game::WeaponController>()->CurrentWeapon());
    ASSERT_NE(gun, nullptr);
    const Transform& hero = player->GetTransform();
    SceneObject& body = Game::PoolManager::Instance().GetFromPool(
        *Templates::Get(c.person), OnGround(hero.Position() + hero.Forward() * c.ahead + hero.Right() * c.aside),
        Math::LookRotation(-hero.Forward()));
    auto* person = body.Get<HumanoidStatusNPC>();
    ASSERT_NE(person, nullptr);
    person->Immortal = true;
    // He stands about as a respawner's man does until he is struck, rather than walk off as a pedestrian
    // without a path.
    if (auto* npc = body.Get<Game::BaseNPC>()) {
        npc->QuietControllerType = Game::BaseNPC::NPCControllerType::Simple;
        npc->ChangeController(Game::BaseNPC::NPCControllerType::Simple);
    }
    Seconds(0.5);
    if (c.fleeing) Punch(*person, 1);
    // A mouse turning the view by what the player sees: the crosshair's rest point onto the person's chest.
    auto follow = [&] {
        Vec2 off = Vec2(view.WorldToScreenPoint(person->GetTransform().Position() + person->NPCShootVectorOffset())) -
                   aim->CrosshairStart->ScreenRect().Center();
        InputRegistry::Current().SetAxis("Horizontal_R", std::clamp(off.x * 0.0003f, -0.05f, 0.05f));
        InputRegistry::Current().SetAxis("Vertical_R", std::clamp(off.y * 0.0003f, -0.05f, 0.05f));
    };
    RunUntil([&] { return follow(), false; }, std::chrono::milliseconds(1500));
    EXPECT_EQ(aim->AutoAimTarget.Get(), &person->GetTransform()) << "auto aim takes him";

    person->LastDamage = 0; // the blow that set him running
    double last = gun->lastAttackTime;
    int rounds = 0, hits = 0;
    float farthest = 0;
    InputRegistry::Current().SetButton("Fire", true);
    RunUntil(
        [&] {
            follow();
            if (person->LastDamage > 0) ++hits;
            person->LastDamage = 0;
            if (gun->lastAttackTime != last) last = gun->lastAttackTime, ++rounds;
            farthest = std::max(farthest, Math::Distance(hero.Position(), person->GetTransform().Position()));
            return rounds >= 5;
        },
        std::chrono::seconds(4));
    InputRegistry::Current().SetButton("Fire", false);
    InputRegistry::Current().SetAxis("Horizontal_R", 0);
    InputRegistry::Current().SetAxis("Vertical_R", 0);
    Frames(2);
    hits += person->LastDamage > 0;
    EXPECT_EQ(rounds, 5) << "the trigger held fires on";
    EXPECT_EQ(hits, rounds) << "every round lands; he got as far as " << farthest << " m";
}

INSTANTIATE_TEST_SUITE_P(
    Aiming, KeptInSightPlaytest,
    testing::Values(KeptInSightCase{"PistolAtAPasserByAhead", "ServicePistol", "npc/Civilian1", 10, 0, false},
                    KeptInSightCase{"PistolAtARunner", "ServicePistol", "npc/Civilian1", 8, 0, true},
                    KeptInSightCase{"PistolAtAnOfficerBeside", "ServicePistol", "npc/Police1", 0.3f, 1, false},
                    KeptInSightCase{"RifleAtAnOfficerAhead", "CombatRifle", "npc/Police1", 12, 0, false},
                    KeptInSightCase{"RifleAtARunner", "CombatRifle", "npc/Civilian1", 8, 0, true},
                    KeptInSightCase{"RifleAtAnOfficerBeside", "CombatRifle", "npc/Police1", 0.3f, 1, false}),
    [](const auto& kept) { return std::string(kept.param.name); });

} // namespace

// An officer who has drawn on the hero points his pistol at him, not at the sky or past his shoulder: the barrel's
// line, from its back end through the muzzle, runs at the hero's chest near and far.
TEST_F(NpcPlaytest, AnOfficerAimingAtTheHeroPointsHisBarrelAtHim) {
    StartInWorld();
    auto [found, gun] = OfficerFiringAtAnImmortalHero();
    ASSERT_NE(gun, nullptr) << "an officer draws and fires";
    HumanoidStatusNPC& officer = *found;
    SceneObject* back = gun->Owner().Find("Pole");
    ASSERT_TRUE(back && gun->Muzzle);
    for (float distance : {3.0f, 6.0f, 12.0f}) { // metres between the two
        SCOPED_TRACE(distance);
        float off = 0;
        int frames = 0;
        RunUntil(
            [&] {
                StandBefore(officer.GetTransform(), distance);
                if (++frames <= 30) return false; // he turns onto the hero first
                const Vec3 muzzle = gun->Muzzle->Position();
                const Vec3 chest = player->GetTransform().Position() + Vec3(0, 1.2f, 0);
                off += Math::Angle(muzzle - back->GetTransform().Position(), chest - muzzle);
                return frames >= 90;
            },
            std::chrono::seconds(5));
        EXPECT_LT(off / 60, 8.0f) << "his barrel points off the hero";
    }
}

namespace {

struct AtAMarkCase {
    const char* name;
    float ahead;   ///< metres from her middle to his, along the view
    float aside;   ///< metres she stands to the right of the view's line through him
    float heading; ///< degrees he faces to the right of the view before the swing
    bool turnedAway;
    bool underTheCrosshair; ///< she stands where the crosshair lies, whatever `aside` says
    bool autoAim;
};

class AtAMarkPlaytest : public NpcPlaytest, public testing::WithParamInterface<AtAMarkCase> {
protected:
    /// How far right of his line the crosshair's ray passes, `ahead` metres along the view: the view looks
    /// over his shoulder, so someone under the crosshair within reach stands beside him rather than before him.
    float CrosshairAside(float ahead) const {
        const Ray sight = Game::Character::CharacterController::TargetManager::Instance()->GetCameraScreenPointToRay();
        const Vec3 view = Math::Normalize(Vec3(sight.Direction.x, 0, sight.Direction.z));
        const Vec3 right = Math::LookRotation(view) * Math::Right;
        const Vec3 from = sight.Origin - player->GetTransform().Position();
        const float t = (ahead - Math::Dot(from, view)) / Math::Dot(sight.Direction, view);
        return Math::Dot(from + sight.Direction * t, right);
    }
};

// Someone the city placed at a mark stands there without a walk of her own. The hero steps up to her and clicks
// the fire button once: that one swing lands, facing him or turned away, at arm's length and a step further off,
// beside his line, with the hero turned off the view, and wherever the crosshair lies on her within reach. One
// person a world: the first blow sends everyone who saw it running.
TEST_P(AtAMarkPlaytest, AFistSwingLandsOnSomeoneStandingAtAMark) {
    const AtAMarkCase& c = GetParam();
    StartInWorld();
    HumanoidStatusNPC* person = nullptr;
    for (Game::ObjectRespawner* mark : World::Current().FindAll<Game::ObjectRespawner>())
        if (SceneObject* placed = mark->ControlledObject(); placed && placed->ActiveInHierarchy() && !person)
            if (auto* found = placed->Get<HumanoidStatusNPC>();
                found && found->Faction == Faction::Civilian &&
                Math::Distance(found->GetTransform().Position(), mark->GetTransform().Position()) < 1.5f)
                person = found;
    ASSERT_NE(person, nullptr) << "nobody stands at a mark";
    HoldWeapon("Fists");
    auto* aim = Game::Character::CharacterController::TargetManager::Instance();
    if (aim->UseAutoAim != c.autoAim) aim->ChangeAutoAim(); // as the settings toggle does
    Vec3 view = Camera::Main()->GetTransform().Forward();
    view = Math::Normalize(Vec3(view.x, 0, view.z));
    const Vec3 right = Math::LookRotation(view) * Math::Right;
    person->GetTransform().SetRotation(Math::LookRotation(c.turnedAway ? view : -view));
    const Quat heading = Math::AngleAxis(c.heading, Vec3(0, 1, 0)) * Math::LookRotation(view);
    auto standHim = [&](float aside) {
        player->GetTransform().SetPose(
            person->GetTransform().Position() - view * c.ahead - right * aside + Vec3(0, 0.05f, 0), heading);
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        Seconds(1);
    };
    standHim(c.aside);
    if (c.underTheCrosshair) standHim(CrosshairAside(c.ahead));
    const Vec3 stood = person->GetTransform().Position();
    ASSERT_NEAR(Math::Distance(stood, player->GetTransform().Position()),
                Math::Length(Vec3(c.ahead, 0, c.underTheCrosshair ? CrosshairAside(c.ahead) : c.aside)), 0.1f)
        << "she or he moved";
    person->LastDamage = 0;
    InputRegistry::Current().SetButton("Fire", true);
    Frames(1);
    InputRegistry::Current().SetButton("Fire", false);
    EXPECT_TRUE(RunUntil([&] { return person->LastDamage > 0 && person->LastHitOwner.Get() == player.Get(); },
                         std::chrono::seconds(1)))
        << "the swing missed; the crosshair passes " << CrosshairAside(c.ahead) << " m right of his line";
}

INSTANTIATE_TEST_SUITE_P(Fists, AtAMarkPlaytest,
                         testing::Values(AtAMarkCase{"FacingAtArmsLength", 0.6f, 0, 0, false, false, true},
                                         AtAMarkCase{"FacingAStepOff", 1.2f, 0, 0, false, false, true},
                                         AtAMarkCase{"TurnedAwayAStepOff", 1.2f, 0, 0, true, false, true},
                                         AtAMarkCase{"HalfAStepAsideLeft", 1.0f, -0.35f, 0, false, false, true},
                                         AtAMarkCase{"HeFacesOffTheView", 1.0f, 0, 60, false, false, false},
                                         AtAMarkCase{"HeFacesAcrossTheView", 1.0f, 0, -100, false, false, true},
                                         AtAMarkCase{"UnderTheCrosshairAtArmsLength", 0.8f, 0, 0, false, true, true},
                                         AtAMarkCase{"UnderTheCrosshairAMetreOff", 1.0f, 0, 0, false, true, true},
                                         AtAMarkCase{"UnderTheCrosshairAMetreOffNoAutoAim", 1.0f, 0, 0, false, true,
                                                     false},
                                         AtAMarkCase{"UnderTheCrosshairHeFacesOff", 1.0f, 0, 45, true, true, false},
                                         AtAMarkCase{"UnderTheCrosshairBesideHim", 0.2f, 0, 0, false, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
