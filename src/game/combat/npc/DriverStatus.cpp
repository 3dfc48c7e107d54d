#include "game/combat/npc/DriverStatus.h"

#include "engine/scene/SceneObject.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/DummyDriver.h"

namespace Game {

static const bool driverStatusRegistered = Engine::Register<DriverStatus>();

void DriverStatus::Describe(Engine::Fields& fields) {
    HitEntity::Describe(fields);
    fields.Add("IsPlayer", &DriverStatus::IsPlayer).Add("InArmoredVehicle", &DriverStatus::InArmoredVehicle);
}

const HitEntity* DriverStatus::Behind(const HitEntity* entity) {
    auto* box = dynamic_cast<const DriverStatus*>(entity);
    return box && box->IsPlayer && box->playerScript ? box->playerScript.Get() : entity;
}

void DriverStatus::Init(Engine::SceneObject& driverObject, bool vulnerable) {
    Initialization(true, true);
    InArmoredVehicle = !vulnerable;
    Dead = false;
    driver = &driverObject;
    auto copyFrom = [this](const HitEntity& person) {
        Health.Max = person.Health.Max;
        Health.Current = person.Health.Current;
        Defence = person.Defence;
        Faction = person.Faction;
    };
    dummyDriver = driverObject.Get<DummyDriver>();
    if (dummyDriver) {
        // A city driver has the health and side of the person who gets out when he leaves. That person is
        // still a template, which never woke to fill its health, so the driver sits down unhurt.
        if (dummyDriver->DriverNPC)
            if (auto* person = dummyDriver->DriverNPC->GetInChildren<BaseStatusNPC>(true)) {
                copyFrom(*person);
                Health.Current = Health.Max;
            }
        playerScript.Reset();
        IsPlayer = false;
    } else if (auto* hero = driverObject.Get<Character::Player>()) {
        copyFrom(*hero);
        playerScript = hero;
        IsPlayer = true;
    } else if (auto* person = driverObject.GetInChildren<BaseStatusNPC>(true)) {
        copyFrom(*person);
        playerScript.Reset();
        IsPlayer = false;
    }
}

void DriverStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                         Engine::Vec3 hitVector, float defenceReduction) {
    bool robotHero = IsPlayer && playerScript && playerScript->IsTransformer;
    if (InArmoredVehicle && damageType != DamageType::Instant && !robotHero) return;
    if (owner && owner->Faction == Faction::Player && FactionsManager::Exists())
        FactionsManager::Instance().PlayerAttackHuman(*this);
    if (IsPlayer && playerScript) {
        playerScript->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        return;
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::Drowning(float waterHeight, float drowningDamageCounter) {
    if (IsPlayer && playerScript) playerScript->Drowning(waterHeight, drowningDamageCounter);
}

void DriverStatus::OnDie() {
    if (Dead) return;
    HitEntity::OnDie();
    if (IsPlayer) {
        if (auto* interactions = Character::PlayerInteractionsManager::Instance()) interactions->DieInCar();
    } else if (dummyDriver) {
        // A driver shot dead at his wheel is a kill the police hear of, as one in the street is. One who goes
        // with his car is put to death by it (an instant blow), and the wrecked car counts that crime itself.
        if (LastDamageType != DamageType::Instant && LastHitOwner && LastHitOwner->Faction == Faction::Player &&
            FactionsManager::Exists())
            FactionsManager::Instance().CommitedACrime();
        dummyDriver->DriverDie();
    }
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&Owner());
}

} // namespace Game
