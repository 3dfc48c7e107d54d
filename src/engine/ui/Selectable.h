#pragma once
// Base of the controls (buttons, toggles, sliders): a theme style, an interactable flag, the pressed
// look while a finger holds it, and the key shown on it while a keyboard is in use.

#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widget.h"

#include <string>

namespace Engine::Ui {

struct WidgetStyle;

/// A text laid out once and again only when it, its box or its size changes.
class CachedLabel {
public:
    const TextLayout& Get(const std::string& text, const TextFormat& format, Vec2 box, FontLibrary& fonts);

private:
    TextLayout layout_;
    std::string text_;
    Vec2 box_{-1, -1};
    int pixels_ = 0;
    TextAlign align_ = TextAlign::Start;
    Color colour_;
    uint32_t generation_ = 0;
};

class Selectable : public Widget, public PointerHandler {
public:
    std::string Style = "Button";
    bool Interactable = true;
    std::string Key; ///< the key that works this control, shown while a keyboard is in use ("E", "Esc")

    static void DescribeSelectable(Fields& fields) {
        fields.Add("Style", &Selectable::Style)
            .Add("Interactable", &Selectable::Interactable)
            .Add("Key", &Selectable::Key)
            .Add("RaycastTarget", &Selectable::RaycastTarget);
    }

    /// A finger holds the control down.
    bool Pressed() const { return held_ > 0 && Interactable; }
    /// The background colour for the current state.
    Color StateColour(const WidgetStyle& style) const;

    /// What the control's key does: a button clicks, a toggle flips. Nothing by default.
    virtual void Activate() {}

    void OnPointerDown(const PointerEvent&) override { ++held_; }
    void OnPointerUp(const PointerEvent&) override { held_ = held_ > 0 ? held_ - 1 : 0; }

protected:
    /// The label in the style's text format, one line in a box of `box` pixels.
    const TextLayout& LabelLayout(DrawContext& context, const WidgetStyle& style, const std::string& text, Vec2 box,
                                  TextAlign align);
    /// Draws a label in `box` in the style's text format.
    void DrawLabel(DrawContext& context, const WidgetStyle& style, const std::string& text, const PixelRect& box,
                   TextAlign align = TextAlign::Center);
    /// The key cap at the top-right corner of `area`, when a keyboard is in use.
    void DrawKey(DrawContext& context, const PixelRect& area);
    /// The rectangle drawn: a little smaller while pressed.
    PixelRect DrawnRect() const;

private:
    void OnDisable() override { held_ = 0; }
    int held_ = 0;
    CachedLabel label_;
    CachedLabel key_;
};

} // namespace Engine::Ui
