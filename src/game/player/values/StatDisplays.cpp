/*
 * Draws a stat from the current and max values of its base class, in one UpdateDisplayValue per
 * widget. The two bars on BlinkingStatDisplay also flash on a change: OnChanged calls Blink, which
 * either triggers the animator or leaves a flag for OnEnable to pick up. References left unset are
 * mostly looked up among the widget's own object and children, and those that stay missing are
 * logged or skipped.
 */
#include "game/player/values/StatDisplays.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace Game::Character::Stats {

static const bool registered = Engine::Register<StatBar>() && Engine::Register<RadialStatBar>() &&
                               Engine::Register<StatText>() && Engine::Register<WorldStatBar>();

void BlinkingStatDisplay::Describe(Engine::Fields& fields) {
    CharacterStatDisplay::Describe(fields);
    fields.Add("DoSetColor", &BlinkingStatDisplay::DoSetColor)
        .Add("BarColor", &BlinkingStatDisplay::BarColor)
        .Add("fillImage", &BlinkingStatDisplay::fillImage)
        .Add("DoBlink", &BlinkingStatDisplay::DoBlink)
        .Add("BlinkingAnimator", &BlinkingStatDisplay::BlinkingAnimator)
        .Add("blinkingImage", &BlinkingStatDisplay::blinkingImage);
}

// References that are already set are kept. The image is sought on the animator's own object, so
// it can't be found without the animator.
void BlinkingStatDisplay::FindBlinking() {
    if (!BlinkingAnimator) BlinkingAnimator = GetInChildren<Engine::Animator>(true);
    if (!BlinkingAnimator) {
        Engine::Log::Error("{}: Can't find blinkingAnimator", DebugName());
        return;
    }
    if (!blinkingImage) blinkingImage = BlinkingAnimator->Get<Engine::Ui::Image>();
    if (!blinkingImage) Engine::Log::Error("{}: Can't find blinkingImage", DebugName());
}

void BlinkingStatDisplay::OnWake() {
    FindBlinking();
    CharacterStatDisplay::OnWake();
}

void BlinkingStatDisplay::OnEnable() {
    if (!delayedBlink || !blinkingImage) return;
    // Cleared before the call, because Blink sets the flag again if the widget still isn't active.
    delayedBlink = false;
    // Blink has already put the requested colour on the image if DoSetColor is on, so a red blink
    // asked for while hidden plays red. BarColor serves only when the image has no colour of its
    // own.
    Blink(blinkingImage->Colour.value_or(BarColor));
}

void BlinkingStatDisplay::Blink(Engine::Color colour) {
    if (!BlinkingAnimator || !blinkingImage) return;
    // The animator fades the flash in and out; the image only gives its colour.
    if (DoSetColor) blinkingImage->Colour = Engine::Color{colour.r, colour.g, colour.b, 1};
    // However many blinks are asked for while hidden, one flag remembers them, so a single flash
    // plays later, in the last colour set.
    if (!IsActiveAndEnabled()) {
        delayedBlink = true;
        return;
    }
    // Asked for again while it plays (a tired hero holding the sprint key, every step), the flash runs on to
    // its end rather than starting over and never showing.
    if (BlinkingAnimator->GetCurrentStateInfo(0).IsName("Blink")) return;
    BlinkingAnimator->SetTrigger("Blink");
}

void BlinkingStatDisplay::OnChanged(float) {
    if (DoBlink) Blink(BarColor);
}

void StatBar::Describe(Engine::Fields& fields) {
    BlinkingStatDisplay::Describe(fields);
    fields.Add("fillAmountPercent", &StatBar::fillAmountPercent).Add("slider", &StatBar::slider);
}

void StatBar::OnWake() {
    // A missing image costs only the tint; the blink set-up below still runs.
    if (DoSetColor) {
        if (!fillImage)
            Engine::Log::Error("{}: Can't set the color because can't find Image", DebugName());
        else
            fillImage->Colour = BarColor;
    }
    BlinkingStatDisplay::OnWake();
}

