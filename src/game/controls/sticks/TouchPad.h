#pragma once
// The look pad: an area of the screen that turns a finger's movement into the named axes. In the Look style
// a drag across the whole longer side of the screen in one frame gives 1 × Sensitivity, and a resting finger
// gives 0; Swipe gives the unit direction of this frame's move; Absolute and Relative the unit direction
// from where the finger went down.

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/controls/sticks/StickParts.h"
#include "game/controls/sticks/VirtualInput.h"

#include <string>

namespace Game::UI {

/// How a pad turns the finger into a value.
enum class PadStyle { Absolute, Relative, Swipe, Look };

/// This frame's pad value for a finger at `pointer`, by style; `maxScreenSide` in pixels.
Engine::Vec2 PadDelta(PadStyle style, Engine::Vec2 pointer, Engine::Vec2 previous, Engine::Vec2 onDown,
                      float maxScreenSide);

class TouchPad : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };
    using ControlStyle = PadStyle;
    static void Describe(Engine::Fields& fields);

    AxisOption AxesToUse = AxisOption::Both;
    float Sensitivity = 1;
    ControlStyle ControlType = ControlStyle::Look;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";

    void OnPointerDown(const Engine::Ui::PointerEvent& event) override;
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;
    bool Dragging() const { return finger_.Held(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void Release();

    TrackedFinger finger_;
    Engine::Vec2 onDownPosition_{0}, previousTouchPos_{0}, pointerDelta_{0};
    float maxScreenSide_ = 1;
    VirtualAxisPair axes_;
};

} // namespace Game::UI
