#pragma once
// The kinds of camera mode, the key under which the camera manager keeps each mode.

#include <cstdint>

namespace Game::Character::Modes {

enum class Type : int32_t {
    ThirdPerson = 0,
    ThirdPersonVehicle = 1,
    RTS = 2,
    RPG = 3,
    LookAt = 4,
    Orbit = 5,
    Dead = 6,
    FPS = 7,
    Debug = 8,
    None = 9,
    Shop = 10,
    Fly = 11,
    ThirdPersonBig = 12,
};

} // namespace Game::Character::Modes
