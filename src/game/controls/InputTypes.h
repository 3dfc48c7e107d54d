#pragma once
// The kinds of input the game acts on, one slot of the per-frame input table each, and the groups of slots
// that a touch control can switch off while it is held.

#include "engine/core/Math.h"

#include <variant>

namespace Game::Character {

/// The slot index is the value.
enum class InputType {
    Pan,         ///< 2D
    Zoom,        ///< float
    Rotate,      ///< 2D: the look pad, or the mouse while the pointer is captured
    Move,        ///< 2D: the move stick, smoothed
    Reset,       ///< bool
    Aim,         ///< bool
    Fire,        ///< bool
    Crouch,      ///< bool
    Walk,        ///< bool
    Sprint,      ///< bool
    Jump,        ///< bool
    Die,         ///< bool
    WaypointPos, ///< 3D
    ShootRope,   ///< bool
    MeleeArm,    ///< bool
    MeleeFoot,   ///< bool
    Fly,         ///< bool
    Action,      ///< bool
    InputLast,   ///< holds nothing; the slot exists like the others
};
inline constexpr int InputSlotCount = int(InputType::InputLast) + 1;

enum class InputGroup {
    CameraMove, ///< Pan to Aim
    Character,  ///< Fire to Action
    All,
    None,
};

enum class InputPreset { ThirdPerson, RTS, RPG, Orbit, FPS, Custom };

/// A slot's value: none, or a bool, a float, a 2D or a 3D vector by the slot's kind.
using InputValue = std::variant<std::monostate, bool, float, Engine::Vec2, Engine::Vec3>;

/// One slot of the input table.
struct Input {
    bool Valid = false; ///< written this frame (under the custom preset: written earlier and kept)
    InputType Type = InputType::Pan;
    InputValue Value;
    bool Enabled = false; ///< a preset's writes are taken only when true
};

} // namespace Game::Character
