/*
 * Follows one finger and writes its movement to a pair of virtual axes. A press takes the finger,
 * then each frame reads its position afresh, has PadDelta turn it into a value and writes that
 * times Sensitivity. Release ends the hold, whether by pointer-up, disabling or the finger leaving
 * the screen. The axes exist only between OnEnable and OnDisable.
 */
#include "game/controls/sticks/TouchPad.h"

#include "engine/ui/Ui.h"

#include <algorithm>

namespace Game::UI {

static const bool touchPadRegistered = Engine::Register<TouchPad>();

Engine::Vec2 PadDelta(PadStyle style, Engine::Vec2 pointer, Engine::Vec2 previous, Engine::Vec2 onDown,
                      float maxScreenSide) {
    switch (style) {
    case PadStyle::Look:
        // On a 1920 by 1080 screen, a move of 96 pixels gives 96 / 1920 = 0.05.
        return (pointer - previous) / std::max(maxScreenSide, 1.0f);
    case PadStyle::Swipe:
        return Engine::Math::Normalize(pointer - previous);
    case PadStyle::Absolute:
    case PadStyle::Relative:
        break;
    }
    return Engine::Math::Normalize(pointer - onDown);
}

void TouchPad::Describe(Engine::Fields& fields) {
    fields.Add("AxesToUse", &TouchPad::AxesToUse)
        .Add("Sensitivity", &TouchPad::Sensitivity)
        .Add("ControlType", &TouchPad::ControlType)
        .Add("HorizontalAxisName", &TouchPad::HorizontalAxisName)
        .Add("VerticalAxisName", &TouchPad::VerticalAxisName);
}

void TouchPad::OnEnable() {
    axes_.Create(AxesToUse != AxisOption::OnlyVertical, AxesToUse != AxisOption::OnlyHorizontal, HorizontalAxisName,
                 VerticalAxisName, *this);
    Engine::IVec2 screen = Engine::Ui::ScreenSize();
    maxScreenSide_ = float(std::max(screen.x, screen.y));
}

void TouchPad::OnDisable() {
    // Let go first, so that switched on again the pad does not follow a finger it no longer has.
    Release();
    // Removed after Release, because its closing zero reaches the axes only while they are still
    // created.
    axes_.Remove();
}

void TouchPad::OnPointerDown(const Engine::Ui::PointerEvent& event) {
    if (finger_.Held()) return;
    finger_.Take(event.Finger);
    // For Look and Swipe this makes the first frame measure from the press, not from where an
    // earlier finger left off.
    if (ControlType != ControlStyle::Absolute) onDownPosition_ = previousTouchPos_ = event.Position;
}

void TouchPad::OnPointerUp(const Engine::Ui::PointerEvent& event) {
    if (event.Finger == finger_.Id()) Release();
}

void TouchPad::OnFrame() {
    if (!finger_.Held()) return;
    std::optional<Engine::Vec2> pointer = finger_.Position();
    if (!pointer) return Release();
    pointerDelta_ = PadDelta(ControlType, *pointer, previousTouchPos_, onDownPosition_, maxScreenSide_);
    previousTouchPos_ = *pointer;
    axes_.Update(pointerDelta_ * Sensitivity);
}

void TouchPad::Release() {
    finger_.Forget();
    pointerDelta_ = {0, 0};
    // OnFrame stops writing once no finger is held, so the last value has to be replaced by zero
    // here.
    axes_.Update({0, 0});
}

} // namespace Game::UI