// The slider is searched for only when neither it nor a fill image is given. If both are present,
// both are filled.
void StatBar::UpdateDisplayValue() {
    if (!slider && !fillImage) slider = GetInChildren<Engine::Ui::Slider>(true);
    if (!slider && !fillImage) {
        Engine::Log::Error("{}: Can't find Slider", DebugName());
        SetEnabled(false);
        return;
    }
    // A maximum of 0 or less shows an empty bar and avoids the division. With current 50, max 100
    // and fillAmountPercent 0.5, dx is 0.5 and the bar is filled to 0.25.
    dx = max > 0 ? Engine::Math::Clamp01(current / max) : 0;
    if (auto* bar = slider.Get()) bar->Set(fillAmountPercent * dx);
    if (auto* image = fillImage.Get()) image->SetFillAmount(fillAmountPercent * dx);
}

// Uses the full circle of its image without a scaling share, and shows nothing if there is no
// image.
void RadialStatBar::UpdateDisplayValue() {
    dx = max > 0 ? Engine::Math::Clamp01(current / max) : 0;
    if (auto* image = fillImage.Get()) image->SetFillAmount(dx);
}

void StatText::Describe(Engine::Fields& fields) {
    CharacterStatDisplay::Describe(fields);
    fields.Add("text", &StatText::text);
}

void StatText::UpdateDisplayValue() {
    if (!text) text = Get<Engine::Ui::Text>();
    if (!text) {
        Engine::Log::Error("{}: Can't find Text", DebugName());
        SetEnabled(false);
        return;
    }
    // Rounds to the nearest whole number, so 99.6 reads "100" and 0.4 reads "0".
    text->SetText(fmt::format("{:.0f}", current));
}

void WorldStatBar::Describe(Engine::Fields& fields) {
    CharacterStatDisplay::Describe(fields);
    fields.Add("CamTrf", &WorldStatBar::CamTrf)
        .Add("SpriteFrontTrf", &WorldStatBar::SpriteFrontTrf)
        .Add("TextMesh", &WorldStatBar::TextMesh)
        .Add("Children", &WorldStatBar::Children);
}

// Fills in only what was left unset. Without a main camera CamTrf stays empty and the bar keeps
// its rotation.
void WorldStatBar::OnStart() {
    if (!CamTrf)
        if (Engine::Camera* camera = Engine::Camera::Main()) CamTrf = camera->GetTransform();
    if (!TextMesh) TextMesh = GetInChildren<Engine::WorldText>(true);
    if (Children.empty())
        for (size_t i = 0; i < GetTransform().ChildCount(); ++i) Children.emplace_back(GetTransform().Child(i).Owner());
}

void WorldStatBar::UpdateDisplayValue() {
    // Past this check current lies strictly between 0 and max, so the division below is sound and
    // the share needs no clamp. With 30 of 120 the front sprite gets an x scale of 0.25 and the
    // label reads "25/100".
    if (current <= 0 || current >= max) {
        SetStatBarActive(false);
        return;
    }
    SetStatBarActive(true);
    percentage = current / max;
    if (auto* front = SpriteFrontTrf.Get()) {
        Engine::Vec3 scale = front->LocalScale();
        front->SetLocalScale({percentage, scale.y, scale.z});
    }
    if (auto* label = TextMesh.Get()) label->Text = fmt::format("{:.0f}{}", percentage * 100, ofHundredString);
    if (auto* camera = CamTrf.Get()) GetTransform().SetRotation(camera->Rotation());
}

void WorldStatBar::SetStatBarActive(bool on) {
    // Updates that don't change the visibility leave the children untouched. The children are
    // switched rather than this object, so the bar can keep updating and show itself again.
    if (on == isSetActive) return;
    for (auto& child : Children)
        if (child) child->SetActive(on);
    isSetActive = on;
}

} // namespace Game::Character::Stats
