#include "game/combat/bosses/BossManager.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/bosses/StateController.h"
#include "game/player/PlayerManager.h"

#include <cmath>
#include <stdexcept>

namespace Game {

static const bool bossManagerRegistered =
    Engine::RegisterAsset<HitEntityConfig>() && Engine::Register<BossHitEntity>() &&
    Engine::Register<BossAnimationController>() && Engine::Register<BossMovment>() && Engine::Register<Smash>() &&
    Engine::Register<BossShooting>() && Engine::Register<BossManager>() && Engine::Register<SmashShot>() &&
    Engine::Register<RocketShot>() && Engine::Register<LaserRingShot>();

bool PlayerTargetPosition(Engine::Vec3& position) {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    HitEntity* player = players ? players->PlayerAsTarget() : nullptr;
    if (!player) return false;
    position = player->GetTransform().Position();
    return true;
}

namespace {
/// The hero takes a shot's damage when it stands within `radius` of `from`.
void HurtPlayerWithin(Engine::Vec3 from, float radius, DamageType type, float damage) {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    HitEntity* player = players ? players->PlayerAsTarget() : nullptr;
    if (!player) return;
    Engine::Vec3 at = player->GetTransform().Position();
    if (Engine::Math::Distance(at, from) <= radius) player->OnHit(type, nullptr, damage, at, Engine::Vec3(0), 0);
}
} // namespace

// Health.

void HitEntityConfig::Describe(Engine::Fields& fields) {
    fields.Add("m_BaseHp", &HitEntityConfig::m_BaseHp)
        .Add("m_BaseHpRegen", &HitEntityConfig::m_BaseHpRegen)
        .Add("m_BaseDefence", &HitEntityConfig::m_BaseDefence);
}

void BossHitEntity::Describe(Engine::Fields& fields) {
    HitEntity::Describe(fields);
    fields.Add("m_DieEvent", &BossHitEntity::m_DieEvent);
}

void BossHitEntity::Setup(const HitEntityConfig& config) {
    Health.Max = config.m_BaseHp;
    Health.RegenPerSecond = config.m_BaseHpRegen;
    Defence = config.m_BaseDefence;
    Initialization(true, false);
    DiedEvent.Add(this, &BossHitEntity::RaiseDie);
}

void BossHitEntity::OnDisable() { DiedEvent.Remove(this, &BossHitEntity::RaiseDie); }

void BossHitEntity::RaiseDie() { m_DieEvent.Invoke(); }

void BossHitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                          Engine::Vec3 hitVector, float defenceReduction) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (!owner) return;
    m_ChaserPosition = owner->GetTransform().Position();
    m_LastHitTime = float(Engine::Time::LevelTime());
}

// Animation.

namespace {
bool ApproximatelyOne(float a) { return Engine::Math::Approximately(a, 1.0f); }
} // namespace

void BossAnimationController::Describe(Engine::Fields& fields) {
    fields.Add("m_MainAnimator", &BossAnimationController::m_MainAnimator)
        .Operation("StartAction", &BossAnimationController::StartAction)
        .Operation("Action", &BossAnimationController::Action)
        .Operation("EndAction", &BossAnimationController::EndAction)
        .Operation("SetDie", &BossAnimationController::SetDie);
}

void BossAnimationController::OnWake() {
    moveSpeedHash = Engine::NameHash("Velocity");
    dieHash = Engine::NameHash("Die");
    actionHash = Engine::NameHash("DoAction");
}

void BossAnimationController::OnFrame() {
    if (!m_MainAnimator) return;
    m_MainAnimator->SetFloat(moveSpeedHash, m_Speed);
    m_MainAnimator->SetBool(actionHash, m_Action);
    m_MainAnimator->SetBool(dieHash, m_Die);
}

void BossAnimationController::PlayAction(Engine::AnimationClip& clip, std::function<void()> callback) {
    m_Action = true;
    if (m_MainAnimator) m_MainAnimator->SetOverride(ActionAnimationClipName, &clip);
    ActionDelegate = std::move(callback);
}

