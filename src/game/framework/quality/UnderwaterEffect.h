#pragma once
// Murky water round the camera once it dips under the surface: close fog of the water's colour and a
// cleared background of the same colour. Above water the quality fog comes back. The player's surface
// sensor writes the water height every fixed step while it is in or above water.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace Engine {
class Camera;
}

namespace Game {

class UnderwaterEffect : public Engine::Component {
public:
    Engine::Color FogColor = Engine::Color::Hex(0x1F5A66);
    float FogStartDistance = 18;

    static void Describe(Engine::Fields& fields) {
        fields.Add("FogColor", &UnderwaterEffect::FogColor);
        fields.Add("FogStartDistance", &UnderwaterEffect::FogStartDistance);
    }

    /// The one that woke, else the one found in the loaded scenes; null when there is none.
    static UnderwaterEffect* Instance();
    /// Height of the water surface; the effect turns off and forgets it as soon as the camera is above.
    void SetDepth(float d) { depth_ = d; }
    bool EffectEnabled() const { return effectEnabled_; }

    static constexpr float NoWater = -1000;

private:
    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;

    Engine::Color normalColor_;
    Engine::Ref<Engine::Camera> gameCamera_;
    float depth_ = NoWater;
    bool effectEnabled_ = false;
};

} // namespace Game
