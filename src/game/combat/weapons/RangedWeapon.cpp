/*
 * Decides when a gun may fire, keeps its ammunition and resolves its shots as rays. An attack goes
 * through PrepareAttack, which asks GetRangedAttackState for permission and spends one round; each
 * pellet is then cast by the TargetManager and Landed turns the result into damage, tracer and
 * alarm. Rounds sit in a cartridge and a reserve, the reserve being a shared container when the
 * gun has one, and a reload moves them from one to the other after a delay. Init ties the gun to
 * its holder and DeInit gives the loaded rounds back. The derived guns mainly change where a
 * shot's cost comes from or when the state query lets it go.
 */
#include "game/combat/weapons/RangedWeapon.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Widget.h"
#include "game/ads/HelpfulAds.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/tools/Extensions.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/controller/AnimationController.h"

#include <cmath>

namespace Game {

using Character::CharacterController::TargetManager;

// The chain stops at the first registration that returns false, so the classes after it would stay
// unregistered.
static const bool rangedWeaponRegistered = Engine::Register<RangedWeapon>() &&
                                           Engine::Register<EnergyAmmoRangedWeapon>() &&
                                           Engine::Register<MinigunRangedWeapon>() && Engine::Register<FireEyes>();

void RangedWeapon::Describe(Engine::Fields& fields) {
    Weapon::Describe(fields);
    fields.Add("RangedWeaponType", &RangedWeapon::RangedWeaponType)
        .Add("BigGun", &RangedWeapon::BigGun)
        .Add("ShotSfx", &RangedWeapon::ShotSfx)
        .Add("Tracer", &RangedWeapon::Tracer)
        .Add("RechargeSound", &RangedWeapon::RechargeSound)
        .Add("ShotgunBulletsCount", &RangedWeapon::ShotgunBulletsCount)
        .Add("RechargeDelay", &RangedWeapon::RechargeDelay)
        .Add("ScatterAngle", &RangedWeapon::ScatterAngle)
        .Add("FireKickPower", &RangedWeapon::FireKickPower)
        .Add("IsFiniteAmmo", &RangedWeapon::IsFiniteAmmo)
        .Add("ShootAlarmRange", &RangedWeapon::ShootAlarmRange)
        .Add("Muzzle", &RangedWeapon::Muzzle)
        .Add("IgnoreMuzzleDirection", &RangedWeapon::IgnoreMuzzleDirection)
        .Add("Pole", &RangedWeapon::Pole)
        .Add("IsRecharging", &RangedWeapon::IsRecharging)
        .Add("RangedFireDistanceNPC", &RangedWeapon::RangedFireDistanceNPC)
        .Add("AmmoCartridgeCapacity", &RangedWeapon::AmmoCartridgeCapacity)
        .Add("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount)
        .Add("ammoInCartridgeCount", &RangedWeapon::ammoInCartridgeCount)
        .Add("EnergyCost", &RangedWeapon::EnergyCost);
}

// A negative value marks the layer as not looked up yet, so the search by name is not repeated
// once it has given a valid number.
int RangedWeapon::CharacterLayer() {
    static Engine::RunStatic<int> layer{-1};
    if (*layer < 0) *layer = Engine::Layers::FromName("Character");
    return *layer;
}

void RangedWeapon::OnStart() {
    Weapon::OnStart();
    // The tangent gives the spread's radius at a distance of one: 45 degrees gives 1, 5 degrees
    // about 0.087. ScatterAngle changed after this point does not alter the radius, though setting
    // it to 0 still switches scatter off.
    maxScatterRadius = std::tan(ScatterAngle * Engine::Math::Deg2Rad);
    if (DebugLog) Engine::Log::Info("{}: scatter radius {}", Owner().Name(), maxScatterRadius);
    if (!Muzzle) Muzzle = Tools::Extensions::FindRecurse(GetTransform(), MuzzleName);
    if (!Muzzle) Engine::Log::Error("Can't find Muzzle");
    Archetype = WeaponArchetype::Ranged;
    // ShowModel passes over the gun's own object, so a gun that lists no parts is never hidden by
    // it.
    if (WeaponObjects.empty()) WeaponObjects.emplace_back(&Owner());
}

// The cast decides how the gun is fed: with a player it draws on the shared container for its ammo
// type and can be stamina-fed, with another owner player stays null and the gun lives on its own
// counts.
void RangedWeapon::Init() {
    Weapon::Init();
    // Called only to have the layer looked up before the first aim check.
    CharacterLayer();
    player = dynamic_cast<Character::Player*>(WeaponOwner.Get());
    if (player) {
        if (AmmoManager* ammo = AmmoManager::Instance()) AmmoContainer = ammo->GetContainer(AmmoType);
        if (auto* body = player->AnimController()) {
            // Taken in hand before its first start, the gun may not have looked its muzzle up yet.
            Engine::Transform* muzzle =
                Muzzle ? Muzzle.Get() : Tools::Extensions::FindRecurse(GetTransform(), MuzzleName);
            // The Game:: prefix is needed, because inside the class the bare name finds the field
            // and not the enum.
            const bool oneHanded = RangedWeaponType == Game::RangedWeaponType::Pistol ||
                                   RangedWeaponType == Game::RangedWeaponType::Revolver;
            body->AimAlong(Pole.Get(), muzzle, oneHanded);
        }
    }
    // A gun that arrives empty is loaded at once, without the reload delay.
    if (AmmoInCartridgeCount() <= 0) RechargeFinish();
}

// Loaded rounds go back to the reserve before the cartridge is zeroed: 7 loaded and 30 in reserve
// become 37. A gun without finite ammo just drops them, as its next reload is free. The owner is
// compared before the base DeInit runs, and a second call has no rounds left to add.
void RangedWeapon::DeInit() {
    AmmoChangedEvent = nullptr;
    RechargeStartedEvent = nullptr;
    if (IsFiniteAmmo) {
        if (JointAmmoContainer* container = AmmoContainer.Get()) {
            container->SetAmmoCount(container->AmmoCount() + ammoInCartridgeCount);
            Character::PlayerManager* players = Character::PlayerManager::Instance();
            if (EnergyCost <= 0 && players && WeaponOwner.Get() == players->DefaulPlayer()) container->SaveAmmo();
        } else
            AmmoOutOfCartridgeCount += ammoInCartridgeCount;
    }
    ammoInCartridgeCount = 0;
    IsRecharging = false;
    LetGoOfAim();
    Weapon::DeInit();
}

// Null pole and muzzle undo the AimAlong made in Init.
void RangedWeapon::LetGoOfAim() {
    if (Character::Player* holder = player.Get())
        if (auto* body = holder->AnimController()) body->AimAlong(nullptr, nullptr);
}

// For a stamina gun this is the number of whole shots the stamina still pays for: 50 at a cost of
// 20 gives 2. IsPlayersStaminaGun asks for a player and a cost above zero, which keeps both the
// pointer and the division valid here.
int RangedWeapon::AmmoInCartridgeCount() const {
    if (IsPlayersStaminaGun()) return int(player->stats.stamina.Current / EnergyCost);
    return ammoInCartridgeCount;
}

// Once there is a container, the gun's own AmmoOutOfCartridgeCount is not read.
int RangedWeapon::Reserve() const { return AmmoContainer ? AmmoContainer->AmmoCount() : AmmoOutOfCartridgeCount; }

// Adds the stored cartridge field, not AmmoInCartridgeCount(), so shots payable from stamina are
// not counted.
int RangedWeapon::AmmoCount() const { return Reserve() + ammoInCartridgeCount; }

std::string RangedWeapon::AmmoCountText() const {
    if (!IsFiniteAmmo) return std::to_string(AmmoInCartridgeCount());
    return std::to_string(AmmoInCartridgeCount()) + " / " + std::to_string(Reserve());
}

// The sign picks the store: -1 takes a round from the cartridge, while +30 goes to the reserve and
// needs a reload before it can be fired. A stamina gun pays one EnergyCost a call, whatever the
// amount.
void RangedWeapon::ChangeAmmo(int amount) {
    if (amount <= 0) {
        if (IsPlayersStaminaGun())
            player->stats.stamina.Change(-EnergyCost);
        else
            ammoInCartridgeCount += amount;
    } else if (AmmoContainer)
        AmmoContainer->SetAmmoCount(AmmoContainer->AmmoCount() + amount);
    else
        AmmoOutOfCartridgeCount += amount;
    RaiseAmmoChanged();
}

// Share of the reload done: 1.5 s into a 3 s delay gives 0.5. It is not clamped and grows past 1
// after the reload ends, so read it together with IsRecharging. No delay counts as done.
float RangedWeapon::GetRechargeStatus() const {
    return RechargeDelay > 0 ? float(Engine::Time::Now() - rechargeStartTime) / RechargeDelay : 1;
}

Engine::Vec3 RangedWeapon::MuzzlePosition() const { return Muzzle ? Muzzle->Position() : GetTransform().Position(); }

// A player's line of fire runs through the centre of the crosshair, anyone else's from the muzzle
// along the owner's forward. The ray meets only the Character layer, so things on other layers do
// not stop it. With needsHuman set, friendly entities without a Human component do not hold fire.
bool RangedWeapon::FriendUnderAim(bool needsHuman) const {
    HitEntity* owner = WeaponOwner.Get();
    if (!owner) return false;
    Engine::Ray ray{MuzzlePosition(), owner->GetTransform().Forward()};
    Engine::Camera* camera = Engine::Camera::Main();
    TargetManager* targets = TargetManager::Instance();
    if (player && camera && targets && targets->CrosshairStart)
        ray = camera->ScreenPointToRay(targets->CrosshairStart->ScreenRect().Center());
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(ray.Origin, ray.Direction, hit, AttackDistance,
                                  Engine::LayerMask{}.With(CharacterLayer())))
        return false;
    HitEntity* entity = HitEntityOf(hit);
    if (!entity || (needsHuman && !entity->Owner().Get<Character::Human>())) return false;
    return entity != owner &&
           FactionsManager::Instance().GetRelations(entity->Faction, owner->Faction) == Relations::Friendly;
}

// More than a query: it stamps the time that keeps a big gun's model in sight, and an empty gun
// starts its reload here. The friend check comes first, so it is reported even during cooldown or
// reload.
RangedAttackState RangedWeapon::GetRangedAttackState() {
    LastGetStateTime = Engine::Time::Now();
    if (FriendUnderAim(false)) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
    CheckRecharge();
    // IsRecharging is read again because CheckRecharge may just have started a reload. A gun with
    // an energy cost reports Idle instead.
    return IsRecharging && EnergyCost == 0 ? RangedAttackState::Recharge : RangedAttackState::Idle;
}

void RangedWeapon::CheckRecharge() {
    int reserve = Reserve();
    // The IsRecharging test keeps a second routine from restarting the clock and finishing twice.
    // Without finite ammo, an empty reserve does not matter.
    if (!IsRecharging && (reserve > 0 || !IsFiniteAmmo) && AmmoInCartridgeCount() < AmmoCartridgeCapacity)
        StartRoutine(Recharge());
    // The hero's gun ran dry: a watched promotion refills it (a stamina-fed one gets its stamina back).
    if (reserve > 0 || !IsFiniteAmmo) return;
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* hero = players ? players->Player.Get() : nullptr;
    if (!hero || !hero->CheckIsPlayerWeapon(this)) return;
    if (HelpfullAdsManager* helps = HelpfullAdsManager::Instance())
        helps->OfferAssistance(EnergyCost != 0 ? HelpfullAdsType::Stamina : HelpfullAdsType::Ammo, {});
}

// Starts a reload without the tests of CheckRecharge, so the caller has to know that none is
// running.
void RangedWeapon::RechargeCall() { StartRoutine(Recharge()); }

Engine::Routine RangedWeapon::Recharge() {
    IsRecharging = true;
    rechargeStartTime = Engine::Time::Now();
    if (RechargeStartedEvent) RechargeStartedEvent(*this);
    // OnFrame leaves the model alone during a reload, so it is shown here once and stays until the
    // reload is over.
    if (BigGun) ShowModel(true);
    co_await Engine::Wait(RechargeDelay);
    RechargeFinish();
}

void RangedWeapon::RechargeFinish() {
    IsRecharging = false;
    // A gun fed by the hero's stamina shoots from no cartridge: what it took from the shared reserve would sit
    // there unused and, with nothing to discharge when it is put away, be lost to the other guns of that kind.
    if (IsPlayersStaminaGun()) {
        // nothing to load
    } else if (IsFiniteAmmo) {
        // Takes what fits, or what is left if that is less: with 12 of 30 loaded, a reserve of 100
        // gives 18 and a reserve of 10 gives 10. The inner max keeps the upper bound at 0 for an
        // overfull cartridge, since std::clamp needs its bounds in order.
        int take = std::clamp(Reserve(), 0, std::max(0, AmmoCartridgeCapacity - ammoInCartridgeCount));
        ammoInCartridgeCount += take;
        if (AmmoContainer)
            AmmoContainer->SetAmmoCount(AmmoContainer->AmmoCount() - take);
        else
            AmmoOutOfCartridgeCount -= take;
    } else
        ammoInCartridgeCount = AmmoCartridgeCapacity;
    // Raised after both counts have changed, so listeners see the round total of the finished
    // reload.
    RaiseAmmoChanged();
    if (RechargeSuccessfullEvent) RechargeSuccessfullEvent(*this);
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    if (players && WeaponOwner && WeaponOwner.Get() == players->DefaulPlayer() && EnergyCost <= 0 && AmmoContainer)
        AmmoContainer->SaveAmmo();
}

// An offset across the line of fire, meant to be added to a direction of length one. Squaring the
// random value crowds shots towards the centre: 0.5 lands at a quarter of the full radius, so half
// the shots fall within that quarter. A player's stat then scales the radius.
Engine::Vec3 RangedWeapon::GetScatterVector() const {
    if (ScatterAngle == 0) return Engine::Vec3(0);
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Combat);
    float r = random.Value();
    float a = random.Range(0.0f, 360.0f) * Engine::Math::Deg2Rad;
    float radius = r * r * maxScatterRadius;
    if (player) radius *= player->stats.GetPlayerStat(Character::Stats::StatsList::ScatterBullets);
    const Engine::Transform& axes = Muzzle ? *Muzzle : (WeaponOwner ? WeaponOwner->GetTransform() : GetTransform());
    return axes.Up() * (radius * std::sin(a)) + axes.Right() * (radius * std::cos(a));
}

