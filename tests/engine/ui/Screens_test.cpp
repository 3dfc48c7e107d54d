/*
 * Opens the real screens, Showcase and Hud, at several screen sizes and checks them in two ways.
 * The layout tests need no drawing: they compare the rectangles, glyphs and touch boxes left by
 * the last frame. The drawing test renders into an off-screen target while a control is held,
 * saves a PNG and samples colours from the same pixels. The screen size is set before a screen is
 * opened, and each screen is destroyed and a frame run before the next one.
 */
#include "UiFixture.h"

#include "engine/render/canvas/CanvasRenderer.h"
#include "engine/render/canvas/CanvasTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>

using namespace Engine;
using namespace Engine::Ui;

namespace {

// The name labels failures and ends the picture's file name, as in hud-16x9.png.
struct Aspect {
    const char* Name;
    IVec2 Size;
};
const Aspect Aspects[] = {{"4x3", {1440, 1080}}, {"16x9", {1920, 1080}}, {"21x9", {2520, 1080}}};
/// Also drawn at 4K, where text must be as sharp as at 1080p.
const Aspect Pictures[] = {{"4x3", {1440, 1080}}, {"16x9", {1920, 1080}}, {"21x9", {2520, 1080}}, {"4k", {3840, 2160}}};

class ScreenTest : public Testing::UiTest {
protected:
    SceneObject& Open(const char* name) {
        SceneObject* screen = Ui::OpenScreen(name);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns nothing.
        EXPECT_NE(screen, nullptr);
        // The fixture's own canvas is hidden so that it neither draws nor takes touches along with
        // the screen.
        canvas->SetActive(false);
        Seconds(0.5f); // panels have eased in
        return *screen;
    }

