#pragma once
// The upgrade screen: the stats in tabs, one row each with its icon, name and progress, and a raise button
// that spends one upgrade point while the stat has room and the player has points.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/player/values/UpgradeList.h"

#include <vector>

namespace Engine::Ui {
class Button;
class Image;
class Text;
} // namespace Engine::Ui

namespace Game {
class TabViewController;
}

namespace Game::Character::Stats {

/// One row of the screen.
class StatItemView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::Image> m_ProgressBar; ///< filled by the share of points spent
    Engine::Ref<Engine::Ui::Text> m_NameLabel;
    Engine::Ref<Engine::Ui::Image> m_PlusBackground;
    Engine::Ref<Engine::Ui::Button> m_RaiseButton;

    void SetIcon(Engine::IconCode icon);
    void SetName(const std::string& name);
    void SetColorPlus(Engine::Color colour);
    void SetMaxProgress(int points);
    void SetProgress(int points);
    void SetActivePlus(bool on);
    int Progress() const { return progress; }
    int MaxProgress() const { return maxProgress; }

private:
    void ShowProgress();
    int progress = 0;
    int maxProgress = 1;
};

/// One tab button.
class StatGroupButton : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::Button> m_Button;
    Engine::Ref<Engine::Ui::Image> m_Background;

    void SetIcon(Engine::IconCode icon);
};

class UpgradeManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Color m_ColorCanRaise{1, 0.698f, 0.22f, 1};
    Engine::Color m_ColorCanNotRaise{0.29f, 0.333f, 0.388f, 1};
    std::vector<Engine::Ref<UpgradeGroup>> m_StatGroups;
    Engine::Ref<StatIconList> m_StatDefenition;
    Engine::Ref<UpgradeList> m_StatList;
    Engine::Ref<TabViewController> m_TabController;
    Engine::Ref<Engine::SceneObject> m_StatGroupButtonObject;
    Engine::Ref<Engine::Transform> m_TabButtonHolder;
    Engine::Ref<Engine::Transform> m_ContentHolder;
    Engine::Ref<Engine::SceneObject> m_StatItemViewObject;
    Engine::Ref<Engine::Ui::Text> m_PointsLabel; ///< the upgrade points left

    struct Record {
        Engine::Ref<StatItemView> view;
        StatsMas* stat = nullptr;
    };

    void Init();
    void SetGroup(int index);
    bool CanRaiseStat(const StatsMas& record) const;
    void RaiseStat(StatsMas& record);
    const std::vector<Record>& Records() const { return m_Records; }

private:
    void OnEnable() override { Init(); }
    void CreateTabs();
    void CreateView();
    void UpdateViews();
    static void ClearChildren(Engine::Transform& holder);

    std::vector<Record> m_Records;
    int m_CurrentGroup = 0;
};

} // namespace Game::Character::Stats
