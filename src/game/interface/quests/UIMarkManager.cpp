#include "game/interface/quests/UIMarkManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/framework/Registered.h"
#include "game/framework/tools/Extensions.h"
#include "game/interface/quests/SearchProcessing.h"
#include "game/player/interactions/PlayerInteractionsManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Game {

static const bool uiMarkManagerRegistered = Engine::Register<UIMarkManager>() && Engine::Register<UIMarkViewBase>() &&
                                            Engine::Register<UIMarkView>() && Engine::RegisterAsset<MarkListBase>();

using FastMath = Tools::FastMath;

void MarkDetails::Describe(Engine::Fields& fields) {
    fields.Add("markType", &MarkDetails::markType)
        .Add("icon", &MarkDetails::icon)
        .Add("color", &MarkDetails::color)
        .Add("scale", &MarkDetails::scale)
        .Add("offset", &MarkDetails::offset)
        .Add("hideDistance", &MarkDetails::hideDistance);
}

int MarkListBase::GetIndexByType(const std::string& type) const {
    for (size_t i = 0; i < m_Details.size(); ++i)
        if (m_Details[i].markType == type) return int(i);
    return -1;
}

MarkDetails MarkListBase::GetMarkByType(const std::string& type) const {
    int index = GetIndexByType(type);
    if (index >= 0) return m_Details[size_t(index)];
    Engine::Log::Error("MarkListBase: no mark of type \"{}\"", type);
    MarkDetails plain;
    plain.markType = type;
    return plain;
}

// Views.

void UIMarkViewBase::Describe(Engine::Fields& fields) {
    fields.Add("m_Rect", &UIMarkViewBase::m_Rect)
        .Add("m_Image", &UIMarkViewBase::m_Image)
        .Add("m_CanvasGroup", &UIMarkViewBase::m_CanvasGroup);
}

Engine::Ui::RectTransform* UIMarkViewBase::Rect() {
    if (!m_Rect) m_Rect = Owner().Get<Engine::Ui::RectTransform>();
    return m_Rect.Get();
}

Engine::Color UIMarkViewBase::IconColor() const {
    return m_Image && m_Image->Colour ? *m_Image->Colour : Engine::Color(1, 1, 1, 1);
}

void UIMarkViewBase::SetIconColor(Engine::Color color) {
    if (m_Image) m_Image->Colour = color;
}

void UIMarkViewBase::SetIconSprite(Engine::IconCode icon) {
    if (m_Image) m_Image->Icon = icon;
}

void UIMarkViewBase::Hide(bool hide) {
    if (m_CanvasGroup) m_CanvasGroup->Alpha = hide ? 0.0f : 1.0f;
}

bool UIMarkViewBase::Hidden() const { return m_CanvasGroup && m_CanvasGroup->Alpha == 0; }

void UIMarkView::Describe(Engine::Fields& fields) {
    UIMarkViewBase::Describe(fields);
    fields.Add("m_DistanceLabel", &UIMarkView::m_DistanceLabel)
        .Add("m_ColorA", &UIMarkView::m_ColorA)
        .Add("m_ColorB", &UIMarkView::m_ColorB)
        .Add("m_Curve", &UIMarkView::m_Curve);
}

void UIMarkView::OnFrame() {
    float blend = Engine::Math::Clamp01(m_Curve.Evaluate(float(Engine::Time::Unscaled())));
    SetIconColor(Engine::Lerp(m_ColorA, m_ColorB, blend));
}

void UIMarkView::SetDistance(float metres) {
    int whole = int(metres);
    if (whole == lastDistance) return;
    lastDistance = whole;
    if (m_DistanceLabel) m_DistanceLabel->SetText(std::to_string(whole) + " M");
}

// Marks in use.

MarkContainer::MarkContainer(UIMarkViewBase* view, Engine::Transform* to, const MarkDetails& details)
    : mark(view), target(to) {
    SetupMark(details);
}

void MarkContainer::SetupMark(const MarkDetails& details) {
    UIMarkViewBase* view = mark.Get();
    if (!view) return;
    view->SetIconSprite(details.icon);
    view->SetIconColor(details.color);
    view->GetTransform().SetLocalScale(details.scale);
    MinDistanceView = details.hideDistance;
    offset = Engine::Vec3(details.offset.x, details.offset.y, 0);
}

void MarkContainer::FreeResources() {
    target.Reset();
    if (UIMarkViewBase* view = mark.Get()) Engine::Destroy(view->Owner());
}

// The manager.

