#include "game/controls/utils/CursorLocking.h"

#include "engine/core/RunState.h"
#include "engine/input/InputRegistry.h"
#include "game/camera/utils/Compatibility.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/Registered.h"
#include "game/interface/menus/BackButton.h"

namespace Game::Character::Utils {

static const bool cursorLockingRegistered = Engine::Register<CursorLocking>();

namespace {
struct LockState {
    bool Locked = false;
    bool Requested = false; ///< what was last asked of the window, so that a refusal is asked once
    bool Asked = false;
};
LockState& State() {
    static Engine::RunStatic<LockState> state;
    return *state;
}
} // namespace

bool CursorLocking::IsLocked() { return State().Locked; }

bool CursorLocking::Wanted() { return State().Asked && State().Requested; }

CursorLocking* CursorLocking::Instance() { return Registered<CursorLocking>().Get(); }

void CursorLocking::Lock() {
    if (CursorLocking* instance = Instance()) instance->LockCursor = true;
    Apply(true);
}

void CursorLocking::Unlock() {
    if (CursorLocking* instance = Instance()) instance->LockCursor = false;
    Apply(false);
}

void CursorLocking::Apply(bool locked) {
    LockState& state = State();
    // Asked every frame: only a change reaches the device, so a display without pointer lock refuses once.
    if (!state.Asked || state.Requested != locked) {
        Compatibility::LockCursor(locked);
        Compatibility::SetCursorVisible(!locked);
        state.Requested = locked;
        state.Asked = true;
    }
    state.Locked = Compatibility::IsCursorLocked();
    if (!state.Locked) Compatibility::SetCursorVisible(true);
}

void CursorLocking::OnWake() { Registered<CursorLocking>() = this; }

void CursorLocking::OnFrame() {
    // Menus over a paused game need the pointer, and so do panels that open over play (the daily bonus).
    Apply(LockCursor && !GameplayUtils::OnPause() && !Game::UI::BackButton::PanelOpen());
    auto& input = Engine::InputRegistry::Current();
    if (!LockKey.empty() && input.KeyDown(LockKey)) Lock();
    if (!UnlockKey.empty() && input.KeyDown(UnlockKey)) Unlock();
}

void CursorLocking::OnDisable() { Apply(false); }

} // namespace Game::Character::Utils
