/*
 * Turns kill events into two streak records and passes them on to listeners, while a frame step
 * watches the time window. ComboCount updates the records and announces them; OnFrame ends the
 * streaks once the window has passed and drains the meter. Both rest on previousKillTime and
 * previousWeapon, where a weapon of None means that no streak is open. Listeners draw the meter
 * through UpdateComboMeter, and the name kept there tells them whose streak is on display.
 */
#include "game/player/combo/ComboManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/EntityManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/quality/QualityManager.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>

namespace Game::Character {

namespace {
constexpr int WindowPedestrianBase = 90; ///< the window is this over the pedestrian cap, in seconds
constexpr float MeterIdle = 0.001f;      ///< seconds left below which the meter hides
const bool comboManagerRegistered =
    Engine::Register<ComboManager>({.WakeOrder = -50}) && Engine::Register<CombosPlaceholder>();

std::string WeaponText(WeaponNameList weapon) { return std::string(Engine::EnumName(weapon)); }
} // namespace

void ComboManager::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &ComboManager::DebugLog)
        .Add("MaxTimeBetweenKills", &ComboManager::MaxTimeBetweenKills)
        .Add("AutoCalculateMaxTime", &ComboManager::AutoCalculateMaxTime)
        .Add("AutoCalculateMult", &ComboManager::AutoCalculateMult)
        .Add("ComboPanel", &ComboManager::ComboPanel)
        .Add("ComboMeterText", &ComboManager::ComboMeterText)
        .Add("ComboMeterSlider", &ComboManager::ComboMeterSlider)
        .Add("ComboMeterUpdateCooldown", &ComboManager::ComboMeterUpdateCooldown);
}

ComboManager* ComboManager::Instance() { return RegisteredOrFound<ComboManager>(); }

HitEntity* ComboManager::Player() { return EntityManager::Instance().CurrentPlayer(); }

void ComboManager::OnWake() {
    // The first manager to wake keeps the place; a later one leaves it alone, and OnDestroy clears
    // it only for its holder.
    if (!Registered<ComboManager>()) Registered<ComboManager>() = this;
}

void ComboManager::OnDestroy() {
    EntityManager::Instance().PlayerKill.Remove(this, &ComboManager::ComboCount);
    if (Registered<ComboManager>().Get() == this) Registered<ComboManager>().Reset();
}

void ComboManager::OnStart() {
    if (DebugLog) Engine::Log::Info("Combo manager started");
    EntityManager::Instance().PlayerKill.Add(this, &ComboManager::ComboCount);
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(this, &ComboManager::OnPlayerDie);
    if (AutoCalculateMaxTime) {
        int pedestrians = QualityManager::CountPedestrians();
        // The division is between whole numbers: 40 pedestrians give 90 / 40 = 2, hence 2 seconds
        // at a multiplier of 1. More than 90 pedestrians give 0, as does a count of 0, which is
        // kept out of the division.
        MaxTimeBetweenKills = AutoCalculateMult * float(pedestrians > 0 ? WindowPedestrianBase / pedestrians : 0);
    }
    maxTimeBetweenKills = MaxTimeBetweenKills;
    if (MeterIsSet())
        ShowMeter(false);
    else
        Engine::Log::Warning("Some components of ComboManager was NOT be seted. It's may cause some problems.");
}

void ComboManager::ComboCount(HitEntity* enemy) {
    // A wrecked car is no kill of the streak.
    if (!enemy || dynamic_cast<Vehicle::VehicleStatus*>(enemy)) return;
    double now = Engine::Time::Now();
    WeaponNameList weapon = WeaponNameList::None;
    // A reset leaves previousWeapon at None, which lets the first kill of a new streak through
    // however long ago the last one was.
    if (now - previousKillTime > maxTimeBetweenKills && previousWeapon != WeaponNameList::None) {
        // Too late for the running streaks: this kill counts for none of them.
    } else {
        // An ability named on the victim goes before the weapon in hand, which is looked up only
        // when there is none.
        weapon = enemy->KilledByAbillity;
        if (weapon == WeaponNameList::None)
            if (HitEntity* player = Player())
                if (auto* controller = player->GetInChildren<WeaponController>())
                    if (Weapon* held = controller->CurrentWeapon()) weapon = held->WeaponNameInList;
        overallComboInfo.ComboMultiplier += 1;
        overallComboInfo.WeaponNameInList = weapon;
        overallComboInfo.LastVictim = enemy;
        // Two kills with one weapon and a third with another make this 1, 2, 1, while the overall
        // streak runs 1, 2, 3.
        weaponComboInfo.ComboMultiplier = weapon == previousWeapon ? weaponComboInfo.ComboMultiplier + 1 : 1;
        weaponComboInfo.WeaponNameInList = weapon;
        weaponComboInfo.LastVictim = enemy;
    }
    // Stored before the events go out, so that a listener asking for TimeLeft gets the window as
    // counted from this kill.
    previousKillTime = now;
    previousWeapon = weapon;
    OverallComboEvent(overallComboInfo);
    auto* interactions = PlayerInteractionsManager::Instance();
    // In a vehicle the weapon record has still been updated above; only the announcement is held
    // back. With no interactions manager the player counts as on foot.
    if (!interactions || !interactions->IsInVehicle()) WeaponComboEvent(weaponComboInfo);
    if (DebugLog) {
        Engine::Log::Info("{} killed. X{} overallCOMBO by {}", enemy->Owner().Name(), overallComboInfo.ComboMultiplier,
                          WeaponText(weapon));
        Engine::Log::Info("{} killed. X{} weaponCOMBO by {}", enemy->Owner().Name(), weaponComboInfo.ComboMultiplier,
                          WeaponText(weapon));
    }
}

