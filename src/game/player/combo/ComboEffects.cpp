/*
 * Raises the figures of the player or the weapon while a streak's buff runs, or pays out a reward
 * at once. The lasting effects fill in the buff base's two hooks: AddStackEffect works the new
 * value out from a saved original and the current stack count, and ClearStacksEffects writes the
 * original back. Because the original is the starting point each time, stacks add up and do not
 * compound. The experience and health effects replace the start call that receives the streak's
 * record instead, and use neither stacks nor timer.
 */
#include "game/player/combo/ComboEffects.h"

#include "game/combat/EntityManager.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/Weapon.h"
#include "game/damage/HitEntity.h"
#include "game/player/Human.h"
#include "game/player/combo/SpecialWeaponComboController.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/values/LevelManager.h"

#include <algorithm>
#include <cmath>

namespace Game::Character {

// Initialised for its side effect. The && chain stops at the first registration that returns
// false, leaving the ones after it unregistered.
static const bool comboEffectsRegistered =
    Engine::Register<DamageBurstCombo>() && Engine::Register<DefenceBurstCombo>() &&
    Engine::Register<ExperienceBurstCombo>() && Engine::Register<HPRegenCombo>() && Engine::Register<EnrageCombo>() &&
    Engine::Register<SpeedBurstCombo>() && Engine::Register<ImuneToFallCombo>();

namespace {
HitEntity* CurrentPlayer() { return EntityManager::Instance().CurrentPlayer(); }
// Null both when there is no player and when the player is not a Human, so callers need one test
// only.
Human* CurrentBody() { return dynamic_cast<Human*>(CurrentPlayer()); }
} // namespace

void DamageBurstCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("DamagePercentPerStack", &DamageBurstCombo::DamagePercentPerStack);
}

void DamageBurstCombo::OnStart() {
    BaseComboEffect::OnStart();
    if (auto* controller = Get<SpecialWeaponComboController>()) linkedWeapon = controller->LinkedWeapon;
    // The controller may start after this buff and take its weapon only then, by the same rule.
    if (!linkedWeapon) linkedWeapon = Get<Weapon>();
    // Read once, at start. Both the raised damage and the restored one are worked out from this
    // figure.
    if (auto* weapon = linkedWeapon.Get()) originalDamage = weapon->Damage;
}

void DamageBurstCombo::WriteDamage(float damage) {
    Weapon* weapon = linkedWeapon.Get();
    if (!weapon) return;
    weapon->Damage = damage;
    // A swing already under way hits with its trigger's damage, so the triggers change with the weapon.
    if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon))
        for (MeleeWeapon::MeleeAnim& swing : melee->MeleeAnimations) {
            MeleeDamageTrigger* trigger = swing.DamageTrigger.Get();
            if (!trigger) break;
            trigger->Damage = damage;
        }
}

void DamageBurstCombo::AddStackEffect() {
    // With a damage of 50, 10 percent per stack and 3 stacks this writes 50 + 50 * 10 * 3 / 100 =
    // 65.
    WriteDamage(originalDamage + originalDamage * DamagePercentPerStack * float(currStacks) / 100);
}

void DamageBurstCombo::ClearStacksEffects() { WriteDamage(originalDamage); }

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
    // Without a saved original there is nothing to give back, and writing would replace the
    // player's defence with a default record.
    if (!holdsOriginal) return;
    // Dropped even if the player is gone, so that the next buff reads the defence afresh.
    holdsOriginal = false;
    if (HitEntity* player = CurrentPlayer()) player->Defence = originalDefence;
}

void ExperienceBurstCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("PerKillExpMult", &ExperienceBurstCombo::PerKillExpMult)
        .Add("MaxAdditionalExpMult", &ExperienceBurstCombo::MaxAdditionalExpMult);
}

void ExperienceBurstCombo::StartEffect(const ComboManager::ComboInfo& info) {
    // At 0.05 per kill a streak of 3 gives 0.15, so a victim worth 52 pays 7.8, cut to 7. The cap
    // of 1 is reached at 20 kills.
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
    // At 0.05 per kill a streak of 4 restores a fifth of the maximum, 40 of 200; from 10 kills on
    // the cap holds it at half.
    float share = std::min(PerKillHPRegen * float(info.ComboMultiplier), MaxAdditionalHPRegen);
    if (HitEntity* player = CurrentPlayer()) player->Health.Current += share * player->Health.Max;
}

void SpeedBurstCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("SpeedPercentPerStack", &SpeedBurstCombo::SpeedPercentPerStack);
}

void SpeedBurstCombo::AddStackEffect() {
    // The speeds are taken when the buff begins, from the body in use then, and given back to that body.
    if (!controller) {
        Human* body = CurrentBody();
        controller = body ? body->AnimController() : nullptr;
        // Nothing has been saved yet, so the next stack tries again from the beginning.
        if (!controller) return;
        originalSpeedMults = controller->SpeedMults();
        originalAirSpeed = controller->AirSpeed();
        originalClimbeSpeed = controller->ClimbingSpeed;
    }
    // 3 stacks at 10 percent give 1.3, applied to the saved speeds and not to the ones now in
    // force.
    float factor = 1 + SpeedPercentPerStack * float(currStacks) / 100;
    controller->SetSpeedMults(originalSpeedMults * factor);
    controller->SetAirSpeed(originalAirSpeed * factor);
    controller->ClimbingSpeed = originalClimbeSpeed * factor;
}

void SpeedBurstCombo::ClearStacksEffects() {
    if (auto* body = controller.Get()) {
        body->SetSpeedMults(originalSpeedMults);
        body->SetAirSpeed(originalAirSpeed);
        body->ClimbingSpeed = originalClimbeSpeed;
    }
    // An empty reference is what tells AddStackEffect to save the speeds again for the next buff.
    controller.Reset();
}

void ImuneToFallCombo::Describe(Engine::Fields& fields) {
    BaseComboEffect::Describe(fields);
    fields.Add("CollisionInvul", &ImuneToFallCombo::CollisionInvul)
        .Add("ExplosionInvul", &ImuneToFallCombo::ExplosionInvul);
}

void ImuneToFallCombo::AddStackEffect() {
    // Kept from the first stack on, so that a change of player in mid-buff does not send the
    // releases to another body.
    if (!holder) holder = CurrentBody();
    Human* body = holder.Get();
    if (!body) return;
    if (CollisionInvul) {
        body->SetRDCollInvul(true);
        ++collisionRequests;
    }
    if (ExplosionInvul) {
        body->SetRDExpInvul(true);
        ++explosionRequests;
    }
}

void ImuneToFallCombo::ClearStacksEffects() {
    if (Human* body = holder.Get()) {
        // One release for each request made. The two kinds are counted apart, so the count stays
        // right even if a flag changes while the buff runs.
        for (; collisionRequests > 0; --collisionRequests) body->SetRDCollInvul(false);
        for (; explosionRequests > 0; --explosionRequests) body->SetRDExpInvul(false);
    }
    // Needed when the body is gone: the loops did not run then, and old counts would be released
    // on the next body.
    collisionRequests = explosionRequests = 0;
    holder.Reset();
}

} // namespace Game::Character
