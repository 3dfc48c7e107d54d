#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Transform.h"

namespace Engine {

static const bool registered = Register<AudioListener>();

void AudioListener::Hear() {
    if (AudioDevice* device = AudioDevice::Current()) {
        const Transform& transform = GetTransform();
        device->SetListener(transform.Position(), transform.Forward(), transform.Up());
    }
}

} // namespace Engine
