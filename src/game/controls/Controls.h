#pragma once
// The one door through which game code reads the on-screen controls, and chooses which set of them is
// shown. Reading goes by name: the named axes and buttons that the sticks, pads, wheel and buttons feed
// (and that keys and the mouse feed through the bindings). Showing goes by control-panel kind.
// Main thread only.

#include <string_view>

namespace Game::Vehicle {
enum class VehicleType;
}

namespace Game::UI {

enum class ControlsType { None, Any, Character, OnFoot, OnFly, Car, Tank, Moto, Bike, Boat, Copter, Plane, Mech };

class Controls {
public:
    /// The named axis; 0 for a name that nothing feeds.
    static float GetAxis(std::string_view axis);
    /// The named button is held.
    static bool GetButton(std::string_view button);
    /// The named button went down (up) this frame; each kind of step sees it once.
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);
    /// Held, or pressed since this kind of step last looked: a trigger that a click quicker than a frame
    /// still pulls once.
    static bool GetButtonHeldOrPressed(std::string_view button);

    /// Shows the panel of the vehicle's kind; boats, planes and the catch-all kinds keep the current one.
    static void SetControlsByVehicle(Vehicle::VehicleType type);
    static void SetControlsByType(ControlsType type);
    /// Shows the panel of that kind and, when it holds sub-panels, the one at `index`.
    static void SetControlsSubPanel(ControlsType type, int index);
    /// The panel kind that shows for a vehicle kind, or ControlsType::None for one that keeps the current panel.
    static ControlsType PanelFor(Vehicle::VehicleType type);
};

} // namespace Game::UI
