#pragma once
// The achievements on screen: the list of every goal with its progress and reward, one row per goal, and the
// panel that announces a goal just met with what it paid, over the paused game until confirmed.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"
#include "game/interface/quests/QwestCompleteViewController.h"

#include <string>
#include <string_view>

namespace Engine::Ui {
class Image;
class Slider;
class Text;
} // namespace Engine::Ui

namespace Game {

class Achievement;
class GameEventManager;
struct UniversalReward;

namespace UI {

/// One goal of the list: picture, title, description, progress and reward, and a mark once it is done.
class AchievementPanelItem : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Image> m_IconAchieve, m_IconReward;
    Engine::Ref<Engine::Ui::Slider> m_SliderProgress;
    Engine::Ref<Engine::Ui::Text> m_Title, m_Info, m_LabelProgress, m_LabelReward;
    Engine::Ref<Engine::SceneObject> m_CompliteIcon;
    Engine::Ref<Engine::Ui::Image> m_BackgroundReward, m_SliderFill;

    static void Describe(Engine::Fields& fields);

    void SetTitle(std::string_view title);
    void SetInfo(std::string_view info);
    void SetAchieveIcon(Engine::IconCode icon, Engine::Color color);
    /// The slider and its label go together.
    void SetActivateProgressBar(bool active);
    void SetProgress(int current, int target);
    void SetReward(Engine::IconCode icon, Engine::Color background, int amount, Engine::Color textColor);
    void SetViewColor(Engine::Color color);
    void SetActivateCompliteIcon(bool active);
};

/// The list of every achievement of the world's hub, rebuilt each time it is shown.
class AchievmentPanel : public Engine::Component {
public:
    Engine::IconCode m_IconGem, m_IconMoney;
    Engine::Color m_ColorGem{0.9f, 0.28f, 0.3f, 1}, m_ColorMoney{1, 0.83f, 0.3f, 1};
    Engine::Color m_ColorAchieveIconLock{1, 1, 1, 1}, m_ColorAchieveIconUnlock{1, 1, 1, 1};
    Engine::Color m_ColorViewLock{0.5f, 0.5f, 0.5f, 1}, m_ColorViewUnlock{1, 1, 1, 1};
    Engine::Ref<Engine::SceneObject> m_NoDataMessage;
    Engine::Ref<Engine::Transform> m_ContentHolder;
    Engine::Ref<AchievementPanelItem> m_AchievementViewObject;
    Engine::Ref<GameEventManager> m_GameEventManager; ///< looked up whenever it is missing

    static void Describe(Engine::Fields& fields);

    void Init();
    void CreateView();
    void SetupView(const Achievement& achievement, AchievementPanelItem& row) const;

private:
    void OnEnable() override;
    GameEventManager* Hub();
};

/// The achievement-complete panel: the goal's picture and name above the rows of what it paid. It pauses and
/// confirms exactly as the quest-complete panel does.
class AchievmentCompleteViewController : public QwestCompleteViewController {
public:
    Engine::Ref<Engine::Ui::Image> m_AchieveIcon;
    Engine::Ref<Engine::Ui::Text> m_AchieveName;

    static void Describe(Engine::Fields& fields);

    /// Nothing is shown for a reward that pays nothing.
    void Show(Engine::IconCode icon, const std::string& name, const UniversalReward& reward);
    void ActivateIcon(bool active);
};

} // namespace UI
} // namespace Game
