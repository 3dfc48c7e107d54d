#include "engine/ui/Canvas.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRun.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace Engine::Ui {

static const bool registered =
    Register<Canvas>() && Register<RectTransform>() && Register<CanvasGroup>() && Register<Panel>();

namespace {
template <class T>
T* EnabledOn(const SceneObject& object) {
    T* found = object.Get<T>();
    return found && found->Enabled() ? found : nullptr;
}
} // namespace

float Canvas::ScaleFor(IVec2 screen) const {
    return std::min(float(screen.x) / ReferenceSize.x, float(screen.y) / ReferenceSize.y);
}

void Canvas::OnEnable() { Ui::Run::Current().Canvases.push_back(this); }

void Canvas::OnDisable() {
    if (Ui::Run* run = Ui::Run::Existing()) std::erase(run->Canvases, this);
}

void Canvas::Build(const Theme& theme, FontLibrary& fonts, IVec2 screen) {
    list_.Clear();
    hits_.clear();
    scale_ = ScaleFor(screen);
    minTouch_ = theme.MinTouchSize * Ui::PixelsPerMillimetre();
    DrawContext context{list_, fonts, theme, scale_, 1, Vec2(screen)};
    Walk walk;
    walk.Scale = scale_;
    float inset = std::clamp(BottomInset * scale_, 0.0f, float(screen.y));
    Visit(Owner(), {{0, inset}, Vec2(screen)}, walk, context);
}

PixelRect Canvas::Settle(SceneObject& child, PixelRect rect, Walk& walk, const Theme& theme) const {
    Panel* panel = EnabledOn<Panel>(child);
    if (!panel) return rect;
    float progress = panel->Progress(theme.PanelEaseTime);
    walk.Alpha *= progress;
    float drop = (1 - progress) * theme.PanelRise * walk.Scale;
    rect.Min.y -= drop;
    rect.Max.y -= drop;
    return rect;
}

void Canvas::Visit(SceneObject& object, const PixelRect& rect, Walk walk, DrawContext& context) {
    if (CanvasGroup* group = EnabledOn<CanvasGroup>(object)) {
        walk.Alpha *= group->Alpha;
        walk.Interactable = walk.Interactable && group->Interactable;
        walk.Blocks = walk.Blocks && group->BlocksPointer;
    }
    PixelRect visible = walk.Clipped ? rect.Intersect(walk.Clip) : rect;
    RectTransform* own = object.Get<RectTransform>();
    bool turns = own && own->Rotation != 0;
    if (turns) list_.PushRotation(own->PivotIn(rect), own->Rotation);
    context.Scale = walk.Scale;
    // Components are visited by index: a widget's drawing may not add components, but stays safe if it does.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        auto* widget = dynamic_cast<Widget*>(object.Components()[i].get());
        if (!widget) continue;
        widget->rect_ = rect;
        widget->visible_ = visible;
        if (!widget->Enabled() || walk.Alpha <= 0.001f) continue;
        context.Alpha = walk.Alpha;
        widget->Populate(context);
        if (!widget->RaycastTarget || !walk.Blocks || visible.Empty()) continue;
        PixelRect touch = visible;
        bool control = dynamic_cast<Selectable*>(widget) != nullptr;
        if (control) {
            // Small controls are hit in a box of the least touch size around them, still inside any clip.
            Vec2 grow = glm::max(Vec2(minTouch_) - rect.Size(), Vec2(0, 0)) * 0.5f;
            PixelRect wide{rect.Min - grow, rect.Max + grow};
            touch = walk.Clipped ? wide.Intersect(walk.Clip) : wide;
        }
        hits_.push_back({Ref<Widget>(widget), visible, touch, control, walk.Interactable});
    }
    bool clips = own && own->Clip;
    if (clips) {
        list_.PushClip(rect);
        walk.Clip = walk.Clipped ? walk.Clip.Intersect(rect) : rect;
        walk.Clipped = true;
    }
    VisitChildren(object, rect, walk, context);
    for (size_t i = 0; i < object.Components().size(); ++i) {
        auto* widget = dynamic_cast<Widget*>(object.Components()[i].get());
        if (!widget || !widget->Enabled() || walk.Alpha <= 0.001f) continue;
        context.Alpha = walk.Alpha;
        context.Scale = walk.Scale;
        widget->PopulateOver(context);
    }
    if (clips) list_.PopClip();
    if (turns) list_.PopRotation();
}

void Canvas::VisitChildren(SceneObject& object, const PixelRect& rect, const Walk& walk, DrawContext& context) {
    LayoutGroup* group = EnabledOn<LayoutGroup>(object);
    ScrollView* scroll = EnabledOn<ScrollView>(object);
    int active = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) active += object.ChildObject(i).ActiveSelf() ? 1 : 0;
    LayoutGroup::Cursor cursor = group ? group->Begin(rect, walk.Scale) : LayoutGroup::Cursor{};
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.ChildObject(i);
        // A canvas inside another draws itself, in its own order.
        if (!child.ActiveInHierarchy() || EnabledOn<Canvas>(child)) continue;
        RectTransform* placement = child.Get<RectTransform>();
        PixelRect childRect = rect;
        if (group)
            childRect = group->Next(cursor, placement ? placement->Size : Vec2(100, 100), rect, walk.Scale, active);
        else if (placement)
            childRect = placement->Resolve(rect, walk.Scale);
        if (LayoutGroup* inner = EnabledOn<LayoutGroup>(child)) childRect = inner->Fit(childRect, walk.Scale);
        bool isContent = scroll && placement && scroll->Content.Get() == placement;
        if (isContent) {
            Vec2 shift = Vec2(-scroll->Offset().x, scroll->Offset().y) * walk.Scale;
            childRect = {childRect.Min + shift, childRect.Max + shift};
        }
        Walk childWalk = walk;
        if (placement && placement->Scale != 1) {
            childRect = placement->Scaled(childRect);
            childWalk.Scale *= placement->Scale;
        }
        childRect = Settle(child, childRect, childWalk, context.Style);
        Visit(child, childRect, childWalk, context);
        if (isContent) scroll->Measured(rect, childRect, walk.Scale);
    }
}

} // namespace Engine::Ui
