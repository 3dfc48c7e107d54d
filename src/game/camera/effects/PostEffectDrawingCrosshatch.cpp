/*
 * Draws the hatching through a screen filter: OnStart publishes this component's Width as the
 * shared width, and OnFrame copies the shared width back, creates the filter when there is none
 * and refreshes its shader properties. OnDisable destroys the filter, and a later OnFrame would
 * build a new one.
 */
#include "game/camera/effects/PostEffectDrawingCrosshatch.h"

#include "engine/render/Screen.h"
#include "engine/render/ScreenFilter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace Game::PostEffect {

static const bool crosshatchRegistered = Engine::Register<PostEffectDrawingCrosshatch>();

void PostEffectDrawingCrosshatch::Describe(Engine::Fields& fields) {
    fields.Add("Width", &PostEffectDrawingCrosshatch::Width);
}

void PostEffectDrawingCrosshatch::OnStart() { ChangeWidth = Width; }

void PostEffectDrawingCrosshatch::OnFrame() {
    // The shared value wins, so a number written to Width after the start lasts only until this
    // line.
    Width = ChangeWidth;
    if (!scMaterial) {
        scMaterial = &Owner().Add<Engine::ScreenFilter>();
        scMaterial->Shader = ScShader;
    }
    timeX += Engine::Time::Delta();
    if (timeX > 100) timeX = 0;
    Engine::IVec2 screen = Engine::Screen::Size();
    scMaterial->Properties.insert_or_assign("_TimeX", Engine::Vec4(timeX, 0, 0, 0));
    scMaterial->Properties.insert_or_assign("_Distortion", Engine::Vec4(Width, 0, 0, 0));
    scMaterial->Properties.insert_or_assign("_ScreenResolution", Engine::Vec4(float(screen.x), float(screen.y), 0, 0));
}

void PostEffectDrawingCrosshatch::OnDisable() {
    // Destroyed, it is no longer drawn from this frame on.
    if (scMaterial) Engine::Destroy(*scMaterial);
    scMaterial = nullptr;
}

} // namespace Game::PostEffect
