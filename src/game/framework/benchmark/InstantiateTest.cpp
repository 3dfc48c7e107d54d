/*
 * Makes copies of random templates at random points from the fixed step until the set number of
 * attempts is reached, then reports Result. Init works out the delay before the first copy and the
 * number of copies a step, OnFixedStep makes them and charges for failures, and MakeCopy trims the
 * oldest copies.
 */
#include "game/framework/benchmark/InstantiateTest.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Time.h"

#include <stdexcept>

namespace Game {

static const bool instantiateTestRegistered = Engine::Register<InstantiateTest>();

void InstantiateTest::Describe(Engine::Fields& fields) {
    PerformanceTest::Describe(fields);
    fields.Add("InstantiateObjects", &InstantiateTest::InstantiateObjects)
        .Add("InstantiatePoints", &InstantiateTest::InstantiatePoints)
        .Add("MaxObjectOnScene", &InstantiateTest::MaxObjectOnScene)
        .Add("InstantiateObjectsCount", &InstantiateTest::InstantiateObjectsCount);
}

void InstantiateTest::Init() {
    IsEnd = false;
    running_ = true;
    timer_ = InstantiateObjectsCount > 0 ? DetectingTime / InstantiateObjectsCount : 0;
    counter_ = 1;
    count_ = 0;
    // When copies are due more often than steps come, several are made per step: 2 s for 200
    // copies is one every 0.01 s, so a 0.02 s step makes 2.
    if (timer_ < Engine::Time::FixedStep && timer_ > 0) counter_ = Engine::Time::FixedStep / timer_;
}

void InstantiateTest::OnFixedStep() {
    if (!running_ || IsEnd) return;
    if (timer_ <= 0) {
        for (int i = 0; i < int(counter_); ++i) {
            try {
                MakeCopy();
            } catch (const std::exception& error) {
                Engine::Log::Warning("{}: a copy could not be made: {}", DebugName(), error.what());
                Result -= FailedCopyCost;
            }
            // Failed attempts count too, so the test still ends when no copy can be made.
            ++count_;
        }
    }
    // Not restarted: after the first interval every step makes copies.
    timer_ -= Engine::Time::FixedStep;
    if (float(count_) >= InstantiateObjectsCount) EndTesting();
}

void InstantiateTest::MakeCopy() {
    if (InstantiateObjects.empty() || InstantiatePoints.empty()) throw std::runtime_error("no template or no point");
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Tools);
    Engine::SceneObject* prefab = InstantiateObjects[size_t(random.Range(0, int(InstantiateObjects.size())))].Get();
    Engine::Transform* point = InstantiatePoints[size_t(random.Range(0, int(InstantiatePoints.size())))].Get();
    if (!prefab || !point) throw std::runtime_error("a template or a point is gone");
    // Under the test, so that the copies leave with the benchmark scene.
    Engine::SceneObject& copy = Engine::Instantiate(*prefab, point->Position(), point->Rotation(), &GetTransform());
    copy.SetName(std::to_string(count_));
    objectsInScene_.push_back(&copy);
    // With a limit of 50, the 51st copy removes the first. A copy that is already gone only loses
    // its entry in the queue.
    if (float(objectsInScene_.size()) > MaxObjectOnScene) {
        if (Engine::SceneObject* oldest = objectsInScene_.front().Get()) Engine::Destroy(*oldest);
        objectsInScene_.pop_front();
    }
}

void InstantiateTest::EndTesting() {
    // Stops further steps before the listeners run; the copies still alive are left in the scene.
    running_ = false;
    Engine::Log::Info("{}: {}", Owner().Name(), Result);
    CallEndTestingEvent(Result, *this);
}

} // namespace Game
