/*
 * Drives the object pool through its whole cycle: a request hands out a vacant copy or makes one,
 * a return runs callbacks and DeInit before the copy is vacant again, and queued refills add
 * copies as time passes. The tests count copies in use, vacant and pending to pin down when each
 * step happens. They also cover the maximum size, delayed and nested returns, copies destroyed
 * elsewhere, and the errors raised for wrong use. A PoolManager must exist in the world before any
 * request.
 */
#include "support/TestSupport.h"

#include "engine/scene/Time.h"
#include "game/framework/pools/IInitable.h"
#include "game/framework/pools/PoolManager.h"

using namespace Engine;
using namespace Game;

namespace {

class Resettable : public Component, public IInitable {
public:
    int Inits = 0, DeInits = 0;
    SceneObject* PrefabDuringDeInit = nullptr;
    void Init() override { ++Inits; }
    void DeInit() override {
        ++DeInits;
        // Asks the pool about its own object in the middle of the return, so a test can later see
        // whether the copy still counted as handed out at that moment.
        PrefabDuringDeInit = PoolManager::Instance().PrefabOf(Owner());
    }
};

class User : public Component {
public:
    // Keeps the order of the calls as well as their number, since callbacks are expected to run in
    // reverse order of registration.
    std::vector<std::string> Heard;
    void First(SceneObject&) { Heard.push_back("first"); }
    void Second(SceneObject&) { Heard.push_back("second"); }
};

class PoolTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        pools = &SceneObject::Create("Pools").Add<PoolManager>();
        prefab = &world->CreateTemplateObject("Bullet");
        // The component goes on the template before the first request, because copies take their
        // components from it when they are made.
        prefab->Add<Resettable>();
    }
    PoolManager* pools = nullptr;
    SceneObject* prefab = nullptr;
};

TEST_F(PoolTest, TheFirstRequestMakesTwoCopiesAndHandsOneOut) {
    SceneObject& copy = pools->GetFromPool(*prefab, {1, 2, 3}, Math::Identity);
    EXPECT_EQ(pools->TotalItemsCount, 2);
    EXPECT_EQ(pools->VacantCount("Bullet"), 1u);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Math::Approximately(copy.GetTransform().Position(), {1, 2, 3}));
    EXPECT_EQ(copy.Get<Resettable>()->Inits, 1);
    EXPECT_EQ(pools->PrefabOf(copy), prefab);
}

// The first request makes two copies and the second empties the pool, queueing a refill. The third
// makes a copy on the spot, for a total of 3, and queues another refill. The first refill then
// adds copies at about 0, 0.6 and 1.2 seconds, giving 6, and leaves one request waiting.
TEST_F(PoolTest, RunningDryQueuesRefillsOfThreeMadeOneEveryPointSixSeconds) {
    pools->GetFromPool(*prefab);
    pools->GetFromPool(*prefab); // takes the last vacant copy
    EXPECT_EQ(pools->PendingFillRequests(), 1u);
    pools->GetFromPool(*prefab); // empty: one copy made at once, another refill queued
    EXPECT_EQ(pools->TotalItemsCount, 3);
    EXPECT_EQ(pools->PendingFillRequests(), 2u);
    Seconds(0.05f);
    EXPECT_EQ(pools->TotalItemsCount, 4) << "the first refill copy comes at the first fixed step";
    Seconds(1.2f);
    EXPECT_EQ(pools->TotalItemsCount, 6);
    EXPECT_EQ(pools->PendingFillRequests(), 1u);
}

// Copies handed back before their refills are made stand in for them: a burst that goes straight back leaves
// nothing to be built afterwards.
TEST_F(PoolTest, RefillsAreDroppedOnceCopiesCameBack) {
    std::vector<SceneObject*> taken;
    // Six requests leave six copies in existence, and handing them all back makes all six vacant,
    // more than the two waiting refills were there to supply.
    for (int i = 0; i < 6; ++i) taken.push_back(&pools->GetFromPool(*prefab));
    ASSERT_EQ(pools->PendingFillRequests(), 2u);
    for (SceneObject* copy : taken) pools->ReturnToPool(copy);
    int made = pools->TotalItemsCount;
    Seconds(2);
    EXPECT_EQ(pools->TotalItemsCount, made);
    EXPECT_EQ(pools->PendingFillRequests(), 0u);
}

