/*
 * Runs the device benchmark on hand-fed scores and checks the quality level, the reported event
 * and whether the device counts as measured. Groups of tests run one after another: each test
 * hands its score to the benchmark through an event, and a group's mean decides whether the next
 * group starts or a result is set. The scored test lets a case choose each number and its moment.
 * The last tests run the real measurements and their text helpers.
 */
#include "support/RecordedEvents.h"
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "game/framework/benchmark/CPUTest.h"
#include "game/framework/benchmark/FpsTest.h"
#include "game/framework/benchmark/InstantiateTest.h"
#include "game/framework/benchmark/PerformanceDetecting.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityManager.h"

#include <vector>

using namespace Engine;
using namespace Game;

namespace {

// A measurement whose score the test hands in when it likes.
class ScoredTest : public PerformanceTest {
public:
    // Only notes the start, so that a case can tell which groups the benchmark has set going.
    void Init() override { started = true; }
    void Report(float score) {
        Result = score;
        EndTesting();
    }
    bool started = false;

private:
    // Passes the score to whoever listens, which is how the benchmark learns that a test has
    // ended.
    void EndTesting() override { CallEndTestingEvent(Result, *this); }
};
// Runs while the program loads, so the type is registered before a test adds it to an object. The
// constant itself carries no meaning.
const bool registered = Register<ScoredTest>();

class BenchmarkTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        profile = std::make_unique<Testing::TemporaryProfile>();
        // From here on, events the game reports are collected in this list.
        Testing::RecordedEvents::HandIn(events);
        panel = &SceneObject::Create("TooSlow");
        // Hidden at first, so a visible panel later can only have been shown by the benchmark.
        panel->SetActive(false);
    }
    void TearDown() override {
        WorldTest::TearDown();
        profile.reset();
    }
    /// A benchmark of groups of scored tests, sizes given; started at the next frame.
    PerformanceDetecting& Make(std::vector<int> groups, float minRam = 0) {
        SceneObject& root = SceneObject::Create("Benchmark");
        // Kept inactive while it is filled, because a benchmark that started now would find no
        // groups. Activation and one frame then start it.
        root.SetActive(false);
        auto& benchmark = root.Add<PerformanceDetecting>();
        benchmark.MinRam = minRam;
        benchmark.ResultPanel = panel;
        for (int size : groups) {
            PerformanceDetecting::TestGroup group;
            for (int i = 0; i < size; ++i) {
                // The list runs through all groups in order: for sizes 2 and 1, tests 0 and 1 form
                // the first group and test 2 the second.
                tests.push_back(&SceneObject::Create("Test", &root.GetTransform()).Add<ScoredTest>());
                group.PerformanceTests.push_back(tests.back());
            }
            benchmark.TestGroups.push_back(group);
        }
        root.SetActive(true);
        Frames(1);
        return benchmark;
    }
    std::unique_ptr<Testing::TemporaryProfile> profile;
    std::vector<std::string> events;
    std::vector<ScoredTest*> tests;
    SceneObject* panel = nullptr;
};