    /// A picture of the open screen over a plain backdrop while finger 3 holds the control at `held`, saved as
    /// NAME-ASPECT.png.
    struct Picture {
        IVec2 Size;
        std::vector<uint8_t> Pixels;
        // Takes a point with y upwards, as ScreenRect gives it, while the rows are stored from the
        // top. In a 1440 x 1080 picture (0, 0) is in row 1079, at byte 1079 * 1440 * 4 = 6215040.
        // The point must lie inside the picture; alpha is ignored.
        Color At(Vec2 p) const {
            size_t i = (size_t(Size.y - 1 - int(p.y)) * size_t(Size.x) + size_t(p.x)) * 4;
            return Color::Hex((uint32_t(Pixels[i]) << 16) | (uint32_t(Pixels[i + 1]) << 8) | Pixels[i + 2]);
        }
    };
    Picture Draw(const Aspect& aspect, Vec2 held, Color backdrop, const std::string& name) {
        CanvasTarget target(aspect.Size);
        // The press comes before the frame, so that the frame shows the held look; the pixels are
        // read before the finger lifts and while the target is still bound.
        Press(3, held);
        target.Bind(backdrop);
        Frames();
        Picture picture{aspect.Size, target.ReadPixels()};
        Lift(3, held);
        CanvasTarget::Unbind();
        std::filesystem::path folder = Testing::ScreenshotFolder();
        std::filesystem::create_directories(folder);
        std::string file = (folder / (name + "-" + aspect.Name + ".png")).string();
        stbi_write_png(file.c_str(), aspect.Size.x, aspect.Size.y, 4, picture.Pixels.data(), aspect.Size.x * 4);
        return picture;
    }
};

// Allows 0.03 per channel, between 7 and 8 steps of 255, for blending and rounding. Alpha is not
// compared.
bool NearColour(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

// Half a pixel of slack on each side keeps rounding in the layout from counting as a cut.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.Min.x >= outer.Min.x - 0.5f && inner.Min.y >= outer.Min.y - 0.5f &&
           inner.Max.x <= outer.Max.x + 0.5f && inner.Max.y <= outer.Max.y + 0.5f;
}

// True for what lies below an object named Content, such as List/Content/Item. Content itself does
// not match, as nothing follows its name.
bool Scrolled(const Widget& widget) { return widget.Owner().Path().find("/Content/") != std::string::npos; }

/// What a part of a screen covers: its widgets and its children's, but a clipping window only itself.
std::optional<PixelRect> Bounds(SceneObject& part) {
    // Stays empty when the part has no widget outside a scrolled list; callers must then skip it.
    std::optional<PixelRect> bounds;
    for (Widget* widget : part.GetAllInChildren<Widget>()) {
        if (Scrolled(*widget)) continue;
        PixelRect r = widget->ScreenRect();
        bounds = bounds ? PixelRect{glm::min(bounds->Min, r.Min), glm::max(bounds->Max, r.Max)} : r;
    }
    return bounds;
}

/// The screen's top-level parts, and the parts inside each panel, with the panel they lie in.
std::vector<std::pair<SceneObject*, SceneObject*>> Parts(SceneObject& screen) {
    std::vector<std::pair<SceneObject*, SceneObject*>> parts;
    for (size_t i = 0; i < screen.ChildCount(); ++i) {
        SceneObject& part = screen.ChildObject(i);
        parts.push_back({&part, nullptr});
        // Goes one level into a panel and no deeper; what lies further down counts towards the
        // bounds of its parent part.
        if (part.Get<Panel>())
            for (size_t j = 0; j < part.ChildCount(); ++j) parts.push_back({&part.ChildObject(j), &part});
    }
    return parts;
}

TEST_F(ScreenTest, NothingOnTheScreensIsCutOffOrOverlappingFromFourThreeToTwentyOneNine) {
    for (const char* name : {"Showcase", "Hud"})
        for (const Aspect& aspect : Aspects) {
            SCOPED_TRACE(std::string(name) + " at " + aspect.Name);
            Ui::SetScreenSize(aspect.Size);
            SceneObject& screen = Open(name);
            PixelRect whole{{0, 0}, Vec2(aspect.Size)};
            for (Widget* widget : screen.GetAllInChildren<Widget>()) {
                SCOPED_TRACE(widget->Owner().Path());
                if (!Scrolled(*widget)) {
                    EXPECT_TRUE(Inside(widget->ScreenRect(), whole));
                }
                if (auto* text = dynamic_cast<Text*>(widget)) {
                    EXPECT_FALSE(text->Overflows());
                    EXPECT_GT(text->Layout().Glyphs().size(), 0u);
                }
            }
            // Every control outside a scrolled list can be hit in a box at least 9 mm wide on a 6-inch phone.
            const Canvas& shown = *screen.Get<Canvas>();
            // The diagonal in pixels over 6 inches in millimetres, times 9. For 1920 x 1080 that
            // is 2203 / 152.4 * 9, about 130 pixels.
            EXPECT_NEAR(shown.MinTouch(), 9 * glm::length(Vec2(aspect.Size)) / (6 * 25.4f), 0.01f);
            for (const HitEntry& hit : shown.Hits())
                if (hit.Control && !Scrolled(*hit.Target)) {
                    // Measured on the touch box, not on the drawing, which may be smaller.
                    EXPECT_GE(hit.Touch.Size().x, shown.MinTouch() - 0.5f) << hit.Target->Owner().Path();
                    EXPECT_GE(hit.Touch.Size().y, shown.MinTouch() - 0.5f) << hit.Target->Owner().Path();
                }
            // The parts lie side by side, never on one another (a panel's parts lie inside it, by design).
            auto parts = Parts(screen);
            for (size_t a = 0; a < parts.size(); ++a)
                for (size_t b = a + 1; b < parts.size(); ++b) {
                    auto [first, firstPanel] = parts[a];
                    auto [second, secondPanel] = parts[b];
                    if (secondPanel == first || firstPanel == second) continue;
                    auto one = Bounds(*first), other = Bounds(*second);
                    if (one && other) {
                        EXPECT_FALSE(one->Overlaps(*other)) << first->Name() << " and " << second->Name();
                    }
                }
            Destroy(screen);
            Frames();
        }
}

TEST_F(ScreenTest, TheHudLeavesTheMiddleOfTheScreenClearAtEveryAspect) {
    for (const Aspect& aspect : Aspects) {
        SCOPED_TRACE(aspect.Name);
        Ui::SetScreenSize(aspect.Size);
        SceneObject& screen = Open("Hud");
        Vec2 size(aspect.Size);
        // At 1920 x 1080 this is the box from (576, 324) to (1344, 756).
        PixelRect middle{size * 0.3f, size * 0.7f};
        for (Widget* widget : screen.GetAllInChildren<Widget>())
            EXPECT_FALSE(widget->ScreenRect().Overlaps(middle)) << widget->Owner().Path();
        Destroy(screen);
        Frames();
    }
}

TEST_F(ScreenTest, TheScreensDrawAtEveryAspectWithTheirPressedAndMainColours) {
    // The renderer needs a current GL context, so the test stops here when there is none.
    ASSERT_TRUE(Testing::SharedGl().Ok()) << Testing::SharedGl().Error();
    CanvasRenderer renderer;
    Ui::SetRenderer(&renderer);
    Ui::SetKeyboardInUse(true);
    for (const Aspect& aspect : Pictures) {
        SCOPED_TRACE(aspect.Name);
        Ui::SetScreenSize(aspect.Size);
        SceneObject& screen = Open("Showcase");
        auto back = Ui::FindControl("Back");
        ASSERT_TRUE(back);
        Picture picture = Draw(aspect, *back, Color::Hex(0x4F6B5A), "showcase");
        Button* buy = screen.Find("Settings/Buttons/Buy")->Get<Button>();
        // The offsets below are in canvas units; the scale turns them into pixels, so they hit the
        // same spot of a button at every size.
        float scale = screen.Get<Canvas>()->Scale();
        Vec2 corner = buy->ScreenRect().Min + Vec2(30, 12) * scale; // inside the rounding, clear of the label
        EXPECT_TRUE(NearColour(picture.At(corner), Color::Hex(0xFFB238)));
        Button* held = screen.Find("Settings/Buttons/Back")->Get<Button>();
        Vec2 heldCorner = held->ScreenRect().Min + Vec2(30, 14) * scale;
        // Back was held while the picture was taken, so this is its pressed colour, whereas Buy
        // above shows its colour at rest.
        EXPECT_TRUE(NearColour(picture.At(heldCorner), Color::Hex(0x3A4656)));
        Destroy(screen);
        Frames();
    }
    // The on-foot display over a plain backdrop, with the fire button held.
    for (const Aspect& aspect : Aspects) {
        SCOPED_TRACE(aspect.Name);
        Ui::SetScreenSize(aspect.Size);
        SceneObject& screen = Open("Hud");
        auto fire = Ui::FindControl("Fire");
        ASSERT_TRUE(fire);
        Picture picture = Draw(aspect, *fire, Color::Hex(0x6D8A96), "hud");
        // Up is positive, so -60 moves down from the middle of the button, which is what
        // FindControl gives.
        Vec2 inside = *fire + Vec2(0, -60) * screen.Get<Canvas>()->Scale(); // below the icon
        EXPECT_TRUE(NearColour(picture.At(inside), Color::Hex(0x2EC4B6)));
        Destroy(screen);
        Frames();
    }
    // The renderer is a local, so the UI must let go of it before the test returns.
    Ui::SetRenderer(nullptr);
}

} // namespace
