/*
 * Routes each read by the Mobile flag, tested anew on every call: to the touch-area controls when
 * it is set, to the engine's input registry when it is clear.
 */
#include "game/controls/InputWrapper.h"

#include "engine/core/RunState.h"
#include "engine/input/InputRegistry.h"
#include "game/controls/touch/MobileControls.h"

namespace Game::Character {

namespace {
// Null while the flag is clear, which is what makes the three gesture reads at the end give zero.
MobileControls* Touch() { return InputWrapper::Mobile() ? &MobileControls::Instance() : nullptr; }
Engine::InputRegistry& Registry() { return Engine::InputRegistry::Current(); }
} // namespace

bool& InputWrapper::Mobile() {
    static Engine::RunStatic<bool> mobile;
    return *mobile;
}

bool InputWrapper::GetButton(std::string_view name) {
    // The flag alone decides the source: a name the touch controls do not report as held is not
    // looked up in the registry as well.
    if (Mobile()) return Touch() && Touch()->GetButton(name);
    return Registry().Button(name);
}

bool InputWrapper::GetButtonDown(std::string_view name) {
    if (Mobile()) return Touch() && Touch()->GetButtonDown(name);
    return Registry().ButtonDown(name);
}

bool InputWrapper::GetButtonUp(std::string_view name) {
    if (Mobile()) return Touch() && Touch()->GetButtonUp(name);
    return Registry().ButtonUp(name);
}

float InputWrapper::GetAxis(std::string_view name) {
    if (Mobile()) return Touch() ? Touch()->GetAxis(name) : 0;
    return Registry().Axis(name);
}

float InputWrapper::GetZoom(std::string_view name) { return Touch() ? Touch()->GetZoom(name) : 0; }
float InputWrapper::GetRotation(std::string_view name) { return Touch() ? Touch()->GetRotation(name) : 0; }
Engine::Vec2 InputWrapper::GetPan(std::string_view name) { return Touch() ? Touch()->GetPan(name) : Engine::Vec2(0); }

} // namespace Game::Character
