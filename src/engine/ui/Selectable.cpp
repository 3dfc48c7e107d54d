/*
 * Provides the drawing that controls share: a colour for their state, a smaller rectangle while
 * pressed, a label and a key cap. The text format is made afresh for each draw, but the label and
 * the key each go through a CachedLabel, which lays text out again only when something it compares
 * has changed.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Ui.h"

namespace Engine::Ui {

namespace {
constexpr float PressedShrink = 0.04f; ///< of the control's size, on each side together
constexpr float KeyCapSize = 38;       ///< reference pixels
} // namespace

const TextLayout& CachedLabel::Get(const std::string& text, const TextFormat& format, Vec2 box, FontLibrary& fonts) {
    // The other fields of the format are not compared, so one label must be used with the same
    // vertical alignment and wrapping each time, as both callers here do. A new font generation
    // forces a rebuild even when the text is the same.
    if (text != text_ || box != box_ || format.PixelSize != pixels_ || format.Horizontal != align_ ||
        format.Colour != colour_ || generation_ != fonts.Generation()) {
        layout_.Build(text, format, box, fonts);
        text_ = text;
        box_ = box;
        pixels_ = format.PixelSize;
        align_ = format.Horizontal;
        colour_ = format.Colour;
        generation_ = fonts.Generation();
    }
    return layout_;
}

Color Selectable::StateColour(const WidgetStyle& style) const {
    // Tested first, so a disabled control never shows its pressed colour.
    if (!Interactable) return style.Disabled;
    return Pressed() ? style.Pressed : style.Background;
}

PixelRect Selectable::DrawnRect() const {
    PixelRect rect = ScreenRect();
    if (!Pressed()) return rect;
    // Half the shrink goes on each side, which keeps the centre in place: a width of 200 loses 4
    // at either end and is drawn 192 wide.
    Vec2 inset = rect.Size() * (PressedShrink * 0.5f);
    return {rect.Min + inset, rect.Max - inset};
}

const TextLayout& Selectable::LabelLayout(DrawContext& context, const WidgetStyle& style, const std::string& text,
                                          Vec2 box, TextAlign align) {
    TextFormat format = FormatFor(context.Style, style, context.Fonts, context.Scale);
    format.Horizontal = align;
    format.Vertical = TextAlign::Center;
    format.Wrap = false;
    // The colour is part of what the cache compares, so switching Interactable rebuilds the label
    // with the new alpha.
    if (!Interactable) format.Colour.a *= 0.5f;
    return label_.Get(text, format, box, context.Fonts);
}

void Selectable::DrawLabel(DrawContext& context, const WidgetStyle& style, const std::string& text,
                           const PixelRect& box, TextAlign align) {
    if (text.empty()) return;
    // The context's alpha is applied in drawing and not in the format, so a fade does not lay the
    // text out again at each step.
    DrawText(context.List, LabelLayout(context, style, text, box.Size(), align), box.Min, context.Alpha);
}

void Selectable::DrawKey(DrawContext& context, const PixelRect& area) {
    if (Key.empty() || !Ui::KeyboardInUse()) return;
    const WidgetStyle& style = context.Style.Style(context.Style.KeyCap);
    TextFormat format = FormatFor(context.Style, style, context.Fonts, context.Scale);
    format.Vertical = TextAlign::Center;
    format.Wrap = false;
    float side = KeyCapSize * context.Scale;
    float margin = 6 * context.Scale;
    // Laid out once in a box wider than any key name, then centred in the cap.
    const TextLayout& layout = key_.Get(Key, format, {side * 8, side}, context.Fonts);
    // Never narrower than it is high, so a short name gets a square cap and a longer one widens
    // it.
    float width = std::max(side, layout.Extent().x + style.Padding.x * context.Scale);
    // Astride the control's top edge, where it hides little of the label, and never past the screen's edge.
    Vec2 screen = context.Screen;
    // This is the cap's top right corner. At scale 1, a control whose top is at 500 gets a cap
    // from 481 to 519, unless the screen's edge pushes it down.
    Vec2 high{std::min(area.Max.x - margin, screen.x - margin), std::min(area.Max.y + side * 0.5f, screen.y - margin)};
    PixelRect cap{{high.x - width, high.y - side}, high};
    Color background = style.Background;
    background.a *= context.Alpha;
    context.List.Box(cap, background, style.CornerRadius * context.Scale);
    // Only x needs an offset, since the layout's box is as high as the cap and already centres the
    // text vertically.
    DrawText(context.List, layout, {cap.Min.x + (width - layout.Extent().x) * 0.5f, cap.Min.y}, context.Alpha);
}

} // namespace Engine::Ui
