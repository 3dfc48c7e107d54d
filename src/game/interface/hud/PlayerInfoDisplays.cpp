/*
 * Keeps interface elements in step with the player's stored values. A display subscribes to its
 * kind of value on start, copies the number into InfoValue and redraws through the virtual
 * Display, so a subclass only names the kind and draws it. The upgrade-points button does without
 * that base and switches its own object on and off from the same manager's events. The timed hider
 * is independent of both: it counts down frame by frame and then deactivates its object.
 */
#include "game/interface/hud/PlayerInfoDisplays.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/player/values/LevelManager.h"

namespace Game {

static const bool playerInfoDisplaysRegistered =
    Engine::Register<PlayerIntInfoDisplay>() && Engine::Register<PlayerExperienceDisplay>() &&
    Engine::Register<PlayerVipLevelDisplay>() && Engine::Register<LevelUpedButton>() &&
    Engine::Register<TurnOffIn10sec>();

using Character::PlayerInfoManager;
using Character::PlayerInfoType;

void PlayerInfoDisplayBase::OnStart() {
    // Without the manager at this moment the display stays unsubscribed and draws nothing, since
    // OnStart does not try again.
    if (!PlayerInfoManager::Exists()) return;
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    // Owned by this display, so that a destroyed display is never called.
    info.AddOnValueChangedEvent(GetInfoType(), *this, [this](int value) {
        InfoValue = value;
        Display();
    });
    InfoValue = info.GetInfoValue(GetInfoType());
    Display();
}

void PlayerInfoDisplayBase::OnDestroy() {
    if (PlayerInfoManager::Exists()) PlayerInfoManager::Instance().RemoveOnValueChangedEvents(GetInfoType(), *this);
}

void PlayerIntInfoDisplay::Describe(Engine::Fields& fields) {
    fields.Add("InfoType", &PlayerIntInfoDisplay::InfoType)
        .Add("TextLink", &PlayerIntInfoDisplay::TextLink)
        .Add("m_Prefix", &PlayerIntInfoDisplay::m_Prefix)
        .Add("OnMax", &PlayerIntInfoDisplay::OnMax);
}

void PlayerIntInfoDisplay::Display() {
    if (auto* text = TextLink.Get()) text->SetText(m_Prefix + StringsUtility::FormatNumber(InfoValue));
    // Tested at each redraw, not only on the step up to the top, so a value already at its maximum
    // runs the calls from OnStart as well.
    if (!OnMax.empty() && PlayerInfoManager::Exists() &&
        InfoValue == PlayerInfoManager::Instance().GetMaxValue(InfoType))
        for (const auto& call : OnMax) call.Call();
}

void PlayerExperienceDisplay::Describe(Engine::Fields& fields) {
    fields.Add("SliderLink", &PlayerExperienceDisplay::SliderLink)
        .Add("RadialFiller", &PlayerExperienceDisplay::RadialFiller)
        .Add("TextLink", &PlayerExperienceDisplay::TextLink);
}

void PlayerExperienceDisplay::Display() {
    auto* levels = Character::Stats::LevelManager::Instance();
    int threshold = levels ? levels->ExpForNextLevel : 0;
    if (auto* text = TextLink.Get())
        text->SetText(StringsUtility::FormatNumber(InfoValue) + "/" + StringsUtility::FormatNumber(threshold));
    if (auto* slider = SliderLink.Get()) {
        slider->Max = float(threshold);
        slider->Set(float(InfoValue));
    }
    // 150 points toward 600 fill a quarter of the ring. With no level manager the threshold is 0,
    // and the test avoids dividing by it.
    if (auto* ring = RadialFiller.Get()) ring->FillAmount = threshold > 0 ? float(InfoValue) / float(threshold) : 0;
}

void PlayerVipLevelDisplay::Describe(Engine::Fields& fields) {
    fields.Add("ImageLink", &PlayerVipLevelDisplay::ImageLink);
}

void LevelUpedButton::OnWake() {
    if (!PlayerInfoManager::Exists()) return;
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    Owner().SetActive(info.GetInfoValue(PlayerInfoType::UpgradePoints) > 0);
    // Removed only in OnDestroy, so the subscription outlasts the button hiding itself and a later
    // gain of points can show it again.
    info.AddOnValueChangedEvent(PlayerInfoType::UpgradePoints, *this,
                                [this](int points) { Owner().SetActive(points > 0); });
}

void LevelUpedButton::OnDestroy() {
    if (PlayerInfoManager::Exists())
        PlayerInfoManager::Instance().RemoveOnValueChangedEvents(PlayerInfoType::UpgradePoints, *this);
}

void TurnOffIn10sec::Describe(Engine::Fields& fields) { fields.Add("timeDelay", &TurnOffIn10sec::timeDelay); }

void TurnOffIn10sec::OnFrame() {
    if (!isTimerOn) return;
    timer -= Engine::Time::Delta();
    if (timer > 0) return;
    // Restart only refills the timer; after this point it is OnEnable that sets the count going
    // again.
    isTimerOn = false;
    Owner().SetActive(false);
}

} // namespace Game
