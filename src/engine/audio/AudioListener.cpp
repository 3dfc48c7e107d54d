/*
 * Passes this object's position and facing to the current audio device, once on enabling and then
 * from a late-phase hook until disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

static const bool audioListenerRegistered = Register<AudioListener>();

void AudioListener::OnEnable() {
    Hear();
    // The hook holds a Ref and checks it on each call, so it does nothing once the listener is
    // gone.
    Ref<AudioListener> self = this;
    hook_ = World::Current().AddPhaseHook(Phase::Late, 0, [self] {
        if (AudioListener* listener = self.Get()) listener->Hear();
    });
}

void AudioListener::OnDisable() {
    if (hook_ != 0 && World::Exists()) World::Current().RemovePhaseHook(hook_);
    hook_ = 0;
}

void AudioListener::Hear() {
    if (AudioDevice* device = AudioDevice::Current()) {
        const Transform& transform = GetTransform();
        device->SetListener(transform.Position(), transform.Forward(), transform.Up());
    }
}

} // namespace Engine
