// What a vehicle does when it hits something: the sound of the impact and the damage to both parties.

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/player/Human.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game::Vehicle {

namespace {

TypeOfSound ByStrength(float speed) {
    return speed < DrivableVehicle::StrongHitSpeed ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit;
}

TypeOfSound CarOnCar(float speed) {
    return speed < DrivableVehicle::StrongHitSpeed ? TypeOfSound::CarHitCar : TypeOfSound::StrongCarHit;
}

} // namespace

void DrivableVehicle::Effects(const Engine::Collision& collision) {
    Engine::SceneObject* other = collision.Object();
    if (collision.Contacts.empty() || !other) return;
    const Engine::ContactPoint& first = collision.Contacts.front();
    float s = std::abs(Engine::Math::Dot(collision.RelativeVelocity, first.Normal));
    int layer = other->Layer();
    std::optional<TypeOfSound> sound;
    bool sparks = false;
    if (layer == TerrainLayer()) {
        return;
    } else if (layer == CharacterLayer()) {
        if (s <= HardHitSpeed) return;
        auto* human = other->GetInParent<Character::Human>(true);
        bool robot = other->CompareTag("Player") && human && human->IsTransformer;
        sound = robot ? TypeOfSound::CarHitCar : TypeOfSound::CarHitHuman;
    } else if (layer == SimpleStaticLayer() || layer == ComplexStaticLayer()) {
        sound = ByStrength(s), sparks = true;
    } else if (layer == BigDynamicLayer()) {
        if (s <= HardHitSpeed) return;
        sound = CarOnCar(s), sparks = true;
    } else if (layer == DefaultLayer()) {
        sound = CarOnCar(s), sparks = true;
    } else if (layer == SmallDynamicLayer()) {
        if (s <= SoftHitSpeed) return;
        if (collision.Body) {
            if (collision.Body->Mass() >= 5 || hitTimer >= 0) return;
            hitTimer = 1;
            sound = TypeOfSound::CarHitHuman;
        } else {
            sound = ByStrength(s), sparks = true;
        }
    }
    if (!sound) return;
    if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(first.Point, *sound);
    if (sparks && controller) controller->Particles(collision);
}

// The normal points from the other party toward this vehicle: this one drove into the other when its own speed
// toward the other is the larger share of the two closing on each other.
bool DrivableVehicle::DroveInto(const Engine::Collision& collision) {
    if (collision.Contacts.empty()) return false;
    const Engine::Vec3 normal = collision.Contacts.front().Normal;
    const float mine = -Engine::Math::Dot(collision.Velocity, normal);
    const float theirs = Engine::Math::Dot(collision.Velocity + collision.RelativeVelocity, normal);
    return mine > theirs;
}

void DrivableVehicle::CollisionStep(const Engine::Collision& collision) {
    Effects(collision);
    if (collision.Contacts.empty()) return;
    const Engine::ContactPoint& first = collision.Contacts.front();
    float impact = Engine::Math::Dot(collision.RelativeVelocity, first.Normal);
    if (std::abs(impact) < SpeedForImpact) return;
    // The size of the blow dents, whichever way the first contact's normal faces: a signed value would mend
    // what was struck.
    const float blow = std::abs(impact);
    Engine::SceneObject* other = collision.Object();
    if (!other) return;
    int layer = other->Layer();
    HitEntity* driver = CurrentDriver.Get();
    if (layer == BigDynamicLayer()) {
        VehicleStatus* hit = other->GetInChildren<VehicleStatus>(true);
        if (!hit) hit = other->GetInParent<VehicleStatus>(true);
        // Both cars are dented, but the blow is charged to the driver who drove into the other: a hero rammed
        // by a police car has done nothing wrong, and being charged for it would keep him wanted for as long as
        // they ram him.
        if (hit && hit != GetVehicleStatus())
            hit->OnHit(DamageType::Collision, DroveInto(collision) ? driver : nullptr, blow * DamagePerSpeed,
                       first.Point, Engine::Math::Normalize(first.Point - GetTransform().Position()), 0);
    }
    if (DamagingFromCollision &&
        (layer == ComplexStaticLayer() || layer == SimpleStaticLayer() || layer == TerrainLayer()))
        if (VehicleStatus* own = GetVehicleStatus())
            own->OnHit(DamageType::Collision, driver, blow * DamagePerSpeed, first.Point,
                       Engine::Math::Normalize(first.Normal), 0);
    OnCollisionSpecific(collision);
}

} // namespace Game::Vehicle
