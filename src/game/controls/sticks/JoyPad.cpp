/*
 * Drives a pair of axes from one finger, as a pad, a stick or both. OnPointerDown takes the finger
 * and places the ring under it; from then on OnFrame polls the finger's position and Step moves
 * the ring and knob and updates the axes. Lifting, losing the finger or being disabled goes
 * through Reset, which zeroes the axes. Step works in screen pixels and converts to reference
 * units only for the stick value.
 */
#include "game/controls/sticks/JoyPad.h"

#include "engine/ui/Ui.h"

#include <algorithm>

namespace Game::UI {

static const bool joyPadRegistered = Engine::Register<JoyPad>();

void JoyPad::Describe(Engine::Fields& fields) {
    fields.Add("MovementRange", &JoyPad::MovementRange)
        .Add("Thumb", &JoyPad::Thumb)
        .Add("Base", &JoyPad::Base)
        .Add("AxesToUse", &JoyPad::AxesToUse)
        .Add("HorizontalAxisName", &JoyPad::HorizontalAxisName)
        .Add("VerticalAxisName", &JoyPad::VerticalAxisName)
        .Add("PadControlStyle", &JoyPad::PadControlStyle)
        .Add("UseJoy", &JoyPad::UseJoy)
        .Add("JoySensitivity", &JoyPad::JoySensitivity)
        .Add("JoySensitivityLimit", &JoyPad::JoySensitivityLimit)
        .Add("Multipler", &JoyPad::Multipler)
        .Add("UsePad", &JoyPad::UsePad);
}

void JoyPad::OnWake() { parts_.Remember(Thumb.Get(), Base.Get()); }

void JoyPad::FirstFrame() {
    // Both OnStart and an outside caller may run this, so the second run does nothing.
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    parts_.NoteRest(*this);
    // A position still at zero counts as unset; it then starts from the ring's rest centre. A
    // press that came earlier keeps its own position.
    if (onDownPosition_ == Engine::Vec2(0)) onDownPosition_ = previousTouchPos_ = parts_.RestCentre();
}

void JoyPad::OnEnable() {
    axes_.Create(AxesToUse != AxisOption::OnlyVertical, AxesToUse != AxisOption::OnlyHorizontal, HorizontalAxisName,
                 VerticalAxisName, *this);
    Engine::IVec2 screen = Engine::Ui::ScreenSize();
    maxScreenSide_ = float(std::max(screen.x, screen.y));
}

void JoyPad::OnDisable() {
    Reset();
    axes_.Remove();
}

void JoyPad::OnPointerDown(const Engine::Ui::PointerEvent& event) {
    // The first finger keeps the pad; others are ignored until it is let go.
    if (finger_.Held()) return;
    finger_.Take(event.Finger);
    centre_ = event.Position;
    parts_.Place(*this, centre_, {0, 0});
    // The Absolute style keeps its earlier reference point instead of measuring from the new
    // press.
    if (PadControlStyle != ControlStyle::Absolute) onDownPosition_ = previousTouchPos_ = event.Position;
}

void JoyPad::OnPointerUp(const Engine::Ui::PointerEvent& event) {
    if (event.Finger == finger_.Id()) Reset();
}

void JoyPad::Reset() {
    finger_.Forget();
    parts_.Rest();
    pointerDelta_ = {0, 0};
    axes_.Update({0, 0});
}

void JoyPad::OnFrame() {
    if (!finger_.Held()) {
        parts_.NoteRest(*this);
        return;
    }
    std::optional<Engine::Vec2> pointer = finger_.Position();
    if (!pointer) return Reset();
    if (UseJoy || UsePad) Step(*pointer);
}

void JoyPad::Step(Engine::Vec2 pointer) {
    float scale = PixelsPerUnit(*this);
    float range = float(MovementRange) * scale;
    Engine::Vec2 thumb = pointer;
    if (AxesToUse == AxisOption::OnlyVertical) thumb.x = centre_.x;
    if (AxesToUse == AxisOption::OnlyHorizontal) thumb.y = centre_.y;
    // The ring follows a finger that goes past the range, but stays a range away from every screen edge.
    Engine::Vec2 offset = thumb - centre_;
    // Pulls the centre along the line to the finger until it is exactly one range away. With a
    // range of 100 and the finger 150 to the right, the centre moves 50 right.
    if (float length = glm::length(offset); length > range) centre_ = thumb - offset * (range / length);
    Engine::IVec2 screen = Engine::Ui::ScreenSize();
    // The inner max keeps the upper bound from falling below the lower one on a screen narrower
    // than two ranges.
    centre_ = glm::clamp(centre_, Engine::Vec2(range), glm::max(Engine::Vec2(screen) - range, Engine::Vec2(range)));
    offset = thumb - centre_;
    // The clamp can leave the finger out of range again, so the knob's offset is shortened once
    // more.
    if (float length = glm::length(offset); length > range) offset *= range / length;
    parts_.Place(*this, centre_, offset);

    Engine::Vec2 value{0, 0};
    if (UsePad) {
        // PadDelta needs the last frame's position, so previousTouchPos_ is overwritten only
        // afterwards.
        pointerDelta_ = PadDelta(PadControlStyle, pointer, previousTouchPos_, onDownPosition_, maxScreenSide_);
        previousTouchPos_ = pointer;
        value = pointerDelta_;
    }
    // With both modes on, the stick value is used only in frames where the pad gives exactly zero
    // on both axes.
    if (UseJoy && (!UsePad || pointerDelta_ == Engine::Vec2(0))) {
        Engine::Vec2 units = offset / scale;
        float unitsRange = float(MovementRange);
        // The max avoids dividing by zero when MovementRange is 0.
        value = Engine::Vec2(DeadZone(units.x, unitsRange, JoySensitivityLimit),
                             DeadZone(units.y, unitsRange, JoySensitivityLimit)) /
                std::max(unitsRange, 1.0f) * JoySensitivity;
    }
    axes_.Update(value * Multipler);
}

} // namespace Game::UI
