#pragma once
// The mission screens: the start window with the mission's texts and one row per reward, the wait panel
// while the arena loads, the defeat and complete windows, and the boss's health bar that shakes when hit.
// A window that stops the game pauses it only when it runs, pauses it again while open if something else
// let it go, and resumes only a pause that it made.

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/IconCode.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameplayUtils.h"
#include "game/quests/missions/MissionConfig.h"

#include <string>
#include <vector>

namespace Game {

class StartMissionView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::Text> m_TitleLabel, m_DefinitionLabel, m_ObjectiveLabel;
    Engine::Ref<Engine::Transform> m_RewardHolder;

    void SetIcon(Engine::IconCode icon);
    void SetTitle(const std::string& text);
    void SetDefinition(const std::string& text);
    void SetObjective(const std::string& text);
    Engine::Transform* GetRewardHolder() const { return m_RewardHolder.Get(); }
};

class DefeatMissionView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::Text> m_TitleLabel, m_DefinitionLabel, m_ObjectiveLabel;

    void SetIcon(Engine::IconCode icon);
    void SetTitle(const std::string& text);
    void SetDefinition(const std::string& text);
    void SetObjective(const std::string& text);
};

class RewardView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::Text> m_Label;

    void SetIcon(Engine::IconCode icon);
    void SetIcon(Engine::IconCode icon, Engine::Color color);
    void SetLabel(const std::string& text);
};

/// The boss's health: icon, name and a bar; each hit shakes the bar along two offset curves.
class BossView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::Text> m_Label;
    Engine::Ref<Engine::Ui::Image> m_Slider; ///< a filled bar
    Engine::Ref<Engine::Ui::RectTransform> m_Holder;
    float m_ShakePower = 1; ///< reference pixels per unit of the curves
    float m_ShakeSpeed = 1; ///< shakes per second
    float m_TimerShake = 1; ///< 0 .. 1 through a shake; 1 is still
    Engine::Curve m_OffsetX, m_OffsetY;

    /// The mission's icon and name in capitals, full health, and the bar following the boss's hits.
    void SetupHpBar(const MissionConfigBase& mission, BossManager& boss);
    /// Sets the bar; below full it shakes.
    void SetSliderValue(float value);
    float SliderValue() const;

private:
    void OnEnable() override;
    void OnFrame() override;

    Engine::Ref<BossManager> boss_;
};

class MissionViewController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<MissionManagerVariables> m_Manager;
    Engine::Ref<MissionList> m_MissionList;
    Engine::Ref<StartMissionView> m_StartMissionView;
    Engine::Ref<DefeatMissionView> m_DefeatMissionView;
    Engine::Ref<Engine::SceneObject> m_WaitPanel;
    Engine::Ref<Engine::SceneObject> m_CompletePanel;
    Engine::Ref<BossView> m_BossHpBar;
    Engine::Ref<RewardView> m_RewardViewObject;
    std::vector<Engine::Ref<Engine::SceneObject>> m_EnabledOnStart;
    std::vector<Engine::Ref<Engine::SceneObject>> m_DisabledOnStart;
    ScreenPause timeWasFreezed;

    // The five events of the mission flow.
    void MissionSelectedHandler();
    void MissionStartHandler();
    void MissionCompleteHandler();
    void MissionDefeatHandler();
    void MissionEndHandler();

    // Buttons.
    void Confirm();
    void Reject();
    void ConfirmRestartMission();
    void RejectRestartMission();
    void CloseCompletePanel();

    /// Stops the game while a window is open; see the file's head.
    void Pause(bool pause);

private:
    void OnFrame() override;
    void OnDestroy() override;
    static void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active);
    static void SetActive(const Engine::Component* view, bool active);
    MissionConfigBase* Current() const;
};

} // namespace Game