bool BossAnimationController::ActionIsPlaying() const {
    if (m_Action || ActionDelegate) return true;
    if (!m_MainAnimator || !m_MainAnimator->IsInitialised()) return false;
    Engine::AnimatorStateInfo info = m_MainAnimator->GetCurrentStateInfo(0);
    return info.IsName(ActionStateName) && info.NormalizedTime < 1;
}

bool BossAnimationController::AnimatorIsPlaying() const {
    if (!m_MainAnimator || !m_MainAnimator->IsInitialised()) return false;
    Engine::AnimatorStateInfo info = m_MainAnimator->GetCurrentStateInfo(0);
    return info.Length > info.NormalizedTime * info.Length && !ApproximatelyOne(info.NormalizedTime);
}

bool BossAnimationController::AnimatorIsPlaying(std::string_view stateName) const {
    return AnimatorIsPlaying() && m_MainAnimator->GetCurrentStateInfo(0).IsName(stateName);
}

void BossAnimationController::StartAction() { Engine::Log::Info("{}: attack starts", DebugName()); }

void BossAnimationController::Action() {
    std::function<void()> run = std::move(ActionDelegate);
    ActionDelegate = nullptr;
    if (run) run();
}

void BossAnimationController::EndAction() { m_Action = false; }

// Movement.

void BossMovment::Describe(Engine::Fields& fields) {
    fields.Add("m_BossAnimationController", &BossMovment::m_BossAnimationController)
        .Add("m_NavMeshAgent", &BossMovment::m_NavMeshAgent)
        .Add("m_SpeedModifier", &BossMovment::m_SpeedModifier);
}

bool BossMovment::Attacking() const {
    return m_BossAnimationController && m_BossAnimationController->ActionIsPlaying();
}

bool BossMovment::Dead() const { return m_BossAnimationController && m_BossAnimationController->m_Die; }

void BossMovment::SetDestination(Engine::Vec3 position) {
    if (Attacking() && Dead()) return;
    if (m_NavMeshAgent && m_NavMeshAgent->Enabled()) m_NavMeshAgent->SetDestination(position);
}

void BossMovment::Stoping(bool stopMove) {
    if (!m_NavMeshAgent) return;
    m_NavMeshAgent->SetStopped(stopMove || Attacking() ? true : Dead());
}

void BossMovment::RotateToTarget(Engine::Vec3 target, float maxRadians, bool actionControl) {
    if (Dead() || (actionControl && Attacking())) return;
    Engine::Transform& body = GetTransform();
    Engine::Vec3 forward = Engine::Math::RotateTowards(body.Forward(), target - body.Position(), maxRadians, 0);
    if (Engine::Math::Length(forward) > 0) body.SetRotation(Engine::Math::LookRotation(forward, Engine::Math::Up));
}

void BossMovment::Rotate(float x, float y, float z, bool actionControl) {
    if (Dead() || (actionControl && Attacking())) return;
    Engine::Transform& body = GetTransform();
    body.SetRotation(body.Rotation() * Engine::Math::Euler(x, y, z));
}

void BossMovment::SetActiveAgent(bool active) {
    if (m_NavMeshAgent) m_NavMeshAgent->SetEnabled(active);
}

float BossMovment::remainingDistance() const { return m_NavMeshAgent ? m_NavMeshAgent->RemainingDistance() : 0; }

float BossMovment::stoppingDistance() const { return m_NavMeshAgent ? m_NavMeshAgent->StoppingDistance : 0; }

bool BossMovment::pathPending() const { return m_NavMeshAgent && m_NavMeshAgent->PathPending(); }

void BossMovment::OnFrame() {
    if (!m_BossAnimationController) return;
    float speed =
        m_NavMeshAgent && m_NavMeshAgent->Enabled() ? Engine::Math::Length(m_NavMeshAgent->DesiredVelocity()) : 0;
    m_BossAnimationController->m_Speed = speed * m_SpeedModifier;
}

// Weapons.

void BossWeapon::Describe(Engine::Fields& fields) {
    fields.Add("weaponAnimationClip", &BossWeapon::weaponAnimationClip)
        .Add("weaponShotClip", &BossWeapon::weaponShotClip);
}

