#pragma once
// Where the player hears from, usually on the camera. Each frame, after every component's late update (so
// after the camera has moved), the device hears from this object's position and facing. With several
// enabled listeners the last one enabled wins. Main thread only.

#include "engine/scene/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    static void Describe(Fields&) {}

private:
    void OnEnable() override;
    void OnDisable() override;
    void Hear();

    int hook_ = 0;
};

} // namespace Engine