void UIMarkManager::Describe(Engine::Fields& fields) {
    fields.Add("m_Camera", &UIMarkManager::m_Camera)
        .Add("StaticMarkView", &UIMarkManager::StaticMarkView)
        .Add("StaticMarkType", &UIMarkManager::StaticMarkType)
        .Add("m_RectView", &UIMarkManager::m_RectView)
        .Add("m_DialogWindow", &UIMarkManager::m_DialogWindow)
        .Add("m_MarksData", &UIMarkManager::m_MarksData)
        .Add("m_MarkParent", &UIMarkManager::m_MarkParent)
        .Add("m_UIMarkSimplePrefab", &UIMarkManager::m_UIMarkSimplePrefab)
        .Add("m_KeepClearOf", &UIMarkManager::m_KeepClearOf)
        .Add("m_KeepClearOfPanels", &UIMarkManager::m_KeepClearOfPanels);
}

UIMarkManager* UIMarkManager::Instance() { return Registered<UIMarkManager>().Get(); }

void UIMarkManager::OnWake() {
    Registered<UIMarkManager>() = this;
    m_StaticMark.mark = StaticMarkView;
    if (m_MarksData) m_StaticMark.SetupMark(m_MarksData->GetMarkByType(StaticMarkType));
    if (UIMarkViewBase* view = StaticMarkView.Get()) view->Owner().SetActive(false);
}

void UIMarkManager::OnDestroy() {
    if (Registered<UIMarkManager>().Get() == this) Registered<UIMarkManager>().Reset();
}

void UIMarkManager::ActivateStaticMark(bool active) {
    UIMarkViewBase* view = m_StaticMark.mark.Get();
    if (view && view->Owner().ActiveSelf() != active) view->Owner().SetActive(active);
}

std::shared_ptr<MarkContainer> UIMarkManager::AddDinamicMark(Engine::Transform* target, const std::string& markType) {
    UIMarkViewBase* view = nullptr;
    if (UIMarkViewBase* prefab = m_UIMarkSimplePrefab.Get()) {
        Engine::SceneObject& copy = Engine::Instantiate(prefab->Owner(), m_MarkParent ? m_MarkParent.Get() : nullptr);
        view = copy.Get<UIMarkViewBase>();
        if (view) view->Hide(true);
    }
    MarkDetails details = m_MarksData ? m_MarksData->GetMarkByType(markType) : MarkDetails{};
    auto container = std::make_shared<MarkContainer>(view, target, details);
    m_DinamicMarks.push_back(container);
    return container;
}

void UIMarkManager::RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& container) {
    auto found = std::find(m_DinamicMarks.begin(), m_DinamicMarks.end(), container);
    if (found == m_DinamicMarks.end()) return;
    container->FreeResources();
    m_DinamicMarks.erase(found);
}

bool UIMarkManager::IsCanViewMark() const { return !(m_DialogWindow && m_DialogWindow->ActiveInHierarchy()); }

Engine::Camera* UIMarkManager::ViewCamera() const { return m_Camera ? m_Camera.Get() : Engine::Camera::Main(); }

float UIMarkManager::GetDistance(const MarkContainer& container) const {
    Engine::Transform* target = container.Target();
    if (!target) return 0;
    Engine::Vec3 from;
    if (Character::PlayerInteractionsManager* hub = Character::PlayerInteractionsManager::Instance())
        from = hub->GetPlayerPosition();
    else if (Engine::Camera* camera = ViewCamera())
        from = camera->ViewportToWorldPoint(Engine::Vec3(0.5f));
    return Engine::Math::Distance(from, target->Position());
}

Engine::Vec3 UIMarkManager::MarkViewportPoint(Engine::Vec3 targetPosition, Engine::Vec3 markOffset) const {
    Engine::Camera* camera = ViewCamera();
    if (!camera) return CenterViewPort;
    FastMath::Rect rect{m_RectView.x, m_RectView.y, m_RectView.x + m_RectView.z, m_RectView.y + m_RectView.w};
    Engine::Vec3 p = camera->WorldToViewportPoint(targetPosition + markOffset);
    if (p.z >= 0) {
        if (p.x >= rect.XMin && p.x <= rect.XMax && p.y >= rect.YMin && p.y <= rect.YMax) return {p.x, p.y, 0};
    } else {
        // Behind the camera the projection is mirrored: the mark goes to the opposite side.
        Engine::Vec3 q = camera->WorldToViewportPoint(targetPosition);
        Engine::Vec3 away(CenterViewPort.x - q.x, CenterViewPort.y - q.y, CenterViewPort.z);
        float length = Engine::Math::Distance(away, Engine::Vec3(0));
        p = CenterViewPort + (length > 0 ? away / length : Engine::Vec3(0, -1, 0)) * 20.0f;
    }
    Engine::Vec3 border = FastMath::LineIntersectionRect(CenterViewPort, p, rect);
    return {border.x, border.y, 0};
}

