/*
 * Flies pooled projectiles from launch to return. An Init overload stores owner, damage and goal,
 * then raises flying_, the flag that contacts and the periodic lost check test before acting. An
 * accepted contact passes damage to the struck HitEntity, takes a blast from the pool at the
 * projectile's position and ends in DeInit, which lowers flying_ and gives the object back. Since
 * the same object is launched again later, DeInit must clear whatever a flight left behind, and
 * everything that needs the owner or position must run before it.
 */
#include "game/combat/projectiles/Projectile.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/Explosions.h"
#include "game/combat/Faction.h"
#include "game/combat/areas/EffectArea.h"
#include "game/combat/npc/BodyPartDamageReciever.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/Player.h"

namespace Game {

static const bool projectileRegistered = Engine::Register<BallisticProjectile>() &&
                                         Engine::Register<EffectAreaProjectile>() &&
                                         Engine::Register<HomingProjectile>();

namespace {
// Gives 1 for an owner that is null or not the player, since the dynamic_cast then yields null, so
// callers can multiply by the result without a check.
float PlayerStat(HitEntity* owner, Character::Stats::StatsList stat) {
    auto* player = dynamic_cast<Character::Player*>(owner);
    return player ? player->stats.GetPlayerStat(stat) : 1;
}

// An object the pool does not count as in use, such as one placed without it, is only switched
// off. This also covers a world with no PoolManager.
void ReturnToPool(Engine::SceneObject& object) {
    if (PoolManager::Exists() && PoolManager::Instance().IsInUse(object))
        PoolManager::Instance().ReturnToPool(&object);
    else
        object.SetActive(false);
}
} // namespace

void Projectile::Describe(Engine::Fields& fields) {
    fields.Add("ExplosionPrefab", &Projectile::ExplosionPrefab)
        .Add("Trail", &Projectile::Trail)
        .Add("ExplosionRange", &Projectile::ExplosionRange)
        .Add("ExplosionDamage", &Projectile::ExplosionDamage)
        .Add("ExplosionForce", &Projectile::ExplosionForce)
        .Add("ProjectileDamage", &Projectile::ProjectileDamage)
        .Add("HitDamageType", &Projectile::HitDamageType)
        .Add("DefenceIgnorance", &Projectile::DefenceIgnorance);
}

// The check is built once per object and goes on running between flights, so it tests flying_
// first. DeInit is virtual: each kind cleans up its own way, and a lost projectile goes home
// without an explosion.
void Projectile::OnWake() {
    lostCheck_ = SlowUpdateProc(
        [this] {
            if (flying_ && IsLost()) DeInit();
        },
        LostCheckPeriod);
}

void Projectile::OnFixedStep() { lostCheck_.ProceedOnFixedUpdate(); }

// Height is tested first and needs no sector data; without a SectorManager it is the only test.
// The limits themselves are still in play: at y = -50 a projectile flies on, at y = -50.1 it is
// lost.
bool Projectile::IsLost() const {
    Engine::Vec3 at = GetTransform().Position();
    if (at.y < LowestHeight || at.y > HighestHeight) return true;
    return SectorManager::Exists() && !SectorManager::Instance().IsInActiveSector(at);
}

void Projectile::ShowTrail(bool shown) {
    Engine::TrailRenderer* trail = Trail.Get();
    if (!trail) return;
    // Clearing comes before the trail is switched on or off, so a reused projectile does not draw
    // a streak from where its last flight ended to where the new one starts.
    trail->Clear();
    trail->Emitting = shown;
    trail->SetEnabled(shown);
}

void BallisticProjectile::Describe(Engine::Fields& fields) {
    Projectile::Describe(fields);
    fields.Add("DetachedTrail", &BallisticProjectile::DetachedTrail)
        .Add("DetachedTrailLifeTime", &BallisticProjectile::DetachedTrailLifeTime);
}

void BallisticProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType type,
                               float reduction) {
    currentOwner = owner;
    HitDamageType = type;
    DefenceIgnorance = reduction;
    // Only -1 means "leave as it is". Zero is a real value: the one-argument Init passes it, which
    // gives a blast without damage but with its usual force.
    if (explosionMaxDamage != -1) ExplosionDamage = explosionMaxDamage;
    if (projectileDamage != -1) ProjectileDamage = projectileDamage;
    // The scaled values go into fields of their own, so the player's multiplier does not compound
    // when the object is launched again. With ExplosionDamage 100 and a stat of 1.5, every launch
    // gives 150.
    finalExplosionDamage = ExplosionDamage * PlayerStat(owner, Character::Stats::StatsList::ExplosionDamageMult);
    finalExplosionForce = ExplosionForce * PlayerStat(owner, Character::Stats::StatsList::ExplosionForceMult);
    if (!rigidBody) rigidBody = Get<Engine::RigidBody>();
    ShowTrail(true);
    AttachDetachedTrail();
    flying_ = true;
}

