/*
 * Hands hits and explosions on a body part over to the entity in RerouteEntity. OnHit scales the
 * amount first, the two Explode overloads pass the explosion on as it is, and RerouteBodyPart
 * follows the same link for callers that hold a plain HitEntity.
 */
#include "game/combat/npc/BodyPartDamageReciever.h"

namespace Game {

static const bool bodyPartDamageRecieverRegistered = Engine::Register<BodyPartDamageReciever>();

void BodyPartDamageReciever::Describe(Engine::Fields& fields) {
    HitEntity::Describe(fields);
    fields.Add("RerouteEntity", &BodyPartDamageReciever::RerouteEntity)
        .Add("DamageCounter", &BodyPartDamageReciever::DamageCounter);
}

void BodyPartDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                                   Engine::Vec3 hitVector, float defenceReduction) {
    HitEntity* target = RerouteEntity.Get();
    if (!target) return;
    // With a DamageCounter of 2, a shot of 10 lands as 20, while a melee blow of 10 stays 10.
    const float dealt = damageType == DamageType::MeleeHit ? damage : damage * DamageCounter;
    target->OnHit(damageType, owner, dealt, hitPos, hitVector, defenceReduction);
}

HitEntity* RerouteBodyPart(HitEntity* entity) {
    auto* part = dynamic_cast<BodyPartDamageReciever*>(entity);
    // A part without a RerouteEntity gives null here, not itself.
    return part ? part->RerouteEntity.Get() : entity;
}

IExplodable<ExplosionSimple>* BodyPartDamageReciever::Explode(ExplosionSimple& explosion) {
    if (HitEntity* target = RerouteEntity.Get()) static_cast<IExplodable<ExplosionSimple>*>(target)->Explode(explosion);
    return this;
}

IExplodable<FrostExplosion>* BodyPartDamageReciever::Explode(FrostExplosion& explosion) {
    if (HitEntity* target = RerouteEntity.Get()) static_cast<IExplodable<FrostExplosion>*>(target)->Explode(explosion);
    return this;
}

} // namespace Game
