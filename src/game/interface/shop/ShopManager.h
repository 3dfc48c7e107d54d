#pragma once
// The shop's per-item record: for each item ID one integer, kept in the profile. A bought weapon holds 1; an
// ammunition item holds its reserve, so bought, picked-up and rewarded ammunition land in one counter.

#include <utility>
#include <vector>

namespace Game {

class GameItem;

class ShopManager {
public:
    static constexpr const char* KeysKey = "BoughtItemsKeys";
    static constexpr const char* ValuesKey = "BoughtItemsValues";

    /// The stored value of an item, 0 when none is stored. Gems purchases are kept apart and hold nothing yet.
    static int GetBIValue(int id, bool inGems);
    static bool HasBIValue(int id);
    static void SetBIValue(int id, int value);
    static bool BoughtAlredy(const GameItem& item);
    /// Records the item as owned; an ammunition item gains one stack in its record.
    static void Give(const GameItem& item, bool inGems);
    /// Pays the price in money and gives the item; false without enough money.
    static bool Buy(const GameItem& item);
    /// A weapon item goes into the player's first free slot of its kind; other items are owned only.
    static void Equip(const GameItem& item, bool temporary);

private:
    static std::vector<std::pair<int, int>> Load();
    static void Store(const std::vector<std::pair<int, int>>& records);
};

} // namespace Game
