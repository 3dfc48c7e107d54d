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

} // namespace Game
