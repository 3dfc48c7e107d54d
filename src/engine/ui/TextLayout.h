#pragma once
// Places the glyphs of a piece of interface text in a box: UTF-8, colour tags (<color=#FFB238>...</color>, or
// a colour of the theme's palette by name: <color=Main>), inline pictures from the theme's sprite sheet
// (<sprite=Gem>),
// inline icons (<icon=F0A0> by code point from the icon font), wrapping at spaces, alignment. A character
// no font has is shown as a hollow box, so that a missing translation glyph is seen, not skipped.
// Building reuses its storage; the widget builds again only when its text, size or box changes.

#include "engine/render/canvas/DrawList.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Ui {

class FontLibrary;
class SpriteSheet;
struct SpriteFrame;

enum class TextAlign { Start, Center, End };

struct TextFormat {
    int Face = -1;     ///< from FontLibrary::Face
    int Fallback = -1; ///< for characters the face lacks
    int Icons = -1;    ///< the icon font
    int PixelSize = 32;
    Color Colour{1, 1, 1, 1};
    TextAlign Horizontal = TextAlign::Start;
    TextAlign Vertical = TextAlign::Start; ///< Start is the top
    bool Wrap = true;
    float LineSpacing = 1;
    const std::map<std::string, Color>* Palette = nullptr; ///< colours that tags may name
    const SpriteSheet* Sprites = nullptr;                  ///< pictures that tags may name
};

struct PlacedGlyph {
    PixelRect Rect; ///< pixels from the box's bottom-left corner
    Vec2 UvMin, UvMax;
    Color Colour;
    bool Missing = false; ///< draw the substitute box in Rect
    uint32_t Texture = 0; ///< an inline picture from this texture, not a glyph
};

class TextLayout {
public:
    void Build(std::string_view text, const TextFormat& format, Vec2 box, FontLibrary& fonts);

    const std::vector<PlacedGlyph>& Glyphs() const { return placed_; }
    /// Pixels taken by the widest line and by all lines.
    Vec2 Extent() const { return extent_; }
    int LineCount() const { return int(lines_.size()); }
    int MissingCount() const { return missing_; }
    /// Whether every line fits the box it was built for.
    bool Fits() const { return extent_.x <= box_.x + 0.5f && extent_.y <= box_.y + 0.5f; }

private:
    struct Item {
        char32_t CodePoint;
        Color Colour;
        bool Icon;
        int Face; ///< -1: missing
        float Advance;
        const SpriteFrame* Picture = nullptr;
    };
    struct Line {
        size_t Begin, End;
        float Width;
    };
    void Decode(std::string_view text, const TextFormat& format);
    void Measure(const TextFormat& format, FontLibrary& fonts);
    void BreakLines(const TextFormat& format, float width);
    void Place(const TextFormat& format, FontLibrary& fonts);
    void PlacePicture(const SpriteFrame& frame, const TextFormat& format, Vec2 at, const Item& item);

    std::vector<Item> items_;
    std::vector<Color> colours_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> placed_;
    Vec2 extent_{0, 0}, box_{0, 0};
    int missing_ = 0;
};

/// The next code point of UTF-8 text at `at`, which moves past it; U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view text, size_t& at);

} // namespace Engine::Ui
