#include "engine/ui/Selectable.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Ui.h"

namespace Engine {

namespace {
constexpr float PressedShrink = 0.04f; ///< of the control's size, on each side together
constexpr float KeyCapSize = 44;       ///< reference pixels
} // namespace

const TextLayout& CachedLabel::Get(const std::string& text, const TextFormat& format, Vec2 box, FontLibrary& fonts) {
    if (text != text_ || box != box_ || format.PixelSize != pixels_ || generation_ != fonts.Generation()) {
        layout_.Build(text, format, box, fonts);
        text_ = text;
        box_ = box;
        pixels_ = format.PixelSize;
        generation_ = fonts.Generation();
    }
    return layout_;
}

Color Selectable::StateColour(const WidgetStyle& style) const {
    if (!Interactable) return style.Disabled;
    return Pressed() ? style.Pressed : style.Background;
}

PixelRect Selectable::DrawnRect() const {
    PixelRect rect = ScreenRect();
    if (!Pressed()) return rect;
    Vec2 inset = rect.Size() * (PressedShrink * 0.5f);
    return {rect.Min + inset, rect.Max - inset};
}

void Selectable::DrawLabel(DrawContext& context, const WidgetStyle& style, const std::string& text,
                           const PixelRect& box, TextAlign align) {
    if (text.empty()) return;
    TextFormat format = FormatFor(context.Style, style, context.Fonts, context.Scale);
    format.Horizontal = align;
    format.Vertical = TextAlign::Center;
    format.Wrap = false;
    if (!Interactable) format.Colour.a *= 0.5f;
    const TextLayout& layout = label_.Get(text, format, box.Size(), context.Fonts);
    DrawText(context.List, layout, box.Min, context.Alpha);
}

void Selectable::DrawKey(DrawContext& context, const PixelRect& area) {
    if (Key.empty() || !Ui::KeyboardInUse()) return;
    const WidgetStyle& style = context.Style.Style(context.Style.KeyCap);
    TextFormat format = FormatFor(context.Style, style, context.Fonts, context.Scale);
    format.Horizontal = format.Vertical = TextAlign::Center;
    format.Wrap = false;
    float side = KeyCapSize * context.Scale;
    const TextLayout& probe = key_.Get(Key, format, {side, side}, context.Fonts);
    float width = std::max(side, probe.Extent().x + style.Padding.x * context.Scale);
    const PixelRect& rect = area;
    // Inside the control's corner, so that the cap is never cut off by the screen edge.
    PixelRect cap{{rect.Max.x - width - 6 * context.Scale, rect.Max.y - side - 6 * context.Scale},
                  {rect.Max.x - 6 * context.Scale, rect.Max.y - 6 * context.Scale}};
    Color background = style.Background;
    background.a *= context.Alpha;
    context.List.Box(cap, background, style.CornerRadius * context.Scale);
    const TextLayout& layout = key_.Get(Key, format, cap.Size(), context.Fonts);
    DrawText(context.List, layout, cap.Min, context.Alpha);
}

} // namespace Engine
