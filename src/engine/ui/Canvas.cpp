/*
 * Each Build clears the drawing and the hit list, then walks the object tree depth first:
 * VisitChildren works out a child's rectangle from its parent's, and Visit draws the object's
 * widgets there and descends again. What a subtree inherits (alpha, clip, scale, pointer flags)
 * travels in a Walk copied at each level, so siblings cannot affect each other. The one
 * DrawContext is shared, so its alpha and scale are set again before drawing. Screen y runs
 * upwards.
 */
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
#include <unordered_map>

namespace Engine::Ui {

static const bool canvasRegistered =
    Register<Canvas>() && Register<RectTransform>() && Register<CanvasGroup>() && Register<Panel>();

namespace {

enum Kind : uint16_t {
    IsWidget = 1 << 0,
    IsSelectable = 1 << 1,
    IsCanvasGroup = 1 << 2,
    IsRectTransform = 1 << 3,
    IsLayoutGroup = 1 << 4,
    IsScrollView = 1 << 5,
    IsCanvas = 1 << 6,
    IsPanel = 1 << 7,
};

/// What the layout needs to know of a component, found once for each class: a tree of widgets is laid out in
/// every frame, and asking every component of every object what it is took a good part of that.
uint16_t KindOf(const Component& c) {
    static std::unordered_map<const ComponentType*, uint16_t> kinds;
    // The zero entry goes in first and is filled in at the end; nothing is inserted in between, so
    // the iterator stays valid. One class may earn several bits, as each cast is tested on its
    // own.
    auto [at, added] = kinds.try_emplace(&c.Type(), 0);
    if (!added) return at->second;
    uint16_t kind = 0;
    if (dynamic_cast<const Widget*>(&c)) kind |= IsWidget;
    if (dynamic_cast<const Selectable*>(&c)) kind |= IsSelectable;
    if (dynamic_cast<const CanvasGroup*>(&c)) kind |= IsCanvasGroup;
    if (dynamic_cast<const RectTransform*>(&c)) kind |= IsRectTransform;
    if (dynamic_cast<const LayoutGroup*>(&c)) kind |= IsLayoutGroup;
    if (dynamic_cast<const ScrollView*>(&c)) kind |= IsScrollView;
    if (dynamic_cast<const Canvas*>(&c)) kind |= IsCanvas;
    if (dynamic_cast<const Panel*>(&c)) kind |= IsPanel;
    at->second = kind;
    return kind;
}

} // namespace

/// The first component of each kind on an object, as Get would find it; those that lay out or draw only
/// when enabled are left out when the first is disabled.
struct Canvas::Parts {
    CanvasGroup* Group = nullptr;
    RectTransform* Placement = nullptr;
    LayoutGroup* Layout = nullptr;
    ScrollView* Scroll = nullptr;
    Canvas* Inner = nullptr;
    Panel* Sliding = nullptr;
    uint16_t Kinds = 0; ///< of every component, to pass over objects without widgets

    explicit Parts(const SceneObject& object) {
        uint16_t seen = 0;
        for (const auto& owned : object.Components()) {
            Component* c = owned.get();
            uint16_t kind = KindOf(*c);
            // Counted before the test for destruction, because Visit's widget loops run over such
            // components too.
            Kinds |= kind;
            if (c->IsDestroying()) continue;
            // Bits not met before on this object. `seen` grows whether or not the component is
            // enabled, so a disabled CanvasGroup followed by an enabled one leaves Group null.
            uint16_t first = kind & ~seen;
            seen |= kind;
            if (first & IsCanvasGroup) Group = Enabled(static_cast<CanvasGroup*>(c));
            if (first & IsRectTransform) Placement = static_cast<RectTransform*>(c);
            if (first & IsLayoutGroup) Layout = Enabled(static_cast<LayoutGroup*>(c));
            if (first & IsScrollView) Scroll = Enabled(static_cast<ScrollView*>(c));
            if (first & IsCanvas) Inner = Enabled(static_cast<Canvas*>(c));
            if (first & IsPanel) Sliding = Enabled(static_cast<Panel*>(c));
        }
    }
    template <class T>
    static T* Enabled(T* c) {
        return c->Enabled() ? c : nullptr;
    }
};

// The smaller ratio wins: 1024 × 768 against 1920 × 1080 gives min(0.533, 0.711) = 0.533, so the
// width fits exactly and height is left over.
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
    // The clamp keeps the layout rectangle from turning inside out: a negative inset counts as 0,
    // and one taller than the screen leaves no height.
    inset_ = std::clamp(BottomInset * scale_, 0.0f, float(screen.y));
    SceneObject& root = Owner();
    // The root takes this rectangle as it is: its own RectTransform is not resolved, though its
    // rotation and clip still count in Visit.
    Visit(root, Parts(root), {{0, inset_}, Vec2(screen)}, walk, context);
}

