#pragma once
// The player's whole-number values (money, gems, experience, level, VIP level, upgrade points and four
// running totals) with their bounds, the VIP bonus on gains and the save step: a value writes through to
// the profile once it has risen by its step over the last saved value, and all are saved on pause, quit and
// scene unload. Listeners of a value hear each change. Sums are made in 64 bits and then clamped.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>

namespace Engine {
class Scene;
enum class LoadMode;
} // namespace Engine

namespace Game::Character {

enum class PlayerInfoType {
    Money = 0,
    Gems = 1,
    Experience = 2,
    LvL = 3,
    VipLvL = 4,
    UpgradePoints = 5,
    AllReceivedGems = 6,
    TotalReceivedMoney = 7,
    TotalSpentMoney = 8,
    TotalTimeInGame = 9
};

class PlayerInfoManager : public Engine::Component {
public:
    static constexpr int UniversalMaxValue = 1000000, MoneyMaxValue = 2147000000, VipLvLmaxValue = 5,
                         LevelMaxValue = 50, MoneyVipMultipler = 10, ExpVipMultipler = 20;
    static constexpr const char* SavedInfoSubstring = "PlayerInfo";

    /// One value with its bounds, VIP percentage per VIP level and save step.
    class InfoItem {
    public:
        InfoItem() = default;
        InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave);
        /// Copies the bounds and the value; the copy counts its value as saved.
        InfoItem(const InfoItem& other);
        InfoItem& operator=(const InfoItem& other) = default;

        /// With the VIP bonus the amount grows by vipMultipler x `vipLevel` percent, truncated toward 0.
        void ChangeCurrentValue(int64_t amount, bool useVipMultipler, int vipLevel);
        int Value() const { return currentValue; }
        /// Records the difference as the last change; clamped.
        void SetValue(int64_t newValue) { ChangeCurrentValue(newValue - currentValue, false, 0); }
        /// Risen by at least the save step since the last write-through; a fall never qualifies.
        bool AvaibleToSave() const { return int64_t(currentValue) - lastSavedValue >= changeToSave; }
        void OnValueSave() { lastSavedValue = currentValue; }
        float GetVipMult() const { return vipMultipler; }
        int GetMaxValue() const { return maxValue; }
        int GetLastValueChange() const { return lastValueChange; }

    private:
        int minValue = 0;
        int maxValue = UniversalMaxValue;
        float vipMultipler = 1;
        int changeToSave = 1;
        int currentValue = 0;
        int lastSavedValue = 0;
        int lastValueChange = 0;
    };

    /// Throws when no manager has woken: a broken set-up.
    static PlayerInfoManager& Instance();
    static bool Exists();

    int GetInfoValue(PlayerInfoType type) const;
    int GetMaxValue(PlayerInfoType type) const;
    float GetVipMult(PlayerInfoType type) const;
    float GetVipMult(PlayerInfoType type, int vipLevel) const;
    /// The bonus alone.
    int GetVipAmount(PlayerInfoType type, int amount) const;
    void ChangeInfoValue(PlayerInfoType type, int64_t amount, bool useVipMultipler);
    void SetInfoValue(PlayerInfoType type, int64_t value);
    /// A listener of one value, called with the new value after every change; it lives as long as `owner`.
    void AddOnValueChangedEvent(PlayerInfoType type, const Engine::Object& owner, std::function<void(int)> listener);
    Engine::ListenerId AddOnValueChangedEvent(PlayerInfoType type, std::function<void(int)> listener);
    void RemoveOnValueChangedEvent(PlayerInfoType type, Engine::ListenerId listener);
    void RemoveOnValueChangedEvents(PlayerInfoType type, const Engine::Object& owner);

    // Read and set through the registered manager; a setter takes a 64-bit sum and clamps it.
    static int Money() { return Instance().GetInfoValue(PlayerInfoType::Money); }
    static void SetMoney(int64_t v) { Instance().SetInfoValue(PlayerInfoType::Money, v); }
    static int Gems() { return Instance().GetInfoValue(PlayerInfoType::Gems); }
    static void SetGems(int64_t v) { Instance().SetInfoValue(PlayerInfoType::Gems, v); }
    static int AllRecievedGems() { return Instance().GetInfoValue(PlayerInfoType::AllReceivedGems); }
    static void SetAllRecievedGems(int64_t v) { Instance().SetInfoValue(PlayerInfoType::AllReceivedGems, v); }
    static int Experience() { return Instance().GetInfoValue(PlayerInfoType::Experience); }
    static void SetExperience(int64_t v) { Instance().SetInfoValue(PlayerInfoType::Experience, v); }
    static int Level() { return Instance().GetInfoValue(PlayerInfoType::LvL); }
    static void SetLevel(int64_t v) { Instance().SetInfoValue(PlayerInfoType::LvL, v); }
    static int VipLevel() { return Instance().GetInfoValue(PlayerInfoType::VipLvL); }
    static void SetVipLevel(int64_t v) { Instance().SetInfoValue(PlayerInfoType::VipLvL, v); }
    static int UpgradePoints() { return Instance().GetInfoValue(PlayerInfoType::UpgradePoints); }
    static void SetUpgradePoints(int64_t v) { Instance().SetInfoValue(PlayerInfoType::UpgradePoints, v); }
    static int TotalReceivedMoney() { return Instance().GetInfoValue(PlayerInfoType::TotalReceivedMoney); }
    static void SetTotalReceivedMoney(int64_t v) { Instance().SetInfoValue(PlayerInfoType::TotalReceivedMoney, v); }
    static int TotalSpentMoney() { return Instance().GetInfoValue(PlayerInfoType::TotalSpentMoney); }
    static void SetTotalSpentMoney(int64_t v) { Instance().SetInfoValue(PlayerInfoType::TotalSpentMoney, v); }
    static int TotalTimeInGame() { return Instance().GetInfoValue(PlayerInfoType::TotalTimeInGame); }
    static void SetTotalTimeInGame(int64_t v) { Instance().SetInfoValue(PlayerInfoType::TotalTimeInGame, v); }
    static void AddSpendMoney(int money) { SetTotalSpentMoney(int64_t(TotalSpentMoney()) + money); }

    /// The new-game reset: forgets every value but the totals; the gems become all gems ever received.
    static void ClearPlayerInfo();
    /// Stores every value, whatever its save step; only the registered manager does.
    void SaveAllInfoValues();
    static std::string KeyOf(PlayerInfoType type);

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void InitInfoDictionary();
    InfoItem& Item(PlayerInfoType type);
    const InfoItem& Item(PlayerInfoType type) const;
    void CallChangeEvents(PlayerInfoType type);
    void SaveItemInfoValue(PlayerInfoType type);
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadMode mode);
    void OnSceneUnloaded(std::string_view name);
    void SaveRecievedGems(int value);
    void AddReceivedMoney(int value);

    std::map<PlayerInfoType, InfoItem> InfoItems;
    std::map<PlayerInfoType, Engine::Event<int>> infoEvents;
    bool registered_ = false;
};

} // namespace Game::Character
