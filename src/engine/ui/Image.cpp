/*
 * Draws one widget in whichever form its fields ask for. Populate tests the sources in a fixed
 * order (sheet, baked picture, texture, icon) and the first one set takes over, even if it then
 * has nothing to draw. Without a source it draws a soft edge, ring or box, or a track with a fill
 * on top. Colours are multiplied by the context's alpha through Faded, and lengths in reference
 * pixels by the context's scale.
 */
#include "engine/ui/Image.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/render/Image.h"
#include "engine/render/gl/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Theme.h"

#include <algorithm>
#include <map>
#include <memory>

namespace Engine::Ui {

static const bool imageRegistered = Register<Image>();

namespace {
Color Faded(Color colour, float alpha) {
    colour.a *= alpha;
    return colour;
}

/// A baked picture's texture, read on first use and kept for the run; none when its file cannot be read
/// (asked once). The pixels are let go once they are on the device and read again for a new one.
const Texture* BakedPicture(const std::string& name) {
    static RunStatic<std::map<std::string, std::shared_ptr<Texture>>> pictures;
    // The empty entry is made before the file is read, so a failed read leaves null behind and
    // later calls return it without touching the disk or logging again.
    auto [found, added] = pictures->try_emplace(name);
    if (!added) return found->second.get();
    const std::string path = (Assets::BakeRoot() / (name + ".png")).string();
    auto read = [path] {
        std::optional<Engine::Image> image = Engine::Image::ReadPng(path);
        // PNG rows run from the top down; flipped, v grows upwards like the screen's y, which
        // DrawPicture counts on.
        if (image) image->FlipRows();
        return image;
    };
    std::optional<Engine::Image> first = read();
    if (!first) {
        Log::Warning("no baked picture {}", path);
        return nullptr;
    }
    const int width = first->Width, height = first->Height;
    auto kept = std::make_shared<std::optional<Engine::Image>>(std::move(first));
    // The first call hands over the pixels already read and empties `kept`; later calls read the
    // file again. A file that has vanished or changed size yields no pixels, since the texture's
    // width and height are fixed.
    auto make = [kept, read, width, height] {
        std::optional<Engine::Image> image = *kept ? std::exchange(*kept, std::nullopt) : read();
        if (!image || image->Width != width || image->Height != height) return std::vector<uint8_t>();
        return std::move(image->Pixels);
    };
    found->second = std::make_shared<Texture>(width, height, make, Texture::Filter::Linear, Texture::Wrap::Clamp);
    return found->second.get();
}
} // namespace

void Image::DrawPicture(DrawContext& context) const {
    const Engine::Texture* picture = BakedPicture(Picture);
    const PixelRect& rect = ScreenRect();
    // Leaving here on an empty rectangle also keeps the divisions below from dividing by zero.
    if (!picture || rect.Size().x <= 0 || rect.Size().y <= 0) return;
    // Cover: the share of the picture's width (or height) that the rectangle's shape leaves, about its middle.
    float shape = rect.Size().x / rect.Size().y, own = float(picture->Width()) / float(picture->Height());
    // A 16:9 picture in a square: shape 1 against own 1.778 shows 0.5625 of the width, from u
    // 0.219 to 0.781, at full height.
    Vec2 shown = shape < own ? Vec2(shape / own, 1) : Vec2(1, own / shape);
    Vec2 low = (Vec2(1) - shown) * 0.5f;
    context.List.Picture(rect, picture->Id(), low, low + shown,
                         Faded(Colour.value_or(Color{1, 1, 1, 1}), context.Alpha));
}

// Nine-slices the frame: four cut lines each way make nine parts, with corners at border size and
// the rest stretched. Border holds left, right, top and bottom in sheet pixels. With no borders
// the outer parts have no area and the middle one covers the whole rectangle.
void Image::DrawSprite(DrawContext& context, const SpriteSheet& sheet, const SpriteFrame& frame, Color tint) {
    const PixelRect& rect = ScreenRect();
    // Sheets are uploaded top row first, so v grows downwards in the image.
    float u[4], v[4], x[4], y[4];
    Vec4 border = frame.Border;
    // Borders are held to half the rectangle so that opposite ones cannot cross: two of 30 in a
    // width of 40 become 20 each, and their whole texture part is squeezed in.
    Vec2 room = rect.Size() * 0.5f;
    float left = std::min(border.x * context.Scale, room.x), right = std::min(border.y * context.Scale, room.x);
    float top = std::min(border.z * context.Scale, room.y), bottom = std::min(border.w * context.Scale, room.y);
    x[0] = rect.Min.x, x[1] = rect.Min.x + left, x[2] = rect.Max.x - right, x[3] = rect.Max.x;
    y[0] = rect.Min.y, y[1] = rect.Min.y + bottom, y[2] = rect.Max.y - top, y[3] = rect.Max.y;
    float u0 = frame.Rect.x, u1 = frame.Rect.x + frame.Rect.z;
    float vTop = frame.Rect.y, vBottom = frame.Rect.y + frame.Rect.w;
    u[0] = u0, u[1] = u0 + border.x, u[2] = u1 - border.y, u[3] = u1;
    // Listed from the bottom up to match `y`, so v falls as the row rises.
    v[0] = vBottom, v[1] = vBottom - border.w, v[2] = vTop + border.z, v[3] = vTop;
    uint32_t texture = sheet.Texture();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            PixelRect part{{x[column], y[row]}, {x[column + 1], y[row + 1]}};
            Vec2 uvMin = Vec2(u[column], v[row]) / sheet.Size, uvMax = Vec2(u[column + 1], v[row + 1]) / sheet.Size;
            context.List.Picture(part, texture, uvMin, uvMax, tint);
        }
}

