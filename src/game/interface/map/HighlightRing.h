#pragma once
// The pulsing ring under a highlighted map icon: it grows and fades on a loop, in the colour of the icon it
// lies under, so a hidden icon hides its ring too. Runs on unscaled time, since the full map pauses the game.

#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class SpriteRenderer;
}

namespace Game {

class HighlightRing : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::string Picture = "Ring";
    float Period = 1.2f; ///< seconds of one pulse
    float Growth = 0.8f; ///< the ring grows by this share of its size through a pulse
    float Size = 1.6f;   ///< metres across the ring's picture before its scale, at the pulse's start
    Engine::Ref<Engine::SpriteRenderer> ColourFrom; ///< the icon whose colour it takes

private:
    void OnWake() override;
    void OnLateUpdate() override;

    Engine::Ref<Engine::SpriteRenderer> sprite_;
    float clock_ = 0;
};

} // namespace Game
