#pragma once
// What the hero's kick and his rope's yank do to the people and vehicles they meet, beside the push itself.

namespace Engine {
class RigidBody;
}

namespace Game {
class HitEntity;
class HumanoidStatusNPC;
} // namespace Game

namespace Game::Character {

/// The person struck turns to fight the hero, then goes back to his walk once the fight is over.
void TurnOnHero(HumanoidStatusNPC& person, HitEntity& hero);

enum class StruckVehicle { None, Car, Motorcycle, Other };

/// A car lets go of its brakes; a motorbike loses its upright hold and throws off the rider the traffic put
/// on it. Tells which of them the body was, another kind of vehicle, or none at all.
StruckVehicle LoosenStruckVehicle(Engine::RigidBody& body, HitEntity& hero);

} // namespace Game::Character
