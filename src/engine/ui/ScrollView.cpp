/*
 * Keeps a scroll offset between zero and a limit, in reference pixels, and moves it by drags,
 * wheel notches or an eased move to a page. Measured supplies the scale, viewport and limit that
 * the rest relies on; until it runs the limit is zero and the offset cannot leave the start. Drags
 * set the offset at once, while ShowPage only sets a target that OnFrame then approaches.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/Time.h"

namespace Engine::Ui {

static const bool scrollViewRegistered = Register<ScrollView>();

namespace {
constexpr float SettleRate = 14;    ///< per second: how fast a released page closes the gap
constexpr float FlickShare = 0.15f; ///< of a page: a shorter drag snaps back
constexpr float WheelStep = 120;    ///< reference pixels a notch of the wheel scrolls
} // namespace

void ScrollView::SetOffset(Vec2 offset) {
    offset_ = glm::clamp(offset, Vec2(0, 0), limit_);
    // An axis that is switched off stays at zero even when the content is larger that way.
    if (!Horizontal) offset_.x = 0;
    if (!Vertical) offset_.y = 0;
}

void ScrollView::Measured(const PixelRect& viewport, const PixelRect& content, float scale) {
    scale_ = scale;
    viewport_ = viewport.Size() / scale;
    limit_ = glm::max(content.Size() / scale - viewport_, Vec2(0, 0));
    // Clamps the present offset again, since the content may have shrunk or the viewport grown.
    SetOffset(offset_);
}

Vec2 ScrollView::PageStep() const {
    return {PageSize.x > 0 ? PageSize.x : viewport_.x, PageSize.y > 0 ? PageSize.y : viewport_.y};
}

int ScrollView::Page() const {
    Vec2 step = PageStep();
    // Horizontal wins when both axes are on. The minimum step of 1 avoids dividing by zero before
    // the viewport is measured.
    float along = Horizontal ? offset_.x / std::max(step.x, 1.0f) : offset_.y / std::max(step.y, 1.0f);
    return int(std::lround(along));
}

void ScrollView::ShowPage(int page) {
    Vec2 step = PageStep();
    target_ =
        glm::clamp(Vec2(Horizontal ? step.x * float(page) : 0, Vertical && !Horizontal ? step.y * float(page) : 0),
                   Vec2(0, 0), limit_);
    settling_ = true;
}

void ScrollView::OnDragBegin(const PointerEvent&) {
    // Stops the easing, which would otherwise pull against the finger in OnFrame.
    settling_ = false;
    dragStart_ = offset_;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    Vec2 moved = (event.Position - event.PressPosition) / scale_;
    // Screen y runs up but the offset runs down, so only x is negated: a finger moving up 100
    // pixels at scale 0.5 adds 200 to the offset.
    SetOffset(dragStart_ + Vec2(-moved.x, moved.y));
}

void ScrollView::OnDragEnd(const PointerEvent&) {
    if (!Paged) return;
    Vec2 step = PageStep();
    Vec2 moved = offset_ - dragStart_;
    float distance = Horizontal ? moved.x : moved.y;
    float pageLength = Horizontal ? step.x : step.y;
    // Counted from where the drag began, so one drag turns at most one page. With pages of 800 the
    // threshold is 120: from page 1, a drag of 130 goes to page 2 and one of 90 returns to page 1.
    int from = int(std::lround((Horizontal ? dragStart_.x : dragStart_.y) / std::max(pageLength, 1.0f)));
    int page = from;
    if (distance > pageLength * FlickShare)
        page = from + 1;
    else if (distance < -pageLength * FlickShare)
        page = from - 1;
    ShowPage(page);
}

void ScrollView::OnScroll(Vec2 notches) {
    // Turning up shows what lies above, or to the left.
    float along = Horizontal && !Vertical ? notches.y - notches.x : notches.y;
    if (along == 0) return;
    if (Paged) {
        // Only the direction counts, so one event turns one page however many notches it carries.
        ShowPage(Page() + (along > 0 ? -1 : 1));
        return;
    }
    settling_ = false;
    if (Horizontal && !Vertical)
        SetOffset(offset_ - Vec2(along * WheelStep, 0));
    else
        SetOffset(offset_ - Vec2(-notches.x * WheelStep, along * WheelStep));
}

void ScrollView::PopulateOver(DrawContext& context) {
    const PixelRect& view = ScreenRect();
    float thickness = 6 * context.Scale, inset = 4 * context.Scale;
    Color colour = Indicator;
    colour.a *= context.Alpha;
    Vec2 content = viewport_ + limit_;
    if (Vertical && limit_.y > 0) {
        // The bar covers the visible share: a viewport of 800 over content of 2000 gives 40% of
        // the height, and the offset over the limit moves it through the remaining 60%.
        float length = view.Size().y * viewport_.y / content.y;
        float top = view.Max.y - (view.Size().y - length) * (offset_.y / limit_.y);
        context.List.Box({{view.Max.x - inset - thickness, top - length}, {view.Max.x - inset, top}}, colour,
                         thickness * 0.5f);
    }
    if (Horizontal && limit_.x > 0) {
        float length = view.Size().x * viewport_.x / content.x;
        float left = view.Min.x + (view.Size().x - length) * (offset_.x / limit_.x);
        context.List.Box({{left, view.Min.y + inset}, {left + length, view.Min.y + inset + thickness}}, colour,
                         thickness * 0.5f);
    }
}

void ScrollView::OnFrame() {
    if (!settling_) return;
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    float blend = std::min(1.0f, Time::UnscaledDelta() * SettleRate);
    Vec2 next = offset_ + (target_ - offset_) * blend;
    // Each step covers only a share of the gap, so the last half pixel is closed at once to let
    // the settling end.
    if (glm::length(target_ - next) < 0.5f) {
        next = target_;
        settling_ = false;
    }
    SetOffset(next);
}

} // namespace Engine::Ui