// Lends the projectile a second pooled object as a child for the length of the flight.
// OnReturnDetachTrail later cuts it loose, so the two go back to the pool at different times.
void BallisticProjectile::AttachDetachedTrail() {
    if (!DetachedTrail || !PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& smoke = pools.GetFromPool(*DetachedTrail);
    smoke.GetTransform().SetParent(&GetTransform(), false);
    // The smoke may come from the pool with the pose of an earlier use; zeroing the local pose
    // puts it exactly on the projectile.
    smoke.GetTransform().SetLocalPosition(Engine::Vec3(0));
    smoke.GetTransform().SetLocalRotation(Engine::Math::Identity);
    for (Engine::ParticleSystem* system : smoke.GetAllInChildren<Engine::ParticleSystem>(true)) system->Play();
    detachedTrail_ = &smoke;
    // Tied to the projectile's own return, so the smoke is unhooked on a hit and on a lost flight
    // alike. Without this it would stay a child and vanish together with the projectile.
    pools.AddBeforeReturnEvent(&Owner(), this, &BallisticProjectile::OnReturnDetachTrail);
}

void BallisticProjectile::OnReturnDetachTrail(Engine::SceneObject&) {
    Engine::SceneObject* smoke = detachedTrail_.Get();
    // The member is emptied at once and the local pointer used from here on, so the next flight
    // does not start with a reference to this smoke.
    detachedTrail_.Reset();
    if (!smoke || !PoolManager::Exists()) return;
    smoke->GetTransform().SetParent(nullptr);
    // The smoke stops emitting and drifts away for its lifetime, then goes home too, leaving nothing of itself
    // behind for the next rocket that takes it.
    for (Engine::ParticleSystem* system : smoke->GetAllInChildren<Engine::ParticleSystem>(true)) system->Stop();
    PoolManager& pools = PoolManager::Instance();
    pools.AddBeforeReturnEvent(smoke, *smoke, [](Engine::SceneObject& trail) {
        for (Engine::ParticleSystem* system : trail.GetAllInChildren<Engine::ParticleSystem>(true)) system->Stop(true);
    });
    pools.ReturnToPoolWithDelay(smoke, DetachedTrailLifeTime);
}

// The blast is set up before DeInit, because DeInit clears currentOwner and gives the object away,
// and the explosion needs both the owner and the position.
void BallisticProjectile::onHit() {
    if (ExplosionPrefab && PoolManager::Exists()) {
        Engine::SceneObject& blast =
            PoolManager::Instance().GetFromPool(*ExplosionPrefab, GetTransform().Position(), Engine::Math::Identity);
        if (auto* explosion = blast.Get<ExplosionBase>())
            explosion->Init(currentOwner.Get(), finalExplosionDamage, ExplosionRange, finalExplosionForce, {});
    }
    DeInit();
}

// Shared by the DeInit of this class and of EffectAreaProjectile. The velocities are zeroed
// because the same rigid body is used for the next launch and would otherwise start with this
// flight's speed and spin.
void BallisticProjectile::StopMoving() {
    ShowTrail(false);
    if (Engine::RigidBody* body = rigidBody.Get()) {
        body->SetVelocity(Engine::Vec3(0));
        body->SetAngularVelocity(Engine::Vec3(0));
    }
    currentOwner.Reset();
    flying_ = false;
}

void BallisticProjectile::DeInit() {
    StopMoving();
    ReturnToPool(Owner());
}

void BallisticProjectile::OnContact(const Engine::Collision& collision) {
    // Later contacts of the same step reach a projectile that has already gone off.
    if (!flying_) return;
    Engine::SceneObject* other = collision.Object();
    HitEntity* entity = other ? other->Get<HitEntity>() : nullptr;
    HitEntity* owner = currentOwner.Get();
    // Between two members of the player's faction the contact is dropped entirely: no damage, no
    // explosion, and the projectile stays in flight. A projectile without an owner gets no such
    // exemption.
    if (entity && owner && entity->Faction == Faction::Player && owner->Faction == Faction::Player) return;
    if (entity) {
        // The contact list can be empty, and front() on an empty vector is undefined, so the
        // projectile's own position stands in for the point.
        Engine::Vec3 point = collision.Contacts.empty() ? GetTransform().Position() : collision.Contacts.front().Point;
        entity->OnHit(HitDamageType, owner, ProjectileDamage, point, collision.Normal(), DefenceIgnorance);
    }
    onHit();
}

void EffectAreaProjectile::Describe(Engine::Fields& fields) {
    BallisticProjectile::Describe(fields);
    fields.Add("AreaEffectPrefab", &EffectAreaProjectile::AreaEffectPrefab)
        .Add("ReturnToPoolDelay", &EffectAreaProjectile::ReturnToPoolDelay);
}

// Replaces the ballistic contact rather than extending it: there is no exemption for the player's
// faction here, and both the blast and the lingering area are placed before DeInit.
void EffectAreaProjectile::OnContact(const Engine::Collision& collision) {
    if (!flying_) return;
    Engine::SceneObject* other = collision.Object();
    HitEntity* owner = currentOwner.Get();
    if (HitEntity* entity = other ? other->Get<HitEntity>() : nullptr) {
        Engine::Vec3 point = collision.Contacts.empty() ? GetTransform().Position() : collision.Contacts.front().Point;
        entity->OnHit(HitDamageType, owner, ProjectileDamage, point, collision.Normal(), DefenceIgnorance);
    }
    Engine::Vec3 at = GetTransform().Position();
    if (PoolManager::Exists()) {
        PoolManager& pools = PoolManager::Instance();
        if (ExplosionPrefab) {
            Engine::SceneObject& blast = pools.GetFromPool(*ExplosionPrefab, at, Engine::Math::Identity);
            if (auto* explosion = blast.Get<Explosion>()) explosion->Init(owner, ExplosionDamage, ExplosionRange, {});
        }
        if (AreaEffectPrefab) {
            // Both vectors are checked for length because a zero vector has no direction to
            // normalise or look along. An impulse of (0, 5, 0) gives the up vector (0, 1, 0); a
            // zero impulse falls back to world up.
            Engine::Vec3 up = Engine::Math::Length(collision.Impulse) > 0 ? Engine::Math::Normalize(collision.Impulse)
                                                                          : Engine::Math::Up;
            Engine::Vec3 toOrigin = -at;
            Engine::Quat facing =
                Engine::Math::Length(toOrigin) > 0 ? Engine::Math::LookRotation(toOrigin, up) : Engine::Math::Identity;
            Engine::SceneObject& area = pools.GetFromPool(*AreaEffectPrefab, at, facing);
            effectArea = &area;
            if (auto* script = area.Get<EffectArea>()) script->Activate(owner);
        }
    }
    DeInit();
}

// The area has to outlast the shell, so its return is only scheduled here: with a delay of 5 and
// an effect of 10 seconds it goes home after 15. A shell that was lost in flight has no area and
// skips this.
void EffectAreaProjectile::DeInit() {
    StopMoving();
    if (Engine::SceneObject* area = effectArea.Get(); area && PoolManager::Exists()) {
        auto* script = area->Get<EffectArea>();
        PoolManager::Instance().ReturnToPoolWithDelay(area, ReturnToPoolDelay + (script ? script->EffectDuration : 0));
    }
    // Left set, this would make the next flight's DeInit schedule the return of the same area
    // again.
    effectArea.Reset();
    ReturnToPool(Owner());
}

void HomingProjectile::Describe(Engine::Fields& fields) {
    Projectile::Describe(fields);
    fields.Add("FirstPoint", &HomingProjectile::FirstPoint).Add("Speed", &HomingProjectile::Speed);
}

// Plain flight without steering: physics moves the missile, and the start position is kept so that
// OnFixedStep can measure when to arm the collider. The explosion damage argument is unnamed and
// has no effect here.
void HomingProjectile::Init(HitEntity* owner, float, float projectileDamage, DamageType type, float reduction) {
    isSimple = true;
    if (!rigidbody) rigidbody = Get<Engine::RigidBody>();
    if (!sphereCollider) sphereCollider = Get<Engine::SphereCollider>();
    ShowTrail(true);
    startPosition = GetTransform().Position();
    currentOwner = owner;
    HitDamageType = type;
    DefenceIgnorance = reduction;
    if (projectileDamage != -1) ProjectileDamage = projectileDamage;
    flying_ = true;
}

// Common end of both targeted Init overloads, which store owner and goal first. It turns the
// collider off for the whole first leg, so the missile cannot strike its launcher on the way out.
void HomingProjectile::StartHoming(float explosionMaxDamage, float projectileDamage) {
    if (explosionMaxDamage != -1) ExplosionDamage = explosionMaxDamage;
    if (projectileDamage != -1) ProjectileDamage = projectileDamage;
    if (!rigidbody) rigidbody = Get<Engine::RigidBody>();
    if (!sphereCollider) sphereCollider = Get<Engine::SphereCollider>();
    if (sphereCollider) sphereCollider->SetEnabled(false);
    ShowTrail(true);
    const Engine::Transform& t = GetTransform();
    startPosition = t.Position();
    // The way point is fixed in world space at launch. An unrotated missile at (0, 1, 0) with
    // FirstPoint (0, 3, 3) heads for (0, 4, 3), about 4.2 metres away, which takes some 0.42
    // seconds at speed 10.
    currentTargetPos = startPosition + t.Right() * FirstPoint.x + t.Up() * FirstPoint.y + t.Forward() * FirstPoint.z;
    homingToFirstPos = true;
    homingStep = 0;
    flying_ = true;
}

void HomingProjectile::Init(Engine::Vec3 target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            DamageType type, float reduction) {
    currentOwner = owner;
    HitDamageType = type;
    DefenceIgnorance = reduction;
    endPosition = target;
    havePosition = true;
    StartHoming(explosionMaxDamage, projectileDamage);
}

void HomingProjectile::Init(HitEntity& target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            DamageType type, float reduction) {
    currentOwner = owner;
    HitDamageType = type;
    DefenceIgnorance = reduction;
    // The missile follows whatever RerouteBodyPart returns, which need not be the entity that was
    // passed in.
    currentTarget = RerouteBodyPart(&target);
    haveTarget = true;
    StartHoming(explosionMaxDamage, projectileDamage);
}

void HomingProjectile::onHit() {
    if (ExplosionPrefab && PoolManager::Exists()) {
        Engine::SceneObject& blast =
            PoolManager::Instance().GetFromPool(*ExplosionPrefab, GetTransform().Position(), Engine::Math::Identity);
        if (auto* explosion = blast.Get<Explosion>())
            explosion->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange, {});
    }
    DeInit();
}