void ComboManager::OnFrame() {
    double now = Engine::Time::Now();
    // Holds on every frame after the window has passed, idle ones included, so the resets must
    // bear being repeated.
    if (now - previousKillTime > maxTimeBetweenKills) ResetAllCombos();
    float left = TimeLeft();
    if (left <= MeterIdle && previousKillTime != 0) {
        ShowMeter(false);
        // Zero marks the meter as idle and keeps this branch from running again until the next
        // kill.
        previousKillTime = 0;
    }
    if (auto* slider = ComboMeterSlider.Get(); slider && slider->Owner().ActiveInHierarchy())
        slider->SetFillAmount(maxTimeBetweenKills > 0 ? left / maxTimeBetweenKills : 0);
}

void ComboManager::OnPlayerDie(float) { ResetAllCombos(); }

void ComboManager::ResetWeaponCombo() {
    // With no previous weapon, the next kill with a named weapon starts at 1 and is not tested
    // against the window. The overall count is left as it is.
    previousWeapon = WeaponNameList::None;
    weaponComboInfo.WeaponNameInList = WeaponNameList::None;
    weaponComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetOverallCombo() {
    // The two streaks share this field, so ending the overall streak also makes the weapon streak
    // begin again at the next kill with a named weapon.
    previousWeapon = WeaponNameList::None;
    overallComboInfo.WeaponNameInList = WeaponNameList::None;
    overallComboMultiplier = 0;
    overallComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetAllCombos() {
    if (MeterIsSet()) ShowMeter(false);
    ResetWeaponCombo();
    ResetOverallCombo();
}

// ShowMeter uses all three references without a test, so this has to hold before it is called.
bool ComboManager::MeterIsSet() const { return ComboPanel && ComboMeterText && ComboMeterSlider; }

void ComboManager::ShowMeter(bool on) {
    ComboPanel->Owner().SetActive(on);
    ComboMeterText->Owner().SetActive(on);
    ComboMeterSlider->Owner().SetActive(on);
    // Controllers compare this name with their own to decide whether the meter is theirs to hide.
    if (!on) shownWeaponName.clear();
}

void ComboManager::UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff) {
    if (!MeterIsSet()) return;
    double now = Engine::Time::Now();
    if (turnOff) {
        ShowMeter(false);
        ComboMeterText->SetText("");
        // A hide holds off no show: each carried weapon's streak answers the same kill, and the one that hides
        // the meter for a weapon not in hand must not blank the one in hand that shows it.
        previousComboMeterUpdateTime = -1;
        return;
    }
    // A second show at the same moment differs by 0 and is dropped, so the first caller keeps the
    // meter. The -1 set at the start and by a hide lets a show through even at game time 0 with
    // the default cooldown.
    if (now - previousComboMeterUpdateTime < ComboMeterUpdateCooldown) return;
    ShowMeter(true);
    ComboMeterText->SetText("X" + std::to_string(comboMult) + " COMBO with " + weaponName);
    shownWeaponName = weaponName;
    previousComboMeterUpdateTime = now;
}

float ComboManager::TimeLeft() const {
    // After a kill at 100 with a window of 3, this gives 1.8 at 101.2 and stays at 0 from 103 on.
    return std::max(0.0f, float(previousKillTime + maxTimeBetweenKills - Engine::Time::Now()));
}

void CombosPlaceholder::OnStart() {
    if (ComboManager* manager = ComboManager::Instance()) GetTransform().SetParent(&manager->GetTransform());
}

float ComboManager::KillingDellay() const { return float(Engine::Time::Now() - previousKillTime); }

} // namespace Game::Character
