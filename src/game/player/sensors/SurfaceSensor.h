#pragma once
// The water sensor plus a ray probe straight down: whether ground or a water surface lies below the body, and
// at which height. The animation controller stands the body on what it finds.

#include "engine/physics/Physics.h"
#include "game/player/sensors/WaterSensor.h"

#include <array>
#include <optional>
#include <vector>

namespace Game::Character {

class SurfaceSensor : public WaterSensor {
public:
    static constexpr int MaxHits = 10;

    static void Describe(Engine::Fields& fields);

    bool PSS_DebugLog = false;
    Engine::LayerMask SurfaceLayerMask = Engine::LayerMask::All();
    Engine::Vec3 TransformPositionOffset{0, 0, 0}; ///< metres, probe origin from the object's position
    float CheckingRayLenght = 3;                   ///< metres

    bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
    void SetAboveGround(bool above) { currSurfaceStatePack.AboveGround = above; }
    float CurrGroundSurfaceHeight() const { return groundHeight; }
    const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }
    /// How far under the object's position the nearest ground or water surface lies, probed down to `below` metres
    /// instead of the probe's own length; none when nothing is that near. The flags and heights stay those of the
    /// last step's probe.
    std::optional<float> SurfaceWithin(float below) const;

protected:
    void OnWake() override;
    void CheckSurface() override;

    std::vector<Engine::RaycastHit> surfaceRaycastHits;
    std::array<Engine::RaycastHit, MaxHits> currentHits;
    float groundHeight = defaultSurfaceHeight; ///< metres, the highest ground the last probe that found any hit
};

} // namespace Game::Character

namespace Game::Character {

class Player;

/// The player's ground and water sensor: it also drowns a player seated in a sinking vehicle and tells the
/// underwater effect where the surface is.
class PlayerSurfaceSensor : public SurfaceSensor {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Character::Player> player;

    void Init() override;
    void OnResurrect(float resurrectionTime);

private:
    void OnFixedStep() override;
};

} // namespace Game::Character
