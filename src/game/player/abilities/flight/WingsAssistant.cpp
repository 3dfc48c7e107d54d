#include "game/player/abilities/flight/WingsAssistant.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/player/controller/AnimationController.h"

namespace Game::Character::CharacterController {

static const bool wingsAssistantRegistered = Engine::RegisterStateBehaviour<WingsAssistant>();

void WingsAssistant::Show(Engine::Animator& animator, bool on) {
    if (!looked) {
        controller = animator.GetInParent<AnimationController>(true);
        looked = true;
    }
    if (controller && controller->Wings) controller->Wings->SetActive(on);
}

void WingsAssistant::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int) {
    Show(animator, info.IsTag(WingsTag));
}

// Leaving a winged state folds the wings, unless the state the animator goes on to has wings as well.
void WingsAssistant::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int layer) {
    Show(animator,
         animator.GetCurrentStateInfo(layer).IsTag(WingsTag) || animator.GetNextStateInfo(layer).IsTag(WingsTag));
}

} // namespace Game::Character::CharacterController
