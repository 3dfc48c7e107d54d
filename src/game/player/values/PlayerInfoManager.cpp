/*
 * Keeps the player's values in memory as bounded items, loaded from the profile on wake. Each
 * change runs the same path: the item adds and clamps, CallChangeEvents stores it if it has risen
 * far enough, then its listeners hear the new value. Two of those listeners are the manager's own
 * and feed the received-gems and received-money totals. They are added on each load of the "Game"
 * or "Menu" scene, because unloading either one clears all listeners. One registered instance
 * serves the static accessors, so it must have woken before they are used.
 */
#include "game/player/values/PlayerInfoManager.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Scene.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/menus/UIGame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Game::Character {

namespace {

// Arguments run start, minimum, maximum, VIP percentage per level, save step. A type without an
// entry here gets the default InfoItem: 0 to 1000000, starting at 0, with a save step of 1. Spent
// money alone may go below zero.
const std::map<PlayerInfoType, PlayerInfoManager::InfoItem>& ItemDefaultValues() {
    using Item = PlayerInfoManager::InfoItem;
    static const std::map<PlayerInfoType, Item> defaults = {
        {PlayerInfoType::VipLvL, Item(0, 0, PlayerInfoManager::VipLvLmaxValue, 1, 1)},
        {PlayerInfoType::LvL, Item(1, 1, PlayerInfoManager::LevelMaxValue, 1, 1)},
        {PlayerInfoType::Money,
         Item(0, 0, PlayerInfoManager::MoneyMaxValue, float(PlayerInfoManager::MoneyVipMultipler), 1000)},
        {PlayerInfoType::Experience,
         Item(0, 0, PlayerInfoManager::UniversalMaxValue, float(PlayerInfoManager::ExpVipMultipler), 1000)},
        {PlayerInfoType::TotalSpentMoney,
         Item(0, -PlayerInfoManager::UniversalMaxValue, PlayerInfoManager::UniversalMaxValue, 0, 1000)},
    };
    return defaults;
}

// These keys survive a new game; ClearPlayerInfo wipes the key of every other type.
const PlayerInfoType NotClearedInfo[] = {PlayerInfoType::AllReceivedGems, PlayerInfoType::TotalReceivedMoney,
                                         PlayerInfoType::TotalSpentMoney, PlayerInfoType::TotalTimeInGame};

bool IsWorldOrMenu(std::string_view scene) { return scene == "Game" || scene == "Menu"; }

// Converting a float outside the range of int64_t is undefined, so the value is first held within
// 9.0e18, a little under the type's limit of about 9.22e18. NaN would pass through the clamp and
// therefore becomes 0 beforehand.
int64_t TruncateToWide(float value) {
    constexpr float limit = 9.0e18f;
    if (!(value == value)) return 0; // NaN
    return int64_t(std::trunc(std::clamp(value, -limit, limit)));
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Runs during static initialization. The reset is a static method, so a new game can clear the
// profile even when no manager exists.
const bool playerInfoManagerRegistered = Engine::Register<PlayerInfoManager>({.WakeOrder = -80}) && [] {
    BaseProfile::AddNewGameReset(BaseProfile::NewGameReset::PlayerValues, &PlayerInfoManager::ClearPlayerInfo);
    return true;
}();

} // namespace

PlayerInfoManager::InfoItem::InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave)
    : minValue(minValue), maxValue(maxValue), vipMultipler(vipMultipler), changeToSave(changeToSave),
      currentValue(startValue), lastSavedValue(startValue) {}

// The saved value is taken from the current one, unlike in the defaulted assignment, which copies
// both fields as they are.
PlayerInfoManager::InfoItem::InfoItem(const InfoItem& other)
    : minValue(other.minValue), maxValue(other.maxValue), vipMultipler(other.vipMultipler),
      changeToSave(other.changeToSave), currentValue(other.currentValue), lastSavedValue(other.currentValue) {}

// With a multiplier of 10, VIP level 3 and an amount of 200, the bonus is 10 * 3 * 200 / 100 = 60,
// so 260 is added. At VIP level 0 the bonus is 0. The sum is made in 64 bits, since money may lie
// close to the limit of int and would overflow before the clamp could act.
void PlayerInfoManager::InfoItem::ChangeCurrentValue(int64_t amount, bool useVipMultipler, int vipLevel) {
    if (useVipMultipler) {
        float wide = float(amount);
        float bonus = vipMultipler * float(vipLevel) * wide / 100.0f;
        amount = TruncateToWide(bonus + wide);
    }
    lastValueChange = ClampToInt(amount);
    currentValue = int(std::clamp<int64_t>(int64_t(currentValue) + amount, minValue, maxValue));
}

