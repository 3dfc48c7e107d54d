/*
 * Runs a melee swing from choice to hit. GetMeleeAttackState picks a swing and returns its
 * animation state; when the animator enters a melee state, the state behaviour hands the state
 * number to the weapon controller once, and MeleeAttack, given such a number, stamps the attack
 * time and schedules the swing's trigger to open and close. While open, the trigger filters what
 * it touches and reports new victims to OnTriggerHit, which raises the damage, plays the sound and
 * spreads the alarm. InitUpgrades has to record the authored timings before an attack speed is
 * applied to them.
 */
#include "game/combat/weapons/MeleeWeapon.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorState.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/damage/HitEntity.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"

#include <algorithm>

namespace Game {

static const bool meleeWeaponRegistered = Engine::Register<MeleeWeapon>() && Engine::Register<MeleeDamageTrigger>() &&
                                          Engine::RegisterStateBehaviour<MeleeHitAssistant>();

void MeleeWeapon::MeleeAnim::Describe(Engine::Fields& fields) {
    fields.Add("AnimationState", &MeleeAnim::AnimationState)
        .Add("DamageTrigger", &MeleeAnim::DamageTrigger)
        .Add("AnimationLength", &MeleeAnim::AnimationLength);
}

void MeleeWeapon::Describe(Engine::Fields& fields) {
    Weapon::Describe(fields);
    fields.Add("MeleeType", &MeleeWeapon::MeleeType)
        .Add("MeleeAnimations", &MeleeWeapon::MeleeAnimations)
        .Add("fistPlayerAttackSpeed", &MeleeWeapon::fistPlayerAttackSpeed);
}

void MeleeWeapon::OnStart() {
    // A blade first, then the shared defaults: a blade without a reach of its own gets arm's length, not the
    // camera's far clip that a weapon still marked ranged would get.
    Archetype = WeaponArchetype::Melee;
    Weapon::OnStart();
    player = dynamic_cast<Character::Player*>(WeaponOwner ? WeaponOwner.Get() : FindOwner());
    InitUpgrades();
}

// Takes the current delay and swing lengths as the unscaled baseline, so it belongs before any
// scaling. Run again at speed 2, a delay already cut from 1 to 0.5 would become the new base and
// end at 0.25.
void MeleeWeapon::InitUpgrades() {
    baseDelay = AttackDelay;
    animationsLength.clear();
    for (MeleeAnim& swing : MeleeAnimations) {
        animationsLength.push_back(swing.AnimationLength);
        if (MeleeDamageTrigger* trigger = swing.DamageTrigger.Get()) {
            trigger->Init(*this);
            trigger->Damage = Damage;
            trigger->SetAttackStatus(false);
        }
    }
    // UpdateDelay returns early until this flag is set, so it must precede the call below.
    upgradesInited_ = true;
    if (player) {
        meleeWeaponPlayerAttackSpeed = player->stats.GetPlayerStat(Character::Stats::StatsList::MeleeWeaponAttackSpeed);
        UpdateDelay(meleeWeaponPlayerAttackSpeed);
    }
}

void MeleeWeapon::UpdateDelay(float attackSpeed) {
    if (!upgradesInited_ || attackSpeed <= 0) return;
    // Dividing the baseline rather than the current value keeps repeated calls from compounding: a
    // base of 1.2 gives 0.8 at speed 1.5 and then 0.6 at speed 2, not 0.4.
    AttackDelay = baseDelay / attackSpeed;
    for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
        MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::UpdateStats(Character::Player& owner) {
    float speed = owner.stats.GetPlayerStat(Character::Stats::StatsList::MeleeWeaponAttackSpeed);
    if (speed <= meleeWeaponPlayerAttackSpeed) return;
    meleeWeaponPlayerAttackSpeed = speed;
    UpdateDelay(speed);
}

MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
    if (IsOnCooldown()) return MeleeAttackState::Idle;
    if (MeleeAnimations.empty()) return MeleeAttackState::None;
    // The choice holds until the swing starts: asked anew each step, the animation would chase a new swing
    // every frame and never play one.
    if (!swingPending_) {
        animationRandom = Engine::Random::Shared(Engine::RandomStream::Combat).Range(0, int(MeleeAnimations.size()));
        swingPending_ = true;
    }
    // The remainder keeps a held choice inside the list if the list has shrunk since: choice 3
    // among three swings gives 0.
    return MeleeAnimations[size_t(animationRandom) % MeleeAnimations.size()].AnimationState;
}

void MeleeWeapon::MeleeAttack(int attackState) {
    if (!IsActiveAndEnabled()) return;
    // Cleared even when no swing matches below, so the next query draws a new one.
    swingPending_ = false;
    for (MeleeAnim& swing : MeleeAnimations) {
        if (int(swing.AnimationState) != attackState) continue;
        lastAttackTime = Engine::Time::Now();
        Engine::Ref<MeleeDamageTrigger> trigger = swing.DamageTrigger;
        float length = swing.AnimationLength;
        // The delayed calls outlive this loop, so they capture the trigger reference by value and
        // check it again when they run. A swing of 1 second opens at 0.2 and closes at 1; at
        // attack speed 2 its length is already 0.5, giving 0.1 and 0.5.
        Invoke(
            [trigger, this] {
                if (MeleeDamageTrigger* t = trigger.Get(); t && IsActiveAndEnabled()) t->SetAttackStatus(true);
            },
            length / 5);
        Invoke(
            [trigger] {
                if (MeleeDamageTrigger* t = trigger.Get()) t->SetAttackStatus(false);
            },
            length);
        RaiseAttack();
    }
}

void MeleeWeapon::Init() {
    Weapon::Init();
    // A pooled weapon can change hands: its swings hurt for whoever holds it now, never the holder.
    for (MeleeAnim& swing : MeleeAnimations)
        if (MeleeDamageTrigger* trigger = swing.DamageTrigger.Get()) trigger->owner = WeaponOwner;
    if (auto* holder = dynamic_cast<Character::Player*>(WeaponOwner.Get())) player = holder;
    DamageTriggerActivator(true);
}

void MeleeWeapon::DeInit() {
    Weapon::DeInit();
    DamageTriggerActivator(false);
}

void MeleeWeapon::OnDisable() {
    // A knock-down or a hidden weapon ends the swing: nothing may stay open until the weapon is shown again.
    CancelAllInvokes();
    // The cancelled calls include the scheduled closings, so a trigger that was open has to be
    // shut here.
    CloseAllTriggers();
}

void MeleeWeapon::CloseAllTriggers() {
    for (MeleeAnim& swing : MeleeAnimations)
        if (MeleeDamageTrigger* trigger = swing.DamageTrigger.Get()) trigger->SetAttackStatus(false);
}

void MeleeWeapon::DamageTriggerActivator(bool activate) {
    for (MeleeAnim& swing : MeleeAnimations) {
        MeleeDamageTrigger* trigger = swing.DamageTrigger.Get();
        if (!trigger) continue;
        // Closed before its object is switched on, so the trigger does not come up with a collider
        // left open from earlier; MeleeAttack opens it later.
        trigger->SetAttackStatus(false);
        trigger->Owner().SetActive(activate);
        if (activate) trigger->Damage = Damage;
    }
}

void MeleeWeapon::SetDamage(float damage) {
    Damage = damage;
    for (MeleeAnim& swing : MeleeAnimations)
        if (MeleeDamageTrigger* trigger = swing.DamageTrigger.Get()) trigger->Damage = damage;
}

void MeleeWeapon::HitAlarm() {
    if (!player) return;
    EntityManager::Instance().OverallAlarm(player.Get(), nullptr, GetTransform().Position(), AlarmRange);
}

void MeleeWeapon::OnTriggerHit(MeleeDamageTrigger& trigger, HitEntity& victim) {
    Engine::Vec3 at = trigger.GetTransform().Position();
    // The blow points from the trigger to the victim's offset position: from (0, 1, 0) to a victim
    // at (0, 0, 2) with an offset of (0, 1, 0) it is (0, 0, 1).
    Engine::Vec3 vector =
        Engine::Math::Normalize(victim.GetTransform().Position() + victim.NPCShootVectorOffset() - at);
    RaiseDamage(trigger.owner.Get(), victim, at, vector, 0);
    PlayHitSound(at);
    HitAlarm(); // a blow that lands is a disturbance: those who saw it take fright, as at a shot
}

void MeleeDamageTrigger::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &MeleeDamageTrigger::DebugLog)
        .Add("DamageTrigger", &MeleeDamageTrigger::DamageTrigger)
        .Add("Damage", &MeleeDamageTrigger::Damage);
}

