#pragma once
// A red overlay that pulses at the edges of the screen while the hero is in danger: flying above the ceiling,
// or drowning with no strength left to swim.

#include "engine/scene/Component.h"

namespace Engine::Ui {
class Image;
}

namespace Game::UI {

class DangerIndicator : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> Panel; ///< carries the pulsing image
    float Duration = 1;                     ///< seconds of one fade up or down
    float MaxAlpha = 1, MinAlpha = 0;

    static DangerIndicator* Instance();
    void Activate();
    void Deactivate();
    bool IsActive() const { return isActive; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;

    Engine::Ref<Engine::Ui::Image> panelImage;
    bool isActive = false;
    bool increase = true;
};

} // namespace Game::UI
