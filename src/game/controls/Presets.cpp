/*
 * Turns device readings into writes to the input table. The first-person and orbit presets each
 * have their own mapping, while the two strategy presets share UpdateCommon, where several sources
 * compete for one value and the later ones win. Values that mean nothing at rest, such as a zoom
 * of 0, are mostly left unwritten, so that readers get their own default. The pad and mouse
 * filters and the double-click timer carry over from frame to frame and must be fed on each
 * update.
 */
#include "game/controls/Presets.h"

#include "engine/input/InputRegistry.h"
#include "engine/scene/Time.h"
#include "game/controls/InputManager.h"
#include "game/controls/InputWrapper.h"
#include "game/controls/utils/CursorLocking.h"

#include <limits>

namespace Game::Character {

static const bool presetsRegistered = Engine::Register<FPSInput>() && Engine::Register<OrbitInput>() &&
                                      Engine::Register<RPGInput>() && Engine::Register<RTSInput>();

namespace {
constexpr float FloatEpsilon = std::numeric_limits<float>::denorm_min();

// Passes unless the squared length comes out as zero. Very small components square to zero, so a
// vector such as (1e-23, 0) counts as rest.
bool NonZero(Engine::Vec2 v) { return v.x * v.x + v.y * v.y >= FloatEpsilon; }
Engine::Vec2 Axes(const char* x, const char* y) { return {InputWrapper::GetAxis(x), InputWrapper::GetAxis(y)}; }

/// The look of the right stick, or of the captured mouse when the stick rests.
Engine::Vec2 Look() {
    Engine::Vec2 look = Axes("Horizontal_R", "Vertical_R");
    // While the cursor is free the resting stick's zero is returned, so moving the pointer does
    // not turn the view.
    if (!NonZero(look) && Utils::CursorLocking::IsLocked()) look = Axes("Mouse X", "Mouse Y");
    return look;
}

/// A turn by one value in the direction the preset is set to.
Engine::Vec2 Turned(MousePanRotDirection direction, float amount) {
    // An amount of 0.5 gives (0.5, 0) for Horizontal_R and (0, -0.5) for Vertical_D.
    switch (direction) {
    case MousePanRotDirection::Horizontal_R:
        return {amount, 0};
    case MousePanRotDirection::Horizontal_L:
        return {-amount, 0};
    case MousePanRotDirection::Vertical_U:
        return {0, amount};
    case MousePanRotDirection::Vertical_D:
        return {0, -amount};
    }
    // The enumerators are 1, -1, 2 and -2, so a stored 0 ends here and turns nothing.
    return {0, 0};
}
} // namespace

// Offers its eight slots on every update, at rest too, so an enabled slot reads as zero or false
// instead of the reader's default.
void FPSInput::UpdateInput(std::span<Input> inputs) {
    SetInput(inputs, InputType::Rotate, Look());
    padFilter.AddSample(Axes("Horizontal", "Vertical"));
    SetInput(inputs, InputType::Move, padFilter.GetValue());
    // An axis counts as pressed above half its travel; exactly 0.5 does not.
    SetInput(inputs, InputType::Aim,
             AlwaysAim || InputWrapper::GetAxis("Aim") > 0.5f || InputWrapper::GetButton("Aim"));
    SetInput(inputs, InputType::Fire, InputWrapper::GetAxis("Fire") > 0.5f || InputWrapper::GetButton("Fire"));
    // The C key comes straight from the registry, so it counts whatever the Mobile flag says.
    SetInput(inputs, InputType::Crouch, Engine::InputRegistry::Current().Key("C") || InputWrapper::GetButton("Crouch"));
    SetInput(inputs, InputType::Walk, InputWrapper::GetButton("Walk"));
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    SetInput(inputs, InputType::Sprint, InputWrapper::GetButton("Sprint"));
}

void OrbitInput::UpdateInput(std::span<Input> inputs) {
    // Fed on both paths and without a pan in progress, so the average already follows the pointer
    // when a pan begins.
    mouseFilter.AddSample(MousePosition());
    if (InputWrapper::Mobile())
        UpdateOnDevice(inputs);
    else
        UpdateOnDesktop(inputs);
}

void OrbitInput::UpdateOnDevice(std::span<Input> inputs) {
    Engine::Vec2 pan = InputWrapper::GetPan("Pan");
    // A pan takes the whole update: zoom and rotation are not even read while it lasts.
    if (NonZero(pan)) return SetInput(inputs, InputType::Pan, pan);
    if (float zoom = InputWrapper::GetZoom("Zoom"); zoom != 0) SetInput(inputs, InputType::Zoom, zoom);
    // The twist gesture has one value and fills x alone; the stick is asked only when there is no
    // twist.
    if (float rotation = InputWrapper::GetRotation("Rotate"); rotation != 0)
        SetInput(inputs, InputType::Rotate, Engine::Vec2(rotation, 0));
    else if (Engine::Vec2 stick = Axes("Horizontal_R", "Vertical_R"); NonZero(stick))
        SetInput(inputs, InputType::Rotate, stick);
}

void OrbitInput::UpdateOnDesktop(std::span<Input> inputs) {
    InputManager* manager = InputManager::Instance();
    // The slot takes the pointer's position, averaged when FilterInput is on and raw otherwise.
    if (InputWrapper::GetButton("Pan"))
        SetInput(inputs, InputType::Pan, manager && manager->FilterInput ? mouseFilter.GetValue() : MousePosition());
    if (float wheel = InputWrapper::GetAxis("Mouse ScrollWheel"); wheel != 0) SetInput(inputs, InputType::Zoom, wheel);
    if (Engine::Vec2 stick = Axes("Horizontal_R", "Vertical_R"); NonZero(stick))
        SetInput(inputs, InputType::Rotate, stick);
    else if (Engine::InputRegistry::Current().Key("Mouse Right"))
        SetInput(inputs, InputType::Rotate, Axes("Mouse X", "Mouse Y"));

    // Time since the last middle click, in unscaled time so that a slowed game clock does not
    // stretch it. Clicks 0.2 s apart make a double click, as 0.2 < 0.25.
    doubleClickTimeout += Engine::Time::UnscaledDelta();
    bool doubleClick = false;
    if (Engine::InputRegistry::Current().KeyDown("Mouse Middle")) {
        // Compared before the restart below. Each click restarts the timer, so a third quick click
        // counts as a double click again.
        doubleClick = doubleClickTimeout < InputManager::DoubleClickTimeout;
        doubleClickTimeout = 0;
    }
    SetInput(inputs, InputType::Reset, Engine::InputRegistry::Current().Key("R") || doubleClick);
    padFilter.AddSample(Axes("Horizontal", "Vertical"));
    SetInput(inputs, InputType::Move, padFilter.GetValue());
}

// Sources are read from weakest to strongest, each replacing the one before: for rotation the
// mouse drag, the touch twist, the stick, then the buttons.
void StrategyInput::UpdateCommon(std::span<Input> inputs) {
    Engine::Vec2 rotate{0, 0};
    // The direction setting picks the mouse axis here and the sign in Turned.
    bool horizontal = MouseRotateDirection == MousePanRotDirection::Horizontal_R ||
                      MouseRotateDirection == MousePanRotDirection::Horizontal_L;
    if (InputWrapper::GetButton("RotatePan"))
        rotate = Turned(MouseRotateDirection, InputWrapper::GetAxis(horizontal ? "Mouse X" : "Mouse Y"));
    if (float touch = InputWrapper::GetRotation("Rotate"); touch != 0) rotate = Turned(MouseRotateDirection, touch);
    if (Engine::Vec2 stick = Axes("Horizontal_R", "Vertical_R"); NonZero(stick)) rotate = stick;
    if (InputWrapper::GetButton("RotateLeft")) rotate = Turned(MouseRotateDirection, -1);
    // Read last, so with both buttons held the right one wins.
    if (InputWrapper::GetButton("RotateRight")) rotate = Turned(MouseRotateDirection, 1);
    if (NonZero(rotate)) SetInput(inputs, InputType::Rotate, rotate);

    // The wheel is weakest and the pinch strongest. A wheel of 0.3 with both zoom buttons held
    // gives -1, and a pinch of 0.2 on top gives 0.2.
    float zoom = InputWrapper::GetAxis("Mouse ScrollWheel");
    if (InputWrapper::GetButton("ZoomIn")) zoom = 1;
    if (InputWrapper::GetButton("ZoomOut")) zoom = -1;
    if (float touch = InputWrapper::GetZoom("Zoom"); touch != 0) zoom = touch;
    if (zoom != 0) SetInput(inputs, InputType::Zoom, zoom);

    SetInput(inputs, InputType::Reset, Engine::InputRegistry::Current().Key("R"));
    // The axes go in as read, without the padFilter smoothing of the other two presets.
    SetInput(inputs, InputType::Move, Axes("Horizontal", "Vertical"));
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    Engine::Vec3 waypoint;
    // The press is tested first, so the ray is cast only on the frame the button goes down, and
    // waypoint is used only once it has been filled.
    if (InputWrapper::GetButtonDown("Waypoint") && FindWaypointPosition(MousePosition(), waypoint))
        SetInput(inputs, InputType::WaypointPos, waypoint);
}

void RPGInput::UpdateInput(std::span<Input> inputs) { UpdateCommon(inputs); }

void RTSInput::UpdateInput(std::span<Input> inputs) {
    UpdateCommon(inputs);
    Engine::Vec2 pan = InputWrapper::GetPan("Pan");
    panTimeout = NonZero(pan) ? 0 : panTimeout + Engine::Time::UnscaledDelta();
    if (NonZero(pan)) SetInput(inputs, InputType::Pan, pan);
}

} // namespace Game::Character
