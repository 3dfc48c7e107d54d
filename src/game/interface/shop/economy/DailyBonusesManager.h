#pragma once
// The daily bonus: once per calendar day the player takes the next reward of an authored cycle (money, gems,
// an item). A few seconds after the world starts on a new day the panel shows the cycle as a row of days,
// taken ones ticked, today's framed, the ones to come greyed, with today's reward spelt out under them.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
namespace Ui {
class Button;
class Image;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class BlackWhiteAmimation;
class DailyBonusesManager;
class GameItem;

/// One day of the cycle.
struct DailyBonus {
    Engine::IconCode Icon;
    int Money = 0;
    int Gems = 0;
    int ItemID = 0; ///< a catalogue item given with it; 0 for none
    static void Describe(Engine::Fields& fields);
    GameItem* Item() const;
};

/// One day's button in the panel's row.
class DailyBonusUIButton : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    int BonusID = 0; ///< index in the manager's cycle
    Engine::Ref<Engine::Ui::Image> m_Icon, m_BackGround, m_Border;
    Engine::Ref<Engine::SceneObject> m_Checkmark, m_Holder;
    Engine::Ref<BlackWhiteAmimation> m_GrayAnimation;
    Engine::Ref<DailyBonusesManager> m_Manager;
    Engine::Ref<Engine::Ui::Text> m_DayLabel; ///< "DAY 3"

    void OnClick();
    void ActivateCheckMark(bool on);
    void ActivateIcon(bool on);
    void ActivateHolder(bool on);
    void ActivateBorder(bool on);
    void SetIcon(Engine::IconCode icon);
    /// The grey effect is on exactly when not `normal`.
    void SetIconBehavior(bool normal);
    void SetBgColor(Engine::Color colour);

private:
    void OnWake() override;
};

class DailyBonusesManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static constexpr const char* currentBonusIndexKey = "BonusIndex";
    static constexpr const char* bonusReceivingTimeKey = "BonusReceiving";
    static constexpr float ShowDelay = 3;   ///< real seconds after the start before the panel may open
    static constexpr float WaveStep = 0.3f; ///< real seconds between the days coming up one by one

    std::vector<DailyBonus> Bonuses;
    Engine::Ref<Engine::SceneObject> m_ViewPanel;
    Engine::Ref<Engine::Transform> m_ButtonBonusContainer;
    Engine::Ref<Engine::SceneObject> m_BonusButtonObject;
    Engine::Ref<Engine::SceneObject> m_InfoPrimitiveMoneyObject, m_InfoPrimitiveGemObject, m_InfoPrimitiveItemObject;
    Engine::Ref<Engine::Transform> m_InfoRewardContainer;
    Engine::Color m_UnSelectColor{0.15f, 0.16f, 0.19f, 1}, m_SelectColor{0.18f, 0.77f, 0.71f, 1};

    void Init();
    bool SomeBonusAvailable() const;
    void ShowBonusesPanel();
    void HideBonusesPanel();
    bool PanelShown() const;
    /// Pays today's bonus, moves the cycle on and closes the panel.
    void ProceedCurrentBonus();
    void SelectBonusUIButton(DailyBonusUIButton* button);
    void ShowBonusInfo(int id);
    /// Today's reward; null with an empty cycle.
    const DailyBonus* GetTodayBonus() const;
    static void ProceedBonus(const DailyBonus& bonus);
    DailyBonusUIButton* BonusButtonByIndex(int index) const;
    int CurrentBonusIndex() const { return currentBonusIndex; }

private:
    void OnWake() override;
    void OnStart() override;
    void GenerateBonusList();
    Engine::Routine ShowWhenDue();
    /// Nothing holds the game paused and no panel is open.
    static bool InPlay();
    Engine::Routine Wave();

    int currentBonusIndex = 0;
    int64_t bonusReceivingTime = 0;
    Engine::Ref<DailyBonusUIButton> currentSelected;
    bool inited = false;
};

/// A panel meant to list a bonus's rewards, one line per text and icon, above a button that takes it. Showing it
/// empties its content; the lines themselves are not drawn, and no screen opens it.
class BonusInfoPanelManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    /// The one in the loaded scenes, looked up the first time it is asked for.
    static BonusInfoPanelManager* Instance();

    Engine::Ref<Engine::SceneObject> InfoPrimitivePrefab; ///< template of one reward line
    Engine::Ref<Engine::Ui::Button> GetBonusButton;
    Engine::Ref<Engine::Transform> ContentContainer;

    /// Clears the lines shown before; neither the rewards given nor the flag are drawn.
    void ShowInfo(const std::map<std::string, Engine::IconCode>& rewards, bool flag);
};

} // namespace Game
