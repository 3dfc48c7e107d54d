/*
 * Fills the input table in one of two ways. ThirdPersonInput polls the named controls in
 * UpdateInput and stores them through SetInput, while CustomInput has its slots written by calls
 * from other code, through Write. The two differ in how long a value lives: the polled table is
 * cleared and refilled, the written one keeps its values.
 */
#include "game/controls/GameInput.h"

#include "engine/core/RunState.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Time.h"
#include "game/controls/Controls.h"
#include "game/controls/InputManager.h"
#include "game/controls/utils/CursorLocking.h"

#include <limits>

namespace Game::Character {

static const bool gameInputRegistered = Engine::Register<ThirdPersonInput>() && Engine::Register<CustomInput>();

namespace {
/// The smallest squared length that counts as a look input.
constexpr float LookEpsilon = std::numeric_limits<float>::denorm_min();

Engine::Vec2 AxisPair(const char* x, const char* y) { return {UI::Controls::GetAxis(x), UI::Controls::GetAxis(y)}; }
} // namespace

// The type indexes the span directly, so the span must cover it. A disabled slot keeps both its
// Value and its Valid flag untouched.
void GameInput::SetInput(std::span<Input> inputs, InputType type, InputValue value) {
    Input& input = inputs[size_t(type)];
    if (!input.Enabled) return;
    input.Value = value;
    input.Valid = true;
}

Engine::Vec2 GameInput::MousePosition() {
    static Engine::RunStatic<Engine::Vec2> last;
    if (const Engine::Finger* mouse = Engine::Pointers::Current().Find(0)) *last = mouse->Position;
    return *last;
}

void GameInput::OnWake() {
    mouseFilter = InputFilter(10, 0.5f);
    padFilter = InputFilter(10, 0.6f);
    ResetInputArray = true;
}

void ThirdPersonInput::UpdateInput(std::span<Input> inputs) {
    using UI::Controls;
    Engine::Vec2 look = AxisPair("Horizontal_R", "Vertical_R");
    SetInput(inputs, InputType::Rotate, look);
    // The squared length is below LookEpsilon only when it is zero, so the slightest look on the
    // pad beats the mouse. The mouse replaces the zero stored above only while the cursor is
    // locked.
    if (look.x * look.x + look.y * look.y < LookEpsilon && Utils::CursorLocking::IsLocked())
        SetInput(inputs, InputType::Rotate, AxisPair("Mouse X", "Mouse Y"));
    SetInput(inputs, InputType::Reset, Controls::GetButton("Reset"));
    // The sample goes in before the value is read, so this frame's stick position already counts
    // in the smoothed move.
    padFilter.AddSample(AxisPair("Horizontal", "Vertical"));
    SetInput(inputs, InputType::Move, padFilter.GetValue());

    static constexpr std::pair<const char*, InputType> held[] = {
        {"Aim", InputType::Aim},      {"Fire", InputType::Fire},       {"Crouch", InputType::Crouch},
        {"Walk", InputType::Walk},    {"Jump", InputType::Jump},       {"Sprint", InputType::Sprint},
        {"Jab", InputType::MeleeArm}, {"Cross", InputType::MeleeFoot}, {"ShootRope", InputType::ShootRope},
        {"Fly", InputType::Fly},      {"Action", InputType::Action},
    };
    // A press that came and went within one frame (a quick click, a key struck, a light tap) still reads as
    // held, and goes on reading so until a fixed step has run: the player's step reads the table there, and a
    // fast frame runs none, so a click read as held for its own frame only would be lost.
    const double fixedNow = Engine::Time::FixedNow();
    for (auto [name, type] : held) {
        // Suppose a click comes at fixed time 2.00 and is released by the next frame. While the
        // clock still reads 2.00 the stamp stays and the button reads as held; once it reads 2.02
        // the stamp drops to -1 and only GetButton decides.
        double& pressAt = shortPressAt_[size_t(type)];
        if (Controls::GetButtonDown(name))
            pressAt = fixedNow;
        else if (pressAt != fixedNow)
            pressAt = -1;
        // The test is >= 0 because a press stamped at fixed time 0 is also waiting.
        SetInput(inputs, type, Controls::GetButton(name) || pressAt >= 0);
    }
}

void CustomInput::OnWake() {
    GameInput::OnWake();
    // Must follow the base call, which sets the flag to true. Clearing each frame would wipe the
    // written values, as UpdateInput does not restore them.
    ResetInputArray = false;
}

// Unlike SetInput, this writes without looking at Enabled. Without a manager the value is dropped.
void CustomInput::Write(InputType type, InputValue value) {
    InputManager* manager = InputManager::Instance();
    if (!manager) return;
    Input& input = manager->GetInput(type);
    input.Valid = true;
    input.Value = value;
}

void CustomInput::OnPan(Engine::Vec2 value) { Write(InputType::Pan, value); }
void CustomInput::OnZoom(float value) { Write(InputType::Zoom, value); }
void CustomInput::OnRotate(Engine::Vec2 value) { Write(InputType::Rotate, value); }
void CustomInput::OnMove(Engine::Vec2 value) { Write(InputType::Move, value); }
void CustomInput::OnAim(bool value) { Write(InputType::Aim, value); }
void CustomInput::OnFire(bool value) { Write(InputType::Fire, value); }
void CustomInput::OnCrouch(bool value) { Write(InputType::Crouch, value); }
void CustomInput::OnWalk(bool value) { Write(InputType::Walk, value); }
void CustomInput::OnSprint(bool value) { Write(InputType::Sprint, value); }
void CustomInput::OnJump(bool value) { Write(InputType::Jump, value); }
void CustomInput::OnDie(bool value) { Write(InputType::Die, value); }

void CustomInput::OnWaypoint(Engine::Vec3) {
    Engine::Vec3 point;
    // When the ray hits nothing the slot is not written, so the previous waypoint stays in force.
    if (FindWaypointPosition(MousePosition(), point)) Write(InputType::WaypointPos, point);
}

} // namespace Game::Character
