/*
 * Checks once, at start, whether the profile holds a performance result, and if not diverts the
 * menu to the scene its neighbouring LoadSceneController loads.
 */
#include "game/framework/scenes/PerformanceDetectingManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/LoadSceneController.h"
#include "game/interface/MenuPanelManager.h"

namespace Game {

static const bool performanceDetectingManagerRegistered = Engine::Register<PerformanceDetectingManager>();

void PerformanceDetectingManager::OnStart() {
    if (BaseProfile::PerformanceDetected()) return;
    if (MenuPanelManager) {
        if (Engine::Animator* first = MenuPanelManager->FirstOpen.Get()) first->Owner().SetActive(false);
        // Hiding the panel's object is not enough: the reference is cleared too, so the menu
        // manager has no first panel left to open.
        MenuPanelManager->FirstOpen.Reset();
    }
    if (auto* loader = Get<LoadSceneController>())
        loader->Load();
    else
        Engine::Log::Warning("{}: no scene switch to the benchmark beside it", DebugName());
}

} // namespace Game
