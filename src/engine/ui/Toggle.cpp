/*
 * Switches a toggle's state and draws it as a box with a label and a pill-shaped switch. A click
 * reaches Activate, which decides whether a flip is allowed, and Set then stores the value and
 * tells listeners. Populate reads the state anew each time it draws.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Theme.h"

namespace Engine::Ui {

static const bool toggleRegistered = Register<Toggle>();

void Toggle::Set(bool on) {
    if (on == on_) return;
    on_ = on;
    // Siblings go off before Changed(true) is raised here, so their listeners hear false first.
    // The recursion ends at once, because Set(false) skips this loop.
    if (on && Exclusive)
        if (SceneObject* parent = Owner().ParentObject())
            for (size_t i = 0; i < parent->ChildCount(); ++i)
                if (Toggle* sibling = parent->ChildObject(i).Get<Toggle>();
                    sibling && sibling != this && sibling->Exclusive)
                    sibling->Set(false);
    Changed(on);
}

void Toggle::Activate() {
    if (!Interactable || (Exclusive && on_)) return;
    Set(!on_);
}

void Toggle::Populate(DrawContext& context) {
    const WidgetStyle& style = context.Style.Style(Style);
    PixelRect rect = DrawnRect();
    float radius = style.CornerRadius * context.Scale;
    auto faded = [&](Color c) {
        c.a *= context.Alpha;
        return c;
    };
    context.List.Box(rect, faded(StateColour(style)), radius);
    Vec2 padding = style.Padding * context.Scale;
    // The switch is a pill twice as wide as high at the right end.
    float height = std::min(rect.Size().y - 2 * padding.y, 56 * context.Scale);
    // At scale 1, a rectangle 100 high with padding 12 gives height min(76, 56) = 56, width 100.8
    // and a knob of 44.8, which sits 5.6 inside the track's end.
    float width = height * 1.8f;
    Vec2 centre{rect.Max.x - padding.x - width * 0.5f, rect.Center().y};
    PixelRect track{centre - Vec2(width, height) * 0.5f, centre + Vec2(width, height) * 0.5f};
    Color off = style.Disabled;
    context.List.Box(track, faded(on_ ? style.Accent : off), height * 0.5f);
    float knob = height * 0.8f;
    float knobX = on_ ? track.Max.x - height * 0.5f : track.Min.x + height * 0.5f;
    Vec2 knobCentre{knobX, centre.y};
    context.List.Box({knobCentre - knob * 0.5f, knobCentre + knob * 0.5f}, faded(style.TextColor), knob * 0.5f);
    PixelRect labelBox{rect.Min + padding, {track.Min.x - padding.x, rect.Max.y - padding.y}};
    DrawLabel(context, style, Label, labelBox, TextAlign::Start);
    DrawKey(context, labelBox);
}

} // namespace Engine::Ui
