#pragma once
// A drawn look for a camera: the picture turns into pen hatching on paper, darker tones taking more layers
// of strokes. Put it on the camera's object; its pass is made when it starts and goes when it is switched off.

#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class ScreenFilter;
}

namespace Game::PostEffect {

class PostEffectDrawingCrosshatch : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    /// The stroke width every hatching camera takes each frame; set from Width when one starts.
    static inline float ChangeWidth = 2;
    static constexpr const char* ScShader = "PostEffect/Drawing_Crosshatch.frag";

    float Width = 2; ///< screen pixels per stroke; the strokes lie four widths apart

private:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    float timeX = 1; ///< drives the strokes' slow wobble; back to 0 past 100
    Engine::Ref<Engine::ScreenFilter> scMaterial;
};

} // namespace Game::PostEffect
