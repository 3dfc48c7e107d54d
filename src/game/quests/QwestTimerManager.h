#pragma once
// The countdown of a timed quest, shown as mm:ss; at zero the quest fails.

#include "engine/scene/Component.h"

namespace Engine::Ui {
class Text;
}

namespace Game {

class Qwest;

class QwestTimerManager : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Text> TimerText;

    static void Describe(Engine::Fields& fields);
    /// The registered manager; throws "Qwest Timer Manager not found!" when there is none.
    static QwestTimerManager& Instance();
    static QwestTimerManager* Find();

    void StartCountdown(float seconds, Qwest& qwest);
    void AddAdditionalTime(float seconds);
    /// Adds a share of the quest's full time and says so in the feed.
    void AddAdditionalTimeOfProcentMaxTime(float fraction);
    void EndCountdown();
    void QwestCanceled(Qwest& qwest);
    void UpdateDisplayedTime();

    bool Counting() const { return countdown; }
    float TimeLeft() const { return currentTimerValue; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFixedStep() override;
    void ShowText(bool show);

    bool countdown = false;
    float currentTimerValue = 0, maxTimerValue = 0;
    Qwest* currentQwest = nullptr;
    float displayedMin = -1, displayedSec = -1;
};

} // namespace Game
