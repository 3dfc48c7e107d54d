#pragma once
// The hit box of whoever sits at a vehicle's wheel. The hero's forwards every hit to the hero; a driver of the
// city's takes the hits on its own, with the health, defence and side of the person in the seat. In an
// armoured vehicle nothing but an instant kill gets through, except to the hero in robot form.

#include "game/damage/HitEntity.h"
#include "game/framework/pools/IInitable.h"

namespace Game {

class DummyDriver;
namespace Character {
class Player;
}

class DriverStatus : public HitEntity {
public:
    static void Describe(Engine::Fields& fields);

    bool IsPlayer = false;
    bool InArmoredVehicle = false;
    Engine::Ref<Engine::SceneObject> driver;
    Engine::Ref<DummyDriver> dummyDriver;
    Engine::Ref<Character::Player> playerScript;

    /// Who is behind a blow or a seat: the hero for his own hit box at the wheel, anyone else as given.
    static const HitEntity* Behind(const HitEntity* entity);

    /// Takes its values from the person in the seat: the hero, or a character of the city.
    void Init(Engine::SceneObject& driverObject, bool vulnerable);
    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    /// The hero drowns in a sinking vehicle as he would in the water.
    void Drowning(float waterHeight, float drowningDamageCounter) override;
    void OnDie() override;
};

} // namespace Game