// The first group's mean is (100 + 80) / 2 = 90, enough to go on, and the second group's 90
// settles level 8. The device is marked measured only at that conclusion, not between groups.
TEST_F(BenchmarkTest, TheMeanOfAGroupPicksTheLevelAndMarksTheDeviceMeasured) {
    PerformanceDetecting& benchmark = Make({2, 1});
    ASSERT_TRUE(tests[0]->started && tests[1]->started);
    EXPECT_FALSE(tests[2]->started) << "the second group waits for the first";
    tests[0]->Report(100);
    EXPECT_FALSE(tests[2]->started);
    tests[1]->Report(80);
    EXPECT_TRUE(tests[2]->started);
    EXPECT_FALSE(BaseProfile::PerformanceDetected());
    tests[2]->Report(90);
    EXPECT_TRUE(benchmark.Concluded());
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_EQ(QualityManager::FarClipPlane(), 450);
    EXPECT_TRUE(BaseProfile::PerformanceDetected());
    EXPECT_EQ(events, std::vector<std::string>{"P_QHigh_3"});
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(BenchmarkTest, ThresholdsAreStrictAndALowScoreEndsTheGroupAtOnce) {
    struct Row {
        float Score;
        int Level;
        const char* Event;
    };
    // A score equal to a threshold stays below it: 95 gives level 8, and 95.5 gives level 9.
    for (Row row :
         {Row{95, 8, "P_QHigh_3"}, Row{95.5f, 9, "P_QUltra_4"}, Row{50, 6, "P_QLow_1"}, Row{40, 6, "P_QLow_1"}}) {
        events.clear();
        // Without this the indices would still lead to the tests of the previous row's benchmark.
        tests.clear();
        PerformanceDetecting& benchmark = Make({2, 1});
        tests[0]->Report(row.Score);
        if (row.Score < benchmark.ResultToMidQuality) {
            EXPECT_TRUE(benchmark.Concluded()) << row.Score << ": below the middle, nothing waits";
            EXPECT_FALSE(tests[2]->started);
        } else {
            // The remaining tests repeat the score, so the mean of each group equals the row's
            // number.
            tests[1]->Report(row.Score);
            tests[2]->Report(row.Score);
        }
        EXPECT_EQ(QualityManager::QualityLevel(), row.Level) << row.Score;
        ASSERT_EQ(events.size(), 1u) << row.Score;
        EXPECT_EQ(events[0], row.Event) << row.Score;
    }
}

TEST_F(BenchmarkTest, ASlowDeviceSeesThePanelAndOnlyPlayingAnywayMarksItMeasured) {
    PerformanceDetecting& benchmark = Make({1});
    tests[0]->Report(12);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(events, std::vector<std::string>{"P_QToSlow_0"});
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    // The bonus game hides the panel without marking the device, so the benchmark can run again
    // another time.
    benchmark.PlayBonusGame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(BaseProfile::PerformanceDetected());
    benchmark.PlayAnyway();
    EXPECT_TRUE(BaseProfile::PerformanceDetected());
}

TEST_F(BenchmarkTest, TooLittleMemoryConcludesWithoutRunningATest) {
    PerformanceDetecting& benchmark = Make({1}, 1e9f);
    // True here means that the memory falls short of the requirement, which a minimum of 1e9
    // ensures.
    EXPECT_TRUE(benchmark.MinimumRequirements());
    EXPECT_TRUE(benchmark.Concluded());
    EXPECT_FALSE(tests[0]->started);
    EXPECT_TRUE(panel->ActiveSelf());
    // The listener may still be called after the conclusion; a late score must not be counted or
    // change the result.
    tests[0]->Report(100);
    EXPECT_EQ(benchmark.ScoreCount(), 0u) << "a score after the conclusion is ignored";
}

TEST_F(BenchmarkTest, TheRealTestsReportScoresNearAHundredOnASteadyFrame) {
    SceneObject& crate = world->CreateTemplateObject("Crate");
    SceneObject& point = SceneObject::Create("Point");
    SceneObject& host = SceneObject::Create("Tests");
    auto& frames = host.Add<FpsTest>();
    auto& copies = host.Add<InstantiateTest>();
    auto& processor = host.Add<CPUTest>();
    copies.InstantiateObjects = {&crate};
    copies.InstantiatePoints = {&point.GetTransform()};
    // The copying test starts from a full score and only loses points, so the score has to be set
    // before Init.
    copies.Result = 100;
    copies.InstantiateObjectsCount = 30;
    // Thirty copies are made but ten may stay, so the twenty oldest are removed along the way.
    copies.MaxObjectOnScene = 10;
    std::vector<float> scores;
    for (PerformanceTest* test : std::initializer_list<PerformanceTest*>{&frames, &copies, &processor}) {
        test->DetectingTime = 1;
        // Listeners are added before Init, so that no score can be missed.
        test->EndTestingEvent.Add([&](float score, PerformanceTest&) { scores.push_back(score); });
        test->Init();
    }
    Seconds(1.2f);
    ASSERT_EQ(scores.size(), 3u);
    // 60 x 100 / 58 is about 103.4: a steady frame rate may score above 100.
    EXPECT_NEAR(frames.Result, 60 * 100 / 58.0f, 2) << "60 frames a second against 58";
    EXPECT_EQ(copies.Result, 100) << "every copy was made";
    EXPECT_EQ(copies.ObjectsInScene(), 10u) << "the oldest copies went";
    // This score depends on the speed of the machine, so only its range is checked.
    EXPECT_GT(processor.Result, 0);
    EXPECT_LE(processor.Result, 100);
}

// Three failed copies cost 3 x 10 points, which brings 100 down to 70. The test still ends
// normally.
TEST_F(BenchmarkTest, ACopyThatCannotBeMadeCostsTenPoints) {
    auto& copies = SceneObject::Create("Tests").Add<InstantiateTest>();
    copies.Result = 100;
    copies.DetectingTime = 0.1f;
    copies.InstantiateObjectsCount = 3; // with nothing to copy from
    copies.Init();
    Seconds(0.5f);
    EXPECT_TRUE(copies.IsEnd);
    EXPECT_EQ(copies.Result, 70);
}

TEST(ProcessorTest, TextHelpersSplitAtLineBreaksAndCountEachVariant) {
    // The long middle line forces a second chunk. Cuts fall just after a line break, so no word is
    // split and the joined pieces give the text back.
    std::string text = "agggtaaa tttaccct\n" + std::string(5000, 'c') + "\nagggtaaa";
    auto chunks = CPUTest::Chunks(text);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].back(), '\n');
    std::string joined;
    for (auto piece : chunks) joined += piece;
    EXPECT_EQ(joined, text);
    auto counts = CPUTest::CountRegexes(chunks[0]);
    // The first variant matches agggtaaa and also tttaccct, its reverse complement, so the first
    // chunk counts 2. The third match lies in the other chunk.
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(Variants::variantsCopy().size(), 9u);
}

} // namespace
