/*
 * Exercises small interface components in a live test world, from relation pictures and sprite
 * animators to a highlight ring and a log text. Scene objects are built by hand, the component's
 * public fields are wired, frames or seconds are stepped, and the resulting sprites, colours and
 * overrides are read back. Components that need their fields from the start are added to an
 * inactive object, which is activated once the wiring is done. The time scale and the log's text
 * pointer outlive a single object, so tests that change them put them back before they end.
 */
#include "support/TestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/hud/Widgets.h"

#include <memory>
#include <string>

using namespace Engine;
using namespace Game;

namespace {

using WidgetsTest = Testing::WorldTest;

// The comparison is strict. A standing of -6 is below -2, so the first picture is coloured, but it
// is not below -6, so the second stays white until -8.
TEST_F(WidgetsTest, ARelationPictureTakesItsColourOnlyBelowItsThreshold) {
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    struct Row {
        float standing;
        bool firstColoured, secondColoured; // thresholds -2 and -6
    } rows[] = {{0, false, false}, {-2, false, false}, {-2.5f, true, false}, {-6, true, false}, {-8, true, true}};
    for (const Row& row : rows) {
        RelationManager relations;
        relations.GetPlayerRelations(Faction::Police).RelationValue = row.standing;
        SceneObject& object = SceneObject::Create("Relations");
        object.SetActive(false);
        auto& first = SceneObject::Create("One", &object.GetTransform()).Add<Ui::Image>();
        auto& second = SceneObject::Create("Two", &object.GetTransform()).Add<Ui::Image>();
        auto& view = object.Add<CurrentRelationsView>();
        view.m_RelationManager = &relations;
        view.m_NormalColor = white;
        view.m_RelationViews = {{&first, -2, red}, {&second, -6, red}};
        object.SetActive(true);
        EXPECT_EQ(first.Colour, row.firstColoured ? red : white) << "standing " << row.standing;
        EXPECT_EQ(second.Colour, row.secondColoured ? red : white) << "standing " << row.standing;
        // The view points at this row's RelationManager, a local of the loop body, so the object
        // is destroyed and a frame run before that manager goes out of scope.
        Destroy(object);
        Frames(1);
    }
}

TEST_F(WidgetsTest, FramesShowForTheirOwnDelaysInRealTimeAndStartAgain) {
    SceneObject& object = SceneObject::Create("Gif");
    object.SetActive(false);
    auto& image = object.Add<Ui::Image>();
    auto& gif = object.Add<GifAnimator>();
    gif.m_TargetImage = &image;
    gif.m_Images = {{"a", 0.5f}, {"b", 0.25f}, {"c", 1.0f}};
    object.SetActive(true);
    // The first sprite shows on activation alone, before a frame has run.
    EXPECT_EQ(image.Sprite, "a");
    Time::SetScale(0); // a paused game still animates
    Seconds(0.4f);
    EXPECT_EQ(image.Sprite, "a");
    // The frames' windows are a up to 0.5, b up to 0.75 and c up to 1.75, so 0.6 falls in b.
    Seconds(0.2f); // 0.6
    EXPECT_EQ(image.Sprite, "b");
    Seconds(0.25f); // 0.85
    EXPECT_EQ(image.Sprite, "c");
    Seconds(1.0f); // 1.85: the round is 1.75
    EXPECT_EQ(image.Sprite, "a") << "after the last frame";
    Time::SetScale(1);

    // With both delays zero a whole round takes no time, so stepping past elapsed frames could
    // loop for ever. Either sprite will do; what matters is that the call returns.
    gif.m_Images = {{"x", 0}, {"y", 0}};
    Frames(2); // frames without delays must not hold the game
    EXPECT_TRUE(image.Sprite == "x" || image.Sprite == "y");
}

TEST_F(WidgetsTest, TheWaitingSpinnerRunsBackwardEveryTenthAndHidesThePanelAfterTwoSeconds) {
    SceneObject& panel = SceneObject::Create("Waiting");
    SceneObject& spinner = SceneObject::Create("Spinner", &panel.GetTransform());
    spinner.SetActive(false);
    auto& image = spinner.Add<Ui::Image>();
    auto& gif = spinner.Add<WaitingGifAnimator>();
    gif.targetImage = &image;
    gif.sprites = {"0", "1", "2"};
    gif.waitingPanel = &panel;
    spinner.SetActive(true);
    std::string seen;
    // Sixty frames are about one second, half the time the panel stays up, which leaves room for
    // some ten sprite changes while only seven are compared.
    for (int frame = 0; frame < 60 && panel.ActiveSelf(); ++frame) {
        Frames(1);
        // The sprite names are one character long, so comparing last characters is enough to
        // record a sprite only when it changes.
        if (seen.empty() || seen.back() != image.Sprite.back()) seen += image.Sprite;
    }
    EXPECT_EQ(seen.substr(0, 7), "2102102") << "from the last sprite down to the first, then again";
    EXPECT_TRUE(panel.ActiveSelf()) << "within the first second";
    Time::SetScale(0);
    Seconds(1.1f);
    EXPECT_FALSE(panel.ActiveSelf()) << "two real seconds after it was shown, paused or not";
    Time::SetScale(1);
}

TEST_F(WidgetsTest, ARingsProgressWrapsIntoOneTurnEitherWayAndGoesToItsRendererAlone) {
    struct Row {
        double seconds;
        float speed, progress;
    } rows[] = {{0, 1, 0}, {0.25, 1, 0.25f}, {1.0, 1, 0}, {2.5, 0.5f, 0.25f}, {0.25, -1, 0.75f}, {86'400.3, 1, 0.3f}};
    // 2.5 s at 0.5 is 1.25 turns and leaves 0.25; 0.25 s at -1 is -0.25 and wraps up to 0.75. The
    // seconds are a double because a float near 86,400 moves in steps of about 0.008, coarser than
    // the tolerance here.
    for (const Row& row : rows) {
        float progress = CircleHighlight::Progress(row.seconds, row.speed);
        EXPECT_NEAR(progress, row.progress, 1e-3f) << row.seconds << " s at " << row.speed;
        EXPECT_GE(progress, 0.0f);
        EXPECT_LT(progress, 1.0f);
    }

    auto material = std::make_shared<Material>();
    SceneObject& ring = SceneObject::Create("Ring");
    auto& renderer = ring.Add<SpriteRenderer>();
    auto& other = SceneObject::Create("Other").Add<SpriteRenderer>();
    // Both renderers share one material, so a value written to the material instead of to the
    // renderer's own overrides would show up in the checks below.
    renderer.SetMaterial(material);
    other.SetMaterial(material);
    auto& marked = SceneObject::Create("Marked").Add<SpriteRenderer>();
    marked.Tint = Color{0, 1, 0, 1};
    auto& highlight = ring.Add<CircleHighlight>();
    highlight.m_Renderer = &renderer;
    highlight.m_ControlSpriteRender = &marked;
    Frames(1);
    ASSERT_TRUE(renderer.Overrides().Properties.contains("_Progress"));
    EXPECT_EQ(renderer.Overrides().Properties.at("_Color"), Vec4(0, 1, 0, 1));
    EXPECT_TRUE(other.Overrides().Empty()) << "a ring sharing the material is left alone";
    EXPECT_TRUE(material->Properties.empty()) << "the shared material is not changed";
}

TEST_F(WidgetsTest, InterfaceParticlesMoveOnlyWhileTheGameIsPaused) {
    SceneObject& object = SceneObject::Create("Sparkles");
    auto& system = object.Add<ParticleSystem>();
    auto& child = SceneObject::Create("More", &object.GetTransform()).Add<ParticleSystem>();
    object.Add<UnscaledTimeParticle>().m_ParticleSystem = &system;
    Frames(1);
    // Both systems are stopped first, so that the particle emitted by hand is the only one whose
    // age is measured.
    system.Stop(true);
    child.Stop(true);
    system.Emit(1);
    child.Emit(1);
    Time::SetScale(0);
    Frames(30);
    ASSERT_EQ(system.ParticleCount(), 1u);
    EXPECT_NEAR(system.Particles()[0].Age, 0.5f, 0.02f);
    EXPECT_NEAR(child.Particles()[0].Age, 0.5f, 0.02f) << "children too";
    Time::SetScale(1);
    // Six more frames add 0.1 s to the 0.5 s already lived. A second step per frame would give
    // 0.7, well outside the tolerance.
    Frames(6);
    EXPECT_NEAR(system.Particles()[0].Age, 0.6f, 0.02f) << "running, it is stepped once a frame, not twice";
}

TEST_F(WidgetsTest, TheDeveloperLogAddsALinePerMessageWhileItHasAText) {
    Debug::LogMessage("before a text is set");
    auto& text = SceneObject::Create("Log").Add<Ui::Text>();
    Debug::logText = &text;
    Debug::LogMessage("one");
    Debug::LogMessage("two");
    // The newline goes before each message, hence the leading one, and the message logged while no
    // text was set is dropped rather than kept for later.
    EXPECT_EQ(text.Content, "\none\ntwo");
    // The pointer is static and the text belongs to this test's world, so it must be cleared
    // before that world goes away.
    Debug::logText = nullptr;
}

} // namespace