void UIMarkManager::UpdateMarkPosition(MarkContainer& container) {
    Engine::Transform* target = container.Target();
    UIMarkViewBase* view = container.mark.Get();
    Engine::Camera* camera = ViewCamera();
    if (!target || !view || !camera) return;
    Engine::Vec3 point = MarkViewportPoint(target->Position(), container.offset);
    Engine::Vec3 screen = camera->ViewportToScreenPoint(point);
    if (Engine::Ui::RectTransform* rect = view->Rect()) {
        float scale = Engine::Ui::PixelsPerUnit(view->Owner());
        if (scale <= 0) scale = 1;
        Engine::Vec3 middle = camera->ViewportToScreenPoint(CenterViewPort);
        // A mark on the border stands for a target out of sight, and where on the border it is tells where that
        // target lies: it moves along the border past the buttons. Backing off towards the middle would make a
        // target behind the hero look as if it stood ahead.
        Engine::Vec2 at(screen.x, screen.y), half = rect->Size * scale * 0.5f, centre(middle.x, middle.y);
        constexpr float onBorder = 1e-3f;
        auto onLine = [](float a, float b) { return std::abs(a - b) < onBorder; };
        float left = m_RectView.x, right = m_RectView.x + m_RectView.z;
        float bottom = m_RectView.y, top = m_RectView.y + m_RectView.w;
        if (onLine(point.x, left) || onLine(point.x, right) || onLine(point.y, bottom) || onLine(point.y, top)) {
            Engine::Vec3 corner = camera->ViewportToScreenPoint(
                Engine::Vec3(point.x < CenterViewPort.x ? left : right, point.y < CenterViewPort.y ? bottom : top, 0));
            at = ClearAlongBorder(at, half, Engine::Vec2(corner.x, corner.y), centre);
        } else {
            // A mark in sight stands over its target, and the player walks at it: off a button it goes to the
            // nearest clear spot, beside the button, rather than towards the middle, where it would stand over
            // some other place. It may go out past the view's side edges, as far as the screen's own.
            Engine::Vec3 low = camera->ViewportToScreenPoint(Engine::Vec3(left, bottom, 0));
            Engine::Vec3 high = camera->ViewportToScreenPoint(Engine::Vec3(right, top, 0));
            Engine::PixelRect within{{half.x, low.y}, {2 * centre.x - half.x, high.y}};
            std::optional<Engine::Vec2> spot = NearestClear(at, half, within);
            at = spot ? *spot : ClearOfControls(at, half, centre);
        }
        // The mark is placed from its canvas's corner, which a banner's strip lifts off the screen's.
        const Engine::Ui::Canvas* canvas = view->Owner().GetInParent<Engine::Ui::Canvas>(true);
        Engine::Vec2 origin(0, canvas ? canvas->Inset() : 0);
        rect->AnchorMin = rect->AnchorMax = Engine::Vec2(0);
        rect->Position = (at - origin) / scale;
    }
}

template <class Visit>
void UIMarkManager::ForEachKeptClear(Visit&& visit) const {
    // The controls, and the buttons of the other screens in play: pause, the offers, auto-aim, the weapons.
    for (const Engine::Ref<Engine::Ui::Canvas>& canvas : m_KeepClearOf)
        if (const Engine::Ui::Canvas* buttons = canvas.Get())
            for (const Engine::Ui::HitEntry& hit : buttons->Hits())
                if (hit.Control && !hit.Visible.Empty()) visit(hit.Visible);
    // The bars and panels take no touches, so they are not among the canvas's hits: they are named instead.
    for (const Engine::Ref<Engine::Ui::Widget>& panel : m_KeepClearOfPanels) {
        const Engine::Ui::Widget* widget = panel.Get();
        if (widget && widget->Enabled() && widget->Owner().ActiveInHierarchy() && !widget->VisibleRect().Empty())
            visit(widget->VisibleRect());
    }
}

