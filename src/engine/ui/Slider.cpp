/*
 * Turns a finger's position into a value and draws the bar, fill and knob that show it. The
 * pointer handlers and outside code both end in Set. Input and drawing share Track, so position
 * and value convert the same way in both directions.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/Theme.h"

namespace Engine::Ui {

static const bool sliderRegistered = Register<Slider>();

void Slider::Set(float value) {
    float low = std::min(Min, Max), high = std::max(Min, Max);
    value = Math::Clamp(value, low, high);
    if (WholeNumbers) value = std::round(value);
    // Also ends the loop when a handler sets the same value back; value_ is stored before the
    // handlers run, so they read the new one.
    if (value == value_) return;
    value_ = value;
    Changed(value);
    for (const OperationCall& call : OnChangedCalls) call.Call(value);
}

PixelRect Slider::Track() const {
    // The knob is as tall as the control; the track runs between the knob's centres at either end.
    const PixelRect& rect = ScreenRect();
    // A control 200 wide and 40 high at x = 0 has a track from 20 to 180.
    float knob = rect.Size().y;
    return {{rect.Min.x + knob * 0.5f, rect.Min.y}, {rect.Max.x - knob * 0.5f, rect.Max.y}};
}

void Slider::SetFromPointer(Vec2 position) {
    if (!Interactable) return;
    PixelRect track = Track();
    // On that track, x = 60 gives (60 - 20) / 160 = 0.25. A control no wider than it is high has
    // no track to divide by and asks for Min.
    float t = track.Size().x > 0 ? Math::Clamp01((position.x - track.Min.x) / track.Size().x) : 0;
    Set(Min + (Max - Min) * t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    // Counts the finger, which Pressed needs for the larger knob.
    Selectable::OnPointerDown(event);
    SetFromPointer(event.Position);
}

void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event.Position); }

void Slider::Populate(DrawContext& context) {
    const WidgetStyle& style = context.Style.Style(Style);
    auto faded = [&](Color c) {
        c.a *= context.Alpha * (Interactable ? 1.0f : 0.5f);
        return c;
    };
    const PixelRect& rect = ScreenRect();
    PixelRect track = Track();
    float thickness = std::max(4.0f, rect.Size().y * 0.22f);
    float y = rect.Center().y;
    PixelRect bar{{rect.Min.x, y - thickness * 0.5f}, {rect.Max.x, y + thickness * 0.5f}};
    context.List.Box(bar, faded(style.Background), thickness * 0.5f);
    float knobX = track.Min.x + track.Size().x * Normalized();
    context.List.Box({bar.Min, {knobX, bar.Max.y}}, faded(style.Accent), thickness * 0.5f);
    float knob = rect.Size().y * (Pressed() ? 0.8f : 0.7f);
    Vec2 centre{knobX, y};
    context.List.Box({centre - knob * 0.5f, centre + knob * 0.5f}, faded(style.TextColor), knob * 0.5f);
    DrawKey(context, rect);
}

} // namespace Engine::Ui
