#pragma once
// A clipped window onto a larger content child that the finger drags, vertically or horizontally, and that
// can snap to whole pages when released; a thin bar shows where the window is. Works while the game is
// paused (unscaled time).

#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"

namespace Engine::Ui {

class ScrollView : public Widget, public PointerHandler {
public:
    static void Describe(Fields& fields) {
        fields.Add("Content", &ScrollView::Content)
            .Add("Horizontal", &ScrollView::Horizontal)
            .Add("Vertical", &ScrollView::Vertical)
            .Add("Paged", &ScrollView::Paged)
            .Add("PageSize", &ScrollView::PageSize)
            .Add("Indicator", &ScrollView::Indicator);
        fields.Operation("ShowPage", &ScrollView::ShowPage);
    }

    Ref<RectTransform> Content;
    bool Horizontal = false;
    bool Vertical = true;
    bool Paged = false;
    Vec2 PageSize{0, 0};             ///< reference pixels; 0 for the viewport's size
    Color Indicator{1, 1, 1, 0.35f}; ///< the bar; transparent for none

    /// How far the content is scrolled, reference pixels: right and down from the start.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// The farthest offset the content allows.
    Vec2 Limit() const { return limit_; }
    int Page() const;
    void ShowPage(int page);

    /// The canvas reports the viewport and content rectangles it laid out, in screen pixels.
    void Measured(const PixelRect& viewport, const PixelRect& content, float scale);

    void PopulateOver(DrawContext& context) override;
    bool HandlesDrag() const override { return true; }
    void OnDragBegin(const PointerEvent&) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;
    /// The wheel: a notch moves a plain list by a fixed step, a paged one by a page; a list that moves only
    /// sideways takes the wheel's up and down as well.
    void OnScroll(Vec2 notches) override;

private:
    void OnFrame() override;
    Vec2 PageStep() const;

    Vec2 offset_{0, 0}, limit_{0, 0}, dragStart_{0, 0};
    Vec2 viewport_{0, 0}; ///< reference pixels
    Vec2 target_{0, 0};
    bool settling_ = false;
    float scale_ = 1;
};

} // namespace Engine::Ui