Engine::Vec2 UIMarkManager::ClearOfControls(Engine::Vec2 at, Engine::Vec2 halfSize, Engine::Vec2 middle) const {
    // Buttons and panels stand in clusters, so a mark moved off one may land on the next: a few passes settle it.
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        ForEachKeptClear([&](const Engine::PixelRect& drawn) {
            FastMath::Rect keepOut{drawn.Min.x - halfSize.x, drawn.Min.y - halfSize.y, drawn.Max.x + halfSize.x,
                                   drawn.Max.y + halfSize.y};
            Engine::Vec3 point(at, 0), from(middle, 0);
            if (!FastMath::PointInRect(point, keepOut) || FastMath::PointInRect(from, keepOut)) return;
            Engine::Vec3 edge = FastMath::LineIntersectionRect(from, point, keepOut);
            // One pixel past the edge, towards the middle, so that the mark is outside and not on it.
            Engine::Vec2 back = middle - Engine::Vec2(edge);
            float length = Engine::Math::Length(Engine::Vec3(back, 0));
            at = Engine::Vec2(edge) + (length > 1 ? back / length : back);
            moved = true;
        });
        if (!moved) break;
    }
    return at;
}

bool UIMarkManager::IsClear(Engine::Vec2 at, Engine::Vec2 halfSize) const {
    bool covers = false;
    ForEachKeptClear([&](const Engine::PixelRect& drawn) {
        Engine::Vec2 low = drawn.Min - halfSize, high = drawn.Max + halfSize;
        covers = covers || (at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y);
    });
    return !covers;
}

std::optional<Engine::Vec2> UIMarkManager::NearestClear(Engine::Vec2 at, Engine::Vec2 halfSize,
                                                        const Engine::PixelRect& within) const {
    auto inside = [&](Engine::Vec2 p) {
        return p.x >= within.Min.x && p.x <= within.Max.x && p.y >= within.Min.y && p.y <= within.Max.y;
    };
    if (inside(at) && IsClear(at, halfSize)) return at;
    // The nearest clear spot lies on the edge of a button or panel grown by the mark's size: beside one at the
    // point's own height, above or below one straight over the point, or at a corner where two meet. So its x is
    // the point's or one pixel past a side of one of them, and its y likewise. The point's own row comes first, and
    // a row or spot no nearer than the best found is not searched.
    std::optional<Engine::Vec2> nearest;
    float nearestDistance = 0;
    auto tryRow = [&](float y) {
        float rise = std::abs(y - at.y);
        if (nearest && rise >= nearestDistance) return;
        auto tryAt = [&](float x) {
            Engine::Vec2 spot(x, y);
            float distance = Engine::Math::Length(Engine::Vec3(spot - at, 0));
            if (nearest && distance >= nearestDistance) return;
            if (!inside(spot) || !IsClear(spot, halfSize)) return;
            nearest = spot, nearestDistance = distance;
        };
        tryAt(at.x);
        ForEachKeptClear([&](const Engine::PixelRect& drawn) {
            if (y < drawn.Min.y - halfSize.y || y > drawn.Max.y + halfSize.y) return;
            tryAt(drawn.Min.x - halfSize.x - 1);
            tryAt(drawn.Max.x + halfSize.x + 1);
        });
    };
    tryRow(at.y);
    ForEachKeptClear([&](const Engine::PixelRect& drawn) {
        tryRow(drawn.Min.y - halfSize.y - 1);
        tryRow(drawn.Max.y + halfSize.y + 1);
    });
    return nearest;
}

