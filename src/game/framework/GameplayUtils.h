#pragma once
// Pausing and resuming the game: time stops and the world's sounds fall silent; the interface goes on.

namespace Game {

class GameplayUtils {
public:
    static bool OnPause();
    /// Keeps the time scale in force (unless already paused), stops time and mutes the world's sound.
    static void PauseGame();
    /// Unmutes the world and restores the kept time scale.
    static void ResumeGame();
};

} // namespace Game
