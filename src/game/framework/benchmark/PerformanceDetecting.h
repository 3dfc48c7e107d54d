#pragma once
// The first-run benchmark: runs its groups of tests one after another, takes the mean of every score, and
// picks a quality level from it, which is stored (not applied) for the world's next start. A device too slow
// or with too little memory sees a panel offering to play anyway.

#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Engine::Ui {
class Slider;
class Text;
} // namespace Engine::Ui

namespace Game {

class LoadSceneController;
class PerformanceTest;

class PerformanceDetecting : public Engine::Component {
public:
    struct TestGroup {
        std::string Name;
        std::vector<Engine::Ref<PerformanceTest>> PerformanceTests; ///< run together
        static void Describe(Engine::Fields& fields);
    };

    float ResultToUltraQuality = 95, ResultToHighQuality = 70, ResultToMidQuality = 50, ResultToLowQuality = 20;
    float MinRam = 600; ///< megabytes
    std::vector<TestGroup> TestGroups;
    Engine::Ref<Engine::SceneObject> ResultPanel; ///< the too-slow panel
    Engine::Ref<LoadSceneController> MainMenuLoader;
    Engine::Ref<LoadSceneController> BonusGameLoader;
    Engine::Ref<Engine::Ui::Slider> ProgressBar;
    Engine::Ref<Engine::Ui::Text> ProgressText;
    Engine::Ref<Engine::Ui::Text> Test; ///< shows the device's memory
    bool IsDebug = false;

    static void Describe(Engine::Fields& fields);

    void Init();
    void StartTestGrop();
    void EndTest(float score, PerformanceTest& test);
    /// The mean of the reported scores; not a number while there is none.
    float CalcResult() const;
    void Conclude(float score);
    void ShowProgress();
    /// The too-slow panel's first button: the device counts as measured and the menu opens.
    void PlayAnyway();
    /// Its second button: the alternative game, leaving the device unmeasured.
    void PlayBonusGame();
    /// True when the device has less memory than the game needs.
    bool MinimumRequirements() const;

    bool Concluded() const { return testEnd_; }
    size_t ScoreCount() const { return testResults_.size(); }

private:
    void OnStart() override;
    void OnFixedStep() override;
    void OnFrame() override;
    void DrawDebug() const;
    bool MeanBelowMid() const;

    float detectingTime_ = 0; ///< seconds left in the progress display
    int index_ = 0;
    std::map<uint64_t, float> testResults_; ///< by test
    bool testEnd_ = false;
    bool startTesting_ = false;
    std::string memoryText_;
};

} // namespace Game
