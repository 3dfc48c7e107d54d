/*
 * Draws a day's discounts from the catalogue and answers which percentage an item is sold at. Init
 * reads the time of the last draw, then UpdateSales either draws and stores a new set or reads the
 * stored one. The result is a map from item ID to percent, shared by the static queries, which
 * need no instance. Init expects an assembled catalogue, because a draw from an empty one stores
 * an empty set for that day.
 */
#include "game/interface/shop/SalesManager.h"

#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/economy/TimeManager.h"

#include <ctime>

namespace Game {

static const bool salesManagerRegistered = Engine::Register<SalesManager>();

namespace {

std::map<int, int>& Sales() {
    static Engine::RunStatic<std::map<int, int>> sales;
    return *sales;
}

// JSON object keys are text, so the ID is written as a string and ReadSales turns it back with
// stoi: item 12 at 20 percent is stored as {"12":20}.
void StoreSales() {
    Engine::Json json = Engine::Json::object();
    for (auto [id, percent] : Sales()) json[std::to_string(id)] = percent;
    BaseProfile::StoreValue(json.dump(), SalesManager::currentSalesKey);
}

void ReadSales() {
    Sales().clear();
    try {
        // With nothing stored the default parses to an empty object, so a missing entry gives no
        // warning.
        std::string text = BaseProfile::ResolveValue(SalesManager::currentSalesKey, std::string("{}"));
        Engine::Json stored = Engine::Json::parse(text);
        for (const auto& [id, percent] : stored.items()) Sales()[std::stoi(id)] = percent.get<int>();
    } catch (const std::exception& error) {
        Engine::Log::Warning("The stored sales are unreadable ({}); none today.", error.what());
        // Drops the entries read before the failure, so a half-read set is not used.
        Sales().clear();
    }
}

} // namespace

void SalesManager::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &SalesManager::DebugLog)
        .Add("SalesText", &SalesManager::SalesText)
        .Add("SalesCount", &SalesManager::SalesCount)
        .Add("SalesValues", &SalesManager::SalesValues);
}

SalesManager* SalesManager::Instance() { return RegisteredOrFound<SalesManager>(); }

void SalesManager::OnWake() {
    if (!Registered<SalesManager>()) Registered<SalesManager>() = this;
}

void SalesManager::OnDestroy() {
    if (Registered<SalesManager>().Get() == this) Registered<SalesManager>().Reset();
}

int64_t SalesManager::TodayMidnight() { return TimeManager::TodayMidnight(); }

void SalesManager::Init() {
    if (inited) return;
    lastSalesUpdateTime = BaseProfile::ResolveValue(lastSalesUpdateKey, int64_t(0));
    // The member keeps its 0 here, so the UpdateSales below still sees an earlier day and draws
    // the first set.
    if (lastSalesUpdateTime == 0) BaseProfile::StoreValue(TodayMidnight(), lastSalesUpdateKey);
    UpdateSales();
    inited = true;
}

void SalesManager::UpdateSales() {
    int64_t today = TodayMidnight();
    ItemsManager* items = ItemsManager::Instance();
    if (today > lastSalesUpdateTime) {
        Sales().clear();
        // The other branch is a temporary, so this binds to a copy of the list that lives to the
        // end of the block.
        const auto& ordered = items ? items->Ordered() : std::vector<Engine::Ref<GameItem>>{};
        int count = int(ordered.size());
        // A stream of its own, so that the draw leaves the world's random numbers as they were.
        Engine::Random draw{uint64_t(today)};
        // The first item is never drawn; with fewer than two items or no discounts there is nothing to draw.
        for (int draws = 0; count > 1 && !SalesValues.empty() && int(Sales().size()) < SalesCount && draws < 10'000;
             ++draws) {
            // Rejected draws count towards the limit too, which ends the loop when too few items
            // qualify.
            GameItem* item = ordered[size_t(draw.Range(1, count))].Get();
            if (!item || ShopManager::BoughtAlredy(*item) || item->ShopVariables.isDivision ||
                item->ShopVariables.HideInShop || item->ShopVariables.price == 0 || Sales().count(item->ID))
                continue;
            Sales()[item->ID] = SalesValues[size_t(draw.Range(0, int(SalesValues.size())))];
        }
        StoreSales();
        lastSalesUpdateTime = today;
        BaseProfile::StoreValue(today, lastSalesUpdateKey);
    } else
        ReadSales();
    if (DebugLog)
        for (auto [id, percent] : Sales()) {
            GameItem* item = items ? items->GetItem(id) : nullptr;
            Engine::Log::Info("{} sale for item {}", percent, item ? item->ShopVariables.Name : std::to_string(id));
        }
}

const std::map<int, int>& SalesManager::CurrentSales() { return Sales(); }

int SalesManager::GetSale(int itemID) {
    auto it = Sales().find(itemID);
    return it == Sales().end() ? 0 : it->second;
}

int SalesManager::GetSale(int itemID, std::string& saleText) const {
    int percent = GetSale(itemID);
    // Labels are found by fixed percentages: 20 picks SalesText[1]. Another value, such as 15,
    // still returns its percent but with an empty text.
    int index = percent == 10 ? 0 : percent == 20 ? 1 : percent == 30 ? 2 : -1;
    saleText = index >= 0 && size_t(index) < SalesText.size() ? SalesText[size_t(index)] : "";
    return percent;
}

} // namespace Game
