#include "engine/ui/Text.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Theme.h"

namespace Engine::Ui {

static const bool textRegistered = Register<Text>();

TextFormat FormatFor(const Theme& theme, const WidgetStyle& style, FontLibrary& fonts, float scale) {
    TextFormat format;
    format.Face = fonts.Face(theme.FontFile(style.Font));
    if (!theme.FallbackFont.empty()) format.Fallback = fonts.Face(theme.FontFile(theme.FallbackFont));
    if (!theme.IconFont.empty()) format.Icons = fonts.Face(theme.FontFile(theme.IconFont));
    format.PixelSize = std::max(1, int(std::lround(style.FontSize * scale)));
    format.Colour = style.TextColor;
    format.Palette = &theme.Colors;
    format.Sprites = theme.InlineSprites.Get();
    return format;
}

namespace {
/// The glyphs and icons of a layout, every one in `colour` with its own alpha; pictures and substitute boxes
/// are left out.
void DrawGlyphsIn(DrawList& list, const TextLayout& layout, Vec2 origin, Color colour, float alpha) {
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        if (glyph.Texture || glyph.Missing) continue;
        Color tint = colour;
        tint.a *= glyph.Colour.a * alpha;
        list.Glyph({glyph.Rect.Min + origin, glyph.Rect.Max + origin}, glyph.UvMin, glyph.UvMax, tint);
    }
}
} // namespace

void DrawText(DrawList& list, const TextLayout& layout, Vec2 origin, float alpha) {
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        Color colour = glyph.Colour;
        colour.a *= alpha;
        PixelRect rect{glyph.Rect.Min + origin, glyph.Rect.Max + origin};
        if (glyph.Texture)
            list.Picture(rect, glyph.Texture, glyph.UvMin, glyph.UvMax, {1, 1, 1, colour.a});
        else if (glyph.Missing)
            list.Outline(rect, colour, std::max(1.0f, rect.Size().x * 0.12f));
        else
            list.Glyph(rect, glyph.UvMin, glyph.UvMax, colour);
    }
}

void Text::Rebuild(DrawContext& context) {
    const WidgetStyle& style = context.Style.Style(Style);
    WidgetStyle effective = style;
    if (Font) effective.Font = *Font;
    if (FontSize) effective.FontSize = *FontSize;
    TextFormat format = FormatFor(context.Style, effective, context.Fonts, context.Scale);
    if (Colour) format.Colour = *Colour;
    format.Horizontal = Horizontal;
    format.Vertical = Vertical;
    format.Wrap = Wrap;
    format.LineSpacing = LineSpacing;
    Vec2 box = ScreenRect().Size();
    int smallest = std::max(1, int(std::lround(MinFontSize * context.Scale)));
    layout_.Build(Content, format, box, context.Fonts);
    // Shrinks by a tenth at a time: few tries, and the sizes tried stay few in the glyph cache.
    while (AutoSize && !layout_.Fits() && format.PixelSize > smallest) {
        format.PixelSize = std::max(smallest, int(float(format.PixelSize) * 0.9f));
        layout_.Build(Content, format, box, context.Fonts);
    }
    builtText_ = Content;
    builtBox_ = box;
    builtScale_ = context.Scale;
    builtGeneration_ = context.Fonts.Generation();
    built_ = {Style, Font, FontSize, Colour, Horizontal, Vertical, Wrap, AutoSize, MinFontSize, LineSpacing};
}

bool Text::SameSettings() const {
    // Compared member by member, so that a steady frame builds no copy of the settings.
    return built_.Style == Style && built_.Font == Font && built_.FontSize == FontSize && built_.Colour == Colour &&
           built_.Horizontal == Horizontal && built_.Vertical == Vertical && built_.Wrap == Wrap &&
           built_.AutoSize == AutoSize && built_.MinFontSize == MinFontSize && built_.LineSpacing == LineSpacing;
}

void Text::Populate(DrawContext& context) {
    bool stale = builtText_ != Content || builtBox_ != ScreenRect().Size() || builtScale_ != context.Scale ||
                 builtGeneration_ != context.Fonts.Generation() || !SameSettings();
    if (stale) Rebuild(context);
    if (Halo.a > 0) {
        // Eight copies a little out from the glyph in every direction make a rim that one drop shadow does not:
        // it holds on every side whatever lies behind.
        const float reach = std::max(1.0f, 1.5f * context.Scale);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    DrawGlyphsIn(context.List, layout_, ScreenRect().Min + Vec2(dx, dy) * reach, Halo, context.Alpha);
    }
    DrawText(context.List, layout_, ScreenRect().Min, context.Alpha);
}

} // namespace Engine::Ui
