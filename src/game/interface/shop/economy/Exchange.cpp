/*
 * Turns one player currency into another in whole steps. The slider's position goes through
 * OnSliderValueChanged to the ExchangeCurrency processor, which keeps the number of steps; the
 * controller copies the resulting input into m_InCurrency, derives the rest in CalculateCurrency
 * and draws it in UpdateViews, which in turn writes the slider. Balance and VIP changes enter by
 * the same last two calls, always in that order. Exchange pays out what is chosen and resets. The
 * extended controller starts the slider at a target cost and offers an extra button while that
 * target stands.
 */
#include "game/interface/shop/economy/Exchange.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/OptionalWidgets.h"

#include <algorithm>
#include <cmath>

namespace Game {

static const bool exchangeRegistered =
    Engine::RegisterAsset<ExchangeConfig>() && Engine::RegisterAsset<ExchangeCurrency>() &&
    Engine::Register<ExchangeViewController>({.PlacedBy = Engine::Placement::Base}) &&
    Engine::Register<ExtendedExchangeController>() && Engine::Register<ExchangeRateView>();

using Character::PlayerInfoManager;
using Character::PlayerInfoType;

namespace {

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647. Callers do their arithmetic
// in 64 bits first, so the limit is applied to the true result.
int Clamped(int64_t value) { return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

std::string Replace(std::string text, const std::string& key, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the key is not
    // replaced again. The key must not be empty, or the loop would find a match for ever.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

} // namespace

void ExchangeConfig::Describe(Engine::Fields& fields) {
    fields.Add("currencyCount", &ExchangeConfig::currencyCount).Add("rate", &ExchangeConfig::rate);
}

void ExchangeCurrency::Describe(Engine::Fields& fields) { fields.Add("m_Config", &ExchangeCurrency::m_Config); }

// Never below 1, even without a config or with a count of zero or less, because SetCurrency and
// UpdateViews divide by it.
int ExchangeCurrency::Count() const { return m_Config && m_Config->currencyCount > 0 ? m_Config->currencyCount : 1; }
int ExchangeCurrency::Rate() const { return m_Config ? m_Config->rate : 1; }

// Gives the input actually used, not the amount asked for: with 100 units a step, SetCurrency(250)
// keeps 2 steps and this returns 200.
int ExchangeCurrency::GetCurrency() const { return Clamped(int64_t(m_InnerCurrency) * Count()); }

// The output is recomputed at once, so the steps and their yield stay in agreement after each
// change.
void ExchangeCurrency::SetCurrency(int amount) {
    m_InnerCurrency = amount > 0 ? amount / Count() : 0;
    ProcessExchange();
}

// Works from steps, not input units: 3 steps at a rate of 100 yield 300, however many units a step
// takes.
void ExchangeCurrency::ProcessExchange() { m_OutCurrency = Clamped(int64_t(Rate()) * m_InnerCurrency); }

int ExchangeCurrency::GetStepCurrency() const { return Count(); }

void ExchangeCurrency::Reset() { m_InnerCurrency = m_OutCurrency = 0; }

// Counted in steps, as the slider is: each step yields `rate` whatever input it takes.
int ExchangeCurrency::GetCurrencyForSpecificOutCurrencyNumber(int wanted) const {
    // Adding rate - 1 before dividing rounds up: 250 wanted at a rate of 100 gives 349 / 100 = 3
    // steps. The sum is 64-bit so a large `wanted` can't overflow, and a rate of zero or less
    // returns 0 before the division.
    int rate = Rate();
    if (wanted <= 0 || rate <= 0) return 0;
    return int((int64_t(wanted) + rate - 1) / rate);
}

void ExchangeViewController::Describe(Engine::Fields& fields) {
    fields.Add("m_InCurrencyType", &ExchangeViewController::m_InCurrencyType)
        .Add("m_OutCurrencyType", &ExchangeViewController::m_OutCurrencyType)
        .Add("m_Processor", &ExchangeViewController::m_Processor)
        .Add("m_BalanceInCurrencyLabel", &ExchangeViewController::m_BalanceInCurrencyLabel)
        .Add("m_BalanceOutCurrencyLabel", &ExchangeViewController::m_BalanceOutCurrencyLabel)
        .Add("m_InCurrencyLabel", &ExchangeViewController::m_InCurrencyLabel)
        .Add("m_OutCurrencyLabel", &ExchangeViewController::m_OutCurrencyLabel)
        .Add("m_ProfitLabel", &ExchangeViewController::m_ProfitLabel)
        .Add("m_RemainigBonusOutCurrencyLabel", &ExchangeViewController::m_RemainigBonusOutCurrencyLabel)
        .Add("m_RemainigBalanceRect", &ExchangeViewController::m_RemainigBalanceRect)
        .Add("m_ProfitLabelFormat", &ExchangeViewController::m_ProfitLabelFormat)
        .Add("m_ExchangeSlider", &ExchangeViewController::m_ExchangeSlider)
        .Add("m_ExchangeButton", &ExchangeViewController::m_ExchangeButton)
        .Add("m_PlusButton", &ExchangeViewController::m_PlusButton)
        .Add("m_MinusButton", &ExchangeViewController::m_MinusButton)
        .Add("m_VipObject", &ExchangeViewController::m_VipObject)
        .Add("m_GetVipButton", &ExchangeViewController::m_GetVipButton)
        .Add("m_GetGemButton", &ExchangeViewController::m_GetGemButton);
    fields.Operation("Increase", &ExchangeViewController::Increase)
        .Operation("Decrease", &ExchangeViewController::Decrease)
        .Operation("Exchange", &ExchangeViewController::Exchange)
        .Operation("Reset", &ExchangeViewController::Reset);
}

void ExchangeViewController::OnWake() {
    // Subscribed once, on waking. The call is virtual, so the extended panel's override receives
    // the slider's changes too.
    if (auto* slider = m_ExchangeSlider.Get()) slider->Changed.Add(*this, [this](float v) { OnSliderValueChanged(v); });
}

// Subscriptions last only while the panel is enabled. The balances are also read directly before
// Reset, which computes the slider's range and the labels from them.
void ExchangeViewController::OnEnable() {
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    info.AddOnValueChangedEvent(m_InCurrencyType, *this, [this](int value) {
        m_CurrentInCurrency = value;
        CalculateCurrency();
        UpdateViews();
    });
    info.AddOnValueChangedEvent(m_OutCurrencyType, *this, [this](int value) {
        m_CurrentOutCurrency = value;
        CalculateCurrency();
        UpdateViews();
    });
    // The new level is ignored because both calls read the VIP state from the manager themselves.
    info.AddOnValueChangedEvent(PlayerInfoType::VipLvL, *this, [this](int) {
        CalculateCurrency();
        UpdateViews();
    });
    m_CurrentInCurrency = info.GetInfoValue(m_InCurrencyType);
    m_CurrentOutCurrency = info.GetInfoValue(m_OutCurrencyType);
    Reset();
}

void ExchangeViewController::OnDisable() {
    if (!PlayerInfoManager::Exists()) return;
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    info.RemoveOnValueChangedEvents(m_InCurrencyType, *this);
    info.RemoveOnValueChangedEvents(m_OutCurrencyType, *this);
    info.RemoveOnValueChangedEvents(PlayerInfoType::VipLvL, *this);
}

// The processor and the amounts are zeroed before the slider, so a change notice from Set(0) finds
// nothing different and returns early. The two calls at the end then redraw whether or not the
// slider reported anything.
void ExchangeViewController::Reset() {
    if (auto* processor = m_Processor.Get()) processor->Reset();
    m_InCurrency = m_OutCurrency = m_OutBonusCurrency = 0;
    if (auto* slider = m_ExchangeSlider.Get()) slider->Set(0);
    CalculateCurrency();
    UpdateViews();
}

// Reads m_InCurrency but doesn't set it, so the caller must update that first. The VIP bonus is
// kept apart from m_RemainingOutCurrency and has its own label.
void ExchangeViewController::CalculateCurrency() {
    ExchangeCurrency* processor = m_Processor.Get();
    m_OutCurrency = processor ? processor->GetExchangeCurrency() : 0;
    m_OutBonusCurrency =
        PlayerInfoManager::Exists() ? PlayerInfoManager::Instance().GetVipAmount(m_OutCurrencyType, m_OutCurrency) : 0;
    m_RemainingInCurrency = Clamped(int64_t(m_CurrentInCurrency) - m_InCurrency);
    m_RemainingOutCurrency = Clamped(int64_t(m_CurrentOutCurrency) + m_OutCurrency);
}

// Whole steps the balance can pay for; a balance of 250 at 100 a step gives 2, and the last 50
// can't be chosen.
int ExchangeViewController::SliderSteps() const {
    return m_StepCurrency > 0 ? m_CurrentInCurrency / m_StepCurrency : 0;
}

void ExchangeViewController::UpdateViews() {
    bool some = m_OutCurrency > 0;
    if (auto* button = m_ExchangeButton.Get()) button->Interactable = some;
    Show(m_RemainigBalanceRect, some);
    SetText(m_BalanceInCurrencyLabel, StringsUtility::FormatNumber(m_CurrentInCurrency));
    SetText(m_BalanceOutCurrencyLabel, StringsUtility::FormatNumber(m_CurrentOutCurrency));
    SetText(m_InCurrencyLabel, StringsUtility::FormatNumber(m_InCurrency));
    SetText(m_OutCurrencyLabel, StringsUtility::FormatNumber(m_OutCurrency));
    SetText(m_ProfitLabel,
            Replace(Replace(m_ProfitLabelFormat, "{g}", StringsUtility::FormatNumber(m_RemainingInCurrency)), "{m}",
                    StringsUtility::FormatNumber(m_RemainingOutCurrency)));
    SetText(m_RemainigBonusOutCurrencyLabel, "+" + StringsUtility::FormatNumber(m_OutBonusCurrency));
    int vip = PlayerInfoManager::Exists() ? PlayerInfoManager::VipLevel() : 0;
    Show(m_GetVipButton, vip < 1);
    Show(m_VipObject, vip > 0);
    if (auto* label = m_RemainigBonusOutCurrencyLabel.Get()) label->Owner().SetActive(vip > 0);
    Show(m_GetGemButton, m_CurrentInCurrency < 1);
    // Refreshed before the slider and buttons, since SliderSteps, CanIncrease and CanDecrease all
    // use it. It is at least 1, which keeps the division below valid.
    m_StepCurrency = m_Processor ? m_Processor->GetStepCurrency() : 1;
    if (auto* slider = m_ExchangeSlider.Get()) {
        slider->Min = 0;
        slider->Max = float(SliderSteps());
        slider->WholeNumbers = true;
        // Converts input units back to slider steps, 200 / 100 = 2. The new maximum is already in
        // place, so a choice larger than a reduced balance is pulled back and comes round again
        // through OnSliderValueChanged.
        slider->Set(float(m_InCurrency / m_StepCurrency));
        slider->Interactable = CanIncrease() || CanDecrease();
    }
    if (auto* plus = m_PlusButton.Get()) plus->Interactable = CanIncrease();
    if (auto* minus = m_MinusButton.Get()) minus->Interactable = CanDecrease();
}

void ExchangeViewController::OnSliderValueChanged(float value) {
    ExchangeCurrency* processor = m_Processor.Get();
    if (!processor) return;
    processor->SetCurrency(Clamped(int64_t(m_StepCurrency) * int64_t(std::trunc(value))));
    // Ends the loop in which UpdateViews sets the slider and the slider reports back: an unchanged
    // amount needs no redraw.
    if (processor->GetCurrency() == m_InCurrency) return;
    m_InCurrency = processor->GetCurrency();
    CalculateCurrency();
    UpdateViews();
}

// One step of the slider at a time, whatever a step holds.
void ExchangeViewController::Increase() {
    // Only the slider is moved; the amounts follow from its change notice, so buttons and dragging
    // share one path.
    if (auto* slider = m_ExchangeSlider.Get(); slider && CanIncrease()) slider->Set(slider->Value() + 1);
}

void ExchangeViewController::Decrease() {
    if (auto* slider = m_ExchangeSlider.Get(); slider && CanDecrease()) slider->Set(slider->Value() - 1);
}

bool ExchangeViewController::CanIncrease() const {
    // Summed in 64 bits, so a choice near the int limit can't wrap and appear affordable.
    return int64_t(m_InCurrency) + m_StepCurrency <= m_CurrentInCurrency;
}

bool ExchangeViewController::CanDecrease() const { return int64_t(m_InCurrency) - m_StepCurrency >= 0; }

void ExchangeViewController::Exchange() {
    // Copies: paying the input moves the slider back within the smaller balance, which changes the output.
    int in = m_InCurrency, out = m_OutCurrency;
    if (out <= 0) return;
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    {
        // The player's values save themselves only after they have grown enough, and a fall never: the gems
        // paid and the money got are saved here at once and together, or neither is kept.
        BaseProfile::SaveTogether together;
        // With 300 held and 200 chosen at 100 a step, this leaves 100: the slider's maximum drops
        // to 1 and m_OutCurrency to one step's yield before the output is paid.
        info.ChangeInfoValue(m_InCurrencyType, -int64_t(in), false);
        info.ChangeInfoValue(m_OutCurrencyType, out, true);
        info.SaveAllInfoValues();
    }
    // Clears the choice left over from the payment, so the next exchange starts from zero.
    Reset();
}

void ExtendedExchangeController::Describe(Engine::Fields& fields) {
    ExchangeViewController::Describe(fields);
    fields.Add("m_ExtendedButton", &ExtendedExchangeController::m_ExtendedButton);
    fields.Operation("DoOnExchangeEvent", &ExtendedExchangeController::DoOnExchangeEvent);
}

void ExtendedExchangeController::SetTargetCost(int cost) {
    // A cost below 1 leaves the earlier target in place.
    if (cost >= 1) m_targetCost = cost;
}

void ExtendedExchangeController::OnEnable() {
    // Must come first: it resets the slider to 0 and sets its maximum from the balance, which the
    // aiming below compares with. The target and event have to be set before enabling, as they are
    // read here.
    ExchangeViewController::OnEnable();
    SetSliderToTargetCost();
    // The event is empty by now if the balance can't reach the target, so the button stays hidden.
    ShowExtendedButton(bool(onExchangeEvent));
}

void ExtendedExchangeController::OnDisable() {
    ExchangeViewController::OnDisable();
    // Target and event serve one opening of the panel; the next one needs them set again.
    onExchangeEvent = nullptr;
    m_targetCost = 0;
    ShowExtendedButton(false);
}

void ExtendedExchangeController::SetSliderToTargetCost() {
    // A number of steps, as on the slider. Without a processor or target it is 0, which leaves the
    // slider at its start.
    int n = m_Processor ? m_Processor->GetCurrencyForSpecificOutCurrencyNumber(m_targetCost) : 0;
    Engine::Ui::Slider* slider = m_ExchangeSlider.Get();
    if (!slider || slider->Max < float(n)) {
        // Too few gems to cover the cost: nothing to change and buy.
        onExchangeEvent = nullptr;
        ShowExtendedButton(false);
        return;
    }
    // Stored before the slider moves, because the move can call OnSliderValueChanged, which
    // measures the distance from this value.
    m_targetSliderValue = n;
    slider->Set(float(n));
}

// The button survives a distance of up to one step: with a target of 3, moving to 4 keeps it and 5
// hides it.
void ExtendedExchangeController::OnSliderValueChanged(float value) {
    ExchangeViewController::OnSliderValueChanged(value);
    // Moved off the target, the slider no longer buys the item; only reopening the panel aims again.
    if (m_showExtendedButton && std::abs(value - float(m_targetSliderValue)) > 1) ShowExtendedButton(false);
}

void ExtendedExchangeController::ShowExtendedButton(bool on) {
    // The flag is kept even when no button is assigned, so ExtendedButtonShown still answers.
    m_showExtendedButton = on;
    if (auto* button = m_ExtendedButton.Get()) button->Owner().SetActive(on);
}

bool ExtendedExchangeController::ExtendedButtonShown() const { return m_showExtendedButton; }

// Does nothing without an event, and doesn't call Exchange itself.
void ExtendedExchangeController::DoOnExchangeEvent() {
    // A copy, so that the event may replace or clear itself while it runs.
    if (std::function<void()> event = onExchangeEvent) event();
}

void ExchangeRateView::Describe(Engine::Fields& fields) {
    fields.Add("m_Config", &ExchangeRateView::m_Config)
        .Add("m_GemIconId", &ExchangeRateView::m_GemIconId)
        .Add("m_MoneyIconId", &ExchangeRateView::m_MoneyIconId)
        .Add("m_Delimer", &ExchangeRateView::m_Delimer)
        .Add("m_Label", &ExchangeRateView::m_Label);
}

std::string ExchangeRateView::GetRate() const {
    // Without a config the label states 1 for 1.
    int count = m_Config ? m_Config->currencyCount : 1, rate = m_Config ? m_Config->rate : 1;
    return m_GemIconId + m_Delimer + StringsUtility::FormatNumber(count) + m_Delimer + "=" + m_Delimer + m_MoneyIconId +
           m_Delimer + StringsUtility::FormatNumber(rate);
}

// Written only on enabling, so a rate changed while the label is visible appears the next time it
// is enabled.
void ExchangeRateView::OnEnable() { SetText(m_Label, GetRate()); }

} // namespace Game
