// People in the running world: pedestrians walk the pavements, a hit sends the victim and the cowards who
// saw it running, the police take a civilian's side and remember it, a knocked-down body falls as a ragdoll
// and stands up again where it lay, and a killed one stays as a single corpse.

#include "WorldPlaytest.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/Walkers.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/values/PlayerInfoManager.h"

using namespace Engine;
using namespace Testing;
using Game::BaseNPC;
using Game::Faction;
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
            if (faction == Faction::NoneFaction || person->Faction == faction) found.push_back(person);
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
    float Police() const { return Game::FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police); }
};

TEST_F(NpcPlaytest, PedestriansWalkThePavementsAroundTheStart) {
    StartInWorld();
    std::vector<HumanoidStatusNPC*> walkers = People(Faction::Civilian);
    ASSERT_GE(walkers.size(), 3u);
    std::vector<Vec3> from;
    for (auto* walker : walkers) from.push_back(walker->GetTransform().Position());
    Seconds(6);
    int walked = 0;
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_NE(dynamic_cast<Game::PedestrianHumanoidController*>(walkers[i]->NPC()->CurrentController()), nullptr);
        if (Math::Distance(walkers[i]->GetTransform().Position(), from[i]) > 2) ++walked;
        EXPECT_GT(walkers[i]->GetTransform().Position().y, from[i].y - 1) << "still on the ground";
    }
    EXPECT_GE(walked, int(walkers.size()) - 1) << "the pedestrians walk their routes";
    FaceFrom(*walkers.front(), 5);
    Seconds(0.5);
    Screenshot("npc-pedestrians");
}

TEST_F(NpcPlaytest, AHitCivilianFleesAndThePoliceTakeItsSide) {
    StartInWorld();
    HumanoidStatusNPC* victim = People(Faction::Civilian).front();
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

} // namespace
