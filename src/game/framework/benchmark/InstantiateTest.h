#pragma once
// Fills the scene with copies of templates at set points, at a steady rate, keeping at most a set number
// alive. The score starts from its authored value; every copy that cannot be made costs 10 points.

#include "game/framework/benchmark/PerformanceTest.h"

#include <deque>
#include <vector>

namespace Game {

class InstantiateTest : public PerformanceTest {
public:
    static constexpr float FailedCopyCost = 10;

    std::vector<Engine::Ref<Engine::SceneObject>> InstantiateObjects; ///< templates
    std::vector<Engine::Ref<Engine::Transform>> InstantiatePoints;
    float MaxObjectOnScene = 50;
    float InstantiateObjectsCount = 200; ///< copies to make in all

    static void Describe(Engine::Fields& fields);

    void Init() override;
    int Count() const { return count_; }
    size_t ObjectsInScene() const { return objectsInScene_.size(); }

private:
    void OnFixedStep() override;
    void EndTesting() override;
    void MakeCopy();

    std::deque<Engine::Ref<Engine::SceneObject>> objectsInScene_; ///< oldest first
    float timer_ = 0;
    float counter_ = 1; ///< copies per step
    int count_ = 0;
    bool running_ = false;
};

} // namespace Game