void Smash::Describe(Engine::Fields& fields) {
    BossWeapon::Describe(fields);
    fields.Add("reloadTime", &Smash::reloadTime)
        .Add("m_ShotPosition", &Smash::m_ShotPosition)
        .Add("m_ShotPrefab", &Smash::m_ShotPrefab);
}

bool Smash::IsReady() const { return Engine::Time::LevelTime() > lastShotTime; }

void Smash::Shot(float damageMul, BossManager* manager) {
    if (!IsReady()) return;
    lastShotTime = float(Engine::Time::LevelTime()) + reloadTime;
    if (!manager || !m_ShotPrefab) return;
    Engine::Vec3 at = m_ShotPosition ? m_ShotPosition->Position() : GetTransform().Position();
    Engine::SceneObject& shot = Engine::Instantiate(*m_ShotPrefab, at, Engine::Math::Identity);
    if (ShotWeapon* weapon = shot.Get<ShotWeapon>()) weapon->Init(damageMul, manager);
}

void BossShooting::Describe(Engine::Fields& fields) {
    fields.Add("m_AnimationController", &BossShooting::m_AnimationController)
        .Add("manager", &BossShooting::manager)
        .Add("weapons", &BossShooting::weapons)
        .Add("m_ShootingAudio", &BossShooting::m_ShootingAudio);
}

BossWeapon& BossShooting::Weapon(int index) const {
    if (index < 0 || size_t(index) >= weapons.size() || !weapons[size_t(index)])
        throw std::out_of_range(DebugName() + ": weapon " + std::to_string(index) + " of " +
                                std::to_string(weapons.size()));
    return *weapons[size_t(index)];
}

void BossShooting::Atack(int weaponIndex) {
    BossWeapon& weapon = Weapon(weaponIndex);
    if (!m_AnimationController || !m_AnimationController->CanPlayAction()) return;
    if (!weapon.IsReady() || !weapon.weaponAnimationClip) return;
    // Only a starting attack names its weapon, so the shot of an attack under way stays that weapon's.
    m_WeaponIndex = weaponIndex;
    m_AnimationController->PlayAction(*weapon.weaponAnimationClip, [this] { ActionHandler(); });
}

void BossShooting::ActionHandler() {
    BossWeapon& weapon = Weapon(m_WeaponIndex);
    if (!weapon.weaponShotClip || !weapon.IsReady()) return;
    if (m_ShootingAudio) m_ShootingAudio->PlayOneShot(weapon.weaponShotClip);
    weapon.Shot(1.0f, manager.Get());
}

// The root.

void BossManager::Describe(Engine::Fields& fields) {
    fields.Add("m_Shooting", &BossManager::m_Shooting)
        .Add("m_HitEntity", &BossManager::m_HitEntity)
        .Add("m_StateController", &BossManager::m_StateController)
        .Add("m_HitEntityConfig", &BossManager::m_HitEntityConfig)
        .Add("m_WayPoints", &BossManager::m_WayPoints);
}

void BossManager::Setup(std::vector<MissionPoint> wayPoints) {
    m_WayPoints = std::move(wayPoints);
    if (m_HitEntity && m_HitEntityConfig) m_HitEntity->Setup(*m_HitEntityConfig);
    if (m_StateController) m_StateController->SetupAI(true, m_WayPoints);
}

float BossManager::GetHpStatus() const { return m_HitEntity ? m_HitEntity->GetHpStatus() : 0; }

// Shots.

void SmashShot::Describe(Engine::Fields& fields) {
    fields.Add("m_Damage", &SmashShot::m_Damage)
        .Add("m_MaxLifeTime", &SmashShot::m_MaxLifeTime)
        .Add("m_ExplosionRadius", &SmashShot::m_ExplosionRadius)
        .Add("dmgType", &SmashShot::dmgType);
}

void SmashShot::OnStart() { Engine::Destroy(Owner(), m_MaxLifeTime); }

void SmashShot::Init(float damageMul, BossManager*) {
    m_Damage *= damageMul;
    HurtPlayerWithin(GetTransform().Position(), m_ExplosionRadius, dmgType, m_Damage);
}

