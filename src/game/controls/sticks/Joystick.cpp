/*
 * Turns a finger's distance from the ring's centre into a pair of axes. OnPointerDown fixes the
 * centre, OnFrame polls the finger, and DragStep limits the offset, places the knob and sends the
 * curved value. A finger at rest causes no new step, so the axes keep their last value. Release is
 * the common way out for a lift, a lost finger and disabling.
 */
#include "game/controls/sticks/Joystick.h"

#include "engine/core/Log.h"
#include "game/framework/GameManager.h"

#include <cmath>

namespace Game::UI {

static const bool joystickRegistered = Engine::Register<Joystick>();

void Joystick::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &Joystick::DebugLog)
        .Add("MovementRange", &Joystick::MovementRange)
        .Add("Thumb", &Joystick::Thumb)
        .Add("Base", &Joystick::Base)
        .Add("StaticPosition", &Joystick::StaticPosition)
        .Add("InputModefaer", &Joystick::InputModefaer)
        .Add("axesToUse", &Joystick::axesToUse)
        .Add("horizontalAxisName", &Joystick::horizontalAxisName)
        .Add("verticalAxisName", &Joystick::verticalAxisName);
}

void Joystick::OnWake() { parts_.Remember(Thumb.Get(), Base.Get()); }

void Joystick::OnEnable() {
    axes_.Create(axesToUse != AxisOption::OnlyVertical, axesToUse != AxisOption::OnlyHorizontal, horizontalAxisName,
                 verticalAxisName, *this);
    parts_.Rest();
}

void Joystick::OnDisable() {
    // Release comes first because it writes the rest value to the axes, which must still exist
    // then.
    Release();
    axes_.Remove();
}

void Joystick::OnPointerDown(const Engine::Ui::PointerEvent& event) {
    if (finger_.Held()) return;
    finger_.Take(event.Finger);
    last_ = event.Position;
    // StaticPosition measures from the resting ring, so a press off its centre gives a deflection
    // at once.
    centre_ = parts_.RestCentre();
    if (StaticPosition) {
        DragStep(event.Position);
    } else {
        // Centred under the finger; the axes keep their values until it moves.
        centre_ = event.Position;
        parts_.Place(*this, centre_, {0, 0});
    }
}

void Joystick::OnPointerUp(const Engine::Ui::PointerEvent& event) {
    if (event.Finger == finger_.Id()) Release();
}

void Joystick::OnFrame() {
    if (!finger_.Held()) {
        parts_.NoteRest(*this);
        return;
    }
    std::optional<Engine::Vec2> pointer = finger_.Position();
    // No position means that the finger is gone without a lift having arrived; releasing here
    // keeps the stick from staying deflected.
    if (!pointer) return Release();
    if (*pointer != last_) DragStep(*pointer);
}

void Joystick::DragStep(Engine::Vec2 pointer) {
    last_ = pointer;
    float range = float(MovementRange);
    Engine::Vec2 offset = (pointer - centre_) / PixelsPerUnit(*this);
    if (axesToUse == AxisOption::OnlyVertical) offset.x = 0;
    if (axesToUse == AxisOption::OnlyHorizontal) offset.y = 0;
    // Limits each axis first and the length after, which bends the direction of far drags. With a
    // range of 100, (200, 50) becomes (100, 50) and then about (89, 45).
    offset = glm::clamp(offset, Engine::Vec2(-range), Engine::Vec2(range));
    if (float length = glm::length(offset); length > range) offset *= range / length;
    parts_.Place(*this, centre_, offset * PixelsPerUnit(*this));

    // A range of 0 gives 0 instead of a division by zero.
    raw_ = range > 0 ? offset / range : Engine::Vec2(0);
    // The curve sees only magnitudes and the sign is put back afterwards, so both directions
    // respond alike: if it maps 0.5 to 0.25, then -0.5 gives -0.25.
    Engine::Vec2 output{std::copysign(Curved(std::abs(raw_.x)), raw_.x),
                        std::copysign(Curved(std::abs(raw_.y)), raw_.y)};
    if (DebugLog && GameManager::ShowDebugs())
        Engine::Log::Info("({:.3f}, {:.3f}) -> ({:.3f}, {:.3f})", raw_.x, raw_.y, output.x, output.y);
    axes_.Update(output);
}

void Joystick::Release() {
    finger_.Forget();
    parts_.Rest();
    raw_ = {0, 0};
    // The rest value passes through the curve too, so the axes settle on what the curve gives at
    // 0.
    axes_.Update(Engine::Vec2(Curved(0)));
}

float Joystick::Curved(float value) const { return InputModefaer.Empty() ? value : InputModefaer.Evaluate(value); }

} // namespace Game::UI