PlayerInfoManager& PlayerInfoManager::Instance() {
    PlayerInfoManager* manager = Registered<PlayerInfoManager>().Get();
    if (!manager) throw std::runtime_error("PlayerInfoManager is not initialized");
    return *manager;
}

bool PlayerInfoManager::Exists() { return bool(Registered<PlayerInfoManager>()); }

// Money is stored under "MoneyPlayerInfo". Renaming an enum member or changing the suffix would
// cut players off from their stored values.
std::string PlayerInfoManager::KeyOf(PlayerInfoType type) {
    return std::string(Engine::EnumName(type)) + SavedInfoSubstring;
}

// InitInfoDictionary fills in every type, so a missing one means that the manager has not been set
// up yet.
PlayerInfoManager::InfoItem& PlayerInfoManager::Item(PlayerInfoType type) {
    auto found = InfoItems.find(type);
    if (found == InfoItems.end())
        throw std::runtime_error("PlayerInfoManager has no value " + std::string(Engine::EnumName(type)));
    return found->second;
}

const PlayerInfoManager::InfoItem& PlayerInfoManager::Item(PlayerInfoType type) const {
    // The cast is sound because the other overload only looks the item up, and the result goes out
    // as const again.
    return const_cast<PlayerInfoManager*>(this)->Item(type);
}

int PlayerInfoManager::GetInfoValue(PlayerInfoType type) const { return Item(type).Value(); }
int PlayerInfoManager::GetMaxValue(PlayerInfoType type) const { return Item(type).GetMaxValue(); }
float PlayerInfoManager::GetVipMult(PlayerInfoType type) const {
    return GetVipMult(type, GetInfoValue(PlayerInfoType::VipLvL));
}
float PlayerInfoManager::GetVipMult(PlayerInfoType type, int vipLevel) const {
    return Item(type).GetVipMult() * float(vipLevel);
}

// Computes the same bonus as ChangeCurrentValue but leaves the value alone: 200 money at VIP level
// 3 gives 60.
int PlayerInfoManager::GetVipAmount(PlayerInfoType type, int amount) const {
    return ClampToInt(TruncateToWide(GetVipMult(type) * float(amount) / 100.0f));
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType type, int64_t amount, bool useVipMultipler) {
    // The VIP level is read before the change, so a change to the VIP level itself would be
    // computed with the old one.
    Item(type).ChangeCurrentValue(amount, useVipMultipler, GetInfoValue(PlayerInfoType::VipLvL));
    CallChangeEvents(type);
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType type, int64_t value) {
    Item(type).SetValue(value);
    CallChangeEvents(type);
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, const Engine::Object& owner,
                                               std::function<void(int)> listener) {
    infoEvents[type].Add(owner, std::move(listener));
}

Engine::ListenerId PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, std::function<void(int)> listener) {
    return infoEvents[type].Add(std::move(listener));
}

void PlayerInfoManager::RemoveOnValueChangedEvent(PlayerInfoType type, Engine::ListenerId listener) {
    // Looking up with find avoids creating an empty event for a type nobody listens to.
    auto found = infoEvents.find(type);
    if (found != infoEvents.end()) found->second.Remove(listener);
}

void PlayerInfoManager::RemoveOnValueChangedEvents(PlayerInfoType type, const Engine::Object& owner) {
    auto found = infoEvents.find(type);
    if (found != infoEvents.end()) found->second.RemoveAll(owner);
}

void PlayerInfoManager::CallChangeEvents(PlayerInfoType type) {
    // Storing comes first, so a listener that reads the profile finds a qualifying rise already
    // there.
    SaveItemInfoValue(type);
    auto found = infoEvents.find(type);
    if (found != infoEvents.end()) found->second(GetInfoValue(type)); // raised over a snapshot of its listeners
}

void PlayerInfoManager::SaveItemInfoValue(PlayerInfoType type) {
    InfoItem& item = Item(type);
    // With a step of 1000 and 5000 last saved, money is next stored here on reaching 6000. Smaller
    // gains and falls wait for SaveAllInfoValues.
    if (!item.AvaibleToSave()) return;
    BaseProfile::StoreValue(item.Value(), KeyOf(type));
    item.OnValueSave();
}

void PlayerInfoManager::SaveAllInfoValues() {
    if (Registered<PlayerInfoManager>().Get() != this) return;
    // The items' saved marks stay where they are, so the save step is still counted from the last
    // write-through.
    for (auto& [type, item] : InfoItems) BaseProfile::StoreValue(item.Value(), KeyOf(type));
}

