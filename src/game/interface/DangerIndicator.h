#pragma once
// A red overlay that pulses at the edges of the screen while the hero is in danger: flying above the ceiling,
// drowning with no strength left to swim, or sitting in a vehicle that sinks. Its label says which, and what gets
// him out of it: a bare "DANGER" over a health bar running down leaves a player guessing why he dies.

#include "engine/scene/Component.h"

#include <string_view>

namespace Engine::Ui {
class Image;
class Text;
} // namespace Engine::Ui

namespace Game::UI {

class DangerIndicator : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> Panel; ///< carries the pulsing image
    Engine::Ref<Engine::Ui::Text> Label;    ///< the words over it, when the panel has any
    float Duration = 1;                     ///< seconds of one fade up or down
    float MaxAlpha = 1, MinAlpha = 0;

    static DangerIndicator* Instance();
    /// Shows the overlay with the danger named; while already shown the label follows the newest call.
    void Activate(std::string_view reason);
    void Deactivate();
    bool IsActive() const { return isActive; }

    static constexpr std::string_view TooHighReason = "TOO HIGH! FLY LOWER";
    static constexpr std::string_view DrowningReason = "DROWNING! GET TO THE SHORE";
    static constexpr std::string_view SinkingReason = "SINKING! GET OUT";

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;

    Engine::Ref<Engine::Ui::Image> panelImage;
    bool isActive = false;
    bool increase = true;
};

} // namespace Game::UI
