#pragma once
// Pausing and resuming the game: time stops and the world's sounds fall silent; the interface goes on.
// Also the player's screenshots, written to the game's data folder.

#include <string>

namespace Game {

class GameplayUtils {
public:
    static bool OnPause();
    /// Keeps the time scale in force (unless already paused), stops time and mutes the world's sound.
    static void PauseGame();
    /// Unmutes the world and restores the kept time scale.
    static void ResumeGame();
    /// Between PauseGame and ResumeGame: something of the game (a menu, a dialogue) holds it paused.
    static bool PausedByGame();
    /// The time scale ResumeGame restores, for a pause that began while time was already stopped by another.
    static void KeepTimeScale(float scale);
    /// Captures the screen at `superSize` times its resolution (at least once) to
    /// DATA/screen-WxH-yyMMdd-hhmmss.png, on a 12-hour clock; the path written, or empty when nothing was.
    static std::string PerformScreenshot(int superSize);
};

/// The pause of a screen that stops the game while it is open (a dialogue, a complete panel, a mission
/// window, a question). It pauses only a running game, and on closing resumes only the pause it made, so a
/// screen closing over another that paused first (the shop, the pause menu) leaves the game as it found it.
class ScreenPause {
public:
    /// Pauses the game when it runs; that pause is then this screen's. A screen calls it on opening and each
    /// frame while open, so that a pause something else ended, or handed over on closing, becomes its own.
    void Hold();
    /// Resumes the game when this screen paused it.
    void Release();
    /// This screen made the pause now in force.
    bool Holding() const { return made_; }

private:
    bool made_ = false;
};

} // namespace Game
