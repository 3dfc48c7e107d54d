#pragma once
// A piece of text in its rectangle: wrapped UTF-8 with colour tags and inline icons, in a theme style
// ("Title", "Text", ...) that a screen may override field by field. Laid out again only when the text,
// its size or its rectangle changes.

#include "engine/ui/Optional.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widget.h"

#include <string>

namespace Engine::Ui {

class Text : public Widget {
public:
    static void Describe(Fields& fields) {
        fields.Add("Text", &Text::Content)
            .Add("Style", &Text::Style)
            .Add("Font", &Text::Font)
            .Add("FontSize", &Text::FontSize)
            .Add("Color", &Text::Colour)
            .Add("Horizontal", &Text::Horizontal)
            .Add("Vertical", &Text::Vertical)
            .Add("Wrap", &Text::Wrap)
            .Add("AutoSize", &Text::AutoSize)
            .Add("MinFontSize", &Text::MinFontSize)
            .Add("LineSpacing", &Text::LineSpacing)
            .Add("Halo", &Text::Halo)
            .Add("RaycastTarget", &Text::RaycastTarget);
    }
    Text() { RaycastTarget = false; }

    std::string Content;
    std::string Style = "Text";
    std::optional<std::string> Font; ///< a theme font role or a file; the style's by default
    std::optional<float> FontSize;   ///< reference pixels
    std::optional<Color> Colour;
    TextAlign Horizontal = TextAlign::Start;
    TextAlign Vertical = TextAlign::Center;
    bool Wrap = true;
    bool AutoSize = false; ///< shrinks down to MinFontSize until the text fits its rectangle
    float MinFontSize = 18;
    float LineSpacing = 1;
    /// A dark rim drawn round every glyph, for text laid straight over the moving world rather than on a panel:
    /// coloured lines stay readable over the sky, a white wall or a dark street alike. None when transparent.
    Color Halo{0, 0, 0, 0};

    void SetText(std::string_view text) { Content = std::string(text); }
    /// The layout drawn last frame, in screen pixels from the rectangle's corner.
    const TextLayout& Layout() const { return layout_; }
    /// The text did not fit its rectangle at the smallest size allowed.
    bool Overflows() const { return !layout_.Fits(); }

    void Populate(DrawContext& context) override;

private:
    void Rebuild(DrawContext& context);

    TextLayout layout_;
    std::string builtText_;
    Vec2 builtBox_{-1, -1};
    float builtScale_ = 0;
    uint32_t builtGeneration_ = 0;
    // Every authored setting the layout was built with, so that changing any of them lays out again.
    struct Settings {
        std::string Style;
        std::optional<std::string> Font;
        std::optional<float> FontSize;
        std::optional<Color> Colour;
        TextAlign Horizontal, Vertical;
        bool Wrap, AutoSize;
        float MinFontSize, LineSpacing;
        bool operator==(const Settings&) const = default;
    };
    bool SameSettings() const;
    Settings built_;
};

/// Draws the glyphs of a layout at `origin`, substitute boxes included.
void DrawText(DrawList& list, const TextLayout& layout, Vec2 origin, float alpha);

/// A text format from a theme style, at `scale` screen pixels per reference pixel.
TextFormat FormatFor(const class Theme& theme, const struct WidgetStyle& style, FontLibrary& fonts, float scale);

} // namespace Engine::Ui
