#pragma once
// The tuning of a camera mode or of the camera collision: named sets ("Default", "Aim", "Sprint", ...) of
// typed parameters under string keys, one set current. Switching sets does not jump: the working values,
// which the modes read every frame, ease from where they stood to the new set's values over that set's
// transition time. Each subclass builds its sets in code; the JSON text "Config/<class name>" then
// overrides and extends them:
//     { "Default": { "FOV": ["Range", 60, 20, 100], "Orthographic": ["Bool", false] },
//       "Aim": { ... }, "Transitions": { "Default": 0.25, "Aim": 0.25 } }

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/camera/config/Params.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Game::Character::Config {

class Config : public Engine::Component {
public:
    static constexpr float DefaultTransitionTime = 0.25f; ///< seconds

    ParamSets Params;
    Ordered<float> Transitions; ///< seconds per set
    std::optional<std::string> ResourceAsset;
    Engine::Event<const std::string&, float> TransitCallback; ///< newMode, t; each step of a switch
    Engine::Event<const std::string&, const std::string&> TransitionStartCallback; ///< oldMode, newMode
    int32_t ModeIndex = 0;

    // Reads of a set by (mode, key), with fallbacks for a missing set or key, or a key of another kind.
    bool GetBool(std::string_view mode, std::string_view key) const;
    float GetFloat(std::string_view mode, std::string_view key) const; ///< −1 when missing
    float GetFloatMin(std::string_view mode, std::string_view key) const;
    float GetFloatMax(std::string_view mode, std::string_view key) const;
    Engine::Vec3 GetVector3(std::string_view mode, std::string_view key) const;
    Engine::Vec2 GetVector2(std::string_view mode, std::string_view key) const;
    std::optional<std::string> GetString(std::string_view mode, std::string_view key) const;
    std::optional<std::string> GetSelection(std::string_view mode, std::string_view key) const;

    // Reads by key alone: the blended working values, or the current set where named.
    bool GetBool(std::string_view key) const { return GetBool(currentMode_, key); } ///< current set
    float GetFloat(std::string_view key) const;                                     ///< working value
    float GetFloatMin(std::string_view key) const { return GetFloatMin(currentMode_, key); }
    float GetFloatMax(std::string_view key) const { return GetFloatMax(currentMode_, key); }
    Engine::Vec3 GetVector3(std::string_view key) const; ///< working value
    Engine::Vec3 GetVector3Direct(std::string_view key) const { return GetVector3(currentMode_, key); }
    Engine::Vec2 GetVector2(std::string_view key) const; ///< working value
    std::optional<std::string> GetString(std::string_view key) const { return GetString(currentMode_, key); }
    /// The current set's text for the key, without a copy, for reads made every frame; empty when it has none.
    std::string_view StringOrEmpty(std::string_view key) const;
    std::optional<std::string> GetSelection(std::string_view key) const { return GetSelection(currentMode_, key); }
    /// The current set holds the key, of any kind.
    bool IsBool(std::string_view key) const;
    /// The working values hold the key, of any kind.
    bool IsFloat(std::string_view key) const { return currParams_.Contains(key); }
    bool IsVector3(std::string_view key) const { return currParams_.Contains(key); }
    const std::string& GetCurrentMode() const { return currentMode_; }
    /// Progress of the switch into set `key`, capped at 1; 1 for a set whose time is 0 or less.
    float GetTransitionTime(std::string_view key) const;

    // Writes into a set; nothing when the set or key is missing or of another kind.
    void SetBool(std::string_view mode, std::string_view key, bool v);
    void SetFloat(std::string_view mode, std::string_view key, float v); ///< keeps min and max
    void SetVector3(std::string_view mode, std::string_view key, Engine::Vec3 v);
    void SetVector2(std::string_view mode, std::string_view key, Engine::Vec2 v);
    void SetString(std::string_view mode, std::string_view key, std::string_view v);
    void SetSelection(std::string_view mode, std::string_view key, int32_t index); ///< ignored outside the choices
    void SetSelection(std::string_view mode, std::string_view key, std::string_view text);

    /// Starts the blend into another set; false, changing nothing, for a missing or the current set.
    bool SetCameraMode(std::string_view mode);
    /// Advances the blend by one frame and applies it to the working values.
    void StepTransition();

    /// A new set copied from "Default", blending in 0.25 s; the name must be new.
    void AddMode(std::string_view cfgName);
    void DeleteMode(std::string_view cfgName);

    /// Makes "Default" current and fills the working values from it. Subclasses build their sets first.
    virtual void LoadDefault();

    /// Overrides and extends the sets from the text at `file`, else from the asset; faults are logged.
    void Deserialize(const std::filesystem::path& file);
    /// Writes every set, and the transition times when there is more than one set.
    void Serialize(const std::filesystem::path& file) const;
    Engine::Json ToJson() const;
    void RefreshResourceAsset();
    /// The subclass's name: "ThirdPersonConfig".
    std::string ClassName() const { return Type().Name; }
    std::filesystem::path DefaultConfigPath() const { return ResourceDir() / (ClassName() + ".json"); }
    /// Where the development tools keep the configuration texts: the assets' "Config/" folder.
    static std::filesystem::path ResourceDir();
    static constexpr std::string_view ResourceDirRel = "Config/";

    void EnableLiveGUI(bool status) { enableLiveGUI_ = status; }
    bool LiveGUIEnabled() const { return enableLiveGUI_; }

    /// Reads a text of the format into sets and times; each fault is appended to `faults` with its place.
    static void ReadText(const Engine::Json& root, ParamSets& sets, Ordered<float>& transitions,
                         std::vector<std::string>& faults);

    const ParamSet& WorkingValues() const { return currParams_; }

protected:
    /// The steps every subclass's LoadDefault takes: its sets, 0.25 s each, the JSON text, "Default" current.
    void LoadPreset(ParamSets sets);

private:
    void OnWake() override;
    void OnFrame() override;

    const Param* Lookup(std::string_view mode, std::string_view key, ConfigValue kind) const;
    Param* Lookup(std::string_view mode, std::string_view key, ConfigValue kind);
    const Param* Working(std::string_view key, ConfigValue kind) const;

    std::string currentMode_;
    float transitionTime_ = 0;
    ParamSet currParams_;
    ParamSet oldParams_;
    bool enableLiveGUI_ = false;
};

} // namespace Game::Character::Config
