/*
 * Checks a person's life from the pool through wounds, ragdoll and death and back to the pool, and
 * how its walking and fighting controllers change hands. The fixture builds templates for the
 * person, its ragdoll, its wake-up helper and its two controllers; tests spawn copies through
 * PoolManager and then hit, bump or blast them by direct calls. Being hurt can swap the walker for
 * a fighter, and being knocked down puts a ragdoll in the person's place that carries its health.
 * Persons, bodies and controllers are reused, so many checks ask that nothing of an earlier life
 * or owner remains. The last test examines the game's own person templates instead.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/Walkers.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

#include <set>

using namespace Engine;
using namespace Game;

namespace {

/// A person made of a capsule, with a two-bone ragdoll and a wake-up helper, its walker and its fighter.
class NpcTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Layer names must be loaded before MakePerson and the tests look layers up by name.
        Assets::LoadLayerNames();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<PoolManager>();
        managers.Add<FactionsManager>();
        SceneObject& coin = world->CreateTemplateObject("Coin");
        coin.Add<MoneyPickup>();
        SceneObject& loot = SceneObject::Create("Loot");
        // The loot manager is kept inactive until its list of pickups is filled, so that it never
        // runs with an empty one.
        loot.SetActive(false);
        loot.Add<PickUpManager>().Pickups = {coin.Get<MoneyPickup>()};
        loot.SetActive(true);

        SceneObject& walk = world->CreateTemplateObject("Walk");
        walk.Add<SimpleHumanoidController>();
        SceneObject& fight = world->CreateTemplateObject("Fight");
        fight.Add<SmartHumanoidController>();

        SceneObject& body = world->CreateTemplateObject("Body");
        SceneObject& metarig = SceneObject::Create("metarig", &body.GetTransform());
        SceneObject& hips = SceneObject::Create("hips", &metarig.GetTransform());
        // Only the hips and the head carry a rigid body and a collider; the two root objects have
        // neither. That is why the ragdoll ends up with exactly two damage receivers. The head is
        // later found by its name.
        hips.Add<RigidBody>();
        hips.Add<BoxCollider>();
        SceneObject& head = SceneObject::Create("head", &hips.GetTransform());
        head.GetTransform().SetLocalPosition({0, 0.7f, 0});
        head.Add<RigidBody>();
        head.Add<SphereCollider>();

        SceneObject& helper = world->CreateTemplateObject("WakeUp");
        helper.SetTag("Untweakable");
        helper.Add<Combat::RagdollWakeUper>();
        helper.Add<Combat::RagdollStatus>();

        // These pointers must be set before MakePerson is called, since it copies them into the
        // person's status and controller slots.
        walkTemplate = &walk;
        fightTemplate = &fight;
        bodyTemplate = &body;
        helperTemplate = &helper;
        person = &MakePerson("Person");

        hero = &SceneObject::Create("Hero").Add<HitEntity>();
        hero->Faction = Faction::Player;
        hero->Initialization(true, true);
        // The hero is registered as the player only once its faction and health are set up. It
        // serves the tests as a known attacker.
        EntityManager::Instance().RegisterPlayer(*hero);
    }
    /// A kind of person; every kind shares the one walker and the one fighter.
    SceneObject& MakePerson(std::string_view name) {
        SceneObject& kind = world->CreateTemplateObject(name);
        kind.SetLayer(Layers::FromName("Character"));
        kind.Add<RigidBody>();
        kind.Add<CapsuleCollider>();
        auto& status = kind.Add<HumanoidStatusNPC>();
        status.Faction = Faction::Civilian;
        status.Ragdoll = bodyTemplate;
        status.RagdollWakeUper = helperTemplate;
        auto& npc = kind.Add<HumanoidNPC>();
        // The links point at the shared templates, so two kinds of people draw on separate person
        // pools but on the same controller pools. The test of the exhausted walkers' pool relies
        // on this.
        npc.Controllers = {{BaseNPC::NPCControllerType::Simple, walkTemplate},
                           {BaseNPC::NPCControllerType::Smart, fightTemplate}};
        npc.RootModel = &kind;
        SceneObject& model = SceneObject::Create("metarig", &kind.GetTransform());
        SceneObject::Create("hips", &model.GetTransform());
        return kind;
    }
    // Without a kind the fixture's usual person is taken. The rotation is the identity, so a
    // spawned person faces along +z, which the collision tests use to tell front from behind.
    HumanoidStatusNPC& Spawn(Vec3 at = Vec3(0), SceneObject* kind = nullptr) {
        SceneObject& copy = PoolManager::Instance().GetFromPool(kind ? *kind : *person, at, Math::Identity);
        copy.SetActive(true);
        return *copy.Get<HumanoidStatusNPC>();
    }
    /// The person's fighting controller, taken up as if it had been attacked.
    static SmartHumanoidController* Fighter(HumanoidStatusNPC& person) {
        return dynamic_cast<SmartHumanoidController*>(
            person.NPC()->ChangeController(BaseNPC::NPCControllerType::Smart));
    }
    /// A contact of `other` at a closing speed along the person's normal.
    void Bump(HumanoidStatusNPC& status, SceneObject& other, Vec3 relativeVelocity) {
        ContactPoint contact{status.GetTransform().Position() + Vec3(0, 1, 0), Vec3(0, 0, 1), 0, 1};
        Collision collision;
        collision.Collider = other.Get<Collider>();
        collision.ThisCollider = status.Get<Collider>();
        collision.Contacts = std::span<const ContactPoint>(&contact, 1);
        collision.RelativeVelocity = relativeVelocity;
        Hooks::CollisionEnter(status, collision);
    }
    // Counts ragdoll marks instead of persons, since a dead person goes back to its pool while the
    // body stays behind. A single body carries one mark, so the result is the number of bodies.
    int Corpses() const {
        int count = 0;
        for (Combat::RagdollMark* mark : world->FindAll<Combat::RagdollMark>()) count += mark ? 1 : 0;
        return count;
    }

    Testing::TemporaryProfile profile;
    SceneObject* person = nullptr;
    // Also the key under which the walkers' pool is found, when a test asks for its size and its
    // items in use.
    SceneObject* walkTemplate = nullptr;
    SceneObject* fightTemplate = nullptr;
    SceneObject* bodyTemplate = nullptr;
    SceneObject* helperTemplate = nullptr;
    HitEntity* hero = nullptr;
};

TEST_F(NpcTest, ACarFromBehindKnocksDownWhereAPushFromTheFrontDoesNot) {
    SceneObject& car = SceneObject::Create("Car");
    car.SetLayer(Layers::FromName("BigDynamic"));
    car.Add<BoxCollider>();
    SceneObject& crate = SceneObject::Create("Crate");
    crate.Add<BoxCollider>();

    HumanoidStatusNPC& pushed = Spawn();
    Bump(pushed, crate, Vec3(0, 0, -9.9f)); // head-on, below the threshold
    EXPECT_FLOAT_EQ(pushed.Health.Current, 100);
    EXPECT_EQ(pushed.CurrentRagdoll(), nullptr);

    // Spawned 5 m away from the first person, so that the two do not touch.
    HumanoidStatusNPC& struck = Spawn({5, 0, 0});
    // The blow is worth 24, which leaves 76 of 100. The speed has the opposite sign to the head-on
    // push, so damage taken from the signed value would be wrong for one of the two directions.
    Bump(struck, car, Vec3(0, 0, 4)); // from behind: 4 x 3 x 2
    EXPECT_FLOAT_EQ(struck.Health.Current, 76) << "the size of the blow hurts, never heals";
    ASSERT_NE(struck.CurrentRagdoll(), nullptr);
    EXPECT_FALSE(struck.Owner().ActiveSelf()) << "the ragdoll lies in the body's place";
    EXPECT_NE(struck.CurrentWakeUper(), nullptr);
}

TEST_F(NpcTest, ALethalCollisionLeavesExactlyOneCorpse) {
    SceneObject& car = SceneObject::Create("Car");
    car.SetLayer(Layers::FromName("BigDynamic"));
    car.Add<BoxCollider>();
    HumanoidStatusNPC& victim = Spawn();
    // By the same reckoning 30 x 3 x 2 = 180, more than the full 100. The knock-down and the death
    // could each lay down a body, so the count below must be one, not two.
    Bump(victim, car, Vec3(0, 0, 30));
    EXPECT_TRUE(victim.Dead);
    EXPECT_EQ(Corpses(), 1);
    EXPECT_FALSE(PoolManager::Instance().IsInUse(victim.Owner())) << "the person went back to its pool";
}

TEST_F(NpcTest, ASurvivedBlastLeavesTheStandingBodyWounded) {
    HumanoidStatusNPC& person = Spawn();
    ExplosionSimple& blast = SceneObject::Create("Blast").Add<ExplosionSimple>();
    blast.maxDamage = 60;
    blast.range = 4;
    blast.MaxForce = 0;
    // FillMessage prepares the damage for a point 2 m from the blast, 60 x (1 - 2 / 4) = 30,
    // without Init and its search for targets. The test then delivers the message itself.
    blast.FillMessage(person.GetTransform().Position() + Vec3(0, 0, 2)); // half way: 30 damage
    // The person can be hit by several types of blast, and the cast picks the handler for this
    // one. The same blast is delivered twice: only the first may count, leaving 70 and not 40.
    static_cast<IExplodable<ExplosionSimple>&>(person).Explode(blast);
    static_cast<IExplodable<ExplosionSimple>&>(person).Explode(blast); // its second collider
    EXPECT_FLOAT_EQ(person.Health.Current, 70);
    Combat::RagdollWakeUper* wakeUper = person.CurrentWakeUper();
    ASSERT_NE(wakeUper, nullptr);
    EXPECT_FLOAT_EQ(wakeUper->Status()->Health.Current, 70) << "the ragdoll carries what is left";
    // Ends the ragdoll early. The health has to travel back from the ragdoll's status to the
    // person, otherwise the person would get up with a figure from before the fall.
    wakeUper->DeInitRagdoll(false, true, true);
    EXPECT_TRUE(person.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(person.Health.Current, 70) << "standing up gives back the wounded health";
}

TEST_F(NpcTest, AColdKillLeavesTheBodyWhereItStood) {
    HumanoidStatusNPC& person = Spawn();
    person.Ragdollable = false; // no frozen body first: the death lays the corpse down itself
    FrostExplosion& blast = SceneObject::Create("Cold").Add<FrostExplosion>();
    blast.maxDamage = 200;
    blast.range = 4;
    // Frost falls off with the square of the distance: 200 x (1 - 0.5 x 0.5) = 150, enough to kill
    // a person with 100 health outright.
    blast.FillMessage(person.GetTransform().Position() + Vec3(0, 0, 2)); // 150 damage
    static_cast<IExplodable<FrostExplosion>&>(person).Explode(blast);
    ASSERT_TRUE(person.Dead);
    std::vector<Combat::RagdollMark*> corpses = world->FindAll<Combat::RagdollMark>();
    ASSERT_EQ(corpses.size(), 1u);
    RigidBody* hips = corpses.front()->Get<RigidBody>();
    ASSERT_NE(hips, nullptr);
    // No frame has run since the death, so gravity has not moved the body yet and an exact zero
    // can be expected.
    EXPECT_EQ(hips->Velocity(), Vec3(0)) << "cold pushes nothing";
}

TEST_F(NpcTest, AHeadShotOnARagdollCountsFiveTimesAndTheBodyStandsUpWithWhatIsLeft) {
    HumanoidStatusNPC& person = Spawn();
    person.ReplaceOnRagdoll(true);
    Combat::RagdollStatus* status = person.CurrentWakeUper()->Status();
    ASSERT_EQ(status->Receivers().size(), 2u) << "hips and head take hits";
    Combat::RagdollDamageReciever* head = nullptr;
    for (auto& receiver : status->Receivers())
        if (receiver->Owner().Name() == "head") head = receiver.Get();
    ASSERT_NE(head, nullptr);
    // A hit of 4 on the head counts as 20 and leaves 80. The next one, 20 x 5 = 100, is more than
    // what is left, so the ragdoll dies and takes the person with it.
    head->OnHit(DamageType::Bullet, nullptr, 4, Vec3(0), Vec3(0, 0, 1), 0);
    EXPECT_FLOAT_EQ(status->Health.Current, 80);
    head->OnHit(DamageType::Bullet, nullptr, 20, Vec3(0), Vec3(0, 0, 1), 0);
    EXPECT_TRUE(person.Dead) << "the body's death is the person's";
    EXPECT_EQ(Corpses(), 1);
    // A dead ragdoll must also leave the list of living ones, although its body still lies in the
    // world.
    EXPECT_FALSE(EntityManager::Instance().IsLivingRagdoll(*status));
}

TEST_F(NpcTest, APooledPersonsNextLifeCarriesNothingOver) {
    HumanoidStatusNPC& first = Spawn();
    first.ReplaceOnRagdoll(true);
    SceneObject* oldBody = first.CurrentRagdoll();
    // Death sends the person back to the pool at once, but the body stays out, so it can outlast
    // the life it belonged to.
    first.Die(hero);
    ASSERT_FALSE(PoolManager::Instance().IsInUse(first.Owner()));

    HumanoidStatusNPC& second = Spawn({3, 0, 0});
    ASSERT_EQ(&second, &first) << "the pool hands the same person out again";
    EXPECT_FLOAT_EQ(second.Health.Current, second.Health.Max);
    EXPECT_EQ(second.CurrentRagdoll(), nullptr);
    second.ReplaceOnRagdoll(true);
    SceneObject* newBody = second.CurrentRagdoll();
    ASSERT_NE(newBody, nullptr);
    // The old body is still in use, so the second life has to receive another one. Only then does
    // returning the old body show whether it still has a hold on the person.
    ASSERT_NE(newBody, oldBody);
    PoolManager::Instance().ReturnToPool(oldBody); // the old corpse goes
    EXPECT_EQ(second.CurrentRagdoll(), newBody) << "and takes nothing of the new life with it";
    Combat::RagdollStatus* status = second.CurrentWakeUper()->Status();
    // The helper comes from a pool as well. If its receivers still sat on the old body's bones,
    // hits on the new body would be lost.
    for (auto& receiver : status->Receivers())
        EXPECT_TRUE(receiver->GetTransform().IsChildOf(newBody->GetTransform()))
            << "the helper holds this body's bones";
}

TEST_F(NpcTest, AHurtWalkerFightsBackAndItsPooledFighterForgetsItsGrudges) {
    HumanoidStatusNPC& walker = Spawn();
    BaseNPC* npc = walker.NPC();
    ASSERT_NE(dynamic_cast<SimpleHumanoidController*>(npc->CurrentController()), nullptr);
    // The blow names the hero as its attacker, and that is what gives the fighter its personal
    // target.
    walker.OnHit(DamageType::MeleeHit, hero, 5, Vec3(0), Vec3(0, 0, 1), 0);
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(smart, nullptr) << "a hurt walker takes its fighting controller";
    EXPECT_TRUE(smart->HasPersonalTarget(*hero));
    EXPECT_TRUE(smart->GoesBackToDummyLogic());
    // Asking for the kind already held must return the running controller. Starting it again would
    // lose the target it has just taken.
    EXPECT_EQ(npc->ChangeController(BaseNPC::NPCControllerType::Smart), smart) << "the same one, not started again";

    PoolManager::Instance().ReturnToPool(&walker.Owner());
    HumanoidStatusNPC& stranger = Spawn({4, 0, 0});
    auto* again =
        dynamic_cast<SmartHumanoidController*>(stranger.NPC()->ChangeController(BaseNPC::NPCControllerType::Smart));
    // Required for the checks that follow: another fighter would have an empty list anyway and
    // would prove nothing about the clean-up between owners.
    ASSERT_EQ(again, smart) << "the pool hands the same fighter out";
    EXPECT_EQ(again->PersonalTargetCount(), 0u) << "a new character has no grudge against the hero";
    EXPECT_FALSE(again->IsFCKingManiac);
}

TEST_F(NpcTest, ABodyPartHandsItsHitsOnScaledButAFistUnscaled) {
    HumanoidStatusNPC& owner = Spawn();
    auto& arm = SceneObject::Create("Arm", &owner.GetTransform()).Add<BodyPartDamageReciever>();
    arm.RerouteEntity = &owner;
    arm.DamageCounter = 0.5f;
    arm.OnHit(DamageType::Bullet, nullptr, 20, Vec3(0), Vec3(0, 0, 1), 0);
    // The bullet is scaled by the part's factor, 20 x 0.5 = 10, leaving 90. The fist passes on its
    // full 20 and leaves 70; scaled it would have left 80.
    EXPECT_FLOAT_EQ(owner.Health.Current, 90);
    arm.OnHit(DamageType::MeleeHit, nullptr, 20, Vec3(0), Vec3(0, 0, 1), 0);
    EXPECT_FLOAT_EQ(owner.Health.Current, 70);
}

TEST_F(NpcTest, AFriendlyDisturberChangesNothing) {
    // The standing is raised before the alarm, because the walker's answer depends on how its
    // faction regards the disturber. Compare the hurt walker above, which takes up its fighting
    // controller against the same hero.
    FactionsManager::Instance().ChangePlayerRelations(Faction::Civilian, Relations::Friendly);
    HumanoidStatusNPC& walker = Spawn();
    walker.OnStatusAlarm(hero);
    EXPECT_NE(dynamic_cast<SimpleHumanoidController*>(walker.NPC()->CurrentController()), nullptr);
}

// Whoever lays into the hero is seen by the people around him, and those within call turn on the attacker.
TEST_F(NpcTest, AnAttackOnTheHeroTurnsThePeopleNearbyOnTheAttacker) {
    auto& body = SceneObject::Create("HeroBody").Add<Character::Player>();
    body.Faction = Faction::Player;
    body.Health.Setup();
    auto& players = SceneObject::Create("Players").Add<Character::PlayerManager>();
    players.Player = &body;
    players.PlayerSignlineMask = {}; // an open street: every body is in sight
    auto& mugger = SceneObject::Create("Mugger").Add<HitEntity>();
    mugger.Faction = Faction::Gang;
    HumanoidStatusNPC& near = Spawn({4, 0, 0});
    // Placed relative to the shout range and not at a fixed distance, so this person stays out of
    // call even if the range is changed.
    HumanoidStatusNPC& far = Spawn({Game::Character::Human::AlarmShoutRange + 10, 0, 0});
    // The blow without an attacker comes first, while the neighbours are still walking. After the
    // second blow it could no longer be seen whether it had alarmed anybody.
    body.OnHit(DamageType::Bullet, nullptr, 5, Vec3(0), Vec3(0, 0, 1), 0);
    EXPECT_NE(dynamic_cast<SimpleHumanoidController*>(near.NPC()->CurrentController()), nullptr)
        << "a blow from nobody alarms nobody";
    body.OnHit(DamageType::Bullet, &mugger, 5, Vec3(0), Vec3(0, 0, 1), 0);
    auto* turned = dynamic_cast<SmartHumanoidController*>(near.NPC()->CurrentController());
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->HasPersonalTarget(mugger));
    EXPECT_NE(dynamic_cast<SimpleHumanoidController*>(far.NPC()->CurrentController()), nullptr);
    // Two blows of 5 from 100 leave 90: alarming the neighbours must not replace the hero's own
    // damage.
    EXPECT_FLOAT_EQ(body.Health.Current, 90) << "and the hero still takes both blows";
}

TEST_F(NpcTest, AFighterTakesOnAnArmouredCarRatherThanTheDriverInside) {
    SceneObject& car = SceneObject::Create("Car");
    car.GetTransform().SetPosition({6, 0, 0});
    car.Add<Vehicle::DrivableVehicle>();
    // Hull and seat both hang under the car, which links the driver's status to the vehicle around
    // him. The hull is the target expected once the car is armoured.
    auto& hull = SceneObject::Create("Hull", &car.GetTransform()).Add<Vehicle::VehicleStatus>();
    auto& seat = SceneObject::Create("Seat", &car.GetTransform()).Add<DriverStatus>();
    seat.Faction = Faction::Player;
    seat.Initialization(true, false);

    SmartHumanoidController* smart = Fighter(Spawn());
    ASSERT_NE(smart, nullptr);
    smart->AddPersonalTarget(&seat);
    // The grudge is against the driver throughout and only the armour flag changes, so the second
    // round also shows that a fighter already engaged changes over to the hull.
    for (bool armoured : {false, true}) {
        seat.InArmoredVehicle = armoured;
        // The fighter does not choose its target in the moment the flag changes, so it gets 0.6 s
        // to think before it is asked.
        Seconds(0.6f);
        // The cast gives both branches of the conditional a common type, since the hull and the
        // seat are of different classes.
        HitEntity* expected = armoured ? static_cast<HitEntity*>(&hull) : &seat;
        EXPECT_EQ(smart->EnemyTarget(), expected) << (armoured ? "behind armour" : "in an open car");
    }
}

TEST_F(NpcTest, AFighterKeepsAfterTheHeroWhenTheSeatHeFoughtFromGoesAway) {
    SceneObject& body = SceneObject::Create("HeroBody");
    body.Add<RigidBody>();
    body.Add<CapsuleCollider>();
    auto& player = body.Add<Character::Player>();
    player.Faction = Faction::Player;
    // The manager has to know the player, because the seat itself holds no link to him in this
    // test: it only says that its driver is the player.
    SceneObject::Create("Players").Add<Character::PlayerManager>().Player = &player;
    auto& seat = SceneObject::Create("Seat").Add<DriverStatus>();
    seat.Faction = Faction::Player;
    seat.IsPlayer = true;
    seat.Initialization(true, false);

    SmartHumanoidController* smart = Fighter(Spawn());
    ASSERT_NE(smart, nullptr);
    smart->AddPersonalTarget(&seat);
    Seconds(0.6f);
    ASSERT_EQ(smart->EnemyTarget(), &seat);
    // An inactive seat is no longer a valid target. Merely dropping it would end the fight, so the
    // grudge has to pass to the player's own body.
    seat.Owner().SetActive(false); // the hero climbed out and his seat went back to its pool
    Seconds(0.6f);
    EXPECT_FALSE(smart->HasPersonalTarget(seat));
    EXPECT_TRUE(smart->HasPersonalTarget(player)) << "the grudge follows the hero out of the car";
}

// The quiet controllers' pool runs dry when more people stand about than it holds: it takes back the controller
// held longest for the newcomer. The man it came from must let it go, not keep steering through it (one man's
// controller steered another, and the first stood deaf to blows), and takes one again once one is free.
TEST_F(NpcTest, APersonWhoseControllerThePoolTakesBackLetsItGoAndTakesOneAgainWhenOneIsFree) {
    PoolManager& pools = PoolManager::Instance();
    SceneObject& otherKind = MakePerson("Stranger");
    std::vector<BaseNPC*> people;
    people.push_back(Spawn().NPC());
    SceneObject& walk = *walkTemplate;
    // The limit is taken from the pool, so the test fits whatever size the walkers' pool has.
    const int room = pools.GetConfig(walk)->MaximumCount;
    // Two kinds of people, so that only the walkers' pool runs dry.
    for (int i = 1; i <= room; ++i) people.push_back(Spawn({float(i), 0, 0}, i % 2 ? &otherKind : person).NPC());

    // Checks the link in both directions: the controller a person holds must name that person as
    // the one it controls, and must still be in use in the pool. The set refuses a second
    // insertion, which exposes two people sharing one controller. People without a controller are
    // skipped.
    auto expectEveryoneSteeredByHisOwnOrNone = [&] {
        std::set<BaseControllerNPC*> held;
        for (BaseNPC* npc : people) {
            BaseControllerNPC* controller = npc->CurrentController();
            if (!controller) continue;
            EXPECT_EQ(controller->CurrentControlledNpc.Get(), npc) << npc->Owner().DebugName();
            EXPECT_TRUE(pools.IsInUse(controller->Owner()));
            EXPECT_TRUE(held.insert(controller).second) << "two people hold one controller";
        }
    };
    expectEveryoneSteeredByHisOwnOrNone();
    EXPECT_EQ(people[0]->CurrentController(), nullptr) << "the longest-held controller went to the newcomer";
    EXPECT_EQ(people[0]->CurrentControllerType(), BaseNPC::NPCControllerType::None);
    ASSERT_NE(people[room]->CurrentController(), nullptr);

    // The first man's return takes nothing from the newcomer.
    BaseControllerNPC* newcomers = people[room]->CurrentController();
    pools.ReturnToPool(&people[1]->Owner());
    // Taking the returned person out keeps the other places meaningful: the first entry is still
    // the one without a controller and the last is still the newcomer.
    people.erase(people.begin() + 1);
    EXPECT_EQ(people.back()->CurrentController(), newcomers);

    // A person without a controller tries again only from time to time. The wait covers one such
    // interval with 1.5 s to spare.
    Seconds(BaseNPC::ToCheckSectorTime + 1.5f);
    auto* again = dynamic_cast<SimpleHumanoidController*>(people[0]->CurrentController());
    ASSERT_NE(again, nullptr) << "the freed controller goes to the man without one";
    expectEveryoneSteeredByHisOwnOrNone();
    // One of the room + 1 people has left and the others hold one controller each, so the pool is
    // exactly full again.
    EXPECT_EQ(pools.GetConfig(walk)->ItemsInUse, room);

    // The first person now holds a controller of his own again. His return must free that one and
    // not the controller he lost to the newcomer.
    pools.ReturnToPool(&people[0]->Owner());
    EXPECT_EQ(people.back()->CurrentController(), newcomers);
    EXPECT_FALSE(pools.IsInUse(again->Owner()));
}

// Each of a person's controller slots holds a controller of its own kind: a civilian whose quiet slot held the
// pavement walker's controller walked off the spot he was set to stand at, and cars went round him as a man
// standing there for good.
TEST_F(NpcTest, EveryPersonsControllerSlotHoldsAControllerOfItsKind) {
    int people = 0;
    for (const std::string& path : Assets::List("templates/npc")) {
        // The listed paths begin with templates/, while Templates::Get expects the name without
        // it. Templates that cannot be loaded or hold no BaseNPC are passed over and not counted.
        SceneObject* person = Templates::Get(std::string_view(path).substr(std::string_view("templates/").size()));
        BaseNPC* npc = person ? person->Get<BaseNPC>() : nullptr;
        if (!npc) continue;
        SCOPED_TRACE(path);
        ++people;
        for (const BaseNPC::NPCControllerLink& link : npc->Controllers) {
            ASSERT_TRUE(link.Controller);
            const auto* controller = link.Controller->Get<BaseControllerNPC>();
            // Worked out first because a pavement walker's controller may also pass as a
            // SimpleHumanoidController. The cast alone would not tell the two apart, so the quiet
            // slot rules this type out expressly. A template without any controller gives null
            // here and fails whichever slot it is in.
            const bool walksThePavements = dynamic_cast<const PedestrianHumanoidController*>(controller);
            switch (link.ControllerType) {
            case BaseNPC::NPCControllerType::Simple:
                EXPECT_TRUE(dynamic_cast<const SimpleHumanoidController*>(controller) && !walksThePavements);
                break;
            case BaseNPC::NPCControllerType::Pedestrian:
                EXPECT_TRUE(walksThePavements);
                break;
            case BaseNPC::NPCControllerType::Smart:
                EXPECT_TRUE(dynamic_cast<const SmartHumanoidController*>(controller));
                break;
            case BaseNPC::NPCControllerType::None:
                ADD_FAILURE() << "a slot of no kind";
                break;
            }
        }
    }
    // Without this lower bound the test would also pass if the listing came back empty and the
    // loop checked nobody.
    EXPECT_GT(people, 30);
}

} // namespace
