/*
 * Runs the clock of one timed quest at a time and tells the hub when it runs out. StartCountdown
 * arms the clock and shows the text, OnFixedStep takes time off it, and at zero the hub's
 * QwestFailed is called before EndCountdown clears everything. A cancelled quest goes straight to
 * EndCountdown. The quest is held as a plain pointer, not owned here, so it must outlive its
 * countdown or be cancelled first.
 */
#include "game/quests/QwestTimerManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/HelpfulAds.h"
#include "game/framework/Registered.h"
#include "game/interface/InGameLogManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace Game {

static const bool qwestTimerManagerRegistered = Engine::Register<QwestTimerManager>();

void QwestTimerManager::Describe(Engine::Fields& fields) { fields.Add("TimerText", &QwestTimerManager::TimerText); }

QwestTimerManager* QwestTimerManager::Find() { return Registered<QwestTimerManager>().Get(); }

QwestTimerManager& QwestTimerManager::Instance() {
    QwestTimerManager* manager = Find();
    if (!manager) throw std::runtime_error("Qwest Timer Manager not found!");
    return *manager;
}

void QwestTimerManager::OnWake() {
    Registered<QwestTimerManager>() = this;
    ShowText(false);
}

void QwestTimerManager::OnDestroy() {
    // Another manager may have taken the slot in its own OnWake; only the one still registered
    // clears it.
    if (Registered<QwestTimerManager>().Get() == this) Registered<QwestTimerManager>().Reset();
}

void QwestTimerManager::ShowText(bool show) {
    if (Engine::Ui::Text* text = TimerText.Get()) text->Owner().SetActive(show);
}

void QwestTimerManager::StartCountdown(float seconds, Qwest& qwest) {
    currentTimerValue = maxTimerValue = seconds;
    countdown = true;
    currentQwest = &qwest;
    // No real time reads -1, so the update below is sure to write the text.
    displayedMin = displayedSec = -1;
    UpdateDisplayedTime();
    ShowText(true);
}

void QwestTimerManager::OnFixedStep() {
    if (!countdown) return;
    // The step that crosses zero still shows 00:00 and returns; the failure follows on the next
    // step, so enough time added in between keeps the quest going.
    if (currentTimerValue > 0) {
        currentTimerValue -= Engine::Time::Delta();
        if (currentTimerValue < 5)
            if (HelpfullAdsManager* help = HelpfullAdsManager::Instance())
                help->OfferAssistance(HelpfullAdsType::Time, nullptr);
        UpdateDisplayedTime();
        return;
    }
    Qwest* failed = currentQwest;
    if (GameEventManager* hub = GameEventManager::Instance(); hub && failed) hub->QwestFailed(*failed);
    EndCountdown();
}

void QwestTimerManager::UpdateDisplayedTime() {
    // The last step may overshoot zero; the display stops at 00:00.
    float left = std::max(0.0f, currentTimerValue);
    // 125.7 s gives floor(2.095) = 2 and floor(5.7) = 5, shown as 02:05.
    float minutes = std::floor(left / 60), seconds = std::floor(std::fmod(left, 60.0f));
    if (minutes == displayedMin && seconds == displayedSec) return;
    displayedMin = minutes;
    displayedSec = seconds;
    if (Engine::Ui::Text* text = TimerText.Get()) text->SetText(fmt::format("{:02}:{:02}", int(minutes), int(seconds)));
}

void QwestTimerManager::AddAdditionalTime(float seconds) { currentTimerValue += seconds; }

void QwestTimerManager::AddAdditionalTimeOfProcentMaxTime(float fraction) {
    // maxTimerValue itself stays, so repeated bonuses do not compound: 0.25 of 90 s adds 22.5 s
    // each time, and the feed says 22.
    currentTimerValue += maxTimerValue * fraction;
    if (InGameLogManager* feed = InGameLogManager::Instance())
        feed->RegisterNewMessage(MessageType::AddQuestTime, std::to_string(int(maxTimerValue * fraction)));
}

void QwestTimerManager::EndCountdown() {
    countdown = false;
    if (Engine::Ui::Text* text = TimerText.Get()) text->SetText("");
    currentQwest = nullptr;
    currentTimerValue = displayedMin = displayedSec = 0;
    ShowText(false);
}

void QwestTimerManager::QwestCanceled(Qwest& qwest) {
    if (&qwest == currentQwest) EndCountdown();
}

} // namespace Game
