/*
 * Forwards reads of named axes and buttons to the current input registry, and turns a vehicle kind
 * into the control panel to show. The registry and the panel manager are fetched on every call, so
 * no state is kept here.
 */
#include "game/controls/Controls.h"

#include "engine/core/Log.h"
#include "engine/input/InputRegistry.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/vehicles/VehicleType.h"

namespace Game::UI {

float Controls::GetAxis(std::string_view axis) { return Engine::InputRegistry::Current().Axis(axis); }
bool Controls::GetButton(std::string_view button) { return Engine::InputRegistry::Current().Button(button); }
bool Controls::GetButtonDown(std::string_view button) { return Engine::InputRegistry::Current().ButtonDown(button); }
bool Controls::GetButtonUp(std::string_view button) { return Engine::InputRegistry::Current().ButtonUp(button); }
bool Controls::GetButtonHeldOrPressed(std::string_view button) {
    return Engine::InputRegistry::Current().ButtonHeldOrPressed(button);
}

ControlsType Controls::PanelFor(Vehicle::VehicleType type) {
    using Vehicle::VehicleType;
    // Mind the similar names: Moto is the motorbike's panel and Bike the bicycle's.
    switch (type) {
    case VehicleType::Car:
        return ControlsType::Car;
    case VehicleType::Motorbike:
        return ControlsType::Moto;
    case VehicleType::Bicycle:
        return ControlsType::Bike;
    case VehicleType::Tank:
        return ControlsType::Tank;
    case VehicleType::Copter:
        return ControlsType::Copter;
    case VehicleType::Mech:
        return ControlsType::Mech;
    default:
        return ControlsType::None;
    }
}

void Controls::SetControlsByVehicle(Vehicle::VehicleType type) {
    ControlsType panel = PanelFor(type);
    // None means "keep what is shown" and must not be passed on as a panel to switch to.
    if (panel != ControlsType::None) SetControlsByType(panel);
}

// Passes on whatever kind it is given, None included; only SetControlsByVehicle filters it out.
void Controls::SetControlsByType(ControlsType type) { ControlsPanelManager::Checked().SwitchPanel(type); }

void Controls::SetControlsSubPanel(ControlsType type, int index) {
    ControlsPanelManager::Checked().SwitchSubPanel(type, index);
}

} // namespace Game::UI