// A pool in steady use runs dry at every hand-out; its waiting refills stay at two.
TEST_F(PoolTest, APoolThatKeepsRunningDryQueuesNoMoreThanTwoRefills) {
    for (int i = 0; i < 40; ++i) pools->GetFromPool(*prefab);
    EXPECT_EQ(pools->PendingFillRequests(), 2u);
}

// Heavy use of one pool up to its maximum leaves many requests that can make nothing; they must not hold up
// the refill of another pool behind them.
TEST_F(PoolTest, RequestsOfAFullPoolDoNotDelayTheRefillOfAnother) {
    // One hundred is the pool's maximum, so the two bullet requests left in the queue have no room
    // to make anything.
    for (int i = 0; i < 100; ++i) pools->GetFromPool(*prefab);
    ASSERT_EQ(pools->PendingFillRequests(), 2u);
    SceneObject& shell = world->CreateTemplateObject("Shell");
    pools->GetFromPool(shell);
    pools->GetFromPool(shell); // takes the last vacant shell, queueing a refill behind the bullets'
    // Slightly longer than one 0.6 second turn. If each bullet request used up a turn of its own,
    // the shell request, third in the queue, would still be waiting.
    Seconds(0.7f);
    EXPECT_GT(pools->VacantCount("Shell"), 0u) << "the shell pool is refilled at the next turn";
    EXPECT_EQ(pools->PendingFillRequests(), 1u) << "only the shells' own request is left";
}

TEST_F(PoolTest, AFullPoolWarnsHandsOutItsLongestHeldCopyAndStopsBlockingRefills) {
    std::vector<SceneObject*> taken;
    // No copy is returned here, so all hundred stay in use and the next request finds neither a
    // vacant copy nor room for a new one.
    for (int i = 0; i < 100; ++i) taken.push_back(&pools->GetFromPool(*prefab));
    EXPECT_EQ(pools->GetConfig("Bullet")->ItemsInUse, 100);
    size_t warnings = Log::WarningCount();
    // The copy is taken from its present holder, so code that keeps a pooled object for long must
    // expect to lose it once the pool is full.
    SceneObject& extra = pools->GetFromPool(*prefab);
    EXPECT_GT(Log::WarningCount(), warnings);
    EXPECT_LE(pools->TotalItemsCount, 100) << "never more than the maximum";
    EXPECT_TRUE(extra.ActiveInHierarchy());
    EXPECT_EQ(&extra, taken.front()) << "the oldest copy was taken back";
    Seconds(60);
    EXPECT_EQ(pools->PendingFillRequests(), 0u) << "requests that can make nothing are dropped";
    SceneObject& other = world->CreateTemplateObject("Shell");
    pools->GetFromPool(other);
    pools->GetFromPool(other);
    Seconds(0.7f);
    // Two requests alone account for two shells; a sum above 2 proves that a refill has added at
    // least one.
    EXPECT_GT(pools->GetConfig("Shell")->ItemsInUse + int(pools->VacantCount("Shell")), 2) << "other pools refill";
}

TEST_F(PoolTest, BeforeReturnCallbacksRunOnceEachLastFirstAndAreForgotten) {
    SceneObject& copy = pools->GetFromPool(*prefab);
    User& user = SceneObject::Create("User").Add<User>();
    EXPECT_TRUE(pools->AddBeforeReturnEvent(&copy, &user, &User::First));
    // Registering the same method of the same user again succeeds but adds no second call, which
    // is why "first" is heard once.
    EXPECT_TRUE(pools->AddBeforeReturnEvent(&copy, &user, &User::First));
    EXPECT_TRUE(pools->AddBeforeReturnEvent(&copy, &user, &User::Second));
    EXPECT_TRUE(pools->ReturnToPool(&copy));
    EXPECT_EQ(user.Heard, (std::vector<std::string>{"second", "first"}));
    // A second hand-out and return without registering anew must leave the list at two entries,
    // since callbacks last for one return.
    SceneObject& again = pools->GetFromPool(*prefab);
    pools->ReturnToPool(&again);
    EXPECT_EQ(user.Heard.size(), 2u);
}

TEST_F(PoolTest, ReturningGivesTheCopyBackAndAnswersForThingsNoPoolOwns) {
    SceneObject& copy = pools->GetFromPool(*prefab);
    Resettable& r = *copy.Get<Resettable>();
    EXPECT_TRUE(pools->ReturnToPool(&copy));
    EXPECT_EQ(r.DeInits, 1);
    EXPECT_EQ(r.PrefabDuringDeInit, prefab) << "still in use during DeInit";
    // Once the return is complete the copy no longer maps to its template, so PrefabOf also tells
    // copies in use from vacant ones.
    EXPECT_EQ(pools->PrefabOf(copy), nullptr);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(pools->ReturnToPool(&copy)) << "already vacant: true, no change";
    EXPECT_EQ(r.DeInits, 1);
    SceneObject& stranger = SceneObject::Create("Stranger");
    EXPECT_FALSE(pools->ReturnToPool(&stranger));
    EXPECT_FALSE(pools->ReturnToPool(static_cast<SceneObject*>(nullptr)));
    EXPECT_FALSE(pools->ReturnToPoolWithDelay(&stranger, 1));
}

