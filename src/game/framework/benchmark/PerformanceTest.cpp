/*
 * Holds what the tests share: their common fields and the way they report an end.
 */
#include "game/framework/benchmark/PerformanceTest.h"

namespace Game {

void PerformanceTest::Describe(Engine::Fields& fields) {
    fields.Add("IsNotReturnResults", &PerformanceTest::IsNotReturnResults)
        .Add("DetectingTime", &PerformanceTest::DetectingTime)
        .Add("Result", &PerformanceTest::Result);
}

void PerformanceTest::CallEndTestingEvent(float score, PerformanceTest& test) {
    // Set before the event, because PerformanceDetecting::EndTest reads it while handling the
    // report.
    IsEnd = true;
    EndTestingEvent.Raise(score, test);
}

} // namespace Game
