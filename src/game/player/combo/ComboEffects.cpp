#include "game/player/combo/ComboEffects.h"

#include "game/combat/EntityManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/damage/HitEntity.h"
#include "game/player/combo/SpecialWeaponComboController.h"
#include "game/player/values/LevelManager.h"

#include <algorithm>
#include <cmath>

namespace Game::Character {

static const bool registered = Engine::Register<DamageBurstCombo>() && Engine::Register<DefenceBurstCombo>() &&
                               Engine::Register<ExperienceBurstCombo>() && Engine::Register<HPRegenCombo>() &&
                               Engine::Register<EnrageCombo>();

namespace {
HitEntity* CurrentPlayer() { return EntityManager::Instance().CurrentPlayer(); }
} // namespace

void DamageBurstCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("DamagePercentPerStack", &DamageBurstCombo::DamagePercentPerStack);
}

void DamageBurstCombo::OnStart() {
    BaseComboEffect::OnStart();
    if (auto* controller = Get<SpecialWeaponComboController>()) linkedWeapon = controller->LinkedWeapon;
    if (auto* weapon = linkedWeapon.Get()) originalDamage = weapon->Damage;
}

void DamageBurstCombo::AddStackEffect() {
    if (auto* weapon = linkedWeapon.Get())
        weapon->Damage = originalDamage + originalDamage * DamagePercentPerStack * float(currStacks) / 100;
}

void DamageBurstCombo::ClearStacksEffects() {
    if (auto* weapon = linkedWeapon.Get()) weapon->Damage = originalDamage;
}

void DefenceBurstCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("DefencePerStack", &DefenceBurstCombo::DefencePerStack);
}

void DefenceBurstCombo::AddStackEffect() {
    HitEntity* player = CurrentPlayer();
    if (!player) return;
    // The defence is taken when the buff begins, so that upgrades made before it are what it returns to.
    if (!holdsOriginal) {
        originalDefence = player->Defence;
        holdsOriginal = true;
    }
    player->Defence = originalDefence + DefencePerStack * float(currStacks);
}

void DefenceBurstCombo::ClearStacksEffects() {
    if (!holdsOriginal) return;
    holdsOriginal = false;
    if (HitEntity* player = CurrentPlayer()) player->Defence = originalDefence;
}

void ExperienceBurstCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("PerKillExpMult", &ExperienceBurstCombo::PerKillExpMult)
        .Add("MaxAdditionalExpMult", &ExperienceBurstCombo::MaxAdditionalExpMult);
}

void ExperienceBurstCombo::StartEffect(const ComboManager::ComboInfo& info) {
    float share = std::min(PerKillExpMult * float(info.ComboMultiplier), MaxAdditionalExpMult);
    HitEntity* victim = info.LastVictim.Get();
    auto* levels = Stats::LevelManager::Instance();
    if (victim && levels) levels->AddExperience(int(std::trunc(share * victim->ExperienceForAKill)), false);
}

void HPRegenCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("PerKillHPRegen", &HPRegenCombo::PerKillHPRegen)
        .Add("MaxAdditionalHPRegen", &HPRegenCombo::MaxAdditionalHPRegen);
}

void HPRegenCombo::StartEffect(const ComboManager::ComboInfo& info) {
    float share = std::min(PerKillHPRegen * float(info.ComboMultiplier), MaxAdditionalHPRegen);
    if (HitEntity* player = CurrentPlayer()) player->Health.Current += share * player->Health.Max;
}

} // namespace Game::Character