Engine::Vec2 UIMarkManager::ClearAlongBorder(Engine::Vec2 at, Engine::Vec2 halfSize, Engine::Vec2 corner,
                                             Engine::Vec2 middle) const {
    auto clear = [&](Engine::Vec2 p) { return IsClear(p, halfSize); };
    if (clear(at)) return at;
    // A mark on a side edge stands for a target off to that side, and the right-hand edge runs through the jump,
    // sprint and fire buttons. Sent round the corner it would sit at the foot of the screen, where a mark says
    // "behind you". So it first takes the nearest clear spot at that side, between the edge and the screen's own.
    constexpr float Step = 4; // pixels
    if (std::abs(at.x - corner.x) <= std::abs(at.y - corner.y)) {
        float outward = corner.x > middle.x ? 1.0f : -1.0f;
        float screenEdge = corner.x > middle.x ? 2 * middle.x - halfSize.x : halfSize.x;
        float reach = (screenEdge - corner.x) * outward;
        float low = std::min(corner.y, 2 * middle.y - corner.y), high = std::max(corner.y, 2 * middle.y - corner.y);
        std::optional<Engine::Vec2> nearest;
        float nearestDistance = 0;
        for (float rise = 0; !nearest || rise <= nearestDistance; rise += Step) {
            bool inBand = false;
            for (float y : {at.y + rise, at.y - rise}) {
                if (y < low || y > high) continue;
                inBand = true;
                for (float out = 0; out <= reach; out += Step) {
                    Engine::Vec2 spot(corner.x + out * outward, y);
                    if (!clear(spot)) continue;
                    float distance = Engine::Math::Length(Engine::Vec3(spot - at, 0));
                    if (!nearest || distance < nearestDistance) nearest = spot, nearestDistance = distance;
                    break;
                }
                if (rise == 0) break;
            }
            if (!inBand) break;
        }
        if (nearest) return *nearest;
    }
    // Which quarter of the border a mark is on says where its target lies: low on a side edge or to that side
    // on the bottom one is behind and to that side. So the mark keeps to its quarter, the path from the middle
    // of its own edge round the corner to the middle of the next, and takes the nearest clear spot on it.
    auto searchQuarter = [&](Engine::Vec2 from, Engine::Vec2 turn) -> std::optional<Engine::Vec2> {
        bool onSide = std::abs(from.x - turn.x) <= std::abs(from.y - turn.y);
        Engine::Vec2 edgeMiddle = onSide ? Engine::Vec2(turn.x, middle.y) : Engine::Vec2(middle.x, turn.y);
        Engine::Vec2 nextMiddle = onSide ? Engine::Vec2(middle.x, turn.y) : Engine::Vec2(turn.x, middle.y);
        float ownLeg = Engine::Math::Length(Engine::Vec3(turn - edgeMiddle, 0));
        float nextLeg = Engine::Math::Length(Engine::Vec3(nextMiddle - turn, 0));
        auto pointAt = [&](float along) {
            if (along <= ownLeg) return edgeMiddle + (turn - edgeMiddle) * (ownLeg > 0 ? along / ownLeg : 1.0f);
            return turn + (nextMiddle - turn) * ((along - ownLeg) / nextLeg);
        };
        float start = Engine::Math::Length(Engine::Vec3(from - edgeMiddle, 0)), length = ownLeg + nextLeg;
        for (float shift = 0; shift <= length; shift += Step) {
            if (start + shift <= length && clear(pointAt(start + shift))) return pointAt(start + shift);
            if (start - shift >= 0 && clear(pointAt(start - shift))) return pointAt(start - shift);
        }
        return std::nullopt;
    };
    if (std::optional<Engine::Vec2> spot = searchQuarter(at, corner)) return *spot;
    // A quarter can be full of buttons and panels, as the upper right one is beside the money, the bars and the
    // jump and fire buttons. The mark then takes the other quarter on the same side: it still says which way to
    // turn, where brought in along its line from the middle it would stand as if the target lay ahead.
    Engine::Vec2 mirrored(at.x, 2 * middle.y - at.y), otherCorner(corner.x, 2 * middle.y - corner.y);
    if (std::optional<Engine::Vec2> spot = searchQuarter(mirrored, otherCorner)) return *spot;
    // Both quarters of a side full: the mark comes in along its line rather than lie on a button.
    return ClearOfControls(at, halfSize, middle);
}

void UIMarkManager::UpdateStatic() {
    UIMarkViewBase* view = m_StaticMark.mark.Get();
    if (!view || !view->Owner().ActiveInHierarchy()) return;
    if (!IsCanViewMark()) {
        view->Hide(true);
        return;
    }
    float distance = GetDistance(m_StaticMark);
    if (m_StaticMark.MinDistanceView > 0 && distance < m_StaticMark.MinDistanceView) {
        view->Hide(true);
        return;
    }
    view->Hide(false);
    UpdateMarkPosition(m_StaticMark);
    if (auto* labelled = dynamic_cast<UIMarkView*>(view)) labelled->SetDistance(distance);
}

void UIMarkManager::UpdateDinamic(MarkContainer& container) {
    UIMarkViewBase* view = container.mark.Get();
    if (!view) return;
    Engine::Transform* target = container.Target();
    if (!IsCanViewMark() || !target || !target->Owner().ActiveInHierarchy()) {
        view->Hide(true);
        return;
    }
    float distance = GetDistance(container);
    bool near = container.MinDistanceView > 0 && distance < container.MinDistanceView;
    view->Hide(near);
    if (!near) UpdateMarkPosition(container);
}

void UIMarkManager::OnLateUpdate() {
    UpdateStatic();
    for (auto& container : m_DinamicMarks)
        if (container) UpdateDinamic(*container);
    std::erase_if(m_DinamicMarks, [](const std::shared_ptr<MarkContainer>& c) { return !c; });
}

} // namespace Game
