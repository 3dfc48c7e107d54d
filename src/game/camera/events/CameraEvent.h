#pragma once
// A trigger volume that changes the camera while a marked collider passes through it: plays a camera
// effect, changes one tuning value of the active mode's parameter set (at once or eased), switches that
// set, remembers the active mode for a later default-set change, or sends a named message to an object;
// and undoes it when the same collider leaves, or after a time.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/camera/config/Params.h"
#include "game/camera/effects/Effects.h"
#include "game/camera/modes/ModeType.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::Events {

enum class EventType : int32_t { Effect = 0, ConfigParam = 1, ConfigMode = 2, LookAt = 3, CustomMessage = 4 };

/// Marks the colliders that camera events react to (the player's).
class CameraTrigger : public Engine::Component {};

class CameraEvent : public Engine::Component {
public:
    /// A value eased along the smooth-step curve into one key of one set.
    class ITween {
    public:
        virtual ~ITween() = default;
        std::string mode, key;
        float time = 0;                     ///< seconds in all
        float timeout = 0;                  ///< seconds left
        Engine::Ref<Config::Config> target; ///< the set's owner at the moment the change began
        virtual void Interpolate(float t) = 0;
    };

    static void Describe(Engine::Fields& fields);

    EventType Type = EventType::Effect;
    Modes::Type CameraMode = Modes::Type::ThirdPerson;
    std::string StringParam0; ///< the key, the set name, or the message on entry
    std::string StringParam1; ///< the new text or choice, or the message on leaving
    Config::ConfigValue ConfigParamValueType = Config::ConfigValue::Range;
    bool ConfigParamBool = false;
    std::string ConfigParamString;
    float ConfigParamFloat = 0;
    Engine::Vec2 ConfigParamVector2{0};
    Engine::Vec3 ConfigParamVector3{0};
    CameraEffects::Type CameraEffect = CameraEffects::Type::Explosion;
    Engine::Ref<Engine::SceneObject> CustomObject;
    bool RestoreOnExit = false;
    bool SmoothFloatParams = false;
    float SmoothTimeout = 1; ///< seconds
    bool LookAtFrom = false, LookAtTo = false;
    Engine::Ref<Engine::Transform> LookAtFromObject, LookAtToObject;
    bool RestoreOnTimeout = false;
    float RestoreTimeout = 1; ///< seconds
    bool RestoreConfiguration = false;
    std::string RestoreConfigurationName;

    void SmoothParam(Config::Config& target, std::string_view mode, std::string_view key, float t0, float t1,
                     float time);
    void SmoothParam(Config::Config& target, std::string_view mode, std::string_view key, Engine::Vec2 t0,
                     Engine::Vec2 t1, float time);
    void SmoothParam(Config::Config& target, std::string_view mode, std::string_view key, Engine::Vec3 t0,
                     Engine::Vec3 t1, float time);
    /// The undo: after the time, or when the handled collider leaves.
    void Exit(bool onTimeout, Engine::Collider* other);
    size_t RunningTweens() const { return tweens_.size(); }
    bool Armed() const { return bool(cameraTrigger_); }

private:
    using Saved = std::variant<std::monostate, bool, float, Engine::Vec2, Engine::Vec3, std::string, Modes::Type>;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override { Exit(false, &other); }
    void OnFrame() override;
    void ChangeParam(Config::Config& cfg);
    void RestoreParam(Config::Config& cfg);
    static Config::Config* ActiveConfig();

    std::vector<std::unique_ptr<ITween>> tweens_;
    Engine::Ref<Engine::Collider> cameraTrigger_;
    std::string oldParam0;                ///< the key, or the old set name
    Saved oldParam1;                      ///< the old value, or the remembered mode
    std::string oldParam2;                ///< the set written to
    Engine::Ref<Config::Config> changed_; ///< the parameter sets written at entry
    float restorationTimeout = 0;
    bool paramChanged = false;
};

} // namespace Game::Character::Events
