#pragma once
// The scene's one mover of transforms: it slides a transform in a straight line to a point, or turns it to a
// rotation, over a given time in the fixed step, then calls back. The climber's lift over a wall's top edge
// uses it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace Engine {
class Transform;
}

namespace Game::Character {

class Tweener : public Engine::Component {
public:
    using OnFinish = std::function<void()>;

    static void Describe(Engine::Fields&) {}

    /// The registered tweener; made on a new object "Tweener" under the camera root when there is none.
    static Tweener& Instance();

    /// From where `transform` stands now to `targetPos` in `time` seconds.
    void MoveTo(Engine::Transform& transform, Engine::Vec3 targetPos, float time, OnFinish onFinish);
    /// From the way `transform` faces now to `rot` in `time` seconds, the short way round.
    void RotateTo(Engine::Transform& transform, Engine::Quat rot, float time, OnFinish onFinish);
    size_t Running() const { return tweens.size(); }

private:
    struct Tween {
        enum class Kind { Position, Rotation };
        Kind What = Kind::Position;
        Engine::Ref<Engine::Transform> Transform;
        float Time = 0;
        float Timeout = 0; ///< seconds elapsed
        OnFinish callback;
        Engine::Vec3 StartPos{0}, TargetPos{0};
        Engine::Quat StartRot{1, 0, 0, 0}, TargetRot{1, 0, 0, 0};

        void Step(float dt);
        /// Summed steps fall a hair short of the time they add up to (45 steps of 1/60 s come to 0.7499999 s),
        /// so a tween that is within a small slack of its time has arrived.
        bool Done() const { return Timeout >= Time - ArrivalSlack; }
        static constexpr float ArrivalSlack = 1e-4f; ///< seconds, far below one step
    };

    void OnWake() override;
    void OnFixedStep() override;
    Tween& Add(Engine::Transform& transform, float time, OnFinish onFinish);

    std::vector<Tween> tweens;
};

} // namespace Game::Character
