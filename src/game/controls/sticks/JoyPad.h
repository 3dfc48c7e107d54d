#pragma once
// A stick that doubles as a pad: while the finger moves it gives the pad's value (by PadControlStyle), and
// while it rests the knob's deflection from the ring, past a dead zone of JoySensitivityLimit × range. The
// ring is pulled along when the finger goes past the range. The aim-and-fire control steers the aim with it.

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/controls/sticks/StickParts.h"
#include "game/controls/sticks/TouchPad.h"
#include "game/controls/sticks/VirtualInput.h"

#include <string>

namespace Game::UI {

class JoyPad : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };
    using ControlStyle = PadStyle;
    static void Describe(Engine::Fields& fields);

    int MovementRange = 100; ///< reference pixels
    Engine::Ref<Engine::SceneObject> Thumb, Base;
    AxisOption AxesToUse = AxisOption::Both;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    ControlStyle PadControlStyle = ControlStyle::Swipe;
    bool UseJoy = true;
    float JoySensitivity = 1;
    float JoySensitivityLimit = 0; ///< the dead zone, a fraction of the range
    float Multipler = 1;           ///< scales what the axes get
    bool UsePad = true;

    void OnPointerDown(const Engine::Ui::PointerEvent& event) override;
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;
    /// Back to rest, the finger forgotten and the axes 0.
    void Reset();
    /// The step before the first frame; the aim switcher runs it for a pad that starts switched off.
    void FirstFrame();
    void RestParts() { parts_.Rest(); }
    bool Dragging() const { return finger_.Held(); }

private:
    void OnWake() override;
    void OnStart() override { FirstFrame(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void Step(Engine::Vec2 pointer);

    ThumbAndBase parts_;
    TrackedFinger finger_;
    Engine::Vec2 centre_{0}; ///< the ring's centre while held, screen pixels
    Engine::Vec2 onDownPosition_{0}, previousTouchPos_{0}, pointerDelta_{0};
    float maxScreenSide_ = 1;
    bool firstFrameDone_ = false;
    VirtualAxisPair axes_;
};

} // namespace Game::UI
