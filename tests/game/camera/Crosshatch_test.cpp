/*
 * Renders an empty scene through the crosshatch effect and judges the picture by counting dark
 * strokes along its middle row. The background colour is the only tone in view, so changing it
 * selects how much ink is due: strokes on mid grey, none on white. Switching the component off
 * must give back the plain grey.
 */
#include "engine/render/RenderTest.h"

#include "engine/render/ScreenFilter.h"
#include "game/camera/effects/PostEffectDrawingCrosshatch.h"

using namespace Engine;

namespace {

class CrosshatchTest : public Testing::RenderTest {
protected:
    /// Ink runs along the middle row: stretches of dark pixels between paper.
    static int InkRuns(const Image& image) {
        int runs = 0;
        bool inInk = false;
        for (int x = 0; x < image.Width; ++x) {
            bool ink = Testing::Luma(image.At(x, image.Height / 2)) < 0.35f;
            // A stretch counts at its left edge. As inInk starts out false, ink in the very first
            // column counts too.
            if (ink && !inInk) ++runs;
            inInk = ink;
        }
        return runs;
    }
};

TEST_F(CrosshatchTest, MidTonesTurnIntoStrokesPaperStaysBlankAndSwitchedOffThePictureIsBack) {
    // Without fog and with a solid background the whole picture has one known tone.
    Atmosphere::Current().Fog = false;
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1});
    camera.Clear = ClearMode::SolidColor;
    camera.Background = {0.5f, 0.5f, 0.5f, 1};
    auto& hatching = camera.Owner().Add<Game::PostEffect::PostEffectDrawingCrosshatch>();
    Frames(1);
    Image grey = Shot();
    Save(grey, "crosshatch_grey");
    EXPECT_GE(InkRuns(grey), 30) << "two layers of strokes eight pixels apart across 320 pixels";

    camera.Background = {1, 1, 1, 1};
    EXPECT_EQ(InkRuns(Shot()), 0) << "a light tone takes no stroke";

    hatching.SetEnabled(false);
    camera.Background = {0.5f, 0.5f, 0.5f, 1};
    Image plain = Shot();
    EXPECT_EQ(InkRuns(plain), 0);
    EXPECT_TRUE(Testing::Near(plain.At(plain.Width / 2, plain.Height / 2), {0.5f, 0.5f, 0.5f, 1}, 3.0f / 255));
}

} // namespace
