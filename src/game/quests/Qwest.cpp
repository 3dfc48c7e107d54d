/*
 * Carries a quest through its tasks, pays its reward and converts the record of done quests to and
 * from the profile. Init binds the tasks, starts any countdown and opens the first task;
 * MoveToTask then closes the current task and opens the next, and a null next task ends the quest.
 * At that end the reward is paid through the player-value, level, item and faction managers, and
 * the hub is told last. The status text and the map target both come from the current task.
 */
#include "game/quests/Qwest.h"

#include "engine/core/Log.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/quests/QwestCompleteViewController.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/BaseTask.h"
#include "game/quests/DialogManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/QwestProfileTypes.h"
#include "game/quests/QwestTimerManager.h"

#include "engine/core/JsonFull.h"

#include <fmt/format.h>

namespace Game {

using Character::PlayerInfoManager;
using Character::PlayerInfoType;

namespace {
bool PlayerIsTransformer() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* player = players ? players->Player.Get() : nullptr;
    return player && player->IsTransformer;
}

/// The amount, and at VIP level 1 or more the VIP share that the player values add to it.
std::string WithVipShare(int amount, PlayerInfoType kind) {
    std::string text = std::to_string(amount);
    PlayerInfoManager& values = PlayerInfoManager::Instance();
    // The share is a percentage of the amount: 200 at a multiplier of 50 shows a share of 100.
    // Below VIP level 1 the text is the bare amount.
    if (values.GetInfoValue(PlayerInfoType::VipLvL) >= 1)
        text += fmt::format(" + {}", values.GetVipMult(kind) * float(amount) / 100.0f);
    return text;
}
} // namespace

void FactionRelationReward::Describe(Engine::Fields& fields) {
    fields.Add("Faction", &FactionRelationReward::Faction)
        .Add("ChangeRelationValue", &FactionRelationReward::ChangeRelationValue);
}

void UniversalReward::Describe(Engine::Fields& fields) {
    fields.Add("ExperienceReward", &UniversalReward::ExperienceReward)
        .Add("MoneyReward", &UniversalReward::MoneyReward)
        .Add("RewardInGems", &UniversalReward::RewardInGems)
        .Add("ItemRewardID", &UniversalReward::ItemRewardID)
        .Add("RelationRewards", &UniversalReward::RelationRewards);
}

void GiveMoneyReward(int amount, bool inGems) {
    // Zero and negative amounts leave without a message or a change of balance, so callers need
    // not test first.
    if (amount < 1) return;
    // Gems are paid bare, so they are announced bare.
    std::string text = inGems ? std::to_string(amount) : WithVipShare(amount, PlayerInfoType::Money);
    // For a transformer the money is announced as experience. This affects the message alone; the
    // amount is still booked as money below.
    InGameLogManager::Post(inGems                  ? MessageType::Gems
                           : PlayerIsTransformer() ? MessageType::Experience
                                                   : MessageType::Money,
                           text);
    // The gem sum is formed in 64 bits, so adding a reward to a large balance cannot overflow an
    // int.
    if (inGems)
        PlayerInfoManager::SetGems(int64_t(PlayerInfoManager::Gems()) + amount);
    else
        PlayerInfoManager::Instance().ChangeInfoValue(PlayerInfoType::Money, amount, true);
}

void UniversalReward::GiveReward() const {
    GiveMoneyReward(MoneyReward, RewardInGems);
    if (ExperienceReward >= 1) {
        std::string text = WithVipShare(ExperienceReward, PlayerInfoType::Experience);
        if (PlayerIsTransformer() && !RewardInGems) InGameLogManager::Post(MessageType::Experience, text);
        if (Character::Stats::LevelManager* levels = Character::Stats::LevelManager::Instance())
            levels->AddExperience(ExperienceReward, true);
        InGameLogManager::Post(MessageType::Experience, text);
    }
    ItemsManager* items = ItemsManager::Instance();
    if (GameItem* item = items ? items->GetItem(ItemRewardID) : nullptr) {
        InGameLogManager::Post(MessageType::Item, item->ShopVariables.Name);
        // A weapon that is already bought pays ammunition of its type instead of being given
        // again. Other items, and weapons not yet bought, go through the shop.
        auto* weapon = dynamic_cast<GameItemWeapon*>(item);
        if (weapon && ShopManager::BoughtAlredy(*item)) {
            if (AmmoManager* ammo = AmmoManager::Instance(); ammo && weapon->Weapon)
                ammo->AddAmmo(weapon->Weapon->AmmoType);
        } else
            ShopManager::Give(*item, false);
    }
    // Standings are saved after each change, inside the loop, so a reward without relation entries
    // writes nothing.
    for (const FactionRelationReward& relation : RelationRewards) {
        FactionsManager::Instance().ChangePlayerRelations(relation.Faction, relation.ChangeRelationValue);
        FactionsManager::Instance().SavePlayerRelations();
    }
}

