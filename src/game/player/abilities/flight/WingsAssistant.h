#pragma once
// Sits on the flight states of the hero's animator: the wings unfold while a state tagged "Wings" plays and fold
// away when it is left.

#include "engine/animation/StateBehaviour.h"
#include "engine/core/Object.h"

namespace Game::Character::CharacterController {

class AnimationController;

class WingsAssistant : public Engine::StateBehaviour {
public:
    static constexpr const char* WingsTag = "Wings";

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;

private:
    void Show(Engine::Animator& animator, bool on);
    Engine::Ref<AnimationController> controller;
    bool looked = false;
};

} // namespace Game::Character::CharacterController
