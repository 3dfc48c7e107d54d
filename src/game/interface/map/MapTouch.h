#pragma once
// The full map's touch area: a pinch feeds the zoom axis, and a tap (a press released without dragging)
// drops the waypoint where it lands and picks the mark under it. Panning is the area's look pad.

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace Engine::Ui {
class RectTransform;
}

namespace Game {

class MiniMap;

class ZoomPinch : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields);

    std::string AxisName = "MapZoom";

    void OnPointerDown(const Engine::Ui::PointerEvent&) override { touching = true; }
    void OnPointerUp(const Engine::Ui::PointerEvent&) override { touching = false; }
    float Value() const { return deltaMagnitudeDiff; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    bool touching = false;
    float deltaMagnitudeDiff = 0; ///< pixels the two fingers closed in this frame; positive zooms out
};

class TouchPadForUserMark : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::RectTransform> MainRect; ///< the map's image
    Engine::Vec2 resolutionIdeal{1920, 1080};        ///< the layout's reference screen

    /// Metres from the map camera to what shows at this screen point of the map's image.
    Engine::Vec3 OffsetOf(Engine::Vec2 screenPoint) const;

    /// A drag counts until the last finger lifts, so that lifting the second finger of a pinch drops nothing.
    void OnPointerDown(const Engine::Ui::PointerEvent&) override;
    void OnDrag(const Engine::Ui::PointerEvent&) override { isDrag = true; }
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

private:
    void OnStart() override;
    /// A panel closed under the fingers hears no release from them.
    void OnDisable() override {
        fingers_ = 0;
        isDrag = false;
    }

    Engine::Ref<MiniMap> miniMap;
    bool isDrag = false;
    int fingers_ = 0; ///< fingers down on the map
};

} // namespace Game
