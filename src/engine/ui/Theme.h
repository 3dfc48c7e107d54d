#pragma once
// The one look of the interface: fonts, colours and named styles that widgets pick by name, so that a
// screen says only what differs. Read from Config/Theme.json.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/ui/SpriteSheet.h"

#include <map>
#include <string>

namespace Engine::Ui {

/// How one kind of widget looks. Sizes are reference pixels.
struct WidgetStyle {
    static void Describe(Fields& fields) {
        fields.Add("Background", &WidgetStyle::Background)
            .Add("Pressed", &WidgetStyle::Pressed)
            .Add("Disabled", &WidgetStyle::Disabled)
            .Add("Accent", &WidgetStyle::Accent)
            .Add("Outline", &WidgetStyle::Outline)
            .Add("OutlineWidth", &WidgetStyle::OutlineWidth)
            .Add("TextColor", &WidgetStyle::TextColor)
            .Add("Font", &WidgetStyle::Font)
            .Add("FontSize", &WidgetStyle::FontSize)
            .Add("CornerRadius", &WidgetStyle::CornerRadius)
            .Add("Padding", &WidgetStyle::Padding);
    }
    Color Background{0, 0, 0, 0};
    Color Pressed{0, 0, 0, 0};
    Color Disabled{0.3f, 0.3f, 0.3f, 0.6f};
    Color Accent{1, 1, 1, 1}; ///< fills, knobs, the "on" state
    Color Outline{0, 0, 0, 0};
    float OutlineWidth = 0;
    Color TextColor{1, 1, 1, 1};
    std::string Font = "Text";
    float FontSize = 36;
    float CornerRadius = 0;
    Vec2 Padding{24, 12};
};

class Theme : public Asset {
public:
    static void Describe(Fields& fields) {
        fields.Add("Fonts", &Theme::Fonts)
            .Add("FallbackFont", &Theme::FallbackFont)
            .Add("IconFont", &Theme::IconFont)
            .Add("InlineSprites", &Theme::InlineSprites)
            .Add("Colors", &Theme::Colors)
            .Add("Styles", &Theme::Styles)
            .Add("PanelEaseTime", &Theme::PanelEaseTime)
            .Add("PanelRise", &Theme::PanelRise)
            .Add("KeyCap", &Theme::KeyCap)
            .Add("MinTouchSize", &Theme::MinTouchSize);
    }

    std::map<std::string, std::string> Fonts; ///< role ("Title", "Text") to font file
    std::string FallbackFont;                 ///< for characters the chosen font lacks (Cyrillic in titles)
    std::string IconFont;                     ///< icons by code point
    Ref<SpriteSheet> InlineSprites;           ///< pictures that text names in <sprite=...> tags
    std::map<std::string, Color> Colors;
    std::map<std::string, WidgetStyle> Styles;
    float PanelEaseTime = 0.25f;   ///< seconds of unscaled time for a panel to ease in
    float PanelRise = 40;          ///< reference pixels a panel rises while it eases in
    float MinTouchSize = 9;        ///< millimetres: a control smaller than this is hit in a box this big around it
    std::string KeyCap = "KeyCap"; ///< the style of the key shown on controls while a keyboard is in use

    /// The named style, or the plain default when there is none (the checker reports such names).
    const WidgetStyle& Style(const std::string& name) const;
    bool HasStyle(const std::string& name) const { return Styles.count(name) != 0; }
    /// A colour of the palette by name, or `otherwise`.
    Color Colour(const std::string& name, Color otherwise = {1, 1, 1, 1}) const {
        auto found = Colors.find(name);
        return found == Colors.end() ? otherwise : found->second;
    }
    /// The font file of a role; a role that is not listed is taken as a file path.
    const std::string& FontFile(const std::string& role) const;

    /// The game's theme; a built-in plain one when Config/Theme is missing.
    static const Theme& Current();
    static constexpr const char* AssetPath = "Config/Theme";
};

} // namespace Engine::Ui
