#pragma once
// The parameter-set classes of the camera modes and of the camera collision. Each builds its sets, keys and
// default values in code; the game's text "Config/<class name>" tunes them.

#include "game/camera/config/Config.h"

namespace Game::Character::Config {

/// The on-foot camera: "Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim", "WallClimb", "BigFoot",
/// "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls".
class ThirdPersonConfig : public Config {
public:
    void LoadDefault() override;
};
/// The same sets for the large-character copy, tuned by its own text.
class ThirdPersonConfigBIG : public Config {
public:
    void LoadDefault() override;
};
/// The driving camera: "Default", "Bike", "Tank", "Helicopter".
class CarConfig : public Config {
public:
    void LoadDefault() override;
};
/// Rope flight and gliding: "Default", "Glide".
class FlyConfig : public Config {
public:
    void LoadDefault() override;
};
/// The camera collision: "Default", "Transformer".
class CollisionConfig : public Config {
public:
    void LoadDefault() override;
};
class DeadConfig : public Config {
public:
    void LoadDefault() override;
};
/// "Default", "Crouch".
class FPSConfig : public Config {
public:
    void LoadDefault() override;
};
class DebugConfig : public Config {
public:
    void LoadDefault() override;
};
class EmptyConfig : public Config {
public:
    void LoadDefault() override;
};
class OrbitConfig : public Config {
public:
    void LoadDefault() override;
};
class LookAtConfig : public Config {
public:
    void LoadDefault() override;
};
/// "Default", "Interior".
class RPGConfig : public Config {
public:
    void LoadDefault() override;
};
class RTSConfig : public Config {
public:
    void LoadDefault() override;
};

/// The sets of a class by its name, as its code builds them before any text; empty for an unknown name.
ParamSets PresetOf(std::string_view className);

} // namespace Game::Character::Config