void HomingProjectile::DeInit() {
    ShowTrail(false);
    if (Engine::RigidBody* body = rigidbody.Get()) {
        body->SetVelocity(Engine::Vec3(0));
        body->SetAngularVelocity(Engine::Vec3(0));
    }
    if (sphereCollider) sphereCollider->SetEnabled(false);
    flying_ = false;
    ReturnToPool(Owner());
    currentOwner.Reset();
    currentTarget.Reset();
    // All modes are cleared because the launches only set their own. A leftover isSimple would
    // keep a targeted missile from steering, and a leftover haveTarget would win over a launch at
    // a fixed position.
    homingToFirstPos = homingToTarget = haveTarget = havePosition = isSimple = false;
}

void HomingProjectile::OnCollisionEnter(const Engine::Collision& collision) {
    if (!flying_) return;
    Engine::SceneObject* other = collision.Object();
    if (HitEntity* entity = other ? other->Get<HitEntity>() : nullptr) {
        Engine::Vec3 point = collision.Contacts.empty() ? GetTransform().Position() : collision.Contacts.front().Point;
        entity->OnHit(DamageType::Explosion, currentOwner.Get(), ProjectileDamage, point, collision.Normal(), 0);
    }
    onHit();
}

// The position is worked out from the start of the leg each time, not added to the last one, so a
// moving goal bends the path without piling up error. On a 10 metre leg at speed 10, a 0.02 second
// step adds 0.2 metres, so t grows by 0.02.
void HomingProjectile::Step(Engine::Vec3 goal, float dt) {
    homingStep += dt * Speed;
    float length = Engine::Math::Length(goal - startPosition);
    // A leg of no length counts as finished, which also avoids dividing by zero.
    float t = length > 0 ? Engine::Math::Clamp01(homingStep / length) : 1;
    Engine::Transform& transform = GetTransform();
    transform.SetPosition(Engine::Math::Lerp(startPosition, goal, t));
    Engine::Vec3 ahead = goal - transform.Position();
    // On arrival nothing lies ahead, so the missile keeps its last heading instead of looking
    // along a zero vector.
    if (Engine::Math::Length(ahead) > 0) transform.SetRotation(Engine::Math::LookRotation(ahead));
}