// On true the round is already spent and the cooldown stamped, so call it once per attack, not per
// pellet: one round pays for a whole shotgun blast.
bool RangedWeapon::PrepareAttack() {
    if (GetRangedAttackState() != RangedAttackState::Shoot) return false;
    lastAttackTime = Engine::Time::Now();
    ChangeAmmo(-1);
    RaiseAttack();
    return true;
}

// Only a player's gun raises the alarm. The victim may be null, for a shot that hit nobody.
void RangedWeapon::OnShootAlarm(HitEntity* owner, HitEntity* victim) {
    if (!player || ShootAlarmRange <= 0 || !owner) return;
    EntityManager::Instance().OverallAlarm(owner, victim, MuzzlePosition(), ShootAlarmRange);
}

void RangedWeapon::MakeShootTrace(Engine::Vec3 direction, float length) {
    if (!Tracer) return;
    Engine::Ref<Engine::Transform> from = Muzzle ? Muzzle : Engine::Ref<Engine::Transform>(&GetTransform());
    Engine::Ref<Engine::SceneObject> tracer = Tracer;
    // The values go in as parameters, not captures: the lambda is a temporary that is gone when
    // the routine resumes, while parameters are copied into the routine's own frame.
    StartRoutine([](Engine::Ref<Engine::Transform> at, Engine::Ref<Engine::SceneObject> trace, Engine::Vec3 dir,
                    float len) -> Engine::Routine {
        co_await Engine::EndOfFrame();
        if (WeaponManager* manager = WeaponManager::Instance()) manager->StartTraceSfx(at.Get(), trace.Get(), dir, len);
    }(from, tracer, direction, length));
}

