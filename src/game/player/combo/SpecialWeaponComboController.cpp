/*
 * Turns the streak records sent by the combo manager into running effects and a label on the combo
 * meter. OnStart joins one of the manager's two events, and OnCombo then filters each record by
 * weapon and by the pause before it starts the effects whose length is reached. A finisher sets
 * the pause through DisallowCombo, and AutoAllowCombo, run each frame, lifts it. Death and vehicle
 * events stop the effects but leave the pause alone.
 */
#include "game/player/combo/SpecialWeaponComboController.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "game/combat/EntityManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/combo/BaseBuff.h"

namespace Game::Character {

static const bool specialWeaponComboControllerRegistered = Engine::Register<SpecialWeaponComboController>();

void SpecialWeaponComboController::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &SpecialWeaponComboController::DebugLog)
        .Add("WeaponDependent", &SpecialWeaponComboController::WeaponDependent)
        .Add("LinkedWeapon", &SpecialWeaponComboController::LinkedWeapon)
        .Add("comboEffectTriggers", &SpecialWeaponComboController::comboEffectTriggers);
}

void SpecialWeaponComboController::OnStart() {
    if (ComboManager* manager = ComboManager::Instance()) {
        if (WeaponDependent)
            manager->WeaponComboEvent.Add(this, &SpecialWeaponComboController::OnCombo);
        else
            manager->OverallComboEvent.Add(this, &SpecialWeaponComboController::OnCombo);
    }
    if (WeaponDependent && !LinkedWeapon) LinkedWeapon = Get<Weapon>();
    if (WeaponDependent && !LinkedWeapon) {
        // stopCDTime stays 0 here, and AutoAllowCombo does nothing at 0, so it does not lift this
        // block.
        comboAllowed = false;
        if (DebugLog) Engine::Log::Error("{}: a weapon combo controller without a weapon", DebugName());
    }
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(this, &SpecialWeaponComboController::OnPlayerDie);
    // Every controller hears the hero get into a vehicle, not only the last one to start: each carried weapon's
    // buffs end at the door.
    if (auto* player = dynamic_cast<Player*>(EntityManager::Instance().CurrentPlayer()))
        player->PlayerGetInOutVehicleEvent.Add(this, &SpecialWeaponComboController::OnPlayerEnterVehicle);
}

void SpecialWeaponComboController::OnDestroy() {
    if (ComboManager* manager = ComboManager::Instance()) {
        // Taken off both events, so that the removal does not depend on WeaponDependent still
        // having the value it had at start.
        manager->WeaponComboEvent.Remove(this, &SpecialWeaponComboController::OnCombo);
        manager->OverallComboEvent.Remove(this, &SpecialWeaponComboController::OnCombo);
    }
}

bool SpecialWeaponComboController::InPlayersHands() const {
    const Weapon* weapon = LinkedWeapon.Get();
    const HitEntity* player = EntityManager::Instance().CurrentPlayer();
    return weapon && player && weapon->GetTransform().IsChildOf(player->GetTransform());
}

std::string SpecialWeaponComboController::WeaponLabel(const ComboManager::ComboInfo& info) const {
    if (!WeaponDependent) return std::string(Engine::EnumName(info.WeaponNameInList));
    // Needs a linked weapon. OnCombo ensures it by leaving first when InPlayersHands is false, as
    // it is without a weapon.
    const Weapon& weapon = *LinkedWeapon;
    return weapon.Name.empty() ? std::string(Engine::EnumName(weapon.WeaponNameInList)) : weapon.Name;
}

void SpecialWeaponComboController::OnCombo(const ComboManager::ComboInfo& info) {
    ComboManager* manager = ComboManager::Instance();
    if (!manager) return;
    if (WeaponDependent && !InPlayersHands()) return; // a copy of the weapon in someone else's hands
    if (!comboAllowed ||
        (WeaponDependent && (!LinkedWeapon || info.WeaponNameInList != LinkedWeapon->WeaponNameInList))) {
        // Only the streak this controller put on the meter is taken off: another weapon's stays.
        if (!WeaponDependent || manager->ShownWeaponName() == WeaponLabel(info)) manager->UpdateComboMeter(0, "", true);
        return;
    }
    if (DebugLog)
        Engine::Log::Info("X{} COMBO with {}!", info.ComboMultiplier, Engine::EnumName(info.WeaponNameInList));
    manager->UpdateComboMeter(info.ComboMultiplier, WeaponLabel(info), false);
    for (const ComboEffectTrigger& trigger : comboEffectTriggers) {
        // Lengths are thresholds, not exact matches: with triggers at 3 and 5, a streak of 4
        // starts the first, and 5, 6 and beyond start both again on each kill.
        if (trigger.ComboTriggerMultiplier > info.ComboMultiplier) continue;
        for (const auto& effectRef : trigger.ComboEffects) {
            BaseComboEffect* effect = effectRef.Get();
            if (!effect) continue;
            if (effect->IsFinisher) {
                // The finisher is itself in the lists, so the stop has to come before its own
                // start below, or it would end at once.
                StopAllEffects();
                DisallowCombo(effect->EffectDuration);
            }
            effect->StartEffect(info);
        }
    }
}

void SpecialWeaponComboController::AutoAllowCombo() {
    // Zero means that no pause is running, which is the usual case on a frame.
    if (stopCDTime == 0 || Engine::Time::Now() < stopCDTime) return;
    stopCDTime = 0;
    comboAllowed = true;
    if (ComboManager* manager = ComboManager::Instance()) {
        // The manager goes on counting during the pause. Without this reset, 4 kills made
        // meanwhile would make the next one count as 5; with it a kill with a named weapon starts
        // at 1.
        manager->ResetWeaponCombo();
        manager->UpdateComboMeter(0, "", true);
    }
}

void SpecialWeaponComboController::DisallowCombo(float time) {
    // A pause of 5 called at 100 ends at 105. A further call replaces the end time and does not
    // add to it.
    stopCDTime = Engine::Time::Now() + time;
    comboAllowed = false;
}

void SpecialWeaponComboController::StopAllEffects() {
    // An effect listed under several triggers is stopped once for each, and effects that are not
    // running are told to stop too.
    for (const ComboEffectTrigger& trigger : comboEffectTriggers)
        for (const auto& effect : trigger.ComboEffects)
            if (effect) effect->StopEffect();
}

void SpecialWeaponComboController::OnPlayerDie(float) { StopAllEffects(); }

// The flag is not read: the effects stop whichever value it brings.
void SpecialWeaponComboController::OnPlayerEnterVehicle(bool) { StopAllEffects(); }

} // namespace Game::Character
