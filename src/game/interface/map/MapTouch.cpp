/*
 * Turns touches on the full map into zoom and waypoint actions. ZoomPinch holds one input axis
 * while enabled and writes it every frame, from the fingers or from the wheel. TouchPadForUserMark
 * counts fingers between press and release, converts the release point into metres from the map
 * camera and hands that offset to the MiniMap.
 */
#include "game/interface/map/MapTouch.h"

#include "engine/input/InputRegistry.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"
#include "game/interface/map/MiniMap.h"

#include <algorithm>
#include <array>

namespace Game {

static const bool mapTouchRegistered = Engine::Register<ZoomPinch>() && Engine::Register<TouchPadForUserMark>();

void ZoomPinch::Describe(Engine::Fields& fields) { fields.Add("AxisName", &ZoomPinch::AxisName); }

void ZoomPinch::OnEnable() { Engine::InputRegistry::Current().RegisterAxis(AxisName); }

void ZoomPinch::OnDisable() {
    touching = false;
    Engine::InputRegistry::Current().RemoveAxis(AxisName);
}

void ZoomPinch::OnFrame() {
    std::array<const Engine::Finger*, 2> touches{};
    int count = 0;
    for (const Engine::Finger& finger : Engine::Pointers::Current().Fingers())
        if (finger.Id > 0 && finger.Down()) {
            // Fingers past the second are still counted, so three fingers are no pinch and fall to
            // the wheel's branch.
            if (count < 2) touches[size_t(count)] = &finger;
            ++count;
        }
    Engine::InputRegistry& input = Engine::InputRegistry::Current();
    if (touching && count == 2) {
        Engine::Vec2 a = touches[0]->Position, b = touches[1]->Position;
        // Taking each finger's Delta away gives the gap of the frame before: closing from 320
        // pixels to 300 yields +20.
        float before = glm::length((a - touches[0]->Delta) - (b - touches[1]->Delta));
        deltaMagnitudeDiff = before - glm::length(a - b);
    } else {
        // Without a pinch the wheel zooms, through the axis's own key and mouse binding.
        deltaMagnitudeDiff = input.Axis(AxisName, Engine::InputSource::KeyboardMouse);
    }
    input.SetAxis(AxisName, deltaMagnitudeDiff);
}

void TouchPadForUserMark::Describe(Engine::Fields& fields) {
    fields.Add("MainRect", &TouchPadForUserMark::MainRect)
        .Add("resolutionIdeal", &TouchPadForUserMark::resolutionIdeal);
}

void TouchPadForUserMark::OnStart() { miniMap = MiniMap::Instance(); }

Engine::Vec3 TouchPadForUserMark::OffsetOf(Engine::Vec2 screenPoint) const {
    if (!miniMap || !miniMap->MiniMapCamera || !MainRect) return Engine::Vec3(0);
    auto* image = MainRect->Owner().Get<Engine::Ui::Widget>();
    if (!image) return Engine::Vec3(0);
    // The image's laid-out rectangle already holds the screen's scaling from the reference layout.
    const auto& rect = image->ScreenRect();
    Engine::Vec2 size = rect.Size();
    if (size.x <= 0 || size.y <= 0) return Engine::Vec3(0);
    Engine::Vec2 centre = (rect.Min + rect.Max) * 0.5f;
    // An orthographic size of s shows 2 * s metres across the image: with s 200 and an image 1000
    // wide, a point 250 right of the centre is 100 metres along x.
    float s = miniMap->MiniMapCamera->OrthographicSize;
    return {(screenPoint.x - centre.x) * 2 * s / size.x, 0, (screenPoint.y - centre.y) * 2 * s / size.y};
}

void TouchPadForUserMark::OnPointerDown(const Engine::Ui::PointerEvent&) {
    if (fingers_ == 0) isDrag = false;
    ++fingers_;
}

void TouchPadForUserMark::OnPointerUp(const Engine::Ui::PointerEvent& event) {
    // OnDisable zeroes the count, so a release arriving after it must not take it below 0.
    fingers_ = std::max(0, fingers_ - 1);
    if (!miniMap) miniMap = MiniMap::Instance();
    if (!miniMap) return;
    Engine::Vec3 offset = OffsetOf(event.Position);
    // Judged before isDrag is cleared below, or the end of a drag would drop a waypoint too.
    if (!isDrag) miniMap->LocateUserMark(offset);
    if (fingers_ == 0) isDrag = false;
    miniMap->MarkOnClick(offset);
}

} // namespace Game
