/*
 * Checks how collectibles are counted, rewarded and restored. The fixture makes templates for
 * three items and wakes a manager whose respawners place them. Taking a placed item marks its
 * slot, raises its set's count and tells the listeners. The taken flags are saved as one array in
 * the order of the respawners, so an array of another length can't be matched to them and is
 * dropped.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/pickups/PickUp.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/quests/CollectionPickUpsManager.h"

#include <vector>

using namespace Engine;
using namespace Game;
using Sets = CollectionPickUpsManager::CollectionTypes;

namespace {

/// A world with two Vardel collectibles and one Gorvanti, its camera over them.
class CollectionsTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Assets::LoadLayerNames();
        SceneObject& camera = SceneObject::Create("Camera");
        camera.SetTag("MainCamera");
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<PoolManager>();
        managers.Add<SectorManager>();
        managers.Add<PickUpManager>();
        // This order fixes the indices used below: 0 and 1 are Vardel, 2 is Gorvanti.
        for (Sets set : {Sets::Vardel, Sets::Vardel, Sets::Gorvanti}) {
            SceneObject& prefab = world->CreateTemplateObject("Item");
            prefab.Add<CollectionPickup>().CollectionType = int(set);
            prefabs.push_back(&prefab);
        }
    }
    /// Wakes the manager with its respawners below it, as the game's scene does.
    CollectionPickUpsManager& Wake() {
        SceneObject& root = SceneObject::Create("Collections");
        // The root sleeps while it is filled, so the manager finds its container and all the
        // respawners when it wakes.
        root.SetActive(false);
        SceneObject& container = SceneObject::Create("Container");
        container.GetTransform().SetParent(&root.GetTransform());
        for (SceneObject* prefab : prefabs) {
            SceneObject& spot = SceneObject::Create("Spot");
            spot.GetTransform().SetParent(&container.GetTransform());
            spot.Add<ObjectRespawner>().ObjectPrefab = prefab;
        }
        auto& manager = root.Add<CollectionPickUpsManager>();
        manager.collectionsContainer = &container.GetTransform();
        root.SetActive(true);
        Frames(1);
        return manager;
    }
    // Looks the item up through its respawner, and needs an index that exists and an item that is
    // still placed, as the result is dereferenced.
    SceneObject& Placed(CollectionPickUpsManager& manager, int index) {
        return *manager.PickupOf(*manager.collectionRespauners[size_t(index)]);
    }

    Testing::TemporaryProfile profile;
    std::vector<SceneObject*> prefabs;
};

TEST_F(CollectionsTest, TakingCountsPerSetAndRunsTheSetsRewardOnItsLastElement) {
    CollectionPickUpsManager& manager = Wake();
    ASSERT_EQ(manager.collectionRespauners.size(), 3u);
    EXPECT_EQ(manager.totalAmmount[Sets::Vardel], 2);
    EXPECT_EQ(manager.totalAmmount[Sets::Gorvanti], 1);
    // A set with no items in the world still reads as 0.
    EXPECT_EQ(manager.totalAmmount[Sets::Quorvel], 0);
    std::vector<Sets> told;
    // The listener and the reward below capture locals by reference, so they must not be called
    // after this test's body ends.
    manager.OnElementTakenEvent.Add(manager, [&](Sets set) { told.push_back(set); });
    int vardelDone = 0;
    manager.RewardList.emplace_back(Sets::Vardel, 2, [&] { ++vardelDone; });
    // An ordinary pick-up that no collectible's respawner placed changes nothing.
    manager.ElementWasTaken(*prefabs.front());
    EXPECT_TRUE(told.empty());
    // Taken out of order, second before first, so the flag has to follow the item's own slot and
    // not the number taken so far.
    manager.ElementWasTaken(Placed(manager, 1));
    EXPECT_EQ(manager.countAmmount[Sets::Vardel], 1);
    EXPECT_EQ(vardelDone, 0);
    manager.ElementWasTaken(Placed(manager, 0));
    EXPECT_EQ(manager.countAmmount[Sets::Vardel], 2);
    // The first element left this at 0 and the second, which is the last of the two Vardel, ran it
    // once.
    EXPECT_EQ(vardelDone, 1);
    EXPECT_EQ(told, (std::vector<Sets>{Sets::Vardel, Sets::Vardel}));
    EXPECT_EQ(manager.collectinBools, (std::vector<bool>{true, true, false}));
}

TEST_F(CollectionsTest, ASavedArrayOfAnotherLengthStartsEveryCollectibleAfresh) {
    struct Case {
        std::vector<bool> stored;
        int vardelTaken;
    };
    // Three slots exist. The array of 3 is restored and gives one Vardel taken, while those of 2
    // and 4 are ignored although their first flags are set.
    for (const Case& c : {Case{{true, false, false}, 1}, Case{{true, true}, 0}, Case{{true, true, true, true}, 0}}) {
        BaseProfile::StoreArray(c.stored, CollectionPickUpsManager::SaveKey);
        CollectionPickUpsManager& manager = Wake();
        EXPECT_EQ(manager.countAmmount[Sets::Vardel], c.vardelTaken) << c.stored.size() << " stored";
        EXPECT_EQ(manager.collectionRespauners.front()->IsTaken(), c.vardelTaken == 1);
        // Whatever was stored, the profile holds an array of the right length after the wake, so
        // the next run can restore it.
        EXPECT_EQ(BaseProfile::ResolveArray<bool>(CollectionPickUpsManager::SaveKey)->size(), 3u);
        // The manager has to be gone before the next round stores its array and wakes another.
        Destroy(manager.Owner());
        Frames(1);
    }
}

} // namespace