// Damage and hit sound need a target of type Enemy; the tracer, the event and the alarm follow
// every cast, a miss included.
void RangedWeapon::Landed(HitEntity* owner, const CastResult& result, Engine::Vec3 direction) {
    HitEntity* victim = result.HitEntity.Get();
    if (result.TargetType == TargetType::Enemy && victim) {
        RaiseDamage(owner, *victim, result.HitPosition, result.HitVector, DefenceIgnorence);
        PlayHitSound(result.HitPosition);
    }
    MakeShootTrace(direction, result.RayLength);
    // Set before AfterAttackEvent, so its listeners can read where this pellet went.
    LastHitDirectionVector = direction;
    LastHitPosition = result.HitPosition;
    AfterAttackEvent(*this);
    OnShootAlarm(owner, victim);
}

// Fires through the crosshair. Each pellet draws its own scatter and lands separately, so one
// blast can hit several entities and raises AfterAttackEvent once per pellet.
void RangedWeapon::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    TargetManager* targets = TargetManager::Instance();
    if (!targets) return;
    int pellets = RangedWeaponType == Game::RangedWeaponType::Shotgun ? ShotgunBulletsCount : 1;
    for (int i = 0; i < pellets; ++i) {
        Engine::Vec3 direction{0};
        const CastResult& result =
            targets->ShootFromCamera(owner, GetScatterVector(), direction, AttackDistance, this, true);
        Landed(owner, result, direction);
    }
}

