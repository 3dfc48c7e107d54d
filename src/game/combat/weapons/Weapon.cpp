/*
 * Gives weapons their common footing: usable numbers, an owner, a cooldown test and sound
 * playback. OnStart replaces reach, damage and delay that were left at zero or below, Init looks
 * up the hierarchy for the entity that carries the weapon, and the sound helpers stay quiet when a
 * clip, source or sound manager is absent.
 */
#include "game/combat/weapons/Weapon.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/damage/HitEntity.h"
#include "game/framework/sound/PointSoundManager.h"

namespace Game {

namespace {
constexpr float MeleeReach = 1; ///< metres, for a blade or fist without its own reach
}

void Weapon::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &Weapon::DebugLog)
        .Add("Archetype", &Weapon::Archetype)
        .Add("Type", &Weapon::Type)
        .Add("AmmoType", &Weapon::AmmoType)
        .Add("WeaponNameInList", &Weapon::WeaponNameInList)
        .Add("Name", &Weapon::Name)
        .Add("AttackDistance", &Weapon::AttackDistance)
        .Add("Damage", &Weapon::Damage)
        .Add("WeaponDamageType", &Weapon::WeaponDamageType)
        .Add("DefenceIgnorence", &Weapon::DefenceIgnorence)
        .Add("AttackDelay", &Weapon::AttackDelay)
        .Add("SoundAttack", &Weapon::SoundAttack)
        .Add("SoundHit", &Weapon::SoundHit)
        .Add("image", &Weapon::image)
        .Add("Unique", &Weapon::Unique)
        .Add("WeaponObjects", &Weapon::WeaponObjects)
        .Add("AimOffset", &Weapon::AimOffset);
}

void Weapon::OnStart() {
    if (AttackDistance <= 0) {
        if (Archetype == WeaponArchetype::Melee)
            AttackDistance = MeleeReach;
        else {
            // The manager's view camera comes first, then the main one; with neither, the reach is
            // 1000 metres.
            auto* cameras = Character::CameraManager::Instance();
            Engine::Camera* camera =
                cameras && cameras->ViewCamera ? cameras->ViewCamera.Get() : Engine::Camera::Main();
            AttackDistance = camera ? camera->FarClip : 1000;
        }
    }
    if (Damage <= 0) Damage = 1;
    // With a delay of 0, IsOnCooldown would not hold back a second attack.
    if (AttackDelay <= 0) AttackDelay = 1;
}

HitEntity* Weapon::FindOwner() const { return RerouteBodyPart(GetInParent<HitEntity>(true)); }

void Weapon::Init() { WeaponOwner = FindOwner(); }

// lastAttackTime starts at -1000, so a fresh weapon is ready at once: at time 0 with a delay of 1,
// 1000 seconds seem to have passed. Exactly AttackDelay after an attack the weapon is ready again.
bool Weapon::IsOnCooldown() const { return Engine::Time::Now() - lastAttackTime < AttackDelay; }

void Weapon::PlaySound(Engine::AudioSource* source, Engine::AudioClip* clip) {
    if (source && clip) source->PlayOneShot(clip);
}

void Weapon::PlayHitSound(Engine::Vec3 position) const {
    if (SoundHit)
        if (PointSoundManager* sounds = PointSoundManager::Instance())
            sounds->Play3DSoundOnPoint(position, SoundHit.Get());
}

void Weapon::SetWeaponOwner(HitEntity* newOwner) { WeaponOwner = newOwner; }

void Weapon::PlayAttackSound(Engine::AudioSource* source) { PlaySound(source, SoundAttack.Get()); }

} // namespace Game
