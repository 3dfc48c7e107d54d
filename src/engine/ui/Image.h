#pragma once
// A coloured shape in its rectangle: a rounded panel, a bar or dial filled by an amount, an icon from the
// icon font, a sprite from a sprite sheet (nine-sliced when it has borders), a picture from a texture
// (a render texture's id, with a uv rectangle), or a picture that the build baked (a view of the city).

#include "engine/ui/IconCode.h"
#include "engine/ui/Optional.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/Widget.h"

#include <string>

namespace Engine::Ui {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Widget {
public:
    static void Describe(Fields& fields) {
        fields.Add("Style", &Image::Style)
            .Add("Color", &Image::Colour)
            .Add("Track", &Image::Track)
            .Add("CornerRadius", &Image::CornerRadius)
            .Add("Fill", &Image::Fill)
            .Add("FillAmount", &Image::FillAmount)
            .Add("Icon", &Image::Icon)
            .Add("RingWidth", &Image::RingWidth)
            .Add("SoftEdge", &Image::SoftEdge)
            .Add("IconScale", &Image::IconScale)
            .Add("Sheet", &Image::Sheet)
            .Add("Sprite", &Image::Sprite)
            .Add("Texture", &Image::Texture)
            .Add("Uv", &Image::Uv)
            .Add("Picture", &Image::Picture)
            .Add("RaycastTarget", &Image::RaycastTarget);
    }

    std::string Style;                 ///< a theme style; none draws plain white
    std::optional<Color> Colour;       ///< the shape, the fill or the tint; the style's background or accent by default
    std::optional<Color> Track;        ///< behind a fill; the style's background by default
    std::optional<float> CornerRadius; ///< reference pixels; the style's by default
    FillMethod Fill = FillMethod::None;
    float FillAmount = 1; ///< 0..1; a radial fill turns clockwise from the top
    IconCode Icon;        ///< from the icon font; none by default
    float RingWidth = 0;  ///< reference pixels: the shape, or a fill, drawn as a ring of this width
    float SoftEdge = 0;   ///< reference pixels: a plain shape drawn as a glow fading inwards over this width
    float IconScale = 1;  ///< of the smaller side of the rectangle
    Ref<SpriteSheet> Sheet;
    std::string Sprite;   ///< a sprite of the sheet
    uint32_t Texture = 0; ///< a GL texture name from the render layer; 0 for none
    Vec4 Uv{0, 0, 1, 1};  ///< the part of the texture shown: min u, min v, max u, max v
    /// A PNG under the baked content, without its extension (pictures/Harbour): read when first drawn and
    /// drawn to cover the rectangle, its middle kept and its sides or top and bottom cut so that it keeps its
    /// shape on any screen. Nothing is drawn while the file is missing, so what lies beneath shows.
    std::string Picture;

    /// A band of light drawn over a plain shape or ring, set from code: its centre runs from just left of
    /// the shape (0) to just right of it (1); elsewhere nothing is drawn.
    struct Sheen {
        float Location = -1;
        float Width = 0.2f; ///< a share of the shape's width
        float Gain = 0;     ///< 0..1, the band's whiteness
    };
    Sheen Shine;

    void SetFillAmount(float amount) { FillAmount = Math::Clamp01(amount); }
    void Populate(DrawContext& context) override;

private:
    void DrawSprite(DrawContext& context, const SpriteSheet& sheet, const SpriteFrame& frame, Color tint);
    void DrawShine(DrawContext& context, float radius, float ringWidth) const;
    void DrawPicture(DrawContext& context) const;
};

} // namespace Engine::Ui