void Image::Populate(DrawContext& context) {
    const PixelRect& rect = ScreenRect();
    bool styled = !Style.empty();
    const WidgetStyle& style = context.Style.Style(Style);
    float radius = CornerRadius.value_or(style.CornerRadius) * context.Scale;
    Color plain = styled ? style.Background : Color{1, 1, 1, 1};
    DrawList& list = context.List;

    // A set sheet ends the choice here: an unknown sprite name, or a sheet without a texture,
    // draws nothing and does not fall through to the shapes.
    if (const SpriteSheet* sheet = Sheet.Get()) {
        if (const SpriteFrame* frame = sheet->Find(Sprite); frame && sheet->Texture())
            DrawSprite(context, *sheet, *frame, Faded(Colour.value_or(Color{1, 1, 1, 1}), context.Alpha));
        return;
    }
    if (!Picture.empty()) {
        DrawPicture(context);
        return;
    }
    if (Texture) {
        list.Picture(rect, Texture, {Uv.x, Uv.y}, {Uv.z, Uv.w},
                     Faded(Colour.value_or(Color{1, 1, 1, 1}), context.Alpha));
        return;
    }
    if (Icon) {
        int face = context.Fonts.Face(context.Style.FontFile(context.Style.IconFont));
        float side = std::min(rect.Size().x, rect.Size().y) * IconScale;
        // At least one pixel, because Glyph returns null for a size of zero.
        int pixels = std::max(1, int(std::lround(side)));
        const GlyphImage* glyph = context.Fonts.Glyph(face, pixels, Icon.CodePoint());
        // An icon that the font lacks shows as an empty frame, a visible sign in its place.
        if (!glyph) {
            list.Outline(rect, Faded(Colour.value_or(plain), context.Alpha), std::max(1.0f, side * 0.06f));
            return;
        }
        // Icon glyphs fill an em square from the descender up; centre that square in the rectangle.
        FontMetrics metrics = context.Fonts.Metrics(face, pixels);
        // The pen sits on the baseline. With ascender 80 and descender 20 the square's middle is
        // 30 above it, so the pen goes 30 below the centre.
        Vec2 pen = rect.Center() - Vec2(glyph->Advance * 0.5f, (metrics.Ascender - metrics.Descender) * 0.5f);
        // On whole pixels an unstretched glyph bitmap lands texel on pixel and stays sharp.
        pen = glm::round(pen);
        list.Glyph({pen + glyph->Offset, pen + glyph->Offset + glyph->Size}, glyph->UvMin, glyph->UvMax,
                   Faded(Colour.value_or(styled ? style.TextColor : plain), context.Alpha));
        return;
    }
    if (Fill == FillMethod::None && SoftEdge > 0) {
        list.SoftEdge(rect, Faded(Colour.value_or(plain), context.Alpha), SoftEdge * context.Scale, radius);
        return;
    }
    if (Fill == FillMethod::None && RingWidth > 0) {
        list.Outline(rect, Faded(Colour.value_or(plain), context.Alpha), RingWidth * context.Scale, radius);
        DrawShine(context, radius, RingWidth * context.Scale);
        return;
    }
    if (Fill == FillMethod::None) {
        list.Box(rect, Faded(Colour.value_or(plain), context.Alpha), radius);
        if (style.OutlineWidth > 0)
            list.Outline(rect, Faded(style.Outline, context.Alpha), style.OutlineWidth * context.Scale, radius);
        DrawShine(context, radius, 0);
        return;
    }
    // From here on there is a fill: the track is drawn first and lies beneath it. `Colour` now
    // tints the fill, whose default is the style's accent instead of the background.
    Color track = Faded(Track.value_or(style.Background), context.Alpha);
    if (Fill == FillMethod::Radial && RingWidth > 0)
        list.Outline(rect, track, RingWidth * context.Scale, radius);
    else
        list.Box(rect, track, radius);
    Color fill = Faded(Colour.value_or(styled ? style.Accent : plain), context.Alpha);
    float amount = Math::Clamp01(FillAmount);
    if (Fill == FillMethod::Radial) {
        list.Radial(rect, fill, amount, radius, RingWidth * context.Scale);
        return;
    }
    // Horizontal grows from the left, vertical from the bottom: amount 0.25 of a 200 pixel width
    // shows the first 50.
    PixelRect part = rect;
    if (Fill == FillMethod::Horizontal)
        part.Max.x = rect.Min.x + rect.Size().x * amount;
    else
        part.Max.y = rect.Min.y + rect.Size().y * amount;
    // A sliver shorter than the corners would bulge out of the track; it is drawn clipped instead.
    list.PushClip(part);
    list.Box(rect, fill, radius);
    list.PopClip();
}

// Called last by the plain box and the ring, so the band lies over them. A ring width of 0 means
// the solid shape.
void Image::DrawShine(DrawContext& context, float radius, float ringWidth) const {
    if (Shine.Gain <= 0 || Shine.Location < 0 || Shine.Location > 1) return;
    const PixelRect& rect = ScreenRect();
    float width = rect.Size().x * std::max(Shine.Width, 0.01f);
    // The run is widened by the band's own width so that it starts and ends just out of sight: for
    // a shape 200 wide and a band of 40, the centre goes from -20 to 220 off the left edge.
    float centre = rect.Min.x - width * 0.5f + (rect.Size().x + width) * Shine.Location;
    PixelRect band = rect;
    band.Min.x = centre - width * 0.5f;
    band.Max.x = centre + width * 0.5f;
    // The shape drawn again in white, seen only through the band.
    Color light = Faded(Color{1, 1, 1, Math::Clamp01(Shine.Gain)}, context.Alpha);
    context.List.PushClip(band);
    if (ringWidth > 0)
        context.List.Outline(rect, light, ringWidth, radius);
    else
        context.List.Box(rect, light, radius);
    context.List.PopClip();
}

} // namespace Engine::Ui
