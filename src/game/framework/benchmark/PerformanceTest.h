#pragma once
// One measurement of the first-run benchmark. A test runs for its detecting time once it is started, then
// reports a score where about 100 is a good device.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Game {

class PerformanceTest : public Engine::Component {
public:
    using CalcOfResults = Engine::Event<float, PerformanceTest&>;

    bool IsNotReturnResults = false; ///< the score is not counted
    float DetectingTime = 2;         ///< seconds the test runs
    float Result = 0;                ///< the score; some tests start from a value and subtract

    CalcOfResults EndTestingEvent; ///< raised once, when the test reports
    bool IsEnd = false;

    static void Describe(Engine::Fields& fields);

    virtual void Init() = 0;
    virtual float GetResult() { return Result; }

protected:
    virtual void EndTesting() = 0;
    void CallEndTestingEvent(float score, PerformanceTest& test);
};

} // namespace Game
