/*
 * Turns tagged UTF-8 into positioned quads in four passes that Build runs in a fixed order. Decode
 * resolves the tags into a flat list of items, Measure gives each item a face and an advance,
 * BreakLines cuts the list into index ranges, and Place aligns those ranges in the box. Each pass
 * reads what the one before left in the members, so none can run alone or be moved. Coordinates
 * have y growing upwards from the box's bottom-left corner.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/SpriteSheet.h"

#include <charconv>

namespace Engine::Ui {

char32_t NextCodePoint(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(at);
    // The count of leading one bits gives the sequence length; 0 marks a stray continuation byte
    // or an invalid lead. The caller must pass `at` inside the text.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + size_t(length) > text.size()) {
        // Skips a single byte, so a valid character right after the broken one is still read, and
        // Decode's loop keeps moving forward.
        ++at;
        return 0xFFFD;
    }
    // Keeps the lead's payload bits, and each further byte adds six: E2 82 AC gives 0x2, then
    // 0x82, then 0x20AC.
    char32_t code = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    for (int i = 1; i < length; ++i) {
        uint8_t next = byte(at + size_t(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += size_t(length);
    return code;
}

namespace {

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

bool ParseHex(std::string_view digits, uint32_t& value) {
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The whole string must be digits: "12G" stops early and fails, as does a number too large for
    // 32 bits. `value` may have been written even on failure, so read it only after true.
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

} // namespace

void TextLayout::Decode(std::string_view text, const TextFormat& format) {
    items_.clear();
    colours_.clear();
    // The bottom of the stack is the format's own colour and is never popped, so back() is valid
    // throughout.
    colours_.push_back(format.Colour);
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '<') {
            // A tag that matches nothing below falls through, and only its '<' is taken as a
            // character. In "a < b <color=Main>" the first '<' pairs with the last '>', fails and
            // is shown, and the real tag is then tried on its own.
            size_t close = text.find('>', at);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(at + 1, close - at - 1);
                uint32_t value = 0;
                if (StartsWith(tag, 0, "color=#") && (tag.size() == 13 || tag.size() == 15) &&
                    ParseHex(tag.substr(7), value)) {
                    // Six digits keep the alpha of the enclosing colour; eight carry their own in
                    // the last byte, so FFB23880 gives 0x80 / 255, about 0.5.
                    Color colour = tag.size() == 13 ? Color::Hex(value, colours_.back().a)
                                                    : Color::Hex(value >> 8, float(value & 0xFF) / 255.0f);
                    colours_.push_back(colour);
                    at = close + 1;
                    continue;
                }
                if (StartsWith(tag, 0, "color=") && format.Palette) {
                    // Palette names are short, so the look-up key stays in the string's own buffer.
                    auto found = format.Palette->find(std::string(tag.substr(6)));
                    if (found != format.Palette->end()) {
                        colours_.push_back(found->second);
                        at = close + 1;
                        continue;
                    }
                }
                if (tag == "/color") {
                    // A surplus closing tag is swallowed without effect.
                    if (colours_.size() > 1) colours_.pop_back();
                    at = close + 1;
                    continue;
                }
                if (StartsWith(tag, 0, "sprite=") && format.Sprites) {
                    if (const SpriteFrame* frame = format.Sprites->Find(std::string(tag.substr(7)))) {
                        items_.push_back({0xFFFC, colours_.back(), false, -1, 0, frame});
                        at = close + 1;
                        continue;
                    }
                }
                if (StartsWith(tag, 0, "icon=") && ParseHex(tag.substr(5), value)) {
                    items_.push_back({char32_t(value), colours_.back(), true, -1, 0});
                    at = close + 1;
                    continue;
                }
            }
        }
        char32_t code = NextCodePoint(text, at);
        items_.push_back({code, colours_.back(), false, -1, 0});
    }
}

void TextLayout::Measure(const TextFormat& format, FontLibrary& fonts) {
    missing_ = 0;
    for (Item& item : items_) {
        if (item.CodePoint == '\n') continue;
        if (item.Picture) {
            // As tall as the type, as wide as the picture's shape allows.
            item.Advance = float(format.PixelSize) * item.Picture->Rect.z / std::max(item.Picture->Rect.w, 1.0f);
            continue;
        }
        // Icons come from the icon font alone; ordinary characters try the main face, then the
        // fallback.
        if (item.Icon)
            item.Face = fonts.HasGlyph(format.Icons, item.CodePoint) ? format.Icons : -1;
        else if (fonts.HasGlyph(format.Face, item.CodePoint))
            item.Face = format.Face;
        else if (fonts.HasGlyph(format.Fallback, item.CodePoint))
            item.Face = format.Fallback;
        else
            item.Face = -1;
        if (item.Face < 0) {
            ++missing_;
            // A missing character still takes room, 19.2 pixels at size 32, so the substitute box
            // has a width.
            item.Advance = float(format.PixelSize) * 0.6f;
        } else if (const GlyphImage* glyph = fonts.Glyph(item.Face, format.PixelSize, item.CodePoint)) {
            item.Advance = glyph->Advance;
        }
    }
}

void TextLayout::BreakLines(const TextFormat& format, float width) {
    lines_.clear();
    size_t begin = 0, lastSpace = SIZE_MAX;
    float x = 0, widthAtSpace = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.CodePoint == '\n') {
            lines_.push_back({begin, i, x});
            begin = i + 1;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (IsSpace(item.CodePoint)) {
            lastSpace = i;
            widthAtSpace = x;
        }
        // A space never starts a break, and `i > begin` lets an item wider than the box stand
        // alone on its line instead of producing empty ones.
        bool overflows = format.Wrap && x + item.Advance > width && i > begin && !IsSpace(item.CodePoint);
        if (overflows) {
            // Breaks at the last space, which belongs to neither line, or else in the middle of
            // the word. With a width of 50 and advances of 10, "abc def" overflows at 'e': the
            // first line is "abc", 30 wide, and the next begins at 'd'.
            if (lastSpace != SIZE_MAX && lastSpace > begin) {
                lines_.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
            } else {
                lines_.push_back({begin, i, x});
                begin = i;
            }
            lastSpace = SIZE_MAX;
            x = 0;
            // The items already moved to the new line, just 'd' in that example, count towards its
            // width.
            for (size_t j = begin; j < i; ++j) x += items_[j].Advance;
        }
        x += item.Advance;
    }
    // Pushed even when empty, so there is at least one line and the `size() - 1` in Place cannot
    // wrap round.
    lines_.push_back({begin, items_.size(), x});
    // Trailing spaces take no room at the end of a line.
    for (Line& line : lines_)
        while (line.End > line.Begin && IsSpace(items_[line.End - 1].CodePoint)) {
            // Shortening the width as well keeps centred and end-aligned lines from being shifted
            // by spaces nobody sees.
            line.Width -= items_[line.End - 1].Advance;
            --line.End;
        }
}

void TextLayout::PlacePicture(const SpriteFrame& frame, const TextFormat& format, Vec2 at, const Item& item) {
    uint32_t texture = format.Sprites->Texture();
    // Nothing is drawn without a texture, but Place still advances, leaving a gap of the picture's
    // width.
    if (!texture) return;
    Vec2 size = format.Sprites->Size;
    // Sheets are uploaded top row first, so v grows downwards in the image.
    Vec2 uvMin = Vec2(frame.Rect.x, frame.Rect.y + frame.Rect.w) / size;
    Vec2 uvMax = Vec2(frame.Rect.x + frame.Rect.z, frame.Rect.y) / size;
    PixelRect rect{glm::round(at), glm::round(at) + Vec2(item.Advance, float(format.PixelSize))};
    placed_.push_back({rect, uvMin, uvMax, item.Colour, false, texture});
}

void TextLayout::Place(const TextFormat& format, FontLibrary& fonts) {
    placed_.clear();
    FontMetrics metrics = fonts.Metrics(format.Face, format.PixelSize);
    float lineHeight = metrics.LineHeight * format.LineSpacing;
    // The last line counts only its ascender and descender, so line spacing adds no room below the
    // text.
    float height = lineHeight * float(lines_.size() - 1) + metrics.Ascender + metrics.Descender;
    extent_ = {0, height};
    for (const Line& line : lines_) extent_.x = std::max(extent_.x, line.Width);
    // Indexed by TextAlign, so the order of its values matters. In a box 100 high, text 40 high
    // has its top at 100, 70 or 40.
    float align[3] = {0, 0.5f, 1};
    float top = box_.y - (box_.y - height) * align[int(format.Vertical)];
    float baseline = top - metrics.Ascender;
    for (const Line& line : lines_) {
        float x = (box_.x - line.Width) * align[int(format.Horizontal)];
        for (size_t i = line.Begin; i < line.End; ++i) {
            const Item& item = items_[i];
            if (item.Picture) {
                PlacePicture(*item.Picture, format, {x, baseline - metrics.Descender * 0.5f}, item);
            } else if (item.Face < 0) {
                float boxHeight = metrics.Ascender * 0.75f;
                float inset = item.Advance * 0.12f;
                placed_.push_back({{{x + inset, baseline}, {x + item.Advance - inset, baseline + boxHeight}},
                                   {},
                                   {},
                                   item.Colour,
                                   true});
            } else if (const GlyphImage* glyph = fonts.Glyph(item.Face, format.PixelSize, item.CodePoint);
                       glyph && glyph->Size.x > 0) {
                // Only the drawn position is rounded to whole pixels; x keeps its fraction, so
                // rounding errors do not add up along the line.
                Vec2 origin = glm::round(Vec2(x, baseline)) + glyph->Offset;
                placed_.push_back({{origin, origin + glyph->Size}, glyph->UvMin, glyph->UvMax, item.Colour, false});
            }
            x += item.Advance;
        }
        baseline -= lineHeight;
    }
}

void TextLayout::Build(std::string_view text, const TextFormat& format, Vec2 box, FontLibrary& fonts) {
    box_ = box;
    Decode(text, format);
    Measure(format, fonts);
    BreakLines(format, box.x);
    Place(format, fonts);
}

} // namespace Engine::Ui
