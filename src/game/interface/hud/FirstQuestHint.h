#pragma once
// The hint that tells a newcomer how quests begin. It is for the first quest only: it goes for good once a
// quest is under way, and a profile that has finished one never shows it again, so that coming back to play
// after a panel, a quest or a relaunch does not bring it back.
// It sits at the foot of the screen, between the stick and the buttons: the top middle belongs to the power-up
// timers and the combo meter, and the middle to the crosshair, and a newcomer punches and aims in the very
// seconds the hint is up.

#include "engine/scene/Component.h"

namespace Game {

class FirstQuestHint : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}

private:
    void OnEnable() override;
    void OnFrame() override;
};

} // namespace Game
