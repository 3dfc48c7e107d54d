/*
 * Plays a looping pulse on a flat sprite: OnWake takes the object's own sprite or adds one and
 * keeps it, and OnLateUpdate then drives its size and tint from one clock.
 */
#include "game/interface/map/HighlightRing.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/interface/map/MapIcons.h"

#include <cmath>

namespace Game {

static const bool highlightRingRegistered = Engine::Register<HighlightRing>();

void HighlightRing::Describe(Engine::Fields& fields) {
    fields.Add("Picture", &HighlightRing::Picture)
        .Add("Period", &HighlightRing::Period)
        .Add("Growth", &HighlightRing::Growth)
        .Add("Size", &HighlightRing::Size)
        .Add("ColourFrom", &HighlightRing::ColourFrom);
}

void HighlightRing::OnWake() {
    auto* sprite = Get<Engine::SpriteRenderer>();
    if (!sprite) sprite = &Owner().Add<Engine::SpriteRenderer>();
    sprite->Billboard = false;
    sprite->CastShadows = false;
    sprite->SetMaterial(MapIconMaterial(Picture));
    sprite_ = sprite;
}

void HighlightRing::OnLateUpdate() {
    if (!sprite_ || Period <= 0) return;
    // The clock wraps within one period, so t climbs from 0 towards 1: at t 0.5 the default ring
    // is 1.6 * 1.4 = 2.24 across and half faded.
    clock_ = std::fmod(clock_ + Engine::Time::UnscaledDelta(), Period);
    float t = clock_ / Period;
    sprite_->Size = Engine::Vec2(Size * (1 + Growth * t));
    Engine::Color colour = ColourFrom ? ColourFrom->Tint : Engine::Color(1, 1, 1, 1);
    colour.a *= 1 - t;
    sprite_->Tint = colour;
}

} // namespace Game
