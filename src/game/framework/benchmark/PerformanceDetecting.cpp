/*
 * Starts the test groups in turn, gathers the scores by test and ends in one verdict, which
 * decides the quality level, the analytics event and what the player sees next. StartTestGrop
 * starts a group, EndTest takes each report and moves on, and Conclude closes the run. Too little
 * memory leads from Init straight to Conclude, and a mean below ResultToMidQuality ends the run
 * early. The progress display runs on its own clock, set from the tests' times and not from their
 * reports.
 */
#include "game/framework/benchmark/PerformanceDetecting.h"

#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/IAnalyticsManager.h"
#include "game/framework/benchmark/PerformanceTest.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityManager.h"
#include "game/interface/LoadSceneController.h"

#include <cmath>
#include <limits>

namespace Game {

namespace {
uint64_t Key(const Engine::Object& object) {
    Engine::Handle handle = object.GetHandle();
    // Index in the upper half, generation in the lower, so handles that differ in either get
    // different keys.
    return (uint64_t(handle.Index) << 32) | handle.Generation;
}

// A level, the analytics value name and value that report it, highest first; the last row is the too-slow case.
struct Verdict {
    int Level;
    const char* Name;
    int Value;
};
// Low and TooSlow share level 6, so the level alone cannot tell them apart; Conclude compares
// addresses instead.
constexpr Verdict Ultra{9, "QUltra", 4}, High{8, "QHigh", 3}, Mid{7, "QMid", 2}, Low{6, "QLow", 1},
    TooSlow{6, "QToSlow", 0};
} // namespace

static const bool performanceDetectingRegistered = Engine::Register<PerformanceDetecting>();

void PerformanceDetecting::TestGroup::Describe(Engine::Fields& fields) {
    fields.Add("Name", &TestGroup::Name).Add("PerformanceTests", &TestGroup::PerformanceTests);
}

void PerformanceDetecting::Describe(Engine::Fields& fields) {
    fields.Add("ResultToUltraQuality", &PerformanceDetecting::ResultToUltraQuality)
        .Add("ResultToHighQuality", &PerformanceDetecting::ResultToHighQuality)
        .Add("ResultToMidQuality", &PerformanceDetecting::ResultToMidQuality)
        .Add("ResultToLowQuality", &PerformanceDetecting::ResultToLowQuality)
        .Add("MinRam", &PerformanceDetecting::MinRam)
        .Add("TestGroups", &PerformanceDetecting::TestGroups)
        .Add("ResultPanel", &PerformanceDetecting::ResultPanel)
        .Add("MainMenuLoader", &PerformanceDetecting::MainMenuLoader)
        .Add("BonusGameLoader", &PerformanceDetecting::BonusGameLoader)
        .Add("ProgressBar", &PerformanceDetecting::ProgressBar)
        .Add("ProgressText", &PerformanceDetecting::ProgressText)
        .Add("Test", &PerformanceDetecting::Test)
        .Add("IsDebug", &PerformanceDetecting::IsDebug);
    fields.Operation("PlayAnyway", &PerformanceDetecting::PlayAnyway);
    fields.Operation("PlayBonusGame", &PerformanceDetecting::PlayBonusGame);
}

void PerformanceDetecting::OnStart() { Init(); }

void PerformanceDetecting::Init() {
    startTesting_ = true;
    memoryText_ = std::to_string(Engine::Device::MemoryMegabytes()) + " MB";
    if (Test) Test->SetText(memoryText_);
    // True here means the device falls short; exactly MinRam megabytes is enough to be tested.
    if (MinimumRequirements()) {
        Conclude(0);
        return;
    }
    index_ = 0;
    StartTestGrop();
    detectingTime_ = 0;
    // Tests in a group run together, so a group lasts as long as its longest test: groups of 2 s
    // and 3 s, and of 2 s, add up to 5 s.
    for (const TestGroup& group : TestGroups) {
        float longest = 0;
        for (const auto& test : group.PerformanceTests)
            if (test) longest = std::max(longest, test->DetectingTime);
        detectingTime_ += longest;
    }
    if (ProgressBar) ProgressBar->Max = detectingTime_;
}

bool PerformanceDetecting::MinimumRequirements() const { return MinRam > float(Engine::Device::MemoryMegabytes()); }

float PerformanceDetecting::CalcResult() const {
    if (testResults_.empty()) return std::numeric_limits<float>::quiet_NaN();
    float sum = 0;
    for (const auto& [test, score] : testResults_) sum += score;
    // Each test weighs the same, whatever its group: 90, 70 and 50 give 70.
    return sum / float(testResults_.size());
}

bool PerformanceDetecting::MeanBelowMid() const { return CalcResult() < ResultToMidQuality; } // NaN is never below

void PerformanceDetecting::StartTestGrop() {
    // A mean already below the middle threshold skips the groups that are left. Before the first
    // score the mean is not a number, which lets the first group start.
    if (index_ < int(TestGroups.size()) && !MeanBelowMid()) {
        for (const auto& test : TestGroups[size_t(index_)].PerformanceTests) {
            if (!test) continue;
            test->Init();
            test->EndTestingEvent.Add(this, &PerformanceDetecting::EndTest);
        }
        return;
    }
    Conclude(CalcResult());
}

void PerformanceDetecting::EndTest(float score, PerformanceTest& test) {
    // Removed before the check below, so a test that reports after the verdict is unsubscribed as
    // well.
    test.EndTestingEvent.Remove(this, &PerformanceDetecting::EndTest);
    if (testEnd_) return;
    // Stored by test, so a second report from the same test replaces its first.
    if (!test.IsNotReturnResults) testResults_[Key(test)] = score;
    // The reporting test is not waited for, because CallEndTestingEvent sets IsEnd before it
    // raises the event.
    bool waiting = false;
    if (index_ < int(TestGroups.size()))
        for (const auto& other : TestGroups[size_t(index_)].PerformanceTests)
            if (other && !other->IsEnd) waiting = true;
    // A low mean does not wait for the rest of the group: StartTestGrop then goes to the verdict,
    // and later reports are dropped by testEnd_.
    if (waiting && !MeanBelowMid()) return;
    ++index_;
    StartTestGrop();
}

void PerformanceDetecting::Conclude(float score) {
    testEnd_ = true;
    detectingTime_ = 0;
    // The limits are exclusive, so with the default values a score of 70 is Mid, not High. A score
    // that is not a number fails every comparison and ends as TooSlow, as happens when no test
    // returned a result.
    const Verdict& verdict = score > ResultToUltraQuality  ? Ultra
                             : score > ResultToHighQuality ? High
                             : score > ResultToMidQuality  ? Mid
                             : score > ResultToLowQuality  ? Low
                                                           : TooSlow;
    QualityManager::ChangeQuality(verdict.Level, false);
    BaseAnalyticsManager::Instance().SendEvent(AnalyticEventActionType::P, verdict.Name, verdict.Value);
    if (&verdict == &TooSlow) {
        if (ResultPanel) ResultPanel->SetActive(true);
        return;
    }
    // Reached only when the device is fast enough; after a too-slow verdict the flag is left to
    // PlayAnyway.
    BaseProfile::SetPerformanceDetected(true);
    if (ResultPanel) ResultPanel->SetActive(false);
    if (MainMenuLoader) MainMenuLoader->Load();
}

void PerformanceDetecting::PlayAnyway() {
    // The quality level chosen by Conclude stays as it is.
    if (ResultPanel) ResultPanel->SetActive(false);
    BaseProfile::SetPerformanceDetected(true);
    if (MainMenuLoader) MainMenuLoader->Load();
}

void PerformanceDetecting::PlayBonusGame() {
    if (ResultPanel) ResultPanel->SetActive(false);
    if (BonusGameLoader) BonusGameLoader->Load();
}

void PerformanceDetecting::OnFixedStep() {
    if (startTesting_) ShowProgress();
}

void PerformanceDetecting::ShowProgress() {
    detectingTime_ -= Engine::Time::FixedStep;
    float maximum = ProgressBar ? ProgressBar->Max : 0;
    // Conclude sets the time left to 0, so an early verdict also brings the display to its end on
    // the next step.
    if (detectingTime_ <= 0) {
        if (ProgressText) ProgressText->SetText("100%");
        if (ProgressBar) {
            ProgressBar->Set(maximum);
            ProgressBar->Owner().SetActive(false);
        }
        return;
    }
    // With 4 s in all and 1 s left, done is 0.75, the bar stands at 3 and the text reads 75%.
    // Without a bar the maximum is 0 and the text stays at 0% until the time is up.
    float done = maximum > 0 ? 1 - detectingTime_ / maximum : 0;
    if (ProgressBar) ProgressBar->Set(maximum * done);
    if (ProgressText) ProgressText->SetText(std::to_string(int(done * 100)) + "%");
}

void PerformanceDetecting::OnFrame() {
    if (IsDebug) DrawDebug();
}

void PerformanceDetecting::DrawDebug() const {
    // Laid out from the top left of the screen; the overlay counts from the bottom left.
    auto top = [](float y, float height) { return float(Engine::Screen::Height()) - y - height; };
    namespace Overlay = Engine::Ui::Overlay;
    Overlay::Box({{15, top(60, 200)}, {515, top(60, 200) + 200}}, Engine::Color{0.5f, 0.5f, 0.5f, 0.8f});
    const std::string lines[] = {"Result: " + std::to_string(CalcResult()),
                                 "Test ended: " + std::to_string(testResults_.size()), "RAM: " + memoryText_};
    for (size_t i = 0; i < 3; ++i) {
        // On a screen 1080 high the first line lands at 1080 - 60 - 62 = 958.
        float y = top(60 * float(i + 1), 62);
        // The larger black text goes first, to lie behind the white one as a shadow.
        Overlay::Text({15, y}, lines[i], Engine::Color{0, 0, 0, 1}, 62);
        Overlay::Text({13, y}, lines[i], Engine::Color{1, 1, 1, 1}, 60);
    }
}

} // namespace Game
