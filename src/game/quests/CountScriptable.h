#pragma once
// The numbers of the small counters on menu buttons: active quests, achievements still to do, upgrade points
// to spend. A counter view asks its asset at the asset's interval whether to show and what.

#include "engine/assets/Assets.h"
#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "game/player/values/PlayerInfoManager.h"

#include <string>

namespace Engine::Ui {
class Text;
class CanvasGroup;
class RectTransform;
} // namespace Engine::Ui

namespace Game {

class GameEventManager;

class CountScriptable : public Engine::Asset {
public:
    float updateDelay = 0.5f; ///< seconds between two queries by the view
    static void Describe(Engine::Fields& fields) { fields.Add("updateDelay", &CountScriptable::updateDelay); }
    float UpdateDelay() const { return updateDelay; }

    virtual bool NeedShow() = 0;
    virtual std::string GetValue() = 0;
};

/// A counter of the quest hub's state; the hub is looked up again whenever it is gone.
class HubCount : public CountScriptable {
public:
    bool NeedShow() override;
    std::string GetValue() override;

protected:
    virtual int Count(GameEventManager& hub) = 0;

private:
    GameEventManager* Hub();
    Engine::Ref<GameEventManager> manager;
};

class QuestCount : public HubCount {
public:
    static void Describe(Engine::Fields& fields) { CountScriptable::Describe(fields); }

protected:
    int Count(GameEventManager& hub) override;
};

class AchievmentCount : public HubCount {
public:
    static void Describe(Engine::Fields& fields) { CountScriptable::Describe(fields); }

protected:
    int Count(GameEventManager& hub) override;
};

class UpgradeCount : public CountScriptable {
public:
    Character::PlayerInfoType InfoType = Character::PlayerInfoType::UpgradePoints;
    static void Describe(Engine::Fields& fields) {
        CountScriptable::Describe(fields);
        fields.Add("InfoType", &UpgradeCount::InfoType);
    }
    bool NeedShow() override;
    std::string GetValue() override;

private:
    Character::PlayerInfoManager* Manager();
    Engine::Ref<Character::PlayerInfoManager> manager;
};

/// A badge: a number in a bubble that slides and fades in while its counter has something to show, and out
/// again when it has not.
class SimpleCountView : public Engine::Component {
public:
    Engine::Ref<CountScriptable> m_Counter;
    Engine::Ref<Engine::Ui::Text> m_CountLabel;
    Engine::Ref<Engine::Ui::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::Ui::RectTransform> m_ViewHolder; ///< slides in from 50 to the right as it shows
    Engine::Curve m_AlphaCurve = Engine::Curve::Linear(0, 0, 1, 1);
    float m_AnimationSpeed = 1; ///< of the showing's progress, per second of unscaled time

    static void Describe(Engine::Fields& fields);
    bool Showing() const { return visible; }

private:
    void OnEnable() override;
    void OnFrame() override;
    float m_AnimaitonProgress = 0;
    double lastUpdate = 0; ///< unscaled time of the next query
    bool visible = false;
};

} // namespace Game
