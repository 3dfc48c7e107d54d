/*
 * Turns a finger's path round a centre into a clamped angle, and that angle into an axis value and
 * a picture rotation. While idle, OnFrame measures the wheel's centre and radius, which
 * OnPointerDown needs to place the held wheel. DragStep then adds up small angle changes in
 * currWheelAngle_. After release OnFixedStep shrinks the same angle towards zero, so a wheel
 * caught on its way back carries on from where it is.
 */
#include "game/controls/sticks/Wheel.h"

#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"

#include <cmath>

namespace Game::UI {

static const bool wheelRegistered = Engine::Register<Wheel>();

namespace {
constexpr float CentreDeadRadius = 1; ///< screen pixels: at the centre the finger gives no direction
constexpr float LargestStep = 90;     ///< degrees: a bigger jump is the arc tangent wrapping, not a turn
} // namespace

void Wheel::Describe(Engine::Fields& fields) {
    fields.Add("MovementRange", &Wheel::MovementRange)
        .Add("WheelImage", &Wheel::WheelImage)
        .Add("MaxMinRotationAngle", &Wheel::MaxMinRotationAngle)
        .Add("WheelMoveSmoothness", &Wheel::WheelMoveSmoothness)
        .Add("horizontalAxisName", &Wheel::horizontalAxisName);
}

Engine::Ui::RectTransform* Wheel::Image() const {
    Engine::SceneObject* image = WheelImage.Get();
    return image ? image->Get<Engine::Ui::RectTransform>() : nullptr;
}

void Wheel::OnEnable() {
    axis_.Create(horizontalAxisName, *this);
    isSteering_ = false;
}

void Wheel::OnDisable() {
    Release();
    axis_.Remove();
}

void Wheel::OnStart() {
    if (auto* image = Image()) wheelStartPos_ = image->Position;
}

void Wheel::OnFrame() {
    if (!finger_.Held()) {
        // The picture's place and size as laid out, while it rests.
        Engine::SceneObject* image = WheelImage.Get();
        auto* widget = image ? image->Get<Engine::Ui::Widget>() : nullptr;
        if (++restFrames_ >= 2 && widget && !widget->ScreenRect().Empty()) {
            startPos_ = widget->ScreenRect().Center();
            wheelRadius_ = widget->ScreenRect().Size().y * 0.5f;
        }
        return;
    }
    std::optional<Engine::Vec2> pointer = finger_.Position();
    if (!pointer) return Release();
    if (*pointer != last_) DragStep(*pointer);
}

void Wheel::OnPointerDown(const Engine::Ui::PointerEvent& event) {
    if (finger_.Held()) return;
    finger_.Take(event.Finger);
    restFrames_ = 0;
    // The wheel jumps so that the finger sits on its rim.
    Engine::Vec2 dir = Engine::Math::Normalize(event.Position - startPos_);
    // With the centre at (200, 200), radius 100 and a press at (230, 240), dir is (0.6, 0.8) and
    // the held centre becomes (170, 160), exactly 100 from the finger.
    tempWheelPos_ = event.Position - dir * wheelRadius_;
    if (auto* image = Image()) image->Position = wheelStartPos_ + (tempWheelPos_ - startPos_) / PixelsPerUnit(*this);
    DragStep(event.Position);
}

void Wheel::OnPointerUp(const Engine::Ui::PointerEvent& event) {
    if (event.Finger == finger_.Id()) Release();
}

void Wheel::DragStep(Engine::Vec2 pointer) {
    last_ = pointer;
    Engine::Vec2 v = pointer - tempWheelPos_;
    if (glm::length(v) < CentreDeadRadius) return;
    v = Engine::Math::Normalize(v);
    // The arc tangent repeats every half turn, so a stays within -90 to 90 and only differences
    // between readings matter. A zero v.x is handled apart to avoid the division.
    float a = v.x == 0 ? (v.y > 0 ? 90.0f : -90.0f) : std::atan(v.y / v.x) * Engine::Math::Rad2Deg;
    if (!isSteering_) {
        // The first reading only sets the reference, so taking hold does not turn the wheel by
        // itself.
        angleOld_ = angleNew_ = a;
        isSteering_ = true;
    } else {
        float step = a - angleNew_;
        angleOld_ = angleNew_;
        angleNew_ = a;
        // From 89 to -89 the step is -178 and is dropped, but angleNew_ has already moved on, so
        // the next step counts from -89.
        if (std::abs(step) <= LargestStep)
            currWheelAngle_ = Engine::Math::Clamp(currWheelAngle_ + step, -MaxMinRotationAngle, MaxMinRotationAngle);
    }
    Show();
}

void Wheel::Release() {
    finger_.Forget();
    isSteering_ = false;
    if (auto* image = Image()) image->Position = wheelStartPos_;
}

void Wheel::OnFixedStep() {
    if (!isSteering_ && currWheelAngle_ != 0) {
        currWheelAngle_ = Engine::Math::Lerp(currWheelAngle_, 0.0f, Engine::Time::Delta() * WheelMoveSmoothness);
        // The easing takes off a share of what is left, for example 540 to 529.2 with a share of
        // 0.02, and would only creep towards zero; this ends it.
        if (std::abs(currWheelAngle_) < 1e-3f) currWheelAngle_ = 0;
    }
    Show();
}

// With a limit of 540, an angle of 270 writes -0.5. A limit of zero or less writes 0 instead of
// dividing by it.
void Wheel::Show() {
    // The picture turns with the finger (anticlockwise positive on screen); steering right is clockwise.
    axis_.Update(MaxMinRotationAngle > 0 ? -currWheelAngle_ / MaxMinRotationAngle : 0);
    if (auto* image = Image()) image->Rotation = currWheelAngle_;
}

} // namespace Game::UI