// Lowers and fades a panel by how far it has eased in; `walk` is the child's copy, changed in
// place. At progress 0.25, with PanelRise 40 and scale 2, the panel lies 60 pixels below its place
// with a quarter of its alpha.
PixelRect Canvas::Settle(Panel* panel, PixelRect rect, Walk& walk, const Theme& theme) const {
    if (!panel) return rect;
    float progress = panel->Progress(theme.PanelEaseTime);
    walk.Alpha *= progress;
    float drop = (1 - progress) * theme.PanelRise * walk.Scale;
    rect.Min.y -= drop;
    rect.Max.y -= drop;
    return rect;
}

void Canvas::Visit(SceneObject& object, const Parts& parts, const PixelRect& rect, Walk walk, DrawContext& context) {
    if (CanvasGroup* group = parts.Group) {
        walk.Alpha *= group->Alpha;
        walk.Interactable = walk.Interactable && group->Interactable;
        walk.Blocks = walk.Blocks && group->BlocksPointer;
    }
    // Only the clips of ancestors count here. The object's own clip joins the walk after its
    // widgets are drawn, so it bounds the children but not this first drawing.
    PixelRect visible = walk.Clipped ? rect.Intersect(walk.Clip) : rect;
    RectTransform* own = parts.Placement;
    bool turns = own && own->Rotation != 0;
    if (turns) list_.PushRotation(own->PivotIn(rect), own->Rotation);
    context.Scale = walk.Scale;
    // Components are visited by index: a widget's drawing may not add components, but stays safe if it does.
    for (size_t i = 0; (parts.Kinds & IsWidget) && i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        uint16_t kind = KindOf(*c);
        if (!(kind & IsWidget)) continue;
        auto* widget = static_cast<Widget*>(c);
        // Written before the test below, so that disabled or faded-out widgets also get their
        // place.
        widget->rect_ = rect;
        widget->visible_ = visible;
        if (!widget->Enabled() || walk.Alpha <= 0.001f) continue;
        context.Alpha = walk.Alpha;
        widget->Populate(context);
        // Parents are entered before their children, which keeps the topmost entry last. A widget
        // that is not interactable is still entered, with its flag false.
        if (!widget->RaycastTarget || !walk.Blocks || visible.Empty()) continue;
        PixelRect touch = visible;
        bool control = (kind & IsSelectable) != 0;
        // With a least side of 60, a 40 × 80 button grows by (10, 0) at each end to 60 × 80; the
        // max keeps longer sides from shrinking.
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
    VisitChildren(object, parts, rect, walk, context);
    // A second pass for what widgets draw over their children, still inside the object's clip.
    // Alpha and scale are set again because the children wrote their own into the shared context.
    for (size_t i = 0; (parts.Kinds & IsWidget) && i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!(KindOf(*c) & IsWidget)) continue;
        auto* widget = static_cast<Widget*>(c);
        if (!widget->Enabled() || walk.Alpha <= 0.001f) continue;
        context.Alpha = walk.Alpha;
        context.Scale = walk.Scale;
        widget->PopulateOver(context);
    }
    if (clips) list_.PopClip();
    if (turns) list_.PopRotation();
}

void Canvas::VisitChildren(SceneObject& object, const Parts& parts, const PixelRect& rect, const Walk& walk,
                           DrawContext& context) {
    LayoutGroup* group = parts.Layout;
    ScrollView* scroll = parts.Scroll;
    int active = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) active += object.ChildObject(i).ActiveSelf() ? 1 : 0;
    LayoutGroup::Cursor cursor = group ? group->Begin(rect, walk.Scale) : LayoutGroup::Cursor{};
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.ChildObject(i);
        // A canvas inside another draws itself, in its own order.
        if (!child.ActiveInHierarchy()) continue;
        Parts childParts(child);
        if (childParts.Inner) continue;
        RectTransform* placement = childParts.Placement;
        PixelRect childRect = rect;
        LayoutGroup* inner = childParts.Layout;
        if (group) {
            Vec2 size = placement ? placement->Size : Vec2(100, 100);
            childRect = group->Next(cursor, inner ? inner->Measure(size) : size, rect, walk.Scale, active);
        } else if (placement)
            childRect = placement->Resolve(rect, walk.Scale);
        if (inner) childRect = inner->Fit(childRect, walk.Scale, placement ? placement->Pivot : Vec2(0.5f, 1));
        bool isContent = scroll && placement && scroll->Content.Get() == placement;
        if (isContent) {
            // With y upwards, a positive vertical offset lifts the content: 30 at scale 2 moves it
            // up 60 pixels.
            Vec2 shift = Vec2(-scroll->Offset().x, scroll->Offset().y) * walk.Scale;
            childRect = {childRect.Min + shift, childRect.Max + shift};
        }
        Walk childWalk = walk;
        // The child's place was found at the parent's scale; the multiplied scale holds only from
        // here down its subtree.
        if (placement && placement->Scale != 1) {
            childRect = placement->Scaled(childRect);
            childWalk.Scale *= placement->Scale;
        }
        childRect = Settle(childParts.Sliding, childRect, childWalk, context.Style);
        Visit(child, childParts, childRect, childWalk, context);
        if (isContent) scroll->Measured(rect, childRect, walk.Scale);
    }
}

} // namespace Engine::Ui
