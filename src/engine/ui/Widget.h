#pragma once
// Base of everything the canvas lays out and draws. The canvas tells each widget its rectangle, the
// opacity it is drawn with and whether the pointer may use it, every frame before drawing.

#include "engine/render/canvas/DrawList.h"
#include "engine/scene/Component.h"

namespace Engine::Ui {

class Theme;
class FontLibrary;

/// What a widget draws with.
struct DrawContext {
    DrawList& List;
    FontLibrary& Fonts;
    const Theme& Style;
    float Scale = 1; ///< screen pixels per reference pixel
    float Alpha = 1; ///< the opacity of the groups around the widget
    Vec2 Screen{1};  ///< pixels of the picture being drawn: the screen, or a larger picture of it
};

class Widget : public Component {
public:
    /// Screen pixels, as laid out for the last frame drawn.
    const PixelRect& ScreenRect() const { return rect_; }
    /// The part of the rectangle that is not clipped away, where the widget can be hit.
    const PixelRect& VisibleRect() const { return visible_; }
    /// Hit by the pointer where it is drawn; off for decorations over controls.
    bool RaycastTarget = true;

    /// Adds the widget's drawing; the canvas calls it in tree order, so later widgets lie on top.
    virtual void Populate(DrawContext&) {}
    /// Adds drawing over the widget's children (a scroll indicator over the list it scrolls).
    virtual void PopulateOver(DrawContext&) {}

private:
    friend class Canvas;
    PixelRect rect_;
    PixelRect visible_;
};

/// Multiplies the opacity of a subtree, and can keep the pointer from it or let it through.
class CanvasGroup : public Component {
public:
    static void Describe(Fields& fields) {
        fields.Add("Alpha", &CanvasGroup::Alpha)
            .Add("Interactable", &CanvasGroup::Interactable)
            .Add("BlocksPointer", &CanvasGroup::BlocksPointer);
    }
    float Alpha = 1;
    bool Interactable = true;  ///< controls below still draw but ignore the pointer
    bool BlocksPointer = true; ///< false: the pointer passes through to what lies beneath
};

} // namespace Engine::Ui