void RangedWeapon::Attack(HitEntity* owner, Engine::Vec3 direction) {
    if (!PrepareAttack()) return;
    TargetManager* targets = TargetManager::Instance();
    if (!targets) return;
    int pellets = RangedWeaponType == Game::RangedWeaponType::Shotgun ? ShotgunBulletsCount : 1;
    for (int i = 0; i < pellets; ++i) {
        // The scatter is sized for a direction of length one; the same offset turns a longer
        // vector less.
        Engine::Vec3 shot = direction + GetScatterVector();
        // The ray starts at the muzzle if there is one, else it is left to ShootAt with the owner,
        // and with neither it starts at the gun itself.
        const CastResult& result =
            Muzzle ? targets->ShootFromAt(owner, Muzzle->Position(), Engine::Math::Normalize(shot), AttackDistance,
                                          Muzzle.Get())
            : owner
                ? targets->ShootAt(*owner, shot, AttackDistance)
                : targets->ShootFromAt(owner, GetTransform().Position(), Engine::Math::Normalize(shot), AttackDistance);
        Landed(owner, result, shot);
    }
}

// Only works out a direction and passes it on, so a derived gun that overrides the directional
// attack fires its own way here too. A null victim returns before any round is spent.
void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
    if (!victim) return;
    Engine::Vec3 target = victim->GetTransform().Position();
    Engine::Vec3 direction = Muzzle
                                 ? Engine::Math::Normalize(target + victim->NPCShootVectorOffset() - Muzzle->Position())
                                 : target - (owner ? owner->GetTransform().Position() : GetTransform().Position());
    Attack(owner, direction);
}

