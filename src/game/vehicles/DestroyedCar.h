#pragma once
// The wreck left where a vehicle exploded: its wheels fly off to both sides, and after a while they are put
// back and the wreck goes back to its pool.

#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class RigidBody;
}

namespace Game::Vehicle {

struct StartedTranform {
    Engine::Ref<Engine::SceneObject> Object;
    Engine::Vec3 LocalPosition{0};
    Engine::Quat LocalRotation = Engine::Math::Identity;
};

class DestroyedCar : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<Engine::Ref<Engine::RigidBody>> LeftWheels, RightWheels;
    /// m/s given to each wheel at once: as a force over a single step it would barely stir a wheel of 20 kg, and
    /// the wheels would lie under the wreck instead of flying off.
    float WheelPushStrength = 10;

    void Init();
    void DeInitWithDelay(float delay);

private:
    static Engine::Routine PutBack(Engine::Ref<DestroyedCar> wreck, float delay);
    std::vector<StartedTranform> startedTranforms;
};

} // namespace Game::Vehicle
