#pragma once
// Pooled explosions as the damage model sees them: the kind of damage, who set them off, the per-target
// message and the one-visit-per-entity rule. Spreading over the range and pushing bodies is the explosions'
// own business.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/damage/DamageType.h"
#include "game/damage/ForceMultipliers.h"

#include <vector>

namespace Game {

class HitEntity;

class ExplosionBase : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Game::DamageType DamageType = Game::DamageType::Explosion;
    float MaxDamage = 100; ///< at the centre
    float Range = 5;       ///< units
    float MaxForce = 1000; ///< push at the centre

    /// Sets the explosion up for one use: its initiator (may be null) and the objects it leaves alone.
    void Init(HitEntity* initiator, std::vector<Engine::Ref<Engine::SceneObject>> ignored);
    HitEntity* Initiator() const;
    const std::vector<Engine::Ref<Engine::SceneObject>>& Ignored() const { return ignored_; }
    /// True the first time an entity asks during this use, false afterwards.
    bool TryRegisterEntity(const HitEntity& entity);

private:
    Engine::Ref<HitEntity> initiator_;
    std::vector<Engine::Ref<Engine::SceneObject>> ignored_;
    std::vector<Engine::Handle> visited_;
};

class ExplosionSimple : public ExplosionBase {
public:
    /// What one visited target gets.
    struct Message {
        Engine::Vec3 TargetPos{0}; ///< the closest point of the target's bounds
        Engine::Vec3 Direction{0}; ///< unit vector from the explosion to TargetPos
        float Distance = 0;
        float Force = 0;
        float Damage = 0;
    };

    static void Describe(Engine::Fields& fields);

    ForceMultipliers Multipliers;
    Message currentMessage;

    /// Fills currentMessage for a target at `targetPos`: force and damage fall linearly to 0 at the range.
    void FillMessage(Engine::Vec3 targetPos);
};

class FrostExplosion : public ExplosionSimple {};

} // namespace Game
