#pragma once
// How hard a push (a super kick, an explosion) moves each kind of target.

#include "engine/scene/Fields.h"

namespace Game {

struct ForceMultipliers {
    float none = 1.5f;
    float car = 2;
    float motorcycle = 1.5f;
    float human = 5;
    float ragdoll = 5;
    float PDO = 1.5f; ///< a prop that turns physical when hit
    float hevyVehicle = 0.3f;

    static void Describe(Engine::Fields& fields) {
        fields.Add("none", &ForceMultipliers::none)
            .Add("car", &ForceMultipliers::car)
            .Add("motorcycle", &ForceMultipliers::motorcycle)
            .Add("human", &ForceMultipliers::human)
            .Add("ragdoll", &ForceMultipliers::ragdoll)
            .Add("PDO", &ForceMultipliers::PDO)
            .Add("hevyVehicle", &ForceMultipliers::hevyVehicle);
    }
};

} // namespace Game
