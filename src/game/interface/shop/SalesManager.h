#pragma once
// The day's sales: a few items of the catalogue drawn once a day at a discount, kept in the profile so that a
// restart on the same day shows the same ones.

#include "engine/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Game {

class SalesManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static constexpr const char* lastSalesUpdateKey = "SalesUpdateTime";
    static constexpr const char* currentSalesKey = "CurrentSales";

    bool DebugLog = false;
    std::vector<std::string> SalesText; ///< the labels of a 10, 20 and 30 percent sale
    int SalesCount = 2;                 ///< items on sale each day
    std::vector<int> SalesValues{10, 20, 30};

    static SalesManager* Instance();
    void Init();
    /// Draws today's sales when the last draw was on an earlier day, else reads the stored ones.
    void UpdateSales();
    /// The discount percent of the item, 0 when it is not on sale.
    static int GetSale(int itemID);
    int GetSale(int itemID, std::string& saleText) const;
    static const std::map<int, int>& CurrentSales();
    /// The file time (100 ns ticks since 1601) of the local midnight that began today.
    static int64_t TodayMidnight();

private:
    void OnWake() override;
    void OnDestroy() override;

    int64_t lastSalesUpdateTime = 0;
    bool inited = false;
};

} // namespace Game