// Also called by ClearPlayerInfo to reload a living manager. It sets the slots directly, so no
// listener is called, and a stored value outside the bounds is clamped.
void PlayerInfoManager::InitInfoDictionary() {
    for (PlayerInfoType type : Engine::EnumValues<PlayerInfoType>()) {
        auto preset = ItemDefaultValues().find(type);
        InfoItem& slot =
            InfoItems.insert_or_assign(type, preset != ItemDefaultValues().end() ? preset->second : InfoItem())
                .first->second;
        // The slot keeps its start value as the saved one, so the first qualifying change writes through.
        slot.SetValue(BaseProfile::ResolveValue(KeyOf(type), slot.Value()));
    }
}

void PlayerInfoManager::OnWake() {
    if (Registered<PlayerInfoManager>()) {
        // A second manager removes its whole object before it subscribes or loads anything; the
        // first one keeps its values.
        if (Registered<PlayerInfoManager>().Get() != this) Engine::Destroy(Owner());
        return;
    }
    Registered<PlayerInfoManager>() = this;
    registered_ = true;
    Engine::SceneLoading::Loaded().Add(this, &PlayerInfoManager::OnSceneLoaded);
    Engine::SceneLoading::Unloaded().Add(this, &PlayerInfoManager::OnSceneUnloaded);
    InitInfoDictionary();
}

void PlayerInfoManager::OnDestroy() {
    if (UI::UIGame* game = UI::UIGame::Instance()) game->OnPausePanelOpen.RemoveAll(*this);
    // The check keeps a duplicate's destruction from unregistering the manager in use.
    if (Registered<PlayerInfoManager>().Get() == this) Registered<PlayerInfoManager>().Reset();
}

void PlayerInfoManager::OnApplicationPause(bool paused) {
    if (paused) SaveAllInfoValues();
}

void PlayerInfoManager::OnApplicationQuit() { SaveAllInfoValues(); }

void PlayerInfoManager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadMode) {
    if (!IsWorldOrMenu(scene.Name())) return;
    AddOnValueChangedEvent(PlayerInfoType::Gems, *this, [this](int value) { SaveRecievedGems(value); });
    AddOnValueChangedEvent(PlayerInfoType::Money, *this, [this](int value) { AddReceivedMoney(value); });
    // Opening the pause panel writes everything: a purchase's lower balance is kept when the player leaves from
    // there, though a fall alone never reaches the profile.
    if (scene.Name() == "Game")
        if (UI::UIGame* game = UI::UIGame::Instance())
            game->OnPausePanelOpen.Add(*this, [this] { SaveAllInfoValues(); });
}

void PlayerInfoManager::OnSceneUnloaded(std::string_view name) {
    if (!IsWorldOrMenu(name)) return;
    // Drops the listeners of other objects as well, so whoever still needs a value must subscribe
    // again. The save that follows raises no events and does not depend on them.
    infoEvents.clear();
    SaveAllInfoValues();
}

void PlayerInfoManager::SaveRecievedGems(int) {
    // The listener's argument is the new balance, so the gain has to come from the last change.
    // Going from 40 to 55 gems adds 15 to the total; spending leaves it as it is.
    int change = Item(PlayerInfoType::Gems).GetLastValueChange();
    if (change > 0) SetAllRecievedGems(int64_t(AllRecievedGems()) + change);
}

void PlayerInfoManager::AddReceivedMoney(int) {
    int change = Item(PlayerInfoType::Money).GetLastValueChange();
    if (change >= 0) SetTotalReceivedMoney(int64_t(TotalReceivedMoney()) + change);
}

void PlayerInfoManager::ClearPlayerInfo() {
    for (PlayerInfoType type : Engine::EnumValues<PlayerInfoType>())
        if (std::find(std::begin(NotClearedInfo), std::end(NotClearedInfo), type) == std::end(NotClearedInfo))
            BaseProfile::ClearValue(KeyOf(type));
    // The total is read from the profile, where its key was spared above. A player who received
    // 300 gems and spent 250 starts the new game with 300.
    int allGems = BaseProfile::ResolveValue(KeyOf(PlayerInfoType::AllReceivedGems), 0);
    BaseProfile::StoreValue(allGems, KeyOf(PlayerInfoType::Gems));
    // Without this reload the old values would stay in memory and the next full save would write
    // them back.
    if (Exists()) Instance().InitInfoDictionary();
}

} // namespace Game::Character
