#pragma once
// A damageable part of a body (an arm, a vehicle's driver box): hits on it land on the entity that really
// takes the damage, scaled by the part's own factor. Blows of the fist are not scaled.

#include "game/damage/HitEntity.h"

namespace Game {

class BodyPartDamageReciever : public HitEntity {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<HitEntity> RerouteEntity;
    float DamageCounter = 1; ///< factor on the damage of every hit but a melee one

    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    IExplodable<ExplosionSimple>* Explode(ExplosionSimple& explosion) override;
    IExplodable<FrostExplosion>* Explode(FrostExplosion& explosion) override;
};

/// The entity that a hit on `entity` really lands on: a body part hands over to its character.
HitEntity* RerouteBodyPart(HitEntity* entity);

} // namespace Game
