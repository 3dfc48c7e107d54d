/*
 * Fills a menu with level buttons on waking and turns a chosen level into a delayed scene load.
 * Each button receives its stored level info and a callback into `SelectLevel`. The chosen number
 * is left in `MApplication::CurrentLevel`, since the load itself is given only the scene's name.
 */
#include "game/quests/missions/LevelSelectManager.h"

#include "engine/assets/SceneLoading.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/Constants.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/menus/PanelComponents.h"

namespace Game::UI {

static const bool levelSelectManagerRegistered = Engine::Register<LevelSelectManager>();

void LevelSelectManager::Describe(Engine::Fields& fields) {
    fields.Add("MenuPanelManager", &LevelSelectManager::MenuPanelManager)
        .Add("LoadingPanel", &LevelSelectManager::LoadingPanel)
        .Add("LevelButtonPrefab", &LevelSelectManager::LevelButtonPrefab)
        .Add("LevelsCount", &LevelSelectManager::LevelsCount);
    fields.Operation("SelectLevel", &LevelSelectManager::SelectLevel);
}

void LevelSelectManager::OnWake() {
    // Runs before the buttons are made, because button 1 reads this same record. Reading it first
    // and changing one flag keeps whatever else is stored for the level.
    LevelInfo first = LevelsProfile::GetLevelInfo(1);
    first.IsAvailable = true;
    LevelsProfile::SetLevelInfo(1, first);
    if (!LevelButtonPrefab) return;
    // Levels count from 1: a `LevelsCount` of 3 makes buttons 1, 2 and 3, and the default 0 makes
    // none.
    for (int level = 1; level <= LevelsCount; ++level) {
        Engine::SceneObject& made = Engine::Instantiate(LevelButtonPrefab->Owner(), &GetTransform());
        made.GetTransform().SetLocalScale(Engine::Vec3(1));
        made.Get<LevelButtonController>()->Init([this](int chosen) { SelectLevel(chosen); },
                                                LevelsProfile::GetLevelInfo(level), level);
        made.SetActive(true);
    }
}

void LevelSelectManager::SelectLevel(int level) {
    MApplication::CurrentLevel() = level;
    // The panel is optional: without it the load still follows after the same delay.
    if (MenuPanelManager && LoadingPanel) MenuPanelManager->OpenPanel(LoadingPanel.Get());
    Invoke([this] { LoadLevel(); }, LoadDelay);
}

void LevelSelectManager::LoadLevel() {
    Engine::SceneLoading::Load(Engine::EnumName(Constants::Scenes::Game), Engine::LoadMode::Single);
}

} // namespace Game::UI
