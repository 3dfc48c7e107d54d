#pragma once
// Captures the desktop pointer while the game is played, so that the mouse turns the view, and frees it
// while the game is paused behind a menu or when the unlock key is pressed. A captured pointer is hidden
// and no longer works the on-screen controls.

#include "engine/scene/Component.h"

#include <string>

namespace Game::Character::Utils {

class CursorLocking : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("LockCursor", &CursorLocking::LockCursor)
            .Add("LockKey", &CursorLocking::LockKey)
            .Add("UnlockKey", &CursorLocking::UnlockKey);
    }

    bool LockCursor = false; ///< the wanted state
    std::string LockKey;     ///< a key name ("Mouse Left"); none when empty
    std::string UnlockKey;

    /// The pointer is captured now.
    static bool IsLocked();
    /// What was last asked of the window: capture in play, free over a menu or panel. A window without
    /// pointer capture refuses, so IsLocked stays false there.
    static bool Wanted();
    /// The registered one, or null.
    static CursorLocking* Instance();
    static void Lock();
    static void Unlock();

private:
    void OnWake() override;
    void OnFrame() override;
    void OnDisable() override;
    static void Apply(bool locked);
};

} // namespace Game::Character::Utils
