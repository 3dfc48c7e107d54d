#pragma once
// The touch-area control set: the controls on this object scan two fingers each frame, update in a fixed
// order (by Priority) and draw themselves over the HUD, and the set answers queries by input name. The
// strategy and orbit presets read it through InputWrapper on the device; the game's own preset reads the
// HUD's sticks and buttons instead. A set can be written to and read from a JSON layout.

#include "engine/core/Json.h"
#include "engine/scene/Component.h"
#include "game/controls/touch/SimTouch.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Game::Character {

class BaseControl;

class MobileControls : public Engine::Component {
public:
    enum class Layout { Empty, FPS, Orbit, RPG, RTS, ThirdPerson };
    enum class ControlPriority { Pan, ZoomRotate };
    static void Describe(Engine::Fields&) {}

    /// The registered set, else the one in the loaded scenes, else a new one made as "MobileControls" under the
    /// camera root.
    static MobileControls& Instance();

    ControlPriority controlPriority = ControlPriority::Pan;
    int LeftPanelIndex = 0, RightPanelIndex = 0;

    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    float GetZoom(std::string_view name) const;
    float GetRotation(std::string_view name) const;
    Engine::Vec2 GetPan(std::string_view name);
    /// The first control, in the set's order, whose InputKey0 or InputKey1 is the name.
    bool TryGetControl(std::string_view name, BaseControl*& control) const;
    /// The controls sorted by Priority; equal priorities keep the order they were added in.
    std::vector<BaseControl*> GetControls() const;

    void LoadLayout(Layout layout);
    Engine::Json Serialize() const;
    void Deserialize(const Engine::Json& map);

    BaseControl& CreateButton(std::string_view name);
    BaseControl& CreateZoom(std::string_view name);
    BaseControl& CreateRotation(std::string_view name);
    BaseControl& CreatePan(std::string_view name);
    BaseControl& CreateMasterControl(std::string_view axis0, std::string_view axis1, ControlType type,
                                     ControlSide side);
    void RemoveMasterControl(ControlSide side);
    void RemoveControl(BaseControl& control);
    static void DuplicateButtonValues(BaseControl& target, const BaseControl& source);
    static void DuplicateBasicValues(BaseControl& target, const BaseControl& source);

    TouchProcessor* Touches() const { return touchProcessor_.get(); }

private:
    void OnWake() override;
    void OnFrame() override;
    void Init();
    template <class T>
    T& Make(std::string_view name);

    std::unique_ptr<TouchProcessor> touchProcessor_;
    bool isPanning_ = false;
};

} // namespace Game::Character
