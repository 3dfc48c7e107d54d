#pragma once
// Names shared by the scene flow: the scenes a menu switch loads, by member name, and the menu's first panel.

namespace Game {

struct Constants {
    enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
    enum class MenuState { None = 0, Levels = 1 };
};

/// Values for the whole application: the level chosen in the level selection and the menu's first panel.
struct MApplication {
    static int& CurrentLevel();
    static Constants::MenuState& MenuState();
};

} // namespace Game
