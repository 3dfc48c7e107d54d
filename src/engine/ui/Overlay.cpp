/*
 * Draws developer text, boxes and buttons into the current run's overlay list as they are called.
 * Text and Button share Label, which lays text out at scale 1, so their sizes are screen pixels. A
 * button's answer comes from the releases that Pointer records in the same run.
 */
#include "engine/ui/Overlay.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiRun.h"

namespace Engine::Ui::Overlay {

namespace {

const Color ButtonColour = Color::Hex(0x2A3340, 0.9f);

TextLayout& NextLayout(Run& run) {
    // The pool grows only when all its layouts are in use; otherwise the next one is built over.
    if (run.OverlayTextsUsed == run.OverlayTexts.size()) run.OverlayTexts.emplace_back();
    return run.OverlayTexts[run.OverlayTextsUsed++];
}

void Label(Run& run, const PixelRect& box, std::string_view text, Color colour, float size, TextAlign align) {
    const Theme& theme = run.Style ? *run.Style : Theme::Current();
    FontLibrary& fonts = FontLibrary::Shared();
    WidgetStyle style;
    style.FontSize = size;
    TextFormat format = FormatFor(theme, style, fonts, 1);
    format.Colour = colour;
    format.Horizontal = align;
    format.Vertical = TextAlign::Center;
    format.Wrap = false;
    TextLayout& layout = NextLayout(run);
    layout.Build(text, format, box.Size(), fonts);
    DrawText(run.Overlay, layout, box.Min, 1);
}

} // namespace

void Text(Vec2 position, std::string_view text, Color colour, float size) {
    Run& run = Run::Current();
    Label(run, {position, position + Vec2(4096, size * 1.3f)}, text, colour, size, TextAlign::Start);
}

void Box(const PixelRect& rect, Color colour) { Run::Current().Overlay.Box(rect, colour); }

bool Button(const PixelRect& rect, std::string_view label) {
    Run& run = Run::Current();
    run.OverlayButtons.push_back(rect);
    run.Overlay.Box(rect, ButtonColour, 8);
    Label(run, rect, label, {1, 1, 1, 1}, std::max(12.0f, rect.Size().y * 0.45f), TextAlign::Center);
    // Both ends of the touch must lie inside, so a finger that slid in or out does not press the
    // button.
    for (size_t i = 0; i < run.ReleaseCount; ++i)
        if (rect.Contains(run.Releases[i].From) && rect.Contains(run.Releases[i].To)) return true;
    return false;
}

} // namespace Engine::Ui::Overlay
