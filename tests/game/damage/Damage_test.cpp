/*
 * Puts combat entities into a test world, hits, kills, revives and blows them up, and checks
 * health, events, experience and registry answers against worked numbers. The fixture adds the
 * faction and player managers to the scene first, because kills and relations are settled through
 * their shared instances. Tests then make entities through one helper, which leaves them
 * initialised at 100 health, and send bullets through another. Defence and stat arithmetic is also
 * checked on bare values, without an entity. Expected healths are therefore 100 less the damage
 * that gets past the defence.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/HitEffects.h"
#include "game/damage/HitEntity.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"

using namespace Engine;
using namespace Game;

namespace {

// The profile is a plain member, so it exists before SetUp adds the managers and outlives
// TearDown. What the managers store during a test goes to that temporary profile.
class DamageTest : public Testing::WorldTest {
protected:
    // The base set-up comes first, since the objects created here need a world to belong to.
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<FactionsManager>();
        managers.Add<Character::PlayerInfoManager>();
        managers.Add<Character::Stats::LevelManager>();
    }
    // The faction is set before initialisation. Tests rely on the result being alive with 100
    // health, and may change defences or add listeners afterwards.
    HitEntity& Entity(const char* name = "Target", Faction faction = Faction::Civilian) {
        HitEntity& entity = SceneObject::Create(name).Add<HitEntity>();
        entity.Faction = faction;
        entity.Initialization(true, true);
        return entity;
    }
    // A null owner stands for a hit that nobody is credited with. The reduction is taken off the
    // target's defence, so the default of 0 leaves that defence whole.
    void Shoot(HitEntity& target, float damage, HitEntity* owner = nullptr, float reduction = 0) {
        target.OnHit(DamageType::Bullet, owner, damage, Vec3(0), Vec3(0, 0, 1), reduction);
    }
    Testing::TemporaryProfile profile;
};

// The share removed is the defence less the reduction, held at 0 or above. With 0.6 and 0.2 the
// share is 0.4, so 50 damage becomes 30 and health ends at 70. With 0.2 and 0.6 the difference is
// -0.4, which without the floor would raise the damage to 70.
TEST_F(DamageTest, DefenceRemovesItsShareLessTheAttackersReductionAndNeverHeals) {
    struct Case {
        float defence, reduction, expectedHealth;
    } cases[] = {
        {0.6f, 0.2f, 70}, // 50 - 50 x 0.4
        {0.2f, 0.6f, 50}, // a reduction above the defence removes nothing and adds nothing
        {0, 0, 50},
    };
    for (const Case& c : cases) {
        // A new entity for each row, so that each starts from full health.
        HitEntity& target = Entity();
        target.Defence.SetValue(DamageType::Bullet, c.defence);
        Shoot(target, 50, nullptr, c.reduction);
        EXPECT_FLOAT_EQ(target.Health.Current, c.expectedHealth) << c.defence << " " << c.reduction;
        // LastDamage holds what was left after the defence, not the 50 that was sent.
        EXPECT_FLOAT_EQ(target.LastDamage, 100 - c.expectedHealth);
    }
    // Summed defences can pass 1; the hit then removes all of its damage but heals nothing.
    HitEntity& armoured = Entity();
    Defence extra;
    extra.MaxLimit = 1;
    extra.SetValue(DamageType::Bullet, 0.9f);
    armoured.Defence.SetValue(DamageType::Bullet, 0.8f);
    // Adding does not cut the total back to 1: 0.8 and 0.9 read as 1.7.
    armoured.Defence.Add(extra);
    EXPECT_FLOAT_EQ(armoured.Defence.GetValue(DamageType::Bullet), 1.7f);
    // Taken literally, 50 x (1 - 1.7) is -35, which would add health. The damage has to stop at 0
    // instead.
    Shoot(armoured, 50);
    EXPECT_FLOAT_EQ(armoured.Health.Current, 100);
    EXPECT_FLOAT_EQ(armoured.LastDamage, 0);
}

// Immortality stops the health loss and the three events, but not the bookkeeping: damage, type
// and owner are stored as for an ordinary hit.
TEST_F(DamageTest, AnImmortalEntityRecordsTheHitAndShowsItsEffectButKeepsItsHealth) {
    std::vector<Vec3> blood;
    // Replaces the blood effect with a recorder, so that the place where it would appear can be
    // compared with the hit position.
    HitEffects::SetEmitter(HitEffectType::Blood, [&](Vec3 at) { blood.push_back(at); });
    HitEntity& shooter = Entity("Shooter", Faction::Gang);
    HitEntity& target = Entity();
    target.Immortal = true;
    // One counter serves all three events, so a total of 0 shows that none of them fired.
    int events = 0;
    target.DamageEvent.Add([&](float, HitEntity*) { ++events; });
    target.OnHitEvent.Add([&](HitEntity*) { ++events; });
    target.DiedEvent.Add([&] { ++events; });
    target.OnHit(DamageType::Explosion, &shooter, 500, Vec3(1, 2, 3), Vec3(0), 0);
    EXPECT_FLOAT_EQ(target.Health.Current, 100);
    EXPECT_EQ(events, 0);
    // The full 500 is recorded, although it is five times the entity's health.
    EXPECT_FLOAT_EQ(target.LastDamage, 500);
    EXPECT_EQ(target.LastDamageType, DamageType::Explosion);
    EXPECT_EQ(target.LastHitOwner.Get(), &shooter);
    ASSERT_EQ(blood.size(), 1u);
    EXPECT_EQ(blood[0], Vec3(1, 2, 3));
}

// Die works as an Instant hit of twice the health, so defence can blunt it. At 0.6 the 200 damage
// becomes 80 and 20 health remains; at 0.5 it becomes exactly 100, which is enough to kill.
TEST_F(DamageTest, AnEntityDiesOnceThroughItsDefenceAndComesBackOnlyWhenDead) {
    HitEntity& strong = Entity();
    strong.Defence.SetValue(DamageType::Instant, 0.6f);
    strong.Die();
    EXPECT_FALSE(strong.IsDead()) << "twice the health, less 60 %, leaves some";

    HitEntity& target = Entity();
    target.Defence.SetValue(DamageType::Instant, 0.5f);
    int died = 0, resurrected = 0, damaged = 0;
    target.DiedEvent.Add([&] { ++died; });
    target.ResurrectedEvent.Add([&] { ++resurrected; });
    target.DamageEvent.Add([&](float, HitEntity*) { ++damaged; });
    // Called while still alive: the event must stay silent, or listeners would treat a living
    // entity as newly returned.
    target.Resurrect(true);
    EXPECT_EQ(resurrected, 0) << "a living entity is not resurrected";
    target.Die();
    EXPECT_TRUE(target.IsDead());
    EXPECT_FLOAT_EQ(target.Health.Current, 0);
    // The entity is already dead, so this hit must raise neither counter. The single damage event
    // counted below came from Die.
    Shoot(target, 1000);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(damaged, 1) << "a dead entity takes no more hits";
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(target));

    // Coming back restores full health and also takes the entity off the registry's list of the
    // killed, so a later death can be recorded afresh.
    target.Resurrect(true);
    EXPECT_FALSE(target.IsDead());
    EXPECT_FLOAT_EQ(target.Health.Current, 100);
    EXPECT_EQ(resurrected, 1);
    EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(target));
}

// Listeners are called in the order they were added. The first one reinitialises the entity, which
// empties the very list being walked, so the event has to cope with losing entries during the call
// and must not go on to the removed second listener.
TEST_F(DamageTest, ADeathListenerMayClearTheDeathListenersWhileTheyAreCalled) {
    HitEntity& target = Entity();
    int later = 0;
    target.DiedEvent.Add([&] { target.Initialization(false, false); });
    target.DiedEvent.Add([&] { ++later; });
    target.Die();
    EXPECT_EQ(later, 0) << "cleared before its turn";
    EXPECT_EQ(target.DiedEvent.Count(), 0u);
}

TEST_F(DamageTest, DefenceListsReadTheLastEntryWriteTheFirstAndStayWithinTheirLimits) {
    Defence defence;
    // Filled directly to get two entries of one type, since SetValue overwrites an existing entry
    // instead of adding another.
    defence.defencePrimitives = {{DamageType::Bullet, 0.2f}, {DamageType::Bullet, 0.4f}};
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Bullet), 0.4f);
    // A type without an entry gives no protection.
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Water), 0);
    // The write lands in the first entry while reads take the last, so GetValue still answers 0.4
    // afterwards.
    defence.SetValue(DamageType::Bullet, 0.9f);
    EXPECT_FLOAT_EQ(defence.defencePrimitives[0].DefenceMultiplier, 0.9f);
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Bullet), 0.4f);
    // A new entry is cut to the limit on writing: 3 is kept as 1.
    defence.SetValue(DamageType::Energy, 3);
    EXPECT_FLOAT_EQ(defence.GetValue(DamageType::Energy), 1);

    Defence single;
    single.SetValue(DamageType::Explosion, 0.7f);
    // Scaling leaves the limit at 1, so 1.4 is cut to 1. Adding sums the limits as well, 1 + 1 =
    // 2, so the same 1.4 survives below.
    EXPECT_FLOAT_EQ((single * 2).GetValue(DamageType::Explosion), 1);
    Defence sum = single + single;
    EXPECT_FLOAT_EQ(sum.MaxLimit, 2);
    EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Explosion), 1.4f);
    EXPECT_FLOAT_EQ((sum - single).GetValue(DamageType::Explosion), 0.7f);
}

TEST_F(DamageTest, StatsStayWithinZeroAndTheirMaximumAndRegenerateAtTheirCurrentRate) {
    CharacterStat stat("Stamina", 100, 0);
    // The arguments are the current value and then the maximum.
    stat.Setup(30, 100);
    stat.Change(-500);
    EXPECT_FLOAT_EQ(stat.Current, 0);
    stat.Change(500);
    EXPECT_FLOAT_EQ(stat.Current, 100);
    stat.Setup(50, 0);
    EXPECT_FLOAT_EQ(stat.Max, 100) << "a maximum of 0 keeps the old one";

    stat.Setup(0, 100);
    // Sixty fixed updates make up one second, so a rate of 6 adds 6 in each such loop.
    for (int i = 0; i < 60; ++i) stat.DoFixedUpdate();
    EXPECT_FLOAT_EQ(stat.Current, 0) << "no regeneration without a rate";
    stat.RegenPerSecond = 6;
    for (int i = 0; i < 60; ++i) stat.DoFixedUpdate();
    EXPECT_NEAR(stat.Current, 6, 1e-3);
    stat.RegenPerSecond = 12; // a point spent on regeneration takes effect at once
    // The rate is read at each update: 6 from before plus 12 in this second gives 18.
    for (int i = 0; i < 60; ++i) stat.DoFixedUpdate();
    EXPECT_NEAR(stat.Current, 18, 1e-3);
    // Each update adds 0.2, so two of them would reach 100.3 without the cap.
    stat.Setup(99.9f, 100);
    stat.DoFixedUpdate();
    stat.DoFixedUpdate();
    EXPECT_FLOAT_EQ(stat.Current, 100);
}

// Experience and announcement follow different rules: the victim's relation to the player decides
// the experience, while the kill is announced either way.
TEST_F(DamageTest, APlayersKillOfAStrangerGrantsExperienceAndIsAnnounced) {
    HitEntity& player = Entity("Player", Faction::Player);
    EntityManager::Instance().RegisterPlayer(player);
    std::vector<HitEntity*> kills;
    EntityManager::Instance().PlayerKill.Add([&](HitEntity* victim) { kills.push_back(victim); });

    HitEntity& gangster = Entity("Gangster", Faction::Gang);
    gangster.ExperienceForAKill = 150;
    gangster.Die(&player);
    EXPECT_EQ(Character::PlayerInfoManager::Experience(), 150);

    // Relations have to change before the kill, because they are looked up when the victim dies.
    FactionsManager::Instance().ChangePlayerRelations(Faction::Civilian, Relations::Friendly);
    HitEntity& friendly = Entity("Friend", Faction::Civilian);
    friendly.Die(&player);
    EXPECT_EQ(Character::PlayerInfoManager::Experience(), 150) << "no experience for a friend";

    HitEntity& other = Entity("Other", Faction::Gang);
    // The killer is not the player, so this death must be missing from the announced kills, which
    // are compared in order.
    other.Die(&gangster);
    EXPECT_EQ(kills, (std::vector<HitEntity*>{&gangster, &friendly}));
}

// The entities stand 1, 2 and 3 away from the origin. The nearest carries the ignored tag, so the
// answer moves outward as the others die or are destroyed.
TEST_F(DamageTest, TheRegistryFindsTheNearestLivingEntityOutsideTheIgnoredTag) {
    HitEntity& near = Entity("Near");
    near.GetTransform().SetPosition({1, 0, 0});
    near.Owner().SetTag("Player");
    HitEntity& middle = Entity("Middle");
    middle.GetTransform().SetPosition({2, 0, 0});
    HitEntity& far = Entity("Far");
    far.GetTransform().SetPosition({3, 0, 0});
    EntityManager& registry = EntityManager::Instance();
    EXPECT_EQ(registry.Find(Vec3(0), 5, "Player"), &middle);
    middle.Die();
    EXPECT_EQ(registry.Find(Vec3(0), 5, "Player"), &far);
    // The remaining candidate stands at exactly 3, the search radius, and is therefore not found.
    EXPECT_EQ(registry.Find(Vec3(0), 3, "Player"), nullptr) << "the radius is exclusive";
    Destroy(far.Owner());
    // The frame lets the destruction take effect before the registry is asked again.
    Frames(1);
    EXPECT_EQ(registry.Find(Vec3(0), 5, "Player"), nullptr);
}

// Damage falls in a straight line to 0 at the range. At distance 2 of 4, the maximum of 80 becomes
// 40, leaving 60 health. The same explosion is delivered twice; counting it twice would leave 20.
TEST_F(DamageTest, AnExplosionHurtsEachEntityOnceWithItsFallingDamage) {
    HitEntity& bomber = Entity("Bomber", Faction::Gang);
    HitEntity& target = Entity();
    target.GetTransform().SetPosition({0, 0, 2});
    ExplosionSimple& explosion = SceneObject::Create("Explosion").Add<ExplosionSimple>();
    explosion.maxDamage = 80;
    explosion.range = 4;
    explosion.Init(&bomber, {});
    // Works out the hit for this target's position, so it must come after the range and damage are
    // set and before the explosion is delivered.
    explosion.FillMessage(target.GetTransform().Position());
    static_cast<IExplodable<ExplosionSimple>&>(target).Explode(explosion);
    static_cast<IExplodable<ExplosionSimple>&>(target).Explode(explosion);
    EXPECT_FLOAT_EQ(target.Health.Current, 60);
    EXPECT_EQ(target.LastHitOwner.Get(), &bomber);
    // The vector points from the explosion to the target and has length 1: (0, 0, 2) becomes (0,
    // 0, 1).
    EXPECT_EQ(target.LastHitVector, Vec3(0, 0, 1));
}

// Relations read the same in either order of the pair. A faction is friendly to itself, except
// NoneFaction, which is neutral even to itself.
TEST_F(DamageTest, FactionsStandByTheirTablesAndThePlayersStanding) {
    FactionsManager& factions = FactionsManager::Instance();
    EXPECT_EQ(factions.GetRelations(Faction::NoneFaction, Faction::NoneFaction), Relations::Neutral);
    EXPECT_EQ(factions.GetRelations(Faction::Gang, Faction::Gang), Relations::Friendly);
    EXPECT_EQ(factions.GetRelations(Faction::Police, Faction::Civilian), Relations::Friendly);
    EXPECT_EQ(factions.GetRelations(Faction::Civilian, Faction::Police), Relations::Friendly);
    EXPECT_EQ(factions.GetRelations(Faction::Player, Faction::Police), Relations::Neutral);
    factions.ChangePlayerRelations(Faction::Police, Relations::Hostile);
    // The call above changes the standing with the police alone; this one carries it over to the
    // factions friendly to them, which is why the military turns hostile too. The mafia is no
    // friend of the police and stays neutral.
    factions.ChangeFriendlyFactionsRelation(Faction::Police, Relations::Hostile);
    EXPECT_EQ(factions.GetRelations(Faction::Police, Faction::Player), Relations::Hostile);
    EXPECT_EQ(factions.GetRelations(Faction::Player, Faction::Military), Relations::Hostile);
    EXPECT_EQ(factions.GetRelations(Faction::Player, Faction::Mafia), Relations::Neutral) << "hostile to the police";
}

} // namespace
