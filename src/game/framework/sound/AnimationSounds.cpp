/*
 * Links animator states to point sounds: entering a state passes the animator's position and the
 * configured sound to PointSoundManager, and without a manager nothing plays.
 */
#include "game/framework/sound/AnimationSounds.h"

#include "engine/animation/Animator.h"

namespace Game {

static const bool animationSoundsRegistered = Engine::RegisterStateBehaviour<PlaySoundOnAnimation>() &&
                                              Engine::RegisterStateBehaviour<PlaySoundTypeOnAnimation>();

void PlaySoundOnAnimation::Describe(Engine::Fields& fields) { fields.Add("sound", &PlaySoundOnAnimation::sound); }

void PlaySoundOnAnimation::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    // The null emitter selects the manager's default template, and an unset clip is ignored by
    // PlaySound.
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(animator.GetTransform().Position(), sound.Get(), nullptr);
}

void PlaySoundTypeOnAnimation::Describe(Engine::Fields& fields) {
    fields.Add("soundType", &PlaySoundTypeOnAnimation::soundType);
}

void PlaySoundTypeOnAnimation::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    // A kind may match several clips, so repeated entries can sound different.
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(animator.GetTransform().Position(), soundType);
}

} // namespace Game