TEST_F(PoolTest, ADelayedReturnBelongsToItsHandOut) {
    SceneObject& copy = pools->GetFromPool(*prefab);
    EXPECT_TRUE(pools->ReturnToPoolWithDelay(&copy, 0.5f));
    // The direct return comes before the timer runs out. The delayed one must lapse with it, or it
    // would take the object from whoever received it next.
    pools->ReturnToPool(&copy);
    SceneObject& reused = pools->GetFromPool(*prefab);
    ASSERT_EQ(&reused, &copy) << "the vacant list is a stack";
    Seconds(0.6f);
    EXPECT_TRUE(reused.ActiveSelf()) << "the next user keeps it";
    EXPECT_TRUE(pools->ReturnToPoolWithDelay(&reused, 0.5f));
    Seconds(0.6f);
    EXPECT_FALSE(reused.ActiveSelf());
}

TEST_F(PoolTest, AReturnFromInsideItsOwnReturnDoesNothing) {
    SceneObject& copy = pools->GetFromPool(*prefab);
    User& user = SceneObject::Create("User").Add<User>();
    bool nested = false;
    // The callback returns the same object while its return is still under way. The inner call
    // answers true without running DeInit or listing the copy a second time.
    pools->AddBeforeReturnEvent(&copy, user, [&](SceneObject& o) { nested = pools->ReturnToPool(&o); });
    EXPECT_TRUE(pools->ReturnToPool(&copy));
    EXPECT_TRUE(nested);
    // The first request made two copies, so both are vacant now; a double listing would show 3 and
    // let one object go to two users.
    EXPECT_EQ(pools->VacantCount("Bullet"), 2u) << "listed once";
    EXPECT_EQ(copy.Get<Resettable>()->DeInits, 1);
}

TEST_F(PoolTest, ACopyDestroyedWithItsParentLeavesTheListsAndIsNeverHandedOut) {
    SceneObject& parent = SceneObject::Create("Truck");
    SceneObject& copy = pools->GetFromPool(*prefab);
    // Reparenting ties the copy's life to the truck, so it is destroyed without passing through
    // ReturnToPool and the pool has to drop it by itself.
    copy.GetTransform().SetParent(&parent.GetTransform());
    Destroy(parent);
    Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pools->GetFromPool(*prefab).ActiveInHierarchy());
    // Three requests followed the loss, and the destroyed copy must not be counted as a fourth.
    EXPECT_EQ(pools->GetConfig("Bullet")->ItemsInUse, 3);
    EXPECT_EQ(pools->ItemInUseCount, 3);
}

TEST_F(PoolTest, TemplatesOfOneNameShareThePoolOfTheFirst) {
    // Pools are found by template name, so this second "Bullet" receives copies of the first
    // template and not of itself.
    SceneObject& other = world->CreateTemplateObject("Bullet");
    pools->GetFromPool(*prefab);
    SceneObject& copy = pools->GetFromPool(other);
    EXPECT_EQ(pools->PrefabOf(copy), prefab);
}

TEST_F(PoolTest, SetUpFaultsRaiseTheirFixedTexts) {
    SceneObject& clone = world->CreateTemplateObject("Bullet(Clone)");
    // The inner catch checks the text and rethrows, so that the outer macro can still check the
    // exception's type.
    EXPECT_THROW(
        {
            try {
                pools->GetFromPool(clone);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Prefab based objects are only allowed");
                throw;
            }
        },
        std::runtime_error);
    try {
        // A request by name has no template to build a pool from, so an unknown name raises an
        // error instead of creating one.
        pools->GetFromPoolNotInitable("Rocket", {}, Math::Identity);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No such pool named Rocket");
    }
    // The manager's object has to be gone before the call, so a frame runs after Destroy; Instance
    // then throws rather than returning a stale reference.
    Destroy(pools->Owner());
    Frames(1);
    try {
        PoolManager::Instance();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PoolManager is not initialized");
    }
}

} // namespace
