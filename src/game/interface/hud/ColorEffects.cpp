/*
 * Applies colour effects on top of an image's own look and takes them off again. The base class
 * captures the image's colour when enabled, hands it to Apply in every late update and puts it
 * back when disabled. The two animation components never touch the image: they change the effect's
 * public values, which its next late update writes out.
 */
#include "game/interface/hud/ColorEffects.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Game {

static const bool colorEffectsRegistered = Engine::Register<UIColorBlackWhite>() && Engine::Register<UIColorShine>() &&
                                           Engine::Register<ShineAnimation>() &&
                                           Engine::Register<BlackWhiteAmimation>();

void UISpriteColorBase::OnEnable() {
    if (!uispriteRenderer) uispriteRenderer = Owner().Get<Engine::Ui::Image>();
    if (!uispriteRenderer) {
        Engine::Log::Warning("'{}' without an image, disabled.", Owner().Name());
        // With nothing captured, OnDisable and OnLateUpdate leave the image alone.
        SetEnabled(false);
        return;
    }
    // Captured afresh at each enable, and every Apply starts from this copy. Starting from the
    // image's current colour would darken it further each frame.
    authoredColour = uispriteRenderer->Colour;
    captured = true;
}

void UISpriteColorBase::OnDisable() {
    if (auto* image = uispriteRenderer.Get(); image && captured) image->Colour = authoredColour;
    captured = false;
}

void UISpriteColorBase::OnLateUpdate() {
    if (auto* image = uispriteRenderer.Get(); image && captured)
        Apply(*image, authoredColour.value_or(Engine::Color{1, 1, 1, 1}));
}

void UIColorBlackWhite::Describe(Engine::Fields& fields) {
    fields.Add("m_MixColorPropertyName", &UIColorBlackWhite::m_MixColorPropertyName)
        .Add("mixFactor", &UIColorBlackWhite::mixFactor);
}

void UIColorBlackWhite::Apply(Engine::Ui::Image& image, Engine::Color authored) {
    // The weights add up to 1, so white stays 1 before dimming. Pure red at full mix has a grey of
    // 0.3 and a dim of 0.65, which gives 0.195 in all three channels; alpha is kept.
    float grey = 0.3f * authored.r + 0.59f * authored.g + 0.11f * authored.b;
    float mix = std::clamp(mixFactor, 0.0f, 1.0f);
    // A greyed picture also steps back a little, so that it reads as not yet reached.
    float dim = 1.0f - 0.35f * mix;
    image.Colour =
        Engine::Color{(authored.r + (grey - authored.r) * mix) * dim, (authored.g + (grey - authored.g) * mix) * dim,
                      (authored.b + (grey - authored.b) * mix) * dim, authored.a};
}

void UIColorShine::Describe(Engine::Fields& fields) {
    fields.Add("m_LocationPropertyName", &UIColorShine::m_LocationPropertyName)
        .Add("m_ShineWidthPropertyName", &UIColorShine::m_ShineWidthPropertyName)
        .Add("m_EmissionPropertyName", &UIColorShine::m_EmissionPropertyName)
        .Add("shinePositon", &UIColorShine::shinePositon)
        .Add("shineWidth", &UIColorShine::shineWidth)
        .Add("shineEmission", &UIColorShine::shineEmission);
}

// The band is separate from the image's colour, so the authored colour is not needed here.
void UIColorShine::Apply(Engine::Ui::Image& image, Engine::Color) {
    image.Shine = {shinePositon, shineWidth, shineEmission};
}

void UIColorShine::OnDisable() {
    // The base class restores only the colour, so the band has to be cleared here or it would stay
    // on the image.
    if (auto* image = uispriteRenderer.Get()) image->Shine = {};
    UISpriteColorBase::OnDisable();
}

void ShineAnimation::Describe(Engine::Fields& fields) {
    fields.Add("animCurve", &ShineAnimation::animCurve)
        .Add("speed", &ShineAnimation::speed)
        .Add("m_UIColorShine", &ShineAnimation::m_UIColorShine);
}

void ShineAnimation::OnFrame() {
    // The time only adds up and is never wrapped here, so whether the sweep repeats depends on how
    // the curve evaluates past its last key. Enabling the component again starts it from 0.
    t += speed * Engine::Time::UnscaledDelta();
    if (auto* shine = m_UIColorShine.Get()) shine->shinePositon = animCurve.Evaluate(t);
}

void BlackWhiteAmimation::Describe(Engine::Fields& fields) {
    fields.Add("speed", &BlackWhiteAmimation::speed).Add("m_UIColor", &BlackWhiteAmimation::m_UIColor);
}

void BlackWhiteAmimation::OnFrame() {
    // Each frame closes a share of the remaining gap, so the change slows as it nears the target.
    // The target is 0 until SetBlackWhite is called, so a mixFactor set by hand fades back to full
    // colour.
    if (auto* colour = m_UIColor.Get())
        colour->mixFactor = Engine::Math::Lerp(colour->mixFactor, targetFactor, Engine::Time::UnscaledDelta() * speed);
}

} // namespace Game
