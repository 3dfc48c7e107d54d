/*
 * Derives the sky's angle afresh from the game clock on each fixed step, so no rounding error
 * builds up.
 */
#include "game/framework/SkyboxRotate.h"

#include "engine/render/Atmosphere.h"
#include "engine/scene/Time.h"

namespace Game {

static const bool skyboxRotateRegistered = Engine::Register<SkyboxRotate>();

void SkyboxRotate::OnFixedStep() {
    Engine::Atmosphere::Current().Rotation = float(Engine::Time::Now()) * DegreesPerSecond;
}

} // namespace Game
