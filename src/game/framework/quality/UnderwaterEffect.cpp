/*
 * Compares the camera's height with the last reported water height each frame and switches fog and
 * background when the camera crosses the surface. The flag effectEnabled_ makes each crossing act
 * once. Leaving the water hands the fog back to QualityManager.
 */
#include "game/framework/quality/UnderwaterEffect.h"

#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"
#include "game/framework/quality/QualityManager.h"

namespace Game {

static const bool underwaterEffectRegistered = Engine::Register<UnderwaterEffect>();

UnderwaterEffect* UnderwaterEffect::Instance() { return RegisteredOrFound<UnderwaterEffect>(); }

void UnderwaterEffect::OnWake() {
    Registered<UnderwaterEffect>() = this;
    // Taken on waking, before this component can tint the fog, so there is a colour to return to.
    normalColor_ = Engine::Atmosphere::Current().FogColor;
}

void UnderwaterEffect::OnStart() { gameCamera_ = Engine::Camera::Main(); }

void UnderwaterEffect::OnFrame() {
    if (!gameCamera_) gameCamera_ = Engine::Camera::Main();
    Engine::Atmosphere& atmosphere = Engine::Atmosphere::Current();
    // The 0.1 margin puts the switch just below the surface: with water at 10, the effect starts
    // once the camera is at 9.9 or lower. Without a camera it counts as above water.
    bool under = gameCamera_ && depth_ >= gameCamera_->Owner().GetTransform().Position().y + 0.1f;
    if (under) {
        if (effectEnabled_) return;
        effectEnabled_ = true;
        atmosphere.Fog = true;
        atmosphere.FogEnd = FogStartDistance;
        // With the default distance of 18, fog begins at 4.5 and is complete at 18.
        atmosphere.FogStart = FogStartDistance * 0.25f;
        atmosphere.FogColor = FogColor;
        gameCamera_->Clear = Engine::ClearMode::SolidColor;
        gameCamera_->Background = FogColor;
        return;
    }
    if (!effectEnabled_) return;
    effectEnabled_ = false;
    atmosphere.FogColor = normalColor_;
    // Restores the fog switch and distances for the stored level, but not the colour, which is why
    // that is set separately above.
    QualityManager::ChangeFog(false);
    if (gameCamera_) gameCamera_->Clear = Engine::ClearMode::Sky;
    // At -1000 the test stays false for any normal camera height until SetDepth reports water
    // again.
    depth_ = NoWater;
}

} // namespace Game
