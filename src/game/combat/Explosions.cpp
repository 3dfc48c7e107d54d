#include "game/combat/Explosions.h"

#include "game/damage/HitEntity.h"

#include <algorithm>

namespace Game {

static const bool registered = Engine::Register<ExplosionSimple>() && Engine::Register<FrostExplosion>();

void ExplosionBase::Describe(Engine::Fields& fields) {
    fields.Add("DamageType", &ExplosionBase::DamageType)
        .Add("MaxDamage", &ExplosionBase::MaxDamage)
        .Add("Range", &ExplosionBase::Range)
        .Add("MaxForce", &ExplosionBase::MaxForce);
}

void ExplosionSimple::Describe(Engine::Fields& fields) {
    ExplosionBase::Describe(fields);
    fields.Add("Multipliers", &ExplosionSimple::Multipliers);
}

void ExplosionBase::Init(HitEntity* initiator, std::vector<Engine::Ref<Engine::SceneObject>> ignored) {
    initiator_ = initiator;
    ignored_ = std::move(ignored);
    visited_.clear();
}

HitEntity* ExplosionBase::Initiator() const { return initiator_.Get(); }

bool ExplosionBase::TryRegisterEntity(const HitEntity& entity) {
    Engine::Handle handle = entity.GetHandle();
    if (std::find(visited_.begin(), visited_.end(), handle) != visited_.end()) return false;
    visited_.push_back(handle);
    return true;
}

void ExplosionSimple::FillMessage(Engine::Vec3 targetPos) {
    Engine::Vec3 offset = targetPos - GetTransform().Position();
    float share = Range > 0 ? std::max(0.0f, 1 - Engine::Math::Length(offset) / Range) : 0;
    currentMessage.TargetPos = targetPos;
    currentMessage.Direction = Engine::Math::Normalize(offset);
    currentMessage.Distance = Engine::Math::Length(offset);
    currentMessage.Force = MaxForce * share;
    currentMessage.Damage = MaxDamage * share;
}

} // namespace Game
