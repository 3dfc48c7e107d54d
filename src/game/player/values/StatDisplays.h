#pragma once
// The widgets that show a stat: a horizontal bar and a dial that blink in a colour when the value changes,
// a number, and a bar floating over a character in the world that shows only while it is hurt.

#include "engine/core/Math.h"
#include "game/player/values/CharacterStatDisplay.h"

#include <vector>

namespace Engine {
class Animator;
class WorldText;
namespace Ui {
class Image;
class Slider;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game::Character::Stats {

/// The blinking shared by the bar and the dial: an animator among the children fires "Blink" over an
/// image tinted in the blink's colour; a blink asked for while hidden plays when shown again.
class BlinkingStatDisplay : public CharacterStatDisplay {
public:
    static void Describe(Engine::Fields& fields);

    bool DoSetColor = false;
    Engine::Color BarColor{1, 1, 1, 1};
    Engine::Ref<Engine::Ui::Image> fillImage;
    bool DoBlink = true;
    Engine::Ref<Engine::Animator> BlinkingAnimator;
    Engine::Ref<Engine::Ui::Image> blinkingImage;
    float dx = 0; ///< the shown share of the maximum, 0..1

    void Blink(Engine::Color colour);
    void BlinkRed() { Blink({1, 0, 0, 1}); }
    void BlinkGreen() { Blink({0, 1, 0, 1}); }
    void OnChanged(float amount) override;
    bool BlinkPending() const { return delayedBlink; }

protected:
    void OnWake() override;
    void OnEnable() override;
    /// Finds the animator and its image; the errors name what is missing.
    void FindBlinking();

private:
    bool delayedBlink = false;
};

/// A bar filled from the left: a slider when one is given, else its fill image.
class StatBar : public BlinkingStatDisplay {
public:
    static void Describe(Engine::Fields& fields);

    float fillAmountPercent = 1; ///< the share of the bar that a full stat fills
    Engine::Ref<Engine::Ui::Slider> slider;

    void UpdateDisplayValue() override;

private:
    void OnWake() override;
};

class RadialStatBar : public BlinkingStatDisplay {
public:
    void UpdateDisplayValue() override;
};

/// The value as a whole number.
class StatText : public CharacterStatDisplay {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Text> text;

    void UpdateDisplayValue() override;
    void OnChanged(float) override {}
};

/// Over a character: hidden at full health and at none, else a bar scaled to the share and its percentage.
class WorldStatBar : public CharacterStatDisplay {
public:
    static constexpr const char* ofHundredString = "/100";
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> CamTrf;
    Engine::Ref<Engine::Transform> SpriteFrontTrf;
    Engine::Ref<Engine::WorldText> TextMesh;
    float percentage = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> Children;

    void UpdateDisplayValue() override;
    void OnChanged(float) override {}
    void SetStatBarActive(bool on);

private:
    void OnStart() override;
    bool isSetActive = true;
};

} // namespace Game::Character::Stats
