/*
 * Turns the points spent on stats, kept in the profile, into the values the game uses, and sets up
 * stamina from them. Init copies the stored points into the upgrade list and then recomputes
 * stamina; SaveStat stores new points and runs Init again on the registered instance. The first
 * instance to run Init becomes the registered one until it is destroyed.
 */
#include "game/player/values/StatsManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/RunState.h"
#include "engine/core/TypeName.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/framework/profile/BaseProfile.h"

namespace Game::Character::Stats {

namespace {

// Returns a reference to the pointer, so callers register and unregister by assigning through it.
StatsManager*& Registered() {
    static Engine::RunStatic<StatsManager*> instance(nullptr);
    return *instance;
}

// A new game forgets the points spent on stats and the weapons owned.
const bool statsManagerRegistered = [] {
    std::vector<std::string> keys;
    for (StatsList stat : Engine::EnumValues<StatsList>()) keys.push_back(StatsManager::KeyOf(stat));
    for (WeaponNameList weapon : Engine::EnumValues<WeaponNameList>()) keys.emplace_back(Engine::EnumName(weapon));
    BaseProfile::AddNewGameKeys(std::move(keys));
    return true;
}();

} // namespace

// A copy takes over the settings but not the registration, which still points at the original.
StatsManager::StatsManager(const StatsManager& other) { *this = other; }

StatsManager& StatsManager::operator=(const StatsManager& other) {
    TimeForFullStaminaRegeneration = other.TimeForFullStaminaRegeneration;
    stamina = other.stamina;
    upgradeValues = other.upgradeValues;
    return *this;
}

StatsManager::~StatsManager() {
    if (Registered() == this) Registered() = nullptr;
}

StatsManager* StatsManager::Instance() { return Registered(); }

std::string StatsManager::KeyOf(StatsList stat) { return std::string(Engine::EnumName(stat)); }

int StatsManager::GetStat(StatsList stat) { return BaseProfile::ResolveValue(KeyOf(stat), 0); }

void StatsManager::SaveStat(StatsList stat, int value) {
    BaseProfile::StoreValue(value, KeyOf(stat));
    // Init reads the points back from the profile, so they must be stored first. It also refills
    // the stamina.
    if (StatsManager* instance = Instance()) instance->Init();
}

// Loads the default list on first need. The result may still be null, so callers check it.
UpgradeList* StatsManager::Values() {
    if (!upgradeValues) upgradeValues = Engine::Assets::Load<UpgradeList>(DefaultUpgradeList);
    return upgradeValues.Get();
}

void StatsManager::Init() {
    if (!Registered()) Registered() = this;
    // The points go into the records first, so that the stats read by UpdateStats can reflect
    // them.
    UpdateSpentPoints();
    UpdateStats(true);
}

void StatsManager::UpdateSpentPoints() {
    if (UpgradeList* list = Values())
        for (StatsMas& record : list->m_Details) record.SpentPoints = GetStat(record.stat);
}

void StatsManager::UpdateStats(bool resetCurrent) {
    float max = GetPlayerStat(StatsList::Stamina);
    stamina.Setup(resetCurrent ? max : stamina.Current, max);
    // The upgrade screen offers a quicker second wind: its factor is 1 until points are spent on it, so an
    // unspent hero, or one whose table lacks it, still refills in the set time.
    UpgradeList* list = Values();
    // GetPlayerStat gives 0 for a missing record, which as a factor would stop regeneration; hence
    // the check for the record.
    const float secondWind =
        list && list->GetStatMas(StatsList::StaminaRegeneration) ? GetPlayerStat(StatsList::StaminaRegeneration) : 1;
    // With a maximum of 100, a time of 20 and a factor of 1.5, stamina returns at 7.5 per second.
    // A time of 0 or less means no regeneration rather than a division by zero.
    stamina.RegenPerSecond =
        TimeForFullStaminaRegeneration > 0 ? max / float(TimeForFullStaminaRegeneration) * secondWind : 0;
}

float StatsManager::GetPlayerStat(StatsList stat) {
    UpgradeList* list = Values();
    StatsMas* record = list ? list->GetStatMas(stat) : nullptr;
    return record ? record->ActualValue() : 0;
}

} // namespace Game::Character::Stats
