#pragma once
// The head-up display's readings of the player's values: a number (money, gems, level) with an optional
// prefix, the experience toward the next level as a number, a bar and a ring, and the button that shows while
// upgrade points wait to be spent. Each follows its value's changes for as long as it lives.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "game/player/values/PlayerInfoManager.h"

#include <string>

namespace Engine::Ui {
class Image;
class Slider;
class Text;
} // namespace Engine::Ui

namespace Game {

class PlayerInfoDisplayBase : public Engine::Component {
public:
    int InfoValue = 0;
    virtual Character::PlayerInfoType GetInfoType() const = 0;
    virtual void Display() = 0;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

class PlayerIntInfoDisplay : public PlayerInfoDisplayBase {
public:
    static void Describe(Engine::Fields& fields);
    Character::PlayerInfoType InfoType = Character::PlayerInfoType::Money;
    Engine::Ref<Engine::Ui::Text> TextLink;
    std::string m_Prefix;
    std::vector<Engine::Ui::OperationCall> OnMax; ///< run when the value reaches its kind's top

    Character::PlayerInfoType GetInfoType() const override { return InfoType; }
    void Display() override;
};

class PlayerExperienceDisplay : public PlayerInfoDisplayBase {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Slider> SliderLink;
    Engine::Ref<Engine::Ui::Image> RadialFiller;
    Engine::Ref<Engine::Ui::Text> TextLink;

    Character::PlayerInfoType GetInfoType() const override { return Character::PlayerInfoType::Experience; }
    void Display() override;
};

/// Follows the VIP level and shows nothing of it.
class PlayerVipLevelDisplay : public PlayerInfoDisplayBase {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Image> ImageLink;

    Character::PlayerInfoType GetInfoType() const override { return Character::PlayerInfoType::VipLvL; }
    void Display() override {}
};

/// Shown while upgrade points wait to be spent.
class LevelUpedButton : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}

private:
    void OnWake() override;
    void OnDestroy() override;
};

/// Hides its object a while after it is shown, counting game time, so never while the game is paused.
class TurnOffIn10sec : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    float timeDelay = 5; ///< seconds, whatever the name says

    /// Starts the count again from the whole delay.
    void Restart() { timer = timeDelay; }

private:
    void OnEnable() override {
        timer = timeDelay;
        isTimerOn = true;
    }
    void OnFrame() override;
    bool isTimerOn = false;
    float timer = 0;
};

} // namespace Game
