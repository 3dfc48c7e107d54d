/*
 * Applies one camera change when a marked collider enters and undoes it on exit or after a time.
 * OnTriggerEnter stores the collider as the handled one, saves the old state and acts by Type;
 * while that collider is held, further entries are ignored. Value changes are written at once or
 * queued as tweens, which OnFrame advances before it counts down the restore time. Both ways out
 * meet in Exit, which decides whether to undo and frees the event for the next entry.
 */
#include "game/camera/events/CameraEvent.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/camera/config/Config.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/utils/Interpolation.h"

namespace Game::Character::Events {

namespace EM = Engine::Math;
using Utils::Interpolation;

// The second registration runs only if the first returns true; both happen during static
// initialisation.
static const bool cameraEventRegistered = Engine::Register<CameraEvent>() && Engine::Register<CameraTrigger>();

namespace {

template <class V>
class Tween final : public CameraEvent::ITween {
public:
    V t0{}, t1{};
    void Interpolate(float t) override {
        Config::Config* config = target.Get();
        // The set's owner can disappear while the tween runs. The tween then writes nothing, but
        // OnFrame still counts it down and removes it.
        if (!config) return;
        V value = Interpolation::LerpS(t0, t1, t);
        // The setter is picked at compile time; a type that is neither float nor Vec2 falls to the
        // Vec3 setter.
        if constexpr (std::is_same_v<V, float>)
            config->SetFloat(mode, key, value);
        else if constexpr (std::is_same_v<V, Engine::Vec2>)
            config->SetVector2(mode, key, value);
        else
            config->SetVector3(mode, key, value);
    }
};

// Builds a tween that has its whole time left. The mode and key views are copied into strings the
// tween owns, because it lives on for many frames after the caller's text may be gone.
template <class V>
std::unique_ptr<CameraEvent::ITween> MakeTween(Config::Config& target, std::string_view mode, std::string_view key,
                                               V t0, V t1, float time) {
    auto tween = std::make_unique<Tween<V>>();
    tween->target = &target;
    tween->mode = std::string(mode);
    tween->key = std::string(key);
    tween->time = tween->timeout = time;
    tween->t0 = t0;
    tween->t1 = t1;
    return tween;
}

} // namespace

void CameraEvent::Describe(Engine::Fields& fields) {
    fields.Add("Type", &CameraEvent::Type)
        .Add("CameraMode", &CameraEvent::CameraMode)
        .Add("StringParam0", &CameraEvent::StringParam0)
        .Add("StringParam1", &CameraEvent::StringParam1)
        .Add("ConfigParamValueType", &CameraEvent::ConfigParamValueType)
        .Add("ConfigParamBool", &CameraEvent::ConfigParamBool)
        .Add("ConfigParamString", &CameraEvent::ConfigParamString)
        .Add("ConfigParamFloat", &CameraEvent::ConfigParamFloat)
        .Add("ConfigParamVector2", &CameraEvent::ConfigParamVector2)
        .Add("ConfigParamVector3", &CameraEvent::ConfigParamVector3)
        .Add("CameraEffect", &CameraEvent::CameraEffect)
        .Add("CustomObject", &CameraEvent::CustomObject)
        .Add("RestoreOnExit", &CameraEvent::RestoreOnExit)
        .Add("SmoothFloatParams", &CameraEvent::SmoothFloatParams)
        .Add("SmoothTimeout", &CameraEvent::SmoothTimeout)
        .Add("LookAtFrom", &CameraEvent::LookAtFrom)
        .Add("LookAtTo", &CameraEvent::LookAtTo)
        .Add("LookAtFromObject", &CameraEvent::LookAtFromObject)
        .Add("LookAtToObject", &CameraEvent::LookAtToObject)
        .Add("RestoreOnTimeout", &CameraEvent::RestoreOnTimeout)
        .Add("RestoreTimeout", &CameraEvent::RestoreTimeout)
        .Add("RestoreConfiguration", &CameraEvent::RestoreConfiguration)
        .Add("RestoreConfigurationName", &CameraEvent::RestoreConfigurationName);
}

// Null when there is no manager, no current mode, or a mode without a parameter set, so callers
// have to check the result.
Config::Config* CameraEvent::ActiveConfig() {
    CameraManager* manager = CameraManager::Instance();
    Modes::CameraMode* mode = manager ? manager->GetCurrentCameraMode() : nullptr;
    return mode ? mode->Configuration() : nullptr;
}

void CameraEvent::SmoothParam(Config::Config& target, std::string_view mode, std::string_view key, float t0, float t1,
                              float time) {
    tweens_.push_back(MakeTween(target, mode, key, t0, t1, time));
}
void CameraEvent::SmoothParam(Config::Config& target, std::string_view mode, std::string_view key, Engine::Vec2 t0,
                              Engine::Vec2 t1, float time) {
    tweens_.push_back(MakeTween(target, mode, key, t0, t1, time));
}
void CameraEvent::SmoothParam(Config::Config& target, std::string_view mode, std::string_view key, Engine::Vec3 t0,
                              Engine::Vec3 t1, float time) {
    tweens_.push_back(MakeTween(target, mode, key, t0, t1, time));
}

// Reacts only to colliders whose object carries a CameraTrigger. The event becomes armed before
// the switch, so it counts as handling the collider even if the chosen action finds nothing to
// work on.
void CameraEvent::OnTriggerEnter(Engine::Collider& other) {
    if (other.IsDestroying() || !other.Owner().Get<CameraTrigger>() || cameraTrigger_) return;
    cameraTrigger_ = &other;
    Config::Config* cfg = ActiveConfig();
    switch (Type) {
    case EventType::Effect:
        if (auto* registry = CameraEffects::EffectManager::Instance())
            if (CameraEffects::CameraEffect* effect = registry->Create(CameraEffect)) effect->Play();
        break;
    case EventType::ConfigParam:
        if (cfg) ChangeParam(*cfg);
        break;
    case EventType::ConfigMode:
        if (cfg && !StringParam0.empty()) {
            changed_ = cfg;
            // The old name has to be read before the switch below, since afterwards the current
            // mode is the new one.
            oldParam0 = cfg->GetCurrentMode();
            if (oldParam0 != StringParam0) paramChanged = cfg->SetCameraMode(StringParam0);
        }
        break;
    case EventType::LookAt:
        // Needs at least one of the two ends switched on, and an object for each end that is.
        // Entry moves nothing here: it only remembers the type of the active mode for Exit.
        if ((!LookAtFrom || LookAtFromObject) && (!LookAtTo || LookAtToObject) && (LookAtFrom || LookAtTo))
            if (CameraManager* manager = CameraManager::Instance())
                if (Modes::CameraMode* mode = manager->GetCurrentCameraMode()) oldParam1 = mode->Type();
        break;
    case EventType::CustomMessage:
        if (CustomObject && !StringParam0.empty()) CustomObject->CallOperation(StringParam0);
        break;
    }
    // The countdown starts afresh on each accepted entry, whatever the event type.
    if (RestoreOnTimeout) restorationTimeout = RestoreTimeout;
}

// Saves the set name, key and old value in oldParam2, oldParam0 and oldParam1, then writes the new
// value into that set. The name is kept so that RestoreParam writes to the same set even if
// another has become current by then.
void CameraEvent::ChangeParam(Config::Config& cfg) {
    const std::string mode = cfg.GetCurrentMode();
    oldParam2 = mode;
    if (StringParam0.empty()) return;
    changed_ = &cfg;
    oldParam0 = StringParam0;
    const std::string& key = StringParam0;
    switch (ConfigParamValueType) {
    case Config::ConfigValue::Bool:
        oldParam1 = cfg.GetBool(mode, key);
        cfg.SetBool(mode, key, ConfigParamBool);
        break;
    case Config::ConfigValue::Range:
        oldParam1 = cfg.GetFloat(mode, key);
        // The tween takes its start value now and writes first on a later pass through the tween
        // loop, so the set keeps the old number until then.
        if (SmoothFloatParams)
            SmoothParam(cfg, mode, key, cfg.GetFloat(mode, key), ConfigParamFloat, SmoothTimeout);
        else
            cfg.SetFloat(mode, key, ConfigParamFloat);
        break;
    case Config::ConfigValue::Vector3:
        oldParam1 = cfg.GetVector3(mode, key);
        if (SmoothFloatParams)
            SmoothParam(cfg, mode, key, cfg.GetVector3(mode, key), ConfigParamVector3, SmoothTimeout);
        else
            cfg.SetVector3(mode, key, ConfigParamVector3);
        break;
    case Config::ConfigValue::Vector2:
        oldParam1 = cfg.GetVector2(mode, key);
        if (SmoothFloatParams)
            SmoothParam(cfg, mode, key, cfg.GetVector2(mode, key), ConfigParamVector2, SmoothTimeout);
        else
            cfg.SetVector2(mode, key, ConfigParamVector2);
        break;
    case Config::ConfigValue::String:
        // When the set has no such text, value_or still leaves a string in the saved variant,
        // which is the alternative RestoreParam looks for.
        oldParam1 = cfg.GetString(mode, key).value_or("");
        cfg.SetString(mode, key, StringParam1);
        break;
    case Config::ConfigValue::Selection:
        oldParam1 = cfg.GetSelection(mode, key).value_or("");
        cfg.SetSelection(mode, key, std::string_view(StringParam1));
        break;
    }
}

// Does nothing unless ChangeParam left a key, a set name and a value. Each case also checks that
// the saved variant holds its own type, so a ConfigParamValueType altered since entry writes no
// value of the wrong kind.
void CameraEvent::RestoreParam(Config::Config& cfg) {
    if (oldParam0.empty() || oldParam2.empty() || std::holds_alternative<std::monostate>(oldParam1)) return;
    const std::string &key = oldParam0, &mode = oldParam2;
    switch (ConfigParamValueType) {
    case Config::ConfigValue::Bool:
        if (auto* v = std::get_if<bool>(&oldParam1)) cfg.SetBool(mode, key, *v);
        break;
    case Config::ConfigValue::Range:
        if (auto* v = std::get_if<float>(&oldParam1)) {
            // The way back starts from the value held now, not from ConfigParamFloat, and takes
            // the full SmoothTimeout.
            if (SmoothFloatParams)
                SmoothParam(cfg, mode, key, cfg.GetFloat(mode, key), *v, SmoothTimeout);
            else
                cfg.SetFloat(mode, key, *v);
        }
        break;
    case Config::ConfigValue::Vector3:
        if (auto* v = std::get_if<Engine::Vec3>(&oldParam1)) {
            if (SmoothFloatParams)
                SmoothParam(cfg, mode, key, cfg.GetVector3(mode, key), *v, SmoothTimeout);
            else
                cfg.SetVector3(mode, key, *v);
        }
        break;
    case Config::ConfigValue::Vector2:
        if (auto* v = std::get_if<Engine::Vec2>(&oldParam1)) {
            if (SmoothFloatParams)
                SmoothParam(cfg, mode, key, cfg.GetVector2(mode, key), *v, SmoothTimeout);
            else
                cfg.SetVector2(mode, key, *v);
        }
        break;
    case Config::ConfigValue::String:
        if (auto* v = std::get_if<std::string>(&oldParam1)) cfg.SetString(mode, key, *v);
        break;
    case Config::ConfigValue::Selection:
        if (auto* v = std::get_if<std::string>(&oldParam1)) cfg.SetSelection(mode, key, std::string_view(*v));
        break;
    }
}

// A timeout undoes the change only with RestoreOnTimeout, a departure only with RestoreOnExit and
// only for the collider that was handled. With both switched on, whichever comes first does the
// work: it clears cameraTrigger_, so the other no longer matches.
void CameraEvent::Exit(bool onTimeout, Engine::Collider* other) {
    bool restore = onTimeout ? RestoreOnTimeout : RestoreOnExit && other && other == cameraTrigger_.Get();
    // With no undo configured, nothing else would release the collider, and the event could not
    // fire a second time. With only RestoreOnTimeout it stays held after leaving, until the time
    // is up.
    if (!RestoreOnExit && !RestoreOnTimeout) cameraTrigger_ = nullptr;
    if (!restore) return;
    cameraTrigger_ = nullptr;
    // The sets written at entry are the ones put back, whichever mode is active now.
    Config::Config* cfg = changed_.Get();
    switch (Type) {
    case EventType::ConfigParam:
        if (cfg) RestoreParam(*cfg);
        break;
    case EventType::ConfigMode:
        // Switches back only if the switch at entry succeeded and the old set is not already
        // current.
        if (paramChanged && cfg && !oldParam0.empty() && oldParam0 != cfg->GetCurrentMode())
            cfg->SetCameraMode(oldParam0);
        break;
    case EventType::LookAt:
        // Acts on the mode remembered at entry, which need not be the active one, and only when a
        // replacement name is given.
        if (auto* mode = std::get_if<Modes::Type>(&oldParam1);
            mode && RestoreConfiguration && !RestoreConfigurationName.empty())
            if (CameraManager* manager = CameraManager::Instance())
                manager->SetDefaultConfiguration(*mode, RestoreConfigurationName);
        break;
    case EventType::CustomMessage:
        if (CustomObject && !StringParam1.empty()) CustomObject->CallOperation(StringParam1);
        break;
    // Nothing was saved for a played effect, so there is nothing to put back.
    case EventType::Effect:
        break;
    }
}

// Tweens go first and the restore countdown second, so an easing queued by Exit in this frame
// takes its first step in the next one.
void CameraEvent::OnFrame() {
    float dt = Engine::Time::Delta();
    for (size_t i = 0; i < tweens_.size(); ++i) {
        ITween& tween = *tweens_[i];
        // Counting down before interpolating lets the last step land exactly on the end value:
        // with a time of 1, 0.75 left gives 0.25 of the way, and a timeout already below 0 is
        // clamped to give 1.
        tween.timeout -= dt;
        // A tween of no length arrives at once, also on a paused frame.
        tween.Interpolate(tween.time > 0 ? 1 - EM::Clamp01(tween.timeout / tween.time) : 1.0f);
        if (tween.timeout < 0) {
            tweens_.erase(tweens_.begin() + long(i));
            break; // one ends per frame; the others go on next frame
        }
    }
    // The time runs only while a collider is held. The test is for below 0, so a RestoreTimeout of
    // 0 still waits for a frame with a duration above 0.
    if (cameraTrigger_ && RestoreOnTimeout) {
        restorationTimeout -= dt;
        if (restorationTimeout < 0) Exit(true, cameraTrigger_.Get());
    }
}

} // namespace Game::Character::Events
