// Pictures of the player's interface pieces for a person to look at, drawn by the real canvas renderer.

#include "support/OffscreenGl.h"
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/canvas/CanvasRenderer.h"
#include "engine/render/canvas/CanvasTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/damage/HitEntity.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/combo/ComboManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatDisplays.h"
#include "game/player/values/StatsManager.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>

using namespace Engine;
using namespace Game;
using namespace Game::Character;

namespace {

// Builds a HUD canvas and a main camera, into which each test spawns the pieces it wants to see.
// The GL context is a member, so it exists before SetUp and outlasts the test body.
class HudPictureTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Assets::LoadLayerNames();
        // The screen size matches the picture's, so that the layout fills the target exactly.
        Ui::SetScreenSize(Size);
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<FactionsManager>();
        managers.Add<PlayerInfoManager>();
        SceneObject& camera = SceneObject::Create("Camera");
        camera.SetTag("MainCamera");
        camera.Add<Camera>();
        camera.GetTransform().SetPosition({0, 1.6f, -10});
        hud = &SceneObject::Create("Hud");
        hud->Add<Ui::Canvas>();
    }
    SceneObject& Piece(const char* name) { return *Templates::Spawn(name, &hud->GetTransform()); }
    /// Draws every canvas over a warm backdrop into build/screenshots/NAME.png.
    void Picture(const std::string& name) {
        // A failed ASSERT leaves only this helper, not the test that called it, but the test is
        // still marked as failed.
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        CanvasRenderer renderer;
        // The interface keeps a pointer to this local renderer, so it has to be cleared again
        // before the function returns.
        Ui::SetRenderer(&renderer);
        CanvasTarget target(Size);
        // Binding comes before the frame, since the canvases draw during it into whatever target
        // is bound.
        target.Bind(Color::Hex(0x8FA3A8));
        Frames(1);
        // Read while the target is still bound and holds the frame just drawn.
        std::vector<uint8_t> pixels = target.ReadPixels();
        CanvasTarget::Unbind();
        Ui::SetRenderer(nullptr);
        std::filesystem::create_directories(Testing::ScreenshotFolder());
        std::string file = Testing::ScreenshotFolder() + "/" + name + ".png";
        // Four bytes a pixel, so a row of 1280 pixels is 5120 bytes long.
        ASSERT_TRUE(stbi_write_png(file.c_str(), Size.x, Size.y, 4, pixels.data(), Size.x * 4));
    }

    static constexpr IVec2 Size{1280, 720};
    Testing::OffscreenGl gl{1280, 720};
    Testing::TemporaryProfile profile;
    SceneObject* hud = nullptr;
};

TEST_F(HudPictureTest, TheOnFootPiecesDrawWithAHurtBarAComboAndARedCrosshair) {
    SceneObject& status = SceneObject::Create("Status", &hud->GetTransform());
    status.Add<Ui::RectTransform>().Pin({1, 1}, {-40, -40}, {460, 120});
    SceneObject* health = Templates::Spawn("hud/HealthBar", &status.GetTransform());
    SceneObject* stamina = Templates::Spawn("hud/StaminaBar", &status.GetTransform());
    // Moved by 56 so that the two bars do not lie on top of each other.
    stamina->Get<Ui::RectTransform>()->Position = {0, -56};
    CharacterStat healthStat("Health", 100, 0), staminaStat("Stamina", 100, 0);
    healthStat.StatDisplay = health->Get<Character::Stats::StatBar>();
    staminaStat.StatDisplay = stamina->Get<Character::Stats::StatBar>();
    healthStat.Setup(100, 150);
    staminaStat.Setup(64, 100);

    SceneObject& meter = Piece("hud/ComboMeter");
    SceneObject& crosshair = Piece("hud/Crosshair");
    // The crosshair is laid out in these frames, before its ray is asked for.
    Frames(2);
    auto* aim = crosshair.Get<CharacterController::TargetManager>();
    Ray ray = aim->GetCameraScreenPointToRay();
    SceneObject& pedestrian = SceneObject::Create("Pedestrian");
    pedestrian.SetLayer(Layers::FromName("Character"));
    // Dividing by the direction's z makes the ray cover 10 units of depth, from the camera at z
    // -10 to about z 0. Lowering the feet by 1 lets it meet the box, which reaches from 0 to 1.8
    // above them, at a height of about 1.
    pedestrian.GetTransform().SetPosition(ray.GetPoint(10 / ray.Direction.z) - Vec3(0, 1, 0));
    BoxCollider& box = pedestrian.Add<BoxCollider>();
    box.SetSize({0.6f, 1.8f, 0.6f});
    box.SetCenter({0, 0.9f, 0});
    HitEntity& person = pedestrian.Add<HitEntity>();
    person.SetNPCShootVectorOffset({0, 1.2f, 0}); // aim at the chest
    person.Initialization(true, true);
    meter.Get<ComboManager>()->UpdateComboMeter(11, "Arc Blaster", false);
    Seconds(0.6f);
    // Changed only after the long wait, with few frames following, so that the flash is still
    // visible in the picture.
    healthStat.Change(-38); // the bar flashes
    Frames(3);
    // Checks that the aim really found the pedestrian; otherwise the picture would show an
    // ordinary crosshair and nobody would be told.
    EXPECT_EQ(aim->CrosshairImage->Colour, aim->TargetColor);
    Picture("hud-on-foot");
}

TEST_F(HudPictureTest, TheUpgradeScreenDraws) {
    HitEntity& player = SceneObject::Create("Player").Add<HitEntity>();
    EntityManager::Instance().RegisterPlayer(player);
    // The levels and points are stored before the screen opens, so it has uneven rows and
    // something to spend.
    Character::Stats::StatsManager::SaveStat(Character::Stats::StatsList::Health, 2);
    Character::Stats::StatsManager::SaveStat(Character::Stats::StatsList::Stamina, 5);
    PlayerInfoManager::SetUpgradePoints(3);
    // Ends the test here if the screen cannot be opened, rather than saving a picture of an empty
    // canvas.
    ASSERT_NE(Ui::OpenScreen("Upgrades"), nullptr);
    Seconds(0.5f);
    Picture("hud-upgrades");
}

TEST_F(HudPictureTest, TheDeveloperPanelDraws) {
    SceneObject& panel = Piece("hud/CheatPanel");
    panel.Find("Panel")->SetActive(true); // as a development build shows it
    Frames(1);
    Picture("hud-cheats");
}

} // namespace
