/*
 * Tests how CutsceneManager plays its frames one after another and how a run ends. Each test
 * builds frames with AddFrame from parts made by Fade and Idle, then Play starts the run, and the
 * counts of its two callbacks tell whether it was completed or aborted. A frame can end through
 * its parts, through its main action or at its time limit, and the last of these aborts the
 * cutscene.
 */
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "game/traffic/metro/Cutscene.h"
#include "game/traffic/metro/CutsceneParts.h"

using namespace Engine;
using namespace Game::Metro;

namespace {

/// A cutscene of real parts: fades that end by their own time-out, and plain parts that never end by themselves.
class CutsceneTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        manager = &SceneObject::Create("Cutscene").Add<CutsceneManager>();
    }
    AnimatePanel& Fade(float timeOut, bool mainAction) {
        auto& fade = SceneObject::Create("Fade", &manager->GetTransform()).Add<AnimatePanel>();
        fade.TimeOut = timeOut;
        fade.IsMainAction = mainAction;
        return fade;
    }
    Cutscene& Idle() { return SceneObject::Create("Idle", &manager->GetTransform()).Add<Cutscene>(); }
    void AddFrame(std::vector<Cutscene*> parts, float time = 10, bool endMainAction = false) {
        Frame frame;
        for (Cutscene* part : parts) frame.Scenes.push_back(part);
        frame.Time = time;
        frame.EndMainAction = endMainAction;
        manager->Scenes.push_back(frame);
    }
    void Play() {
        manager->Init([this] { ++completed; }, [this] { ++aborted; });
    }

    CutsceneManager* manager = nullptr;
    int completed = 0, aborted = 0;
};

TEST_F(CutsceneTest, AFrameWhoseMainActionEndsStopsItsOtherPartsAndStartsTheNext) {
    Cutscene& idle = Idle();
    Cutscene& next = Idle();
    // Idle never ends by itself, so only the end of the fade at 0.2 s can close this frame; the 10
    // s limit is far beyond the half second waited.
    AddFrame({&Fade(0.2f, true), &idle}, 10, true);
    AddFrame({&next});
    Play();
    EXPECT_TRUE(idle.IsPlaying);
    Seconds(0.5f);
    EXPECT_FALSE(idle.IsPlaying) << "stopped with its frame";
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_TRUE(next.IsPlaying);
    EXPECT_EQ(completed + aborted, 0);
}

TEST_F(CutsceneTest, ACompletedCutsceneReportsOnceAndAnAbortedOneOnlyThroughItsForcedCallback) {
    struct Case {
        bool EndsByItself;
        int Completed, Aborted;
    };
    for (const Case& c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        // Both rows use one manager, so the frames and counts of the first must go before the
        // second plays.
        manager->Scenes.clear();
        completed = aborted = 0;
        if (c.EndsByItself)
            AddFrame({&Fade(0.2f, false)});
        else
            AddFrame({&Idle()}, 0.5f);
        Play();
        Seconds(1);
        EXPECT_FALSE(manager->Inited());
        // A later abort, such as the player's death long after, finds nothing running.
        manager->StopAllFrame();
        EXPECT_EQ(completed, c.Completed) << (c.EndsByItself ? "ends by itself" : "times out");
        EXPECT_EQ(aborted, c.Aborted) << (c.EndsByItself ? "ends by itself" : "times out");
    }
}

TEST_F(CutsceneTest, AFrameWithoutPartsRunsToItsTimeLimitAndAbortsTheCutscene) {
    // The fade ends near 0.1 s and the empty frame reaches its 1 s limit near 1.1 s: still running
    // at 0.5 s, aborted by 1.5 s.
    AddFrame({&Fade(0.1f, false)});
    AddFrame({}, 1);
    Play();
    Seconds(0.5f);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_TRUE(manager->Inited()) << "an empty frame does not end by itself";
    Seconds(1);
    EXPECT_FALSE(manager->Inited());
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(completed, 0);
}

} // namespace
