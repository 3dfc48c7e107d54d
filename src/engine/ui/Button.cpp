/*
 * Carries out a button's clicks and draws it. Click runs the listed operation calls in order and
 * then raises Clicked; each call turns its text argument into a typed value and hands it to the
 * target object. Populate draws the background and outline, then places icon and label as one
 * group inside the padding.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <charconv>

namespace Engine::Ui {

static const bool buttonRegistered = Register<Button>();

namespace {
constexpr float IconOnlyShare = 0.42f; ///< of the smaller side, for a button with an icon and no label
} // namespace

namespace {
// Tries the narrowest reading first, and a number must use up the whole text. "3" is an int; "0.5"
// stops the int parse at the point and becomes a float; "3px" stays text. A whole number too large
// for int also falls through to float.
OperationArgument Parse(const std::string& text) {
    if (text.empty()) return {};
    if (text == "true") return true;
    if (text == "false") return false;
    const char* end = text.data() + text.size();
    int whole = 0;
    if (auto [at, error] = std::from_chars(text.data(), end, whole); error == std::errc() && at == end) return whole;
    float number = 0;
    if (auto [at, error] = std::from_chars(text.data(), end, number); error == std::errc() && at == end) return number;
    return text;
}
} // namespace

bool OperationCall::Call(const OperationArgument& own) const {
    SceneObject* target = Target.Get();
    if (!target) {
        Log::Error("a button calls {} on an object that is gone", Operation);
        return false;
    }
    if (!target->CallOperation(Operation, Argument.empty() ? own : Parse(Argument))) {
        Log::Error("{} has no operation {}", target->DebugName(), Operation);
        return false;
    }
    return true;
}

void Button::Click() {
    if (!Interactable || !IsActiveAndEnabled() || clicking_) return;
    clicking_ = true;
    // Clears the flag on every way out, an exception included; otherwise the button would ignore
    // clicks from then on.
    struct ClickEnds {
        bool& clicking;
        ~ClickEnds() { clicking = false; }
    } ends{clicking_};
    // A call that fails does not stop the ones after it. Clicked is raised with the flag still
    // set, so its listeners cannot click this button again either.
    for (const OperationCall& call : OnClickCalls) call.Call();
    Clicked();
}

void Button::Populate(DrawContext& context) {
    const WidgetStyle& style = context.Style.Style(Style);
    PixelRect rect = DrawnRect();
    float radius = style.CornerRadius * context.Scale;
    Color background = StateColour(style);
    background.a *= context.Alpha;
    context.List.Box(rect, background, radius);
    if (style.OutlineWidth > 0) {
        Color outline = style.Outline;
        outline.a *= context.Alpha;
        context.List.Outline(rect, outline, style.OutlineWidth * context.Scale, radius);
    }
    PixelRect content{rect.Min + style.Padding * context.Scale, rect.Max - style.Padding * context.Scale};
    // The icon and the label are aligned together.
    const GlyphImage* glyph = nullptr;
    int face = -1, pixels = 0;
    if (Icon) {
        face = context.Fonts.Face(context.Style.FontFile(context.Style.IconFont));
        // Beside a label the icon matches the text; alone it grows with the button (the round ones of the HUD).
        float side = Label.empty() ? std::min(rect.Size().x, rect.Size().y) * IconOnlyShare
                                   : style.FontSize * 1.3f * context.Scale;
        // A lone icon on a 50 by 80 button gets 21 pixels. The floor of 1 keeps a tiny rectangle
        // from asking for size zero.
        pixels = std::max(1, int(std::lround(side)));
        glyph = context.Fonts.Glyph(face, pixels, Icon.CodePoint());
    }
    // Laid out from the start because the shift for the whole group is worked out below.
    const TextLayout* label =
        Label.empty() ? nullptr : &LabelLayout(context, style, Label, content.Size(), TextAlign::Start);
    float iconWidth = glyph ? glyph->Advance : 0;
    float gap = glyph && label ? style.Padding.y * context.Scale : 0;
    float textWidth = label ? label->Extent().x : 0;
    float share = Align == TextAlign::Start ? 0.0f : Align == TextAlign::Center ? 0.5f : 1.0f;
    // Only the spare width is shared out: content 100 wide with icon 20, gap 8 and text 52 leaves
    // 20, so the group shifts by 0, 10 or 20. When it is too wide, it begins at the left edge.
    float left = content.Min.x + std::max(0.0f, (content.Size().x - iconWidth - gap - textWidth) * share);
    if (glyph) {
        FontMetrics metrics = context.Fonts.Metrics(face, pixels);
        // Rounded to whole pixels, so the icon does not land between them.
        Vec2 pen = glm::round(Vec2(left, content.Center().y - (metrics.Ascender - metrics.Descender) * 0.5f));
        Color colour = style.TextColor;
        colour.a *= context.Alpha * (Interactable ? 1.0f : 0.5f);
        context.List.Glyph({pen + glyph->Offset, pen + glyph->Offset + glyph->Size}, glyph->UvMin, glyph->UvMax,
                           colour);
    }
    if (label) DrawText(context.List, *label, {left + iconWidth + gap, content.Min.y}, context.Alpha);
    DrawKey(context, rect);
}

} // namespace Engine::Ui
