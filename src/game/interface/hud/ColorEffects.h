#pragma once
// Colour effects on interface images: a blend toward grey (a locked or coming reward) and a sweep of light
// across an image. Each writes its values into the image every frame; an animation drives the values.

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>

namespace Engine::Ui {
class Image;
}

namespace Game {

/// The shared part: the image it works on, taken from its own object.
class UISpriteColorBase : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Image> uispriteRenderer;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    /// Writes the effect's values into the image's colour, starting from the authored one.
    virtual void Apply(Engine::Ui::Image& image, Engine::Color authored) = 0;

private:
    bool captured = false;
    std::optional<Engine::Color> authoredColour; ///< as authored; none leaves the style's colour
};

/// Mixes the image toward its own grey by `mixFactor` (0 colour, 1 grey).
class UIColorBlackWhite : public UISpriteColorBase {
public:
    static void Describe(Engine::Fields& fields);
    std::string m_MixColorPropertyName = "_MixFactor";
    float mixFactor = 0;

private:
    void Apply(Engine::Ui::Image& image, Engine::Color authored) override;
};

/// A band of light at `shinePositon` (0 just left of the image, 1 just right of it) drawn across the image.
class UIColorShine : public UISpriteColorBase {
public:
    static void Describe(Engine::Fields& fields);
    std::string m_LocationPropertyName = "_ShineLocation", m_ShineWidthPropertyName = "_ShineWidth",
                m_EmissionPropertyName = "_EmissionGain";
    float shinePositon = 0;
    float shineWidth = 0.01f;   ///< a share of the image's width
    float shineEmission = 0.3f; ///< 0..1, how white the band is

private:
    void OnDisable() override;
    void Apply(Engine::Ui::Image& image, Engine::Color authored) override;
};

/// Moves the shine along its curve.
class ShineAnimation : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Curve animCurve;
    float speed = 1;
    Engine::Ref<UIColorShine> m_UIColorShine;

private:
    void OnEnable() override { t = 0; }
    void OnFrame() override;
    float t = 0;
};

/// Eases the grey effect in or out.
class BlackWhiteAmimation : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    float speed = 1;
    Engine::Ref<UIColorBlackWhite> m_UIColor;

    void SetBlackWhite(bool on) { targetFactor = on ? 1.0f : 0.0f; }

private:
    void OnFrame() override;
    float targetFactor = 0;
};

} // namespace Game