// Uses the same thresholds as GiveReward: amounts must be above 0 and the item must be found in
// the catalogue. A relation entry counts even when its change is 0.
bool UniversalReward::IsHaveReward() const {
    ItemsManager* items = ItemsManager::Instance();
    return MoneyReward > 0 || ExperienceReward > 0 || (items && items->GetItem(ItemRewardID)) ||
           !RelationRewards.empty();
}

void Qwest::Init() {
    StartSelectedDialog(StartDialog);
    // All tasks are bound to this quest before the first one starts.
    for (auto& task : TasksList) task->Init(*this);
    if (TimerValue > 0) QwestTimerManager::Instance().StartCountdown(TimerValue, *this);
    InGameLogManager::Post(MessageType::QuestStart, QwestTitle);
    // Going back to the front of the list also rewinds a quest that is started again.
    currentTask = TasksList.empty() ? nullptr : TasksList.front().get();
    if (currentTask) currentTask->TaskStart();
}

void Qwest::MoveToTask(BaseTask* next) {
    // The old task is closed while it is still the current one; the pointer moves afterwards.
    if (currentTask) currentTask->Finished();
    if (next) {
        currentTask = next;
        if (IsTimeQwest() && next->AdditionalTimer > 0) {
            QwestTimerManager::Instance().AddAdditionalTime(next->AdditionalTimer);
            // The message drops the fraction: 12.7 extra seconds are announced as 12.
            InGameLogManager::Post(MessageType::AddQuestTime, std::to_string(int(next->AdditionalTimer)));
        }
        next->TaskStart();
        // The arrow is refreshed after the switch because GetQwestTarget asks the current task. A
        // world without a hub skips this step.
        if (GameEventManager* hub = GameEventManager::Instance()) hub->RefreshQwestArrow();
        return;
    }
    // No next task means the quest is done. currentTask stays on the last task, so status and
    // target still answer from it while the steps below run.
    StartSelectedDialog(EndDialog);
    InGameLogManager::Post(MessageType::QuestFinished, QwestTitle);
    if (IsTimeQwest()) QwestTimerManager::Instance().EndCountdown();
    Rewards.GiveReward();
    if (ShowQwestCompletePanel)
        if (UI::UIGame* game = UI::UIGame::Instance(); game && game->questCompleteUI)
            if (auto* panel = game->questCompleteUI->Get<UI::QwestCompleteViewController>()) panel->Show(Rewards);
    // The hub comes last, after payout and panel. Unlike the arrow refresh, this step requires a
    // hub and throws without one.
    GameEventManager::Required().QwestResolved(*this);
}

void Qwest::StartSelectedDialog(const std::string& dialog) {
    // Names of up to two characters count as no dialogue; three characters are enough to start
    // one.
    if (dialog.size() > size_t(MinCharDialogLength)) DialogManager::Instance().StartDialog(dialog);
}

std::string Qwest::GetQwestStatus() const {
    return QwestTitle + ": " + (currentTask ? currentTask->TaskStatus() : std::string());
}

Engine::Transform* Qwest::GetQwestTarget() const { return currentTask ? currentTask->TaskTarget() : nullptr; }

// A dictionary is kept as an array of key and value pairs.
std::string ProfileType<std::map<std::string, bool>>::Write(const std::map<std::string, bool>& values) {
    std::string out = "[";
    for (auto& [key, value] : values) {
        // A length above 1 means a pair already follows the opening bracket, so commas fall only
        // between pairs and an empty map gives "[]".
        if (out.size() > 1) out += ",";
        out += "{\"Key\":" + ProfileJson::Text(key) + ",\"Value\":" + ProfileJson::Boolean(value) + "}";
    }
    return out + "]";
}

std::map<std::string, bool> ProfileType<std::map<std::string, bool>>::Read(const Engine::Json& j) {
    std::map<std::string, bool> values;
    for (size_t i = 0, n = ProfileJson::Size(j); i < n; ++i) {
        const Engine::Json& pair = ProfileJson::At(j, i);
        // One malformed pair rejects the whole dictionary instead of being skipped.
        if (!pair.is_object() || !pair.contains("Key") || !pair.contains("Value"))
            throw ProfileReadError("a quest's state is not a pair of a key and a value");
        // If a key occurs twice, the later pair wins.
        values[ProfileJson::ToText(pair["Key"])] = ProfileJson::ToBoolean(pair["Value"]);
    }
    return values;
}

std::map<std::string, bool> QwestProfile::QwestStatus() {
    return BaseProfile::ResolveValue<std::map<std::string, bool>>("QwestStatus", {});
}

void QwestProfile::SetQwestStatus(const std::map<std::string, bool>& status) {
    BaseProfile::StoreValue(status, "QwestStatus");
}

bool QwestProfile::QwestArrow() { return BaseProfile::ResolveValue<bool>("QwestArrow", true); }

void QwestProfile::SetQwestArrow(bool on) { BaseProfile::StoreValue(on, "QwestArrow"); }

} // namespace Game
