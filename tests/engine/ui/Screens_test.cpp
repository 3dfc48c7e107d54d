#include "OffscreenGl.h"
#include "UiFixture.h"

#include "engine/render/canvas/CanvasRenderer.h"
#include "engine/render/canvas/CanvasTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>

using namespace Engine;

namespace {

struct Aspect {
    const char* Name;
    IVec2 Size;
};
const Aspect Aspects[] = {{"4x3", {1440, 1080}}, {"16x9", {1920, 1080}}, {"21x9", {2520, 1080}}};
/// Also drawn at 4K, where text must be as sharp as at 1080p.
const Aspect Pictures[] = {{"4x3", {1440, 1080}}, {"16x9", {1920, 1080}}, {"21x9", {2520, 1080}}, {"4k", {3840, 2160}}};

class ScreenTest : public Testing::UiTest {
protected:
    SceneObject& Open() {
        SceneObject* screen = Ui::OpenScreen("Showcase");
        EXPECT_NE(screen, nullptr);
        canvas->SetActive(false);
        Seconds(0.5f); // the panel has eased in
        return *screen;
    }
    std::vector<Widget*> Widgets(SceneObject& screen) { return screen.GetAllInChildren<Widget>(); }
};

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.Min.x >= outer.Min.x - 0.5f && inner.Min.y >= outer.Min.y - 0.5f &&
           inner.Max.x <= outer.Max.x + 0.5f && inner.Max.y <= outer.Max.y + 0.5f;
}

TEST_F(ScreenTest, NothingOnTheShowcaseIsCutOffOrOverlappingFromFourThreeToTwentyOneNine) {
    for (const Aspect& aspect : Aspects) {
        SCOPED_TRACE(aspect.Name);
        Ui::SetScreenSize(aspect.Size);
        SceneObject& screen = Open();
        PixelRect whole{{0, 0}, Vec2(aspect.Size)};
        for (Widget* widget : Widgets(screen)) {
            SCOPED_TRACE(widget->Owner().Path());
            bool scrolled = widget->Owner().Path().find("/Content/") != std::string::npos;
            if (!scrolled) {
                EXPECT_TRUE(Inside(widget->ScreenRect(), whole));
            }
            if (auto* text = dynamic_cast<Text*>(widget)) {
                EXPECT_FALSE(text->Overflows());
                EXPECT_GT(text->Layout().Glyphs().size(), 0u);
            }
        }
        // Every control outside the scrolled list can be hit in a box at least 9 mm wide on a 6-inch phone.
        const Canvas& shown = *screen.Get<Canvas>();
        EXPECT_NEAR(shown.MinTouch(), 9 * glm::length(Vec2(aspect.Size)) / (6 * 25.4f), 0.01f);
        for (const HitEntry& hit : shown.Hits())
            if (hit.Control && hit.Target->Owner().Path().find("/Content/") == std::string::npos) {
                EXPECT_GE(hit.Touch.Size().x, shown.MinTouch() - 0.5f) << hit.Target->Owner().Path();
                EXPECT_GE(hit.Touch.Size().y, shown.MinTouch() - 0.5f) << hit.Target->Owner().Path();
            }
        // The panel's parts and the corner displays lie side by side, never on one another.
        std::vector<SceneObject*> parts;
        for (size_t i = 0; i < screen.ChildCount(); ++i) parts.push_back(&screen.ChildObject(i));
        SceneObject* panel = screen.Find("Settings");
        ASSERT_NE(panel, nullptr);
        for (size_t i = 0; i < panel->ChildCount(); ++i) parts.push_back(&panel->ChildObject(i));
        auto rectOf = [](SceneObject* o) { return o->Get<RectTransform>() ? o->GetInChildren<Widget>() : nullptr; };
        for (size_t a = 0; a < parts.size(); ++a)
            for (size_t b = a + 1; b < parts.size(); ++b) {
                if (parts[a] == panel || parts[b] == panel) {
                    SceneObject* other = parts[a] == panel ? parts[b] : parts[a];
                    if (other->ParentObject() == panel) continue; // inside it, by design
                }
                Widget* first = rectOf(parts[a]);
                Widget* second = rectOf(parts[b]);
                if (!first || !second) continue;
                auto bounds = [](SceneObject* o, Widget* w) {
                    PixelRect r = w->ScreenRect();
                    if (auto* placement = o->Get<RectTransform>(); placement && placement->Clip) return r;
                    for (Widget* inner : o->GetAllInChildren<Widget>()) {
                        r.Min = glm::min(r.Min, inner->ScreenRect().Min);
                        r.Max = glm::max(r.Max, inner->ScreenRect().Max);
                    }
                    return r;
                };
                EXPECT_FALSE(bounds(parts[a], first).Overlaps(bounds(parts[b], second)))
                    << parts[a]->Name() << " and " << parts[b]->Name();
            }
        Destroy(screen);
        Frames();
    }
}

std::filesystem::path ScreenshotFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "screenshots";
}

TEST_F(ScreenTest, TheShowcaseDrawsAtEveryAspectWithItsPressedAndMainColours) {
    Testing::OffscreenGl gl;
    if (!gl.Ready()) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << gl.Error();
    CanvasRenderer renderer;
    Ui::SetRenderer(&renderer);
    Ui::SetKeyboardInUse(true);
    std::filesystem::create_directories(ScreenshotFolder());
    for (const Aspect& aspect : Pictures) {
        SCOPED_TRACE(aspect.Name);
        Ui::SetScreenSize(aspect.Size);
        CanvasTarget target(aspect.Size);
        SceneObject& screen = Open();
        auto back = Ui::FindControl("Back");
        ASSERT_TRUE(back);
        Press(3, *back);
        target.Bind(Color::Hex(0x4F6B5A));
        Frames();
        std::vector<uint8_t> pixels = target.ReadPixels();
        Lift(3, *back);
        std::string file = (ScreenshotFolder() / ("showcase-" + std::string(aspect.Name) + ".png")).string();
        stbi_write_png(file.c_str(), aspect.Size.x, aspect.Size.y, 4, pixels.data(), aspect.Size.x * 4);

        auto at = [&](Vec2 p) {
            size_t i = (size_t(aspect.Size.y - 1 - int(p.y)) * size_t(aspect.Size.x) + size_t(p.x)) * 4;
            return Color::Hex((uint32_t(pixels[i]) << 16) | (uint32_t(pixels[i + 1]) << 8) | pixels[i + 2]);
        };
        auto near = [](Color a, Color b) {
            return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
        };
        Button* buy = screen.Find("Settings/Buttons/Buy")->Get<Button>();
        float scale = screen.Get<Canvas>()->Scale();
        Vec2 corner = buy->ScreenRect().Min + Vec2(30, 12) * scale; // inside the rounding, clear of the label
        EXPECT_TRUE(near(at(corner), Color::Hex(0xFFB238)));
        Button* held = screen.Find("Settings/Buttons/Back")->Get<Button>();
        Vec2 heldCorner = held->ScreenRect().Min + Vec2(30, 14) * scale;
        EXPECT_TRUE(near(at(heldCorner), Color::Hex(0x3A4656)));
        Destroy(screen);
        Frames();
        CanvasTarget::Unbind();
    }
    Ui::SetRenderer(nullptr);
}

} // namespace
