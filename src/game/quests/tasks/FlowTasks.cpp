// The tasks that steer a quest: a counter that loops back through earlier tasks, buying an item in the shop.

#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/panels/Highlights.h"
#include "game/quests/Qwest.h"
#include "game/quests/tasks/QuestTasks.h"

namespace Game {

void CounterTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("TaskChecksCount", &CounterTask::TaskChecksCount);
}
const Engine::Fields& CounterTask::FieldList() const { return Engine::FieldsOf<CounterTask>(); }

void CounterTask::Init(Qwest& qwest) {
    BaseTask::Init(qwest);
    checkedCount = 0;
}

void CounterTask::TaskStart() {
    if (++checkedCount >= TaskChecksCount) {
        Satisfied();
        return;
    }
    BaseTask::TaskStart();
    if (CurrentQwest) CurrentQwest->MoveToTask(ReturnTask);
}

void BuyGameItemTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("ItemID", &BuyGameItemTask::ItemID)
        .Add("AddMoneyBeforeStartTask", &BuyGameItemTask::AddMoneyBeforeStartTask)
        .Add("InGems", &BuyGameItemTask::InGems);
}
const Engine::Fields& BuyGameItemTask::FieldList() const { return Engine::FieldsOf<BuyGameItemTask>(); }

void BuyGameItemTask::TaskStart() {
    BaseTask::TaskStart();
    ItemsManager* items = ItemsManager::Instance();
    GameItem* targetItem = items ? items->GetItem(ItemID) : nullptr;
    if (targetItem && ShopManager::BoughtAlredy(*targetItem) && targetItem->ShopVariables.MaxAmount == 1) {
        Satisfied();
        return;
    }
    GiveMoneyReward(AddMoneyBeforeStartTask, InGems);
    // The shop buttons glow and the shop narrows itself to the way to the item; an unknown ID points nowhere.
    if (UIHighlightsManager* highlights = UIHighlightsManager::Instance(); highlights && targetItem) {
        highlights->SetTargetItem(targetItem);
        highlights->ActivateShopButtonsHighlights(true);
    }
}

void BuyGameItemTask::BuyItemEvent(GameItem* item) {
    if (!item || item->ID != ItemID) return;
    DeactivateHighLights();
    Satisfied();
}

void BuyGameItemTask::Finished() {
    DeactivateHighLights();
    BaseTask::Finished();
}

void BuyGameItemTask::DeactivateHighLights() {
    UIHighlightsManager* highlights = UIHighlightsManager::Instance();
    if (!highlights) return;
    highlights->ActivateShopButtonsHighlights(false);
    highlights->SetTargetItem(nullptr);
    // Bought, the way out of the shop is what the player needs next.
    highlights->ActivateExitShopButtonsHighlights(true);
}

} // namespace Game