void RocketShot::Describe(Engine::Fields& fields) {
    fields.Add("m_Damage", &RocketShot::m_Damage)
        .Add("m_FlySpeed", &RocketShot::m_FlySpeed)
        .Add("m_MaxLifeTime", &RocketShot::m_MaxLifeTime)
        .Add("m_ExplosionRadius", &RocketShot::m_ExplosionRadius)
        .Add("m_DetectionRadius", &RocketShot::m_DetectionRadius)
        .Add("dmgType", &RocketShot::dmgType)
        .Add("m_Explotion", &RocketShot::m_Explotion)
        .Add("m_Model", &RocketShot::m_Model)
        .Add("m_Xoffset", &RocketShot::m_Xoffset)
        .Add("m_Yoffset", &RocketShot::m_Yoffset)
        .Add("m_Zoffset", &RocketShot::m_Zoffset);
}

void RocketShot::OnStart() { Engine::Destroy(Owner(), m_MaxLifeTime); }

void RocketShot::Init(float damageMul, BossManager*) {
    m_Damage *= damageMul;
    Engine::Transform& transform = GetTransform();
    startPosition = currentPosition = transform.Position();
    endPosition = startPosition;
    PlayerTargetPosition(endPosition);
    if (!Engine::Math::Approximately(endPosition, startPosition))
        transform.SetRotation(Engine::Math::LookRotation(endPosition - startPosition));
    distance = Engine::Math::Distance(startPosition, endPosition);
    active = true;
}

void RocketShot::OnFixedStep() {
    if (!active) return;
    currentPosition = Engine::Math::MoveTowards(currentPosition, endPosition, m_FlySpeed * Engine::Time::Delta());
    float left = Engine::Math::Distance(currentPosition, endPosition);
    // A rocket fired at its own feet has no way to go and is at its end at once.
    float t = distance > 0 ? 1 - left / distance : 1;
    Engine::Transform& transform = GetTransform();
    transform.SetPosition(currentPosition +
                          Engine::Vec3(m_Xoffset.Evaluate(t), m_Yoffset.Evaluate(t), m_Zoffset.Evaluate(t)));
    Engine::Vec3 player{0};
    bool hasPlayer = PlayerTargetPosition(player);
    bool touched = hasPlayer && Engine::Math::Distance(player, transform.Position()) < m_DetectionRadius;
    if (left >= 0.5f && !touched) return;
    active = false;
    if (m_Explotion) m_Explotion->SetActive(true);
    if (m_Model) m_Model->SetActive(false);
    HurtPlayerWithin(transform.Position(), m_ExplosionRadius, dmgType, m_Damage);
}

void LaserRingShot::Describe(Engine::Fields& fields) {
    fields.Add("countShot", &LaserRingShot::countShot)
        .Add("m_MaxLifeTime", &LaserRingShot::m_MaxLifeTime)
        .Add("m_ShotPrefab", &LaserRingShot::m_ShotPrefab);
}

void LaserRingShot::OnStart() { Engine::Destroy(Owner(), m_MaxLifeTime); }

void LaserRingShot::Init(float damageMul, BossManager* manager) { Cast(damageMul, manager); }

void LaserRingShot::Cast(float damageMul, BossManager* manager) {
    active = true;
    StartRoutine(Shoot(damageMul, manager));
}

Engine::Routine LaserRingShot::Shoot(float damageMul, Engine::Ref<BossManager> manager) {
    while (manager && countShot > 0) {
        StateController* brain = manager->m_StateController.Get();
        Engine::Transform* eyes = brain && brain->eyes ? brain->eyes.Get() : &GetTransform();
        if (m_ShotPrefab) {
            Engine::SceneObject& shot = Engine::Instantiate(*m_ShotPrefab, eyes->Position(), Engine::Math::Identity);
            if (ShotWeapon* weapon = shot.Get<ShotWeapon>()) weapon->Init(damageMul, manager.Get());
        }
        --countShot;
        co_await Engine::Wait(ShotPeriod);
    }
    active = false;
}

} // namespace Game
