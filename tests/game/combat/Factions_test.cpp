/*
 * Checks the player's standing with the factions: the thresholds between hostile, neutral and
 * friendly, the price of crimes, the slow recovery afterwards, and what is saved between runs. The
 * fixture wakes a manager with a pool and a civilian victim template, and can wake another to
 * stand for the next run. Crimes go in through PlayerAttackHuman or CommitedACrime, simulated
 * seconds pass, and the tests read the standing back, mostly that of the police. The last test
 * feeds a table of its own with saved pairs directly.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "game/combat/FactionsManager.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/profile/BaseProfile.h"

using namespace Engine;
using namespace Game;

namespace {

class FactionsTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Wake();
    }
    /// A manager waking as a new world's would: the tables outlive it.
    void Wake() {
        // The old manager is destroyed and a frame passes before its successor is made. On the
        // first call, from SetUp, there is none to destroy.
        if (managers) Destroy(*managers);
        Frames(1);
        managers = &SceneObject::Create("Managers");
        managers->Add<PoolManager>();
        factions = &managers->Add<FactionsManager>();
        victimTemplate = &world->CreateTemplateObject("Victim");
        // The faction is set on the template, so the victims taken from the pool are civilians,
        // whom the police protect.
        victimTemplate->Add<HitEntity>().Faction = Faction::Civilian;
    }
    // Taking the victim through the pool lets a test end its life with ReturnToPool and get the
    // same object back for the next one.
    HitEntity& Victim() {
        SceneObject& copy = PoolManager::Instance().GetFromPool(*victimTemplate);
        return *copy.Get<HitEntity>();
    }
    float Police() const { return factions->GetPlayerRelationsValue(Faction::Police); }

    Testing::TemporaryProfile profile;
    SceneObject* managers = nullptr;
    SceneObject* victimTemplate = nullptr;
    // Replaced by each Wake, together with managers and victimTemplate, so a copy of the pointer
    // kept from before a Wake must not be used after it.
    FactionsManager* factions = nullptr;
};

// Both thresholds belong to the outer levels: exactly -10 is already hostile and exactly 10
// already friendly, with neutral strictly between. Setting a level by name puts the value on its
// threshold, and the normalized value is the standing divided by 10.
TEST_F(FactionsTest, StandingLevelsMeetAtTheirThresholds) {
    struct Case {
        float value;
        Relations expected;
    } cases[] = {
        {-10, Relations::Hostile}, {10, Relations::Friendly}, {-9.5f, Relations::Neutral}, {9.9f, Relations::Neutral}};
    for (const Case& c : cases) {
        PlayerRelations standing{Faction::Mafia, c.value};
        EXPECT_EQ(standing.CurrentRelations(), c.expected) << c.value;
    }
    factions->ChangePlayerRelations(Faction::Mafia, Relations::Hostile);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), -10);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationNormalized(Faction::Mafia), -1);
    EXPECT_EQ(factions->GetRelations(Faction::Player, Faction::Player), Relations::Friendly);
    EXPECT_EQ(factions->GetRelations(Faction::NoneFaction, Faction::Police), Relations::Neutral);
}

TEST_F(FactionsTest, HurtingAProtectedPersonIsOneCrimePerLifeInThePool) {
    HitEntity& victim = Victim();
    factions->PlayerAttackHuman(victim);
    factions->PlayerAttackHuman(victim);
    EXPECT_FLOAT_EQ(Police(), -1) << "the second blow on the same person is the same crime";
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Military), -1) << "the police's friends care too";
    PoolManager::Instance().ReturnToPool(&victim.Owner());
    HitEntity& again = Victim();
    // The next check depends on this: another object would count as a new crime anyway, and would
    // not show that the pool's return made the old one count afresh.
    ASSERT_EQ(&again, &victim) << "the pool hands the same copy out again";
    factions->PlayerAttackHuman(again);
    EXPECT_FLOAT_EQ(Police(), -2) << "a new life, a new crime";

    HitEntity& gangster = SceneObject::Create("Gangster").Add<HitEntity>();
    gangster.Faction = Faction::Gang;
    factions->PlayerAttackHuman(gangster);
    EXPECT_FLOAT_EQ(Police(), -2) << "nobody protects a gangster";
}

// A fight with one officer is one crime, and the police stay on it until twenty seconds after its last blow, not
// after its first: the stars do not fade while the officer is still being hit and hitting back.
TEST_F(FactionsTest, BlowsOnOneProtectedPersonAreOneCrimeWatchedUntilTheLastBlow) {
    HitEntity& victim = Victim();
    // The blows fall at 0, 5, 10, 15, 20 and 25 s and the loop ends at 30 s. A wait counted from
    // the first blow would run out at 20 s, and the single point would be won back by 22 s.
    for (int blow = 0; blow < 6; ++blow) {
        factions->PlayerAttackHuman(victim);
        Seconds(5);
    }
    EXPECT_FLOAT_EQ(Police(), -1) << "half a minute of blows, the last 5 s ago";
    Seconds(14);
    EXPECT_FLOAT_EQ(Police(), -1) << "19 s after the last blow";
    // Now 23 s after the last blow: 3 s of recovery at half a point a second are worth 1.5, more
    // than the one point lost.
    Seconds(4);
    EXPECT_FLOAT_EQ(Police(), 0);

    HitEntity& gangster = SceneObject::Create("Gangster").Add<HitEntity>();
    gangster.Faction = Faction::Gang;
    factions->CommitedACrime();
    Seconds(15);
    factions->PlayerAttackHuman(gangster);
    // This is 23 s after the crime but only 8 s after the blow on the gangster. Had that blow
    // restarted the wait, the standing would still be -1.
    Seconds(8);
    EXPECT_FLOAT_EQ(Police(), 0) << "a blow on a gangster kept the police watching";
}

TEST_F(FactionsTest, ACrimeWhileHostileChangesNothingButRestartsTheWait) {
    for (int i = 0; i < 10; ++i) factions->CommitedACrime();
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Police), Relations::Hostile) << "at the tenth crime";
    Seconds(19);
    factions->CommitedACrime();
    EXPECT_FLOAT_EQ(Police(), -10);
    Seconds(19);
    // 38 s have passed since the tenth crime. Without the restart, 18 s of recovery would have
    // brought the standing up to -1.
    EXPECT_FLOAT_EQ(Police(), -10) << "the last crime restarted the police's attention";
}

TEST_F(FactionsTest, TheStandingRecoversHalfAPointASecondAfterTwentySecondsAndStopsAtZero) {
    factions->CommitedACrime();
    factions->CommitedACrime();
    factions->CommitedACrime();
    const float military = factions->GetPlayerRelationsValue(Faction::Military);
    Seconds(19.5f);
    EXPECT_FLOAT_EQ(Police(), -3);
    // 26.5 s after the crimes, 6.5 s of recovery are worth 3.25 points, enough to win back all 3.
    // The military regains the same 3, and three more seconds add nothing above zero.
    Seconds(7);
    EXPECT_FLOAT_EQ(Police(), 0);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Military), military + 3);
    Seconds(3);
    EXPECT_FLOAT_EQ(Police(), 0);
}

TEST_F(FactionsTest, SavedStandingsSurviveARunButPoliceAndANewGameStartFromTheDefaults) {
    // Read from the first wake instead of being written down, so the test does not assume that
    // gangs start at zero.
    const float gangDefault = factions->GetPlayerRelationsValue(Faction::Gang);
    factions->ChangePlayerRelations(Faction::Yakuza, 4.0f);
    factions->ChangePlayerRelations(Faction::Police, -6.0f);
    factions->SavePlayerRelations();
    factions->ChangePlayerRelations(Faction::Mafia, -3.0f); // not saved: only rewards save
    Wake();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Yakuza), 4);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), 0);
    EXPECT_FLOAT_EQ(Police(), 0) << "the police's standing is never saved";

    FactionsManager::ClearPlayerRelations();
    // Changed after the clearing and never saved, so the next wake must restore the default in the
    // tables themselves as well as forget the saved values.
    factions->ChangePlayerRelations(Faction::Gang, 5.0f);
    Wake();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Yakuza), 0) << "a new game";
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), gangDefault);
}

TEST_F(FactionsTest, LoadingAppliesOnlyTheSavedPairsThatArePresent) {
    RelationManager tables;
    const int factionsSaved[] = {int(Faction::Mafia), int(Faction::Yakuza), int(Faction::Police)};
    // One value for three factions: only the first pair is complete. Mafia takes the 7 and Yakuza,
    // without a value, stays at 0.
    const float values[] = {7};
    tables.LoadPlayerRalationVariables(factionsSaved, values);
    EXPECT_FLOAT_EQ(tables.GetPlayerRelations(Faction::Mafia).RelationValue, 7);
    EXPECT_FLOAT_EQ(tables.GetPlayerRelations(Faction::Yakuza).RelationValue, 0);
    // The police come again with a value of their own, because in the first call they had none and
    // would have stayed at 0 in any case.
    const int police[] = {int(Faction::Police)};
    const float policeValue[] = {-8};
    tables.LoadPlayerRalationVariables(police, policeValue);
    EXPECT_FLOAT_EQ(tables.GetPlayerRelations(Faction::Police).RelationValue, 0) << "ignored when saving and loading";
}

} // namespace