void MeleeDamageTrigger::Init(MeleeWeapon& weapon) {
    if (!DamageTrigger) DamageTrigger = Get<Engine::Collider>();
    owner = GetInParent<HitEntity>(true);
    parentWeapon = &weapon;
}

void MeleeDamageTrigger::SetAttackStatus(bool open) {
    if (Engine::Collider* collider = DamageTrigger.Get()) collider->SetEnabled(open);
    // Forgetting the victims on opening is what lets the next swing strike the same character
    // again.
    if (open) hitedObjectsList.clear();
}

bool MeleeDamageTrigger::IsOpen() const { return DamageTrigger && DamageTrigger->Enabled(); }

void MeleeDamageTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!IsOpen() || !parentWeapon) return;
    // An arm or a ragdoll's limb is struck for the whole body: one hit a swing however many parts it touches.
    HitEntity* victim = RerouteBodyPart(other.Owner().Get<HitEntity>());
    if (auto* limb = dynamic_cast<Combat::RagdollDamageReciever*>(victim)) victim = limb->RdStatus.Get();
    // Tested after the rerouting, so touching one of the owner's own limbs is dropped as well.
    if (!victim || victim == owner.Get()) return;
    auto seen = [victim](const Engine::Ref<HitEntity>& hit) { return hit.Get() == victim; };
    if (std::any_of(hitedObjectsList.begin(), hitedObjectsList.end(), seen)) return;
    if (HitEntity* attacker = owner.Get())
        if (FactionsManager::Instance().GetRelations(attacker->Faction, victim->Faction) == Relations::Friendly) return;
    if (DebugLog) Engine::Log::Info("{} hits {}", Owner().Name(), victim->Owner().Name());
    // Recorded before the report, so a touch raised while the hit is being handled already finds
    // the victim listed.
    hitedObjectsList.emplace_back(victim);
    parentWeapon->OnTriggerHit(*this, *victim);
}

// Entering rearms the latch that OnStateUpdate checks, and the state number is read here once, so
// a later change of the animator's parameter does not affect the swing about to start.
void MeleeHitAssistant::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    previousInteger = 0;
    meleeAttackState = animator.GetInt("Melee");
    if (!weaponController) weaponController = animator.Get<WeaponController>();
    if (!weaponController && GameManager::ShowDebugs()) Engine::Log::Error("Can't find WeaponController");
}

void MeleeHitAssistant::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (previousInteger != 0) return;
    // Set before the controller is looked up, so a missing controller skips this swing instead of
    // retrying every frame.
    previousInteger = 1;
    if (!weaponController) weaponController = animator.Get<WeaponController>();
    if (WeaponController* controller = weaponController.Get()) controller->MeleeWeaponAttack(meleeAttackState);
}

} // namespace Game
