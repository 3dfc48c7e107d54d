/*
 * Drives the graphics quality settings through a small world and checks what is stored at once,
 * what is applied later, and how being under water overrides the fog. The fixture supplies a main
 * camera, a waiting panel and a quality manager, and lets the start-up wait run out, so its tests
 * begin at level 6. Tests call the manager, let frames or seconds pass for the part that waits
 * behind the panel, then read the global render state, the camera and the profile. The last test
 * stands alone, because it needs a world with no manager in it.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/quality/UnderwaterEffect.h"
#include "game/framework/quality/WaitingPanelController.h"

using namespace Engine;
using namespace Game;

namespace {

class QualityTest : public Testing::WorldTest {
protected:
    // The temporary profile is made before the quality manager, so the settings the manager finds
    // are those of a fresh profile.
    void SetUp() override {
        WorldTest::SetUp();
        profile = std::make_unique<Testing::TemporaryProfile>();
        world->Clock().RealSource = nullptr; // real time runs with the frames, as in driven runs
        SceneObject& cameraObject = SceneObject::Create("Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.Add<Camera>();
        SceneObject& ui = SceneObject::Create("Loading");
        panel = &SceneObject::Create("PanelWaiting", &ui.GetTransform());
        panel->SetActive(false);
        // The controller sits on the parent and not on the panel, so it stays active while the
        // panel is switched off.
        ui.Add<WaitingPanelController>().PanelWaiting = panel;
        SceneObject::Create("Quality").Add<QualityManager>();
        Frames(1);
        Seconds(3.5f); // the stored settings are applied behind the panel when the world starts
    }
    // The world goes first, so the profile is still there while the world's objects are torn down.
    void TearDown() override {
        WorldTest::TearDown();
        profile.reset();
    }
    std::unique_ptr<Testing::TemporaryProfile> profile;
    Camera* camera = nullptr;
    SceneObject* panel = nullptr;
};

// Follows one change along its timeline: stored and announced within the call, switched after
// about 2 s, panel gone after about 3 s. The fog end of 225 is half of the far clip of 450.
TEST_F(QualityTest, AChangeAppliedNowSwitchesBehindThePanelButIsStoredAtOnce) {
    EXPECT_FALSE(Atmosphere::Current().Fog) << "a fresh profile starts at level 6, without fog";
    int raised = 0;
    QualityManager::updateQuality().Add([&] { ++raised; });
    QualityManager::ChangeQuality(8, true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(BaseProfile::ResolveValue<int>("QualityLevel", 0), 8);
    EXPECT_EQ(BaseProfile::ResolveValue<int>("FarClipPlane", 0), 450);
    EXPECT_EQ(QualityManager::ShaderLod(), 800);
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Quality::Level(), 6) << "not switched before the panel has shown for two seconds";
    Seconds(2.1f);
    EXPECT_EQ(Quality::Level(), 8);
    EXPECT_FLOAT_EQ(camera->FarClip, 450);
    EXPECT_TRUE(Atmosphere::Current().Fog);
    EXPECT_FLOAT_EQ(Atmosphere::Current().FogStart, 0);
    EXPECT_FLOAT_EQ(Atmosphere::Current().FogEnd, 225);
    EXPECT_TRUE(panel->ActiveSelf());
    Seconds(1.0f);
    EXPECT_FALSE(panel->ActiveSelf());
}

// 5 lies below the range and 12 above it, and both come out as level 6, just as 6 itself does.
TEST_F(QualityTest, LevelsOutsideTheUpperThreeMeanLowWithTheSmallestCaps) {
    for (int level : {5, 12, 6}) {
        QualityManager::SetCountVehicles(8);
        QualityManager::SetCountPedestrians(9);
        // Going up to 9 with fresh caps in each pass matters: a low level pulls the caps down to
        // 3, and without this a later pass would succeed on what the pass before left behind.
        QualityManager::ChangeQuality(9, false);
        EXPECT_EQ(QualityManager::CountVehicles(), 8) << "the upper levels keep the stored caps";
        QualityManager::ChangeQuality(level, false);
        EXPECT_EQ(QualityManager::QualityLevel(), 6) << level;
        EXPECT_EQ(QualityManager::FarClipPlane(), 180) << level;
        EXPECT_EQ(QualityManager::CountVehicles(), 3) << level;
        EXPECT_EQ(QualityManager::CountPedestrians(), 3) << level;
        EXPECT_EQ(QualityManager::QualityLvl(), QualityLvls::Low) << level;
        EXPECT_EQ(QualityManager::ShaderLod(), 600) << level;
    }
    Seconds(4);
    EXPECT_EQ(Quality::Level(), 6) << "changes that are not applied now wait for the next start";
}

TEST_F(QualityTest, CapsAreClampedWhenStoredAndFogStaysOffAtLevelSix) {
    QualityManager::SetCountVehicles(15);
    EXPECT_EQ(QualityManager::CountVehicles(), 10);
    QualityManager::SetCountPedestrians(-4);
    EXPECT_EQ(QualityManager::CountPedestrians(), 3);

    // The stored far clip is a whole number, cut and not rounded (600.7 gives 600, not 601), while
    // the camera gets the exact value.
    QualityManager::Instance().ChangeCameraCliping(600.7f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 600);
    EXPECT_FLOAT_EQ(camera->FarClip, 600.7f);
    EXPECT_FALSE(Atmosphere::Current().Fog) << "level 6 has no fog whatever the far clip";

    QualityManager::ChangeQuality(QualityLvls::Mid, false);
    QualityManager::ChangeFog(false);
    EXPECT_FLOAT_EQ(Atmosphere::Current().FogEnd, 125);
    // The argument does not mean "fog on": after true the fog is off.
    QualityManager::ChangeFog(true);
    EXPECT_FALSE(Atmosphere::Current().Fog);
}

TEST_F(QualityTest, ANewWaitCancelsTheOneInProgress) {
    int first = 0, second = 0;
    WaitingPanelController* waiting = WaitingPanelController::Instance();
    ASSERT_NE(waiting, nullptr);
    waiting->StartWaiting([&] { ++first; });
    Seconds(1);
    // The first wait is one second old here, so its callback has not run yet. The 3.5 s that
    // follow would be enough for both, which makes first == 0 proof of the cancelling.
    waiting->StartWaiting([&] { ++second; });
    Seconds(3.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(QualityTest, UnderWaterTheFogAndBackgroundTakeTheWaterColourUntilTheCameraSurfaces) {
    QualityManager::ChangeQuality(QualityLvls::High, true);
    // Lets the switch finish and the panel close, so that the colour recorded next is that of the
    // High fog.
    Seconds(3.5f);
    Color normal = Atmosphere::Current().FogColor;
    UnderwaterEffect& water = SceneObject::Create("Underwater").Add<UnderwaterEffect>();
    camera->Owner().GetTransform().SetPosition({0, -2, 0});
    // With a depth of 0 the camera counts as under water at y = -2 and as out of it at y = 1.
    water.SetDepth(0);
    Frames(2);
    EXPECT_TRUE(water.EffectEnabled());
    // FogStartDistance serves as the far end of the water fog, which begins at a quarter of it: a
    // distance of 40 would give fog from 10 to 40.
    EXPECT_FLOAT_EQ(Atmosphere::Current().FogEnd, water.FogStartDistance);
    EXPECT_FLOAT_EQ(Atmosphere::Current().FogStart, water.FogStartDistance * 0.25f);
    EXPECT_EQ(camera->Clear, ClearMode::SolidColor);

    camera->Owner().GetTransform().SetPosition({0, 1, 0});
    Frames(1);
    EXPECT_FALSE(water.EffectEnabled());
    EXPECT_FLOAT_EQ(Atmosphere::Current().FogEnd, 225) << "the quality fog is back";
    EXPECT_TRUE(Atmosphere::Current().FogColor == normal);
    EXPECT_EQ(camera->Clear, ClearMode::Sky);
    camera->Owner().GetTransform().SetPosition({0, -2, 0});
    Frames(1);
    EXPECT_FALSE(water.EffectEnabled()) << "the sensor has to report the water again";
}

// The lookup throws instead of returning null, so callers can use the reference without a check.
TEST(QualityManagerInstance, IsAnErrorWithoutAManager) {
    Engine::World world;
    EXPECT_THROW(QualityManager::Instance(), std::runtime_error);
}

} // namespace