void RangedWeapon::ShowModel(bool visible) {
    for (auto& object : WeaponObjects)
        if (object && object.Get() != &Owner()) object->SetActive(visible);
}

// A big gun's model is shown only while its state is still being asked for; once the queries have
// stopped for longer than TimeToDisableBigGunModel, it is hidden.
void RangedWeapon::OnFrame() {
    if (!BigGun || IsRecharging) return;
    ShowModel(Engine::Time::Now() - LastGetStateTime <= TimeToDisableBigGunModel);
}

void EnergyAmmoRangedWeapon::Describe(Engine::Fields& fields) {
    RangedWeapon::Describe(fields);
    fields.Add("EnergyPerShot", &EnergyAmmoRangedWeapon::EnergyPerShot);
}

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
    // A free shot would divide by zero: such a gun never runs dry.
    if (player) return EnergyPerShot > 0 ? int(player->stats.stamina.Current / EnergyPerShot) : AmmoCartridgeCapacity;
    return ammoInCartridgeCount;
}

// Any player's gun of this kind counts as stamina-fed, whatever its EnergyCost, so RechargeFinish
// loads no cartridge for it.
bool EnergyAmmoRangedWeapon::IsPlayersStaminaGun() const { return bool(player); }

// Unlike in the base class, added rounds go into the cartridge, not the reserve. A shot costs
// stamina only with a player; for other owners the count stays as it was.
void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
    if (amount >= 0)
        ammoInCartridgeCount += amount;
    else if (player)
        player->stats.stamina.Change(-EnergyPerShot);
    RaiseAmmoChanged();
}

