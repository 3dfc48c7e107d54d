#pragma once
// Where the player hears from, usually on the camera: each frame, after the late update of the game's
// components, the device hears from this object's position and facing. With several enabled listeners the
// last to update wins. Main thread only.

#include "engine/scene/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    static void Describe(Fields&) {}

private:
    void OnEnable() override { Hear(); }
    void OnLateUpdate() override { Hear(); }
    void Hear();
};

} // namespace Engine
