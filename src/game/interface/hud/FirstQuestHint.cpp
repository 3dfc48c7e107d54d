#include "game/interface/hud/FirstQuestHint.h"

#include "engine/scene/SceneObject.h"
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
    if (quests && !quests->ActiveQwests.empty()) Owner().SetActive(false);
}

} // namespace Game
