#pragma once
// Changing gems into money at an authored rate: the rate, the working state of one exchange, the panel that
// picks how much to change with a slider and plus and minus, the shop's variant of it that aims at the price
// of an item the player is short for and can change and buy in one press, and a label that states the rate.

#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/player/values/PlayerInfoManager.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class SceneObject;
namespace Ui {
class Button;
class Slider;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class ExchangeConfig : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);
    int currencyCount = 1; ///< input units in one step
    int rate = 1;          ///< output units one step yields
    int CurrencyMultiplier() const { return currencyCount; }
    int ExchangeRate() const { return rate; }
};

/// How many steps are chosen and what they yield.
class ExchangeCurrency : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<ExchangeConfig> m_Config;

    int GetCurrency() const;
    /// Steps = amount / currencyCount (none for a negative amount).
    void SetCurrency(int amount);
    void ProcessExchange();
    int GetExchangeCurrency() const { return m_OutCurrency; }
    int GetStepCurrency() const;
    int Steps() const { return m_InnerCurrency; }
    void Reset();
    /// The steps that yield at least `wanted`: wanted / rate, rounded up.
    int GetCurrencyForSpecificOutCurrencyNumber(int wanted) const;

private:
    int Count() const;
    int Rate() const;
    int m_InnerCurrency = 0, m_OutCurrency = 0;
};

class ExchangeViewController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Character::PlayerInfoType m_InCurrencyType = Character::PlayerInfoType::Gems;
    Character::PlayerInfoType m_OutCurrencyType = Character::PlayerInfoType::Money;
    Engine::Ref<ExchangeCurrency> m_Processor;
    Engine::Ref<Engine::Ui::Text> m_BalanceInCurrencyLabel, m_BalanceOutCurrencyLabel, m_InCurrencyLabel,
        m_OutCurrencyLabel, m_ProfitLabel, m_RemainigBonusOutCurrencyLabel;
    Engine::Ref<Engine::SceneObject> m_RemainigBalanceRect;
    std::string m_ProfitLabelFormat = "<icon=F1C8>  {g} <icon=F046>    <icon=F116>  {m} <icon=F05E>";
    Engine::Ref<Engine::Ui::Slider> m_ExchangeSlider;
    Engine::Ref<Engine::Ui::Button> m_ExchangeButton, m_PlusButton, m_MinusButton;
    Engine::Ref<Engine::SceneObject> m_VipObject, m_GetVipButton, m_GetGemButton;

    void Increase();
    void Decrease();
    bool CanIncrease() const;
    bool CanDecrease() const;
    void Exchange();
    void Reset();
    virtual void OnSliderValueChanged(float value);
    void UpdateViews();
    void CalculateCurrency();
    int InCurrency() const { return m_InCurrency; }
    int OutCurrency() const { return m_OutCurrency; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    int SliderSteps() const;

    int m_CurrentInCurrency = 0, m_CurrentOutCurrency = 0, m_InCurrency = 0, m_OutCurrency = 0, m_OutBonusCurrency = 0,
        m_RemainingInCurrency = 0, m_RemainingOutCurrency = 0, m_StepCurrency = 1;
};

/// The shop's money panel: aims at the money an item still lacks.
class ExtendedExchangeController : public ExchangeViewController {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Button> m_ExtendedButton;

    /// Kept only when at least 1.
    void SetTargetCost(int cost);
    void SetOnExchangeEvent(std::function<void()> event) { onExchangeEvent = std::move(event); }
    void DoOnExchangeEvent();
    void SetSliderToTargetCost();
    bool ExtendedButtonShown() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnSliderValueChanged(float value) override;
    void ShowExtendedButton(bool on);

    int m_targetCost = 0;
    bool m_showExtendedButton = false;
    int m_targetSliderValue = 0;
    std::function<void()> onExchangeEvent;
};

/// "1 gem = 100 money", with the currencies' icons.
class ExchangeRateView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<ExchangeConfig> m_Config;
    std::string m_GemIconId = "<icon=F1C8>", m_MoneyIconId = "<icon=F116>", m_Delimer = " ";
    Engine::Ref<Engine::Ui::Text> m_Label;
    std::string GetRate() const;

private:
    void OnEnable() override;
};

} // namespace Game
