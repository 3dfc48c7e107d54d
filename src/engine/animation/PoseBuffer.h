#pragma once
// The bones and component fields that an animator drives, the rest pose they return to, and the buffers
// that clips blend into. Everything is sized when the animator binds, so evaluating allocates nothing.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Engine {

class Component;
class Transform;

struct PoseSlot {
    std::string Bone; ///< as clips name it
    Ref<Transform> Target;
    Vec3 RestPosition{0, 0, 0};
    Quat RestRotation{1, 0, 0, 0};
};

struct PropertySlot {
    std::string Key; ///< object path, component and field
    Ref<Component> Target;
    float* Value = nullptr; ///< inside the component; null for the enabled flag
    float Sum = 0, Weight = 0;
};

/// Which slot each track and curve of a clip writes; -1 when this body lacks it.
struct ClipBinding {
    const AnimationClip* Clip = nullptr;
    std::vector<int> TrackSlots;
    std::vector<int> PropertySlots;
};

struct PoseBuffer {
    std::vector<PoseSlot> Slots;
    std::vector<PropertySlot> Properties;
    std::vector<ClipBinding> Clips;
    // Offsets from the rest pose: the result so far, and the layer being blended.
    std::vector<Quat> Rotation, LayerRotation;
    std::vector<Vec3> Position, LayerPosition;
    std::vector<float> LayerWeight;
    std::vector<std::vector<bool>> LayerMasks; ///< per layer, per slot; empty means every slot
    std::vector<float> BlendWeights;           ///< scratch for blend children

    void Resize() {
        size_t n = Slots.size();
        Rotation.assign(n, Math::Identity);
        LayerRotation.assign(n, Math::Identity);
        Position.assign(n, Math::Zero);
        LayerPosition.assign(n, Math::Zero);
        LayerWeight.assign(n, 0.0f);
    }
};

} // namespace Engine
