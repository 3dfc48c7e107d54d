/*
 * Exercises the development helpers in a live world: copying poses between hierarchies, previewing
 * templates under holders, spawning and switching copies, feeding log lines, and measuring the
 * frame rate. Each test sets the helper's public fields first, then either calls it directly or
 * lets frames run, and reads the effect from the scene or from the helper's counters. The frame
 * rate test replaces the clock's real time source so that its figures do not depend on the
 * machine.
 */
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/devaids/FPSCounter.h"
#include "game/framework/devaids/Spawner.h"
#include "game/framework/devaids/TransformTweaker.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/InGameLogManager.h"

using namespace Engine;
using namespace Game;

namespace {

class DevAidsTest : public Testing::WorldTest {
protected:
    // A root with a chain of same-named children, three deep.
    Transform& Chain(const char* name, float x) {
        Transform* parent = &SceneObject::Create(name).GetTransform();
        Transform& root = *parent;
        for (const char* child : {"A", "B", "C"}) {
            // The new child becomes the parent of the next one, so the result is root, A, B, C in
            // a line rather than three siblings.
            parent = &SceneObject::Create(child, parent).GetTransform();
            parent->SetLocalPosition({x, 0, 0});
        }
        return root;
    }
};

TEST_F(DevAidsTest, TheTweakerCopiesPosesDownSameNamedChildrenAsDeepAsAsked) {
    auto& tweaker = SceneObject::Create("Tweaker").Add<Tools::TransformTweaker>();
    // With both flags off and no transforms set, the first call warns about the transforms; once
    // those are set, the same flags cause the second warning.
    tweaker.copyPosition = tweaker.copyRotation = false;
    size_t warnings = Log::WarningCount();
    tweaker.Tweak();
    EXPECT_EQ(Log::WarningCount(), warnings + 1) << "nothing to copy between";
    Transform& from = Chain("From", 2);
    Transform& to = Chain("To", 0);
    tweaker.TargetTransform = &from;
    tweaker.ChangeableTransform = &to;
    tweaker.Tweak();
    EXPECT_EQ(Log::WarningCount(), warnings + 2) << "nothing chosen to copy";
    tweaker.copyPosition = true;
    tweaker.copyLocalValue = true;
    tweaker.recursive = true;
    // Depth counts from zero below the root: A is level 0 and B level 1, so both take x = 2, while
    // C at level 2 keeps x = 0. The counter then stands at 2.
    tweaker.howDeep = 1;
    tweaker.Tweak();
    Transform* a = to.Owner().Find("A") ? &to.Owner().Find("A")->GetTransform() : nullptr;
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->LocalPosition().x, 2);
    EXPECT_FLOAT_EQ(a->Child(0).LocalPosition().x, 2);
    EXPECT_FLOAT_EQ(a->Child(0).Child(0).LocalPosition().x, 0) << "no deeper than asked";
    EXPECT_EQ(tweaker.CounterDepth(), 2);
}

TEST_F(DevAidsTest, TheSetuperPreviewsEachRespawnersOwnTemplate) {
    SceneObject& lamp = world->CreateTemplateObject("Lamp");
    SceneObject& coin = world->CreateTemplateObject("Coin");
    auto& setuper = SceneObject::Create("Setuper").Add<Tools::PrefabsSetuper>();
    setuper.Prefab = &lamp;
    SceneObject& plain = SceneObject::Create("Plain");
    SceneObject& respawning = SceneObject::Create("Respawning");
    // A holder with a respawner is previewed with that respawner's template, which takes
    // precedence over the setuper's own Prefab; the plain holder falls back to Prefab.
    respawning.Add<ObjectRespawner>().ObjectPrefab = &coin;
    setuper.Holders = {&plain.GetTransform(), &respawning.GetTransform()};
    setuper.SetMeUp();
    ASSERT_EQ(setuper.CreatedCount(), 2u);
    EXPECT_EQ(plain.GetTransform().Child(0).Owner().Name(), "Lamp(Clone)");
    EXPECT_EQ(respawning.GetTransform().Child(0).Owner().Name(), "Coin(Clone)");
    setuper.ActivateHolder();
    EXPECT_FALSE(plain.ActiveSelf());
    setuper.DeleteAllCreatedPrefabs();
    Frames(1);
    EXPECT_EQ(plain.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(setuper.CreatedCount(), 0u);
}

TEST_F(DevAidsTest, TheChurnAndInterfaceTestsDoWhatTheySay) {
    SceneObject& box = world->CreateTemplateObject("Box");
    auto& spawner = SceneObject::Create("Spawner").Add<Spawner>();
    spawner.count = 300;
    spawner.m_Prefab = &box;
    auto& feed = SceneObject::Create("Feed").Add<InGameLogManager>();
    // Ten lines and 100 seconds are both far beyond what two seconds of feed produce, so neither
    // limit can remove a line before the count.
    feed.MaxMessageCount = 10;
    feed.MessageLifeTime = 100;
    auto& ui = SceneObject::Create("TestUI").Add<TestUI>();
    SceneObject& widget = SceneObject::Create("Widget");
    ui.UIObject = &widget.GetTransform();
    ui.Work();
    ui.Rotate();
    Frames(3);
    EXPECT_EQ(spawner.Made(), 300u);
    // With 300 copies switched at random, finding none inactive is practically impossible, so the
    // check needs no fixed seed.
    size_t inactive = 0;
    for (SceneObject* copy : world->ActiveScene().Roots())
        if (copy->Name() == "Box(Clone)" && !copy->ActiveSelf()) ++inactive;
    EXPECT_GT(inactive, 0u) << "copies are switched off and on at random";
    EXPECT_NEAR(widget.GetTransform().LocalEuler().z, 45, 0.1f);
    Seconds(2.05f);
    EXPECT_EQ(feed.Lines().size(), 3u) << "a line a second";
}

TEST_F(DevAidsTest, TheFrameMeterCountsFramesPerHalfSecondOfRealTime) {
    double real = 0;
    // The lambda reads the local variable by reference, so each addition to it below moves real
    // time for the meter.
    world->Clock().RealSource = [&] { return real; };
    auto& meter = SceneObject::Create("Meter").Add<Tools::FPSCounter>();
    Frames(1); // starts: the first stretch ends half a second from now
    // Nineteen steps reach 0.494 s, just short of the half second. The next reaches 0.52 s and
    // closes the stretch with 21 frames, the starting one included: 21 / 0.5 = 42.
    for (int i = 0; i < 19; ++i) {
        real += 0.026; // about 38 frames a second
        Frames(1);
    }
    EXPECT_EQ(meter.CurrentFps(), 0) << "still in the first stretch";
    real += 0.026;
    Frames(1);
    EXPECT_EQ(meter.CurrentFps(), 42) << "21 frames over the half second, truncated";
    // From 0.52 s, nine steps reach 0.97 s and the tenth 1.02 s, past the one second mark. Ten
    // frames over half a second give 20.
    for (int i = 0; i < 10; ++i) {
        real += 0.05;
        Frames(1);
    }
    EXPECT_EQ(meter.CurrentFps(), 20) << "the next stretch ends at one second, whatever the frames";
}

} // namespace
