#pragma once
// Listens to one streak, of its weapon or of every kill, and at authored streak lengths starts combo effects
// on the player. A finisher stops the rest, and combos pause for its duration.

#include "engine/scene/Component.h"
#include "game/player/combo/ComboManager.h"

#include <vector>

namespace Game {
class Weapon;
}

namespace Game::Character {

class BaseComboEffect;

struct ComboEffectTrigger {
    int ComboTriggerMultiplier = 0; ///< the streak length from which its effects start
    std::vector<Engine::Ref<BaseComboEffect>> ComboEffects;

    static void Describe(Engine::Fields& fields) {
        fields.Add("ComboTriggerMultiplier", &ComboEffectTrigger::ComboTriggerMultiplier)
            .Add("ComboEffects", &ComboEffectTrigger::ComboEffects);
    }
};

class SpecialWeaponComboController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    bool WeaponDependent = true; ///< hears the weapon streak of LinkedWeapon, else every kill
    Engine::Ref<Weapon> LinkedWeapon;
    std::vector<ComboEffectTrigger> comboEffectTriggers;

    bool ComboAllowed() const { return comboAllowed; }

    void OnCombo(const ComboManager::ComboInfo& info);
    void StopAllEffects();
    void DisallowCombo(float time);
    void AutoAllowCombo();
    void OnPlayerDie(float deathTime);
    void OnPlayerEnterVehicle(bool entered);

private:
    void OnStart() override;
    void OnFrame() override { AutoAllowCombo(); }
    void OnDestroy() override;
    std::string WeaponLabel(const ComboManager::ComboInfo& info) const;
    /// The linked weapon is one the player carries (weapons are pooled, and people on the street hold copies).
    bool InPlayersHands() const;

    bool comboAllowed = true;
    double stopCDTime = 0; ///< game time at which combos are allowed again, 0 for none
};

} // namespace Game::Character
