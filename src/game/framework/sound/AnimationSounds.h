#pragma once
// Sounds that belong to a moment of an animation: an animator state that carries one plays it at the body as the
// state is entered, a clip of its own or one of the point-sound kinds.

#include "engine/animation/StateBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/framework/sound/PointSoundManager.h"

namespace Game {

class PlaySoundOnAnimation : public Engine::StateBehaviour {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::AudioClip> sound;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
};

class PlaySoundTypeOnAnimation : public Engine::StateBehaviour {
public:
    static void Describe(Engine::Fields& fields);

    TypeOfSound soundType{};

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
};

} // namespace Game