// Holds fire only for friendly humans and never starts a reload: with too little stamina the gun
// stays Idle until enough is back.
RangedAttackState EnergyAmmoRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = Engine::Time::Now();
    if (FriendUnderAim(true)) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    return AmmoInCartridgeCount() > 0 ? RangedAttackState::Shoot : RangedAttackState::Idle;
}

void MinigunRangedWeapon::Describe(Engine::Fields& fields) {
    RangedWeapon::Describe(fields);
    fields.Add("RotatedObject", &MinigunRangedWeapon::RotatedObject)
        .Add("RotationAxisY", &MinigunRangedWeapon::RotationAxisY)
        .Add("RotateToShooting", &MinigunRangedWeapon::RotateToShooting)
        .Add("CrankingCounter", &MinigunRangedWeapon::CrankingCounter);
}

// Asking for the state is what spins the barrel up: each call adds speed and answers Idle until
// RotateToShooting is passed. From rest, a CrankingCounter of 10 and a threshold of 5 take about
// half a second of calls once a frame. Stamping lastAttackTime meanwhile keeps OnFixedStep from
// slowing the barrel.
RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = Engine::Time::Now();
    if (currentRotateSpeed <= RotateToShooting) {
        currentRotateSpeed += Engine::Time::Delta() * CrankingCounter;
        lastAttackTime = Engine::Time::Now();
        return RangedAttackState::Idle;
    }
    return RangedWeapon::GetRangedAttackState();
}

// The speed serves directly as the angle turned in each fixed step. Multiplying on the left turns
// the barrel about a world axis, on the right about its own X.
void MinigunRangedWeapon::OnFixedStep() {
    if (currentRotateSpeed <= 0) return;
    if (Engine::Transform* barrel = RotatedObject ? &RotatedObject->GetTransform() : nullptr) {
        if (RotationAxisY)
            barrel->SetRotation(Engine::Math::AngleAxis(currentRotateSpeed, RotationAxisY->Up()) * barrel->Rotation());
        else
            barrel->SetLocalRotation(barrel->LocalRotation() *
                                     Engine::Math::AngleAxis(currentRotateSpeed, Engine::Vec3(1, 0, 0)));
    }
    // The barrel starts to slow only a second after the attack delay has passed, so short pauses
    // between shots do not cost a new spin-up.
    if (Engine::Time::Now() - lastAttackTime > AttackDelay + 1)
        currentRotateSpeed = std::max(0.0f, currentRotateSpeed - Engine::Time::Delta() * CrankingCounter);
}

// Zeroed so that the next holder has to spin the barrel up from rest.
void MinigunRangedWeapon::DeInit() {
    RangedWeapon::DeInit();
    currentRotateSpeed = 0;
}

void FireEyes::Describe(Engine::Fields& fields) {
    RangedWeapon::Describe(fields);
    fields.Add("SecondMuzzle", &FireEyes::SecondMuzzle);
}

bool RangedWeapon::IsPlayersStaminaGun() const { return player && EnergyCost > 0; }

void RangedWeapon::PlayRechargeSound(Engine::AudioSource* source) const { PlaySound(source, RechargeSound.Get()); }

// The events are cleared before DeInit, so the last holder's listeners neither hear it nor stay
// attached to the next holder's gun. Returning to the pool comes last, once the rounds are handed
// back; after that the gun may be given out again and must not be used through this reference.
void GiveBackToPool(RangedWeapon& weapon) {
    weapon.PerformAttackEvent = nullptr;
    weapon.InflictDamageEvent = nullptr;
    weapon.RechargeStartedEvent = nullptr;
    weapon.DeInit();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&weapon.Owner());
}

} // namespace Game
