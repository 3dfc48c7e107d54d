#include "game/interface/hud/FirstQuestHint.h"

#include "engine/scene/SceneObject.h"
#include "game/interface/hud/PlayerInfoDisplays.h"
#include "game/interface/menus/BackButton.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"

namespace Game {

static const bool firstQuestHintRegistered = Engine::Register<FirstQuestHint>();

void FirstQuestHint::OnEnable() {
    // The profile lists only finished quests; one under way is seen on the next frame.
    if (!QwestProfile::QwestStatus().empty()) Owner().SetActive(false);
}

void FirstQuestHint::OnFrame() {
    const GameEventManager* quests = GameEventManager::Instance();
    if (quests && !quests->ActiveQwests.empty()) {
        Owner().SetActive(false);
        return;
    }
    // A panel over play (the first day's bonus, the shop) hides the hint without stopping the game: its time
    // starts again once the last panel has gone, so that the newcomer does get to read it.
    if (UI::BackButton::PanelOpen())
        if (auto* turnOff = Owner().Get<TurnOffIn10sec>()) turnOff->Restart();
}

} // namespace Game
