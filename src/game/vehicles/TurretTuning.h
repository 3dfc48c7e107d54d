#pragma once
// The authored handling of a tank's turret gun, the same record for the player's gun and a police driver's, so
// that one tank asset tunes both alike. Each gun lists these fields flat among its own.

#include "engine/scene/Fields.h"

namespace Game::Vehicle {

struct TurretTuning {
    static void Describe(Engine::Fields& fields) {
        fields.Add("FirekickForce", &TurretTuning::FirekickForce)
            .Add("RotationTorque", &TurretTuning::RotationTorque)
            .Add("MainGunSlerpSpeed", &TurretTuning::MainGunSlerpSpeed)
            .Add("MaximumAngularVelocity", &TurretTuning::MaximumAngularVelocity)
            .Add("MaximumRotaitonLimit", &TurretTuning::MaximumRotaitonLimit)
            .Add("MinElevationLimit", &TurretTuning::MinElevationLimit)
            .Add("MaxElevationLimit", &TurretTuning::MaxElevationLimit)
            .Add("UseLimitsForRotation", &TurretTuning::UseLimitsForRotation);
    }

    int FirekickForce = 500;
    int RotationTorque = 100;
    int MainGunSlerpSpeed = 5;
    float MaximumAngularVelocity = 1;
    int MaximumRotaitonLimit = 160; ///< degrees each way
    float MinElevationLimit = 10;   ///< degrees down
    float MaxElevationLimit = 25;   ///< degrees up
    bool UseLimitsForRotation = true;
};

} // namespace Game::Vehicle