void HomingProjectile::OnFixedStep() {
    // The base step runs the lost check, which may call DeInit, so flying_ has to be read after
    // it.
    Projectile::OnFixedStep();
    if (!flying_) return;
    float dt = Engine::Time::Delta();
    Engine::Transform& transform = GetTransform();
    if (isSimple) {
        if (sphereCollider && !sphereCollider->Enabled() &&
            Engine::Math::Length(transform.Position() - startPosition) >= SphereArmDistance)
            sphereCollider->SetEnabled(true);
        return;
    }
    if (homingToFirstPos) {
        Step(currentTargetPos, dt);
        if (Engine::Math::Length(transform.Position() - currentTargetPos) < LegEndDistance) {
            homingToFirstPos = false;
            homingToTarget = true;
            // The second leg is measured from here. Without a new start and a zeroed homingStep,
            // the distance already flown would count toward it and the missile would jump ahead.
            // The code then falls through, so the second leg begins in this same step.
            startPosition = transform.Position();
            homingStep = 0;
            if (sphereCollider) sphereCollider->SetEnabled(true);
        } else
            return;
    }
    if (!homingToTarget) return;
    if (haveTarget) {
        // The target's position is read again each step, so the missile follows it as it moves.
        if (HitEntity* target = currentTarget.Get())
            Step(target->GetTransform().Position() + target->NPCShootVectorOffset(), dt);
    } else if (havePosition) {
        Step(endPosition, dt);
        // Clearing havePosition ends the steering but not the flight: flying_ stays set, so a
        // contact or the lost check can still finish it.
        if (Engine::Math::Length(transform.Position() - endPosition) < RestDistance) havePosition = false;
    }
}

} // namespace Game
