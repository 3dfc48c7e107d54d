// Draws the hero's clips side-on as stick figures into PNG strips beside the test program (screenshots/),
// and checks what a viewer would look for: planted feet, knees that bend forward, arms that swing against
// the legs.

#include "AnimationFixture.h"

#include <array>
#include <cstdlib>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace Engine;

namespace {

// Read during static initialisation, before a fixture points the asset root at its temporary
// folder; SetUp puts this value back.
const std::filesystem::path clipStripSourceAssets = Assets::Root();

// An RGB image of three bytes a pixel, stored row by row from the top, so y grows downwards. It
// starts out nearly white.
struct Canvas {
    int Width, Height;
    std::vector<uint8_t> Pixels;
    Canvas(int w, int h) : Width(w), Height(h), Pixels(size_t(w * h * 3), 250) {}
    void Dot(int x, int y, std::array<uint8_t, 3> c, int radius) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                int px = x + dx, py = y + dy;
                // Clipping is done per pixel, so a figure may run over the edge of the canvas. The
                // last test cuts the square to a disc: at radius 2 the offset (2, 1) has 5 > 4 and
                // is left out.
                if (px < 0 || py < 0 || px >= Width || py >= Height || dx * dx + dy * dy > radius * radius) continue;
                uint8_t* p = &Pixels[size_t((py * Width + px) * 3)];
                p[0] = c[0], p[1] = c[1], p[2] = c[2];
            }
    }
    void Line(Vec2 a, Vec2 b, std::array<uint8_t, 3> c, int radius = 2) {
        // One step more than the longer side in pixels keeps neighbouring dots at most a pixel
        // apart, and keeps the division below from dividing by zero when both ends coincide.
        int steps = int(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1;
        for (int i = 0; i <= steps; ++i) {
            Vec2 p = a + (b - a) * (float(i) / float(steps));
            Dot(int(p.x), int(p.y), c, radius);
        }
    }
    bool Save(const std::filesystem::path& path) const {
        return stbi_write_png(path.string().c_str(), Width, Height, 3, Pixels.data(), Width * 3) != 0;
    }
};

std::filesystem::path ScreenshotFolder() {
    // The first parent_path drops the program's name and the second its folder, so
    // /build/tests/run writes to /build/screenshots. The link in /proc exists on Linux.
    std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

class ClipStripTest : public Testing::AnimationTest {
protected:
    void SetUp() override {
        // The base class has to run first, since it sets the root to the temporary folder and
        // would otherwise undo the next line.
        AnimationTest::SetUp();
        Assets::SetRoot(clipStripSourceAssets);
    }
    // The fixture owns the controller, because the animator is given only a bare pointer to it.
    // Each call replaces both controller and body, and At and Draw then work on the new body.
    Animator& PlayClip(const std::string& clip) {
        // A one-state controller made in code for the clip under study.
        controller = std::make_unique<AnimatorController>();
        LayerDef layer;
        layer.Name = "Base";
        StateDef state;
        state.Name = "Study";
        state.Clip = clip;
        layer.States.push_back(state);
        controller->Layers.push_back(layer);
        // An empty result means that nothing was found wrong. It is an EXPECT because an ASSERT
        // can only be used in a function returning void.
        EXPECT_TRUE(controller->Resolve().empty());
        body = &MakePerson();
        Animator& animator = body->Add<Animator>();
        animator.SetController(controller.get());
        return animator;
    }
    // World position of a bone. The role must be a known one that the body carries, as neither
    // lookup is checked.
    Vec3 At(const char* role) const {
        Animator* animator = body->Get<Animator>();
        return animator->Bone(*BoneRoleFromName(role))->Position();
    }

    /// Frames drawn in place in the top row and with the body's travel along a ground line below.
    void Draw(const std::string& file, int frames, float frameSeconds) {
        // At this scale the 1.8 m person is 270 pixels tall and fits above the upper ground line
        // at 300; a cell of 220 pixels is almost 1.5 m wide.
        const float scale = 150; // pixels per metre
        const int cell = 220;
        Canvas canvas(cell * frames, 620);
        std::array<uint8_t, 3> far{120, 160, 230}, near{235, 120, 60}, trunk{50, 55, 70}, ground{150, 150, 150};
        canvas.Line({0, 300}, {float(canvas.Width), 300}, ground, 1);
        canvas.Line({0, 600}, {float(canvas.Width), 600}, ground, 1);
        // Poses the bones at the present time without advancing it, so that the first figure is
        // not drawn in the rest pose.
        body->Get<Animator>()->Evaluate(0);
        // Order matters: the left limbs are drawn first, then the trunk, then the right limbs, so
        // the nearer side covers the farther one. A nullptr ends a chain of three bones early.
        const char* chains[][4] = {{"LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "LeftToes"},
                                   {"LeftUpperArm", "LeftLowerArm", "LeftHand", nullptr},
                                   {"Hips", "Spine", "Chest", "Neck"},
                                   {"RightUpperLeg", "RightLowerLeg", "RightFoot", "RightToes"},
                                   {"RightUpperArm", "RightLowerArm", "RightHand", nullptr}};
        for (int f = 0; f < frames; ++f) {
            Vec3 rootAt = body->GetTransform().Position();
            auto drawBody = [&](float originX, float baseY, Vec3 origin, bool faint) {
                auto project = [&](Vec3 p) {
                    // Looks along x, with forward (z) to the right and height turned over because
                    // pixel rows count downwards. A point 0.2 m ahead of the origin and 1 m above
                    // it lands 30 pixels right of originX and 150 above baseY.
                    return Vec2{originX + (p.z - origin.z) * scale, baseY - (p.y - origin.y) * scale};
                };
                for (int chain = 0; chain < 5; ++chain) {
                    auto colour = chain < 2 ? far : chain == 2 ? trunk : near;
                    // Keeps a third of each channel's distance from white: 120 becomes 255 - 135 /
                    // 3 = 210.
                    if (faint)
                        for (auto& c : colour) c = uint8_t(255 - (255 - c) / 3);
                    for (int i = 0; i + 1 < 4 && chains[chain][i + 1]; ++i)
                        canvas.Line(project(At(chains[chain][i])), project(At(chains[chain][i + 1])), colour,
                                    faint ? 1 : 2);
                }
                auto neckTop = project(At("Neck")), head = project(At("Head"));
                canvas.Line(neckTop, head, faint ? std::array<uint8_t, 3>{190, 190, 200} : trunk, faint ? 1 : 2);
                canvas.Dot(int(head.x), int(head.y - 8), faint ? std::array<uint8_t, 3>{190, 190, 200} : trunk,
                           faint ? 6 : 11);
            };
            // Taking the body's own position as origin cancels its travel, so this figure stays
            // centred in its cell. The call below measures from the world's origin instead, which
            // spreads the figures along the line as the body moves.
            drawBody(float(f * cell + cell / 2), 300, rootAt, false);
            drawBody(40, 600, {0, 0, 0}, true);
            // Advancing after drawing makes the first figure show the pose the clip had on entry.
            body->Get<Animator>()->Evaluate(frameSeconds);
        }
        ASSERT_TRUE(canvas.Save(ScreenshotFolder() / file));
    }

    std::unique_ptr<AnimatorController> controller;
    SceneObject* body = nullptr;
};

TEST_F(ClipStripTest, TheWalkKeepsItsFeetPlantedBendsKneesForwardAndSwingsArmsAgainstTheLegs) {
    Animator& animator = PlayClip("clips/hero/Walk");
    const AnimationClip& walk = *animator.GetCurrentClip(0);
    animator.Evaluate(0);
    // Over one cycle: a foot low on the ground must not move; knees stay in front of the hip-ankle line.
    int samples = 120;
    float step = walk.Length / float(samples);
    Vec3 planted[2];
    bool wasDown[2] = {false, false};
    float worstSlide = 0, armLegAgreement = 0, shouldersAgainstHips = 0;
    for (int i = 0; i < samples; ++i) {
        animator.Evaluate(step);
        const char* feet[2] = {"LeftFoot", "RightFoot"};
        const char* hips[2] = {"LeftUpperLeg", "RightUpperLeg"};
        const char* knees[2] = {"LeftLowerLeg", "RightLowerLeg"};
        for (int side = 0; side < 2; ++side) {
            Vec3 foot = At(feet[side]);
            // The ankle height follows from the fixture's bones: 0.97 - 0.03 - 0.425 - 0.43 =
            // 0.085. The limit leaves 5 mm above that.
            bool down = foot.y < 0.09f; // the ankle stands 0.085 above a planted sole
            // The slide is measured from the spot where the foot came down, not from the previous
            // sample, so a slow creep adds up. planted is valid only while wasDown is set, hence
            // compare, record and update in this order.
            if (down && wasDown[side]) worstSlide = std::max(worstSlide, Math::Distance(foot, planted[side]));
            if (down && !wasDown[side]) planted[side] = foot;
            wasDown[side] = down;
            Vec3 hip = At(hips[side]), knee = At(knees[side]);
            Vec3 line = foot - hip;
            // How far the knee lies in front of the hip-ankle line at the knee's own height. With
            // the ankle 0.2 m ahead of and 0.855 m below the hip, and the knee 0.15 m ahead and
            // 0.425 m below, the line is at about 0.1 there and the result is about 0.05.
            float kneeAhead = (knee.z - hip.z) - line.z * ((knee.y - hip.y) / line.y);
            EXPECT_GE(kneeAhead, -0.002f) << "knee bends backwards at sample " << i;
        }
        // The left hand is ahead of the hips when the right foot is, and the other way round.
        float leftHand = At("LeftHand").z - At("Hips").z;
        float rightFoot = At("RightFoot").z - At("Hips").z;
        // The product is positive when both are on the same side of the hips. Summing over the
        // cycle lets the samples near the crossing disagree without failing the test.
        armLegAgreement += leftHand * rightFoot;
        auto yaw = [&](const char* role) {
            Vec3 f = body->Get<Animator>()->Bone(*BoneRoleFromName(role))->Forward();
            return std::atan2(f.x, f.z);
        };
        // Yaw is zero when facing +z and changes sign with the side turned to, so opposite turns
        // add a negative product.
        shouldersAgainstHips += yaw("Hips") * yaw("Chest");
    }
    EXPECT_LT(worstSlide, 0.01f) << "a planted foot slides";
    EXPECT_GT(armLegAgreement, 0) << "the arm swings with the leg of the same side";
    EXPECT_LT(shouldersAgainstHips, 0) << "the shoulders turn with the hips instead of against them";
    Draw("walk.png", 10, walk.Length / 10);
}

TEST_F(ClipStripTest, ThePunchWindsUpHitsAndRecovers) {
    Animator& animator = PlayClip("clips/hero/Punch");
    const AnimationClip& punch = *animator.GetCurrentClip(0);
    float reachAtRest = 0, reachAtContact = 0, reachAtWindUp = 0;
    for (int i = 0; i <= 70; ++i) {
        animator.Evaluate(i == 0 ? 0 : punch.Length / 70);
        float reach = At("RightHand").z - At("Chest").z;
        float t = float(i) / 70 * punch.Length;
        if (i == 0) reachAtRest = reach;
        // Samples of a 0.7 s clip are 0.01 s apart, so this window of 0.012 s catches at least
        // one. Above 0.84 s they would be more than 0.012 s apart and the window could be missed,
        // leaving the reach at 0.
        if (std::abs(t - 0.25f) < 0.006f) reachAtWindUp = reach;
        if (std::abs(t - 0.36f) < 0.006f) reachAtContact = reach;
    }
    EXPECT_LT(reachAtWindUp, reachAtRest) << "the fist draws back first";
    EXPECT_GT(reachAtContact, reachAtRest + 0.25f) << "then reaches well forward";
    Animator& fresh = PlayClip("clips/hero/Punch");
    (void)fresh;
    // Eight figures at a seventh of the length show both the first and the last pose. The strips
    // of the other clips divide by the number of figures and stop one step short of the end.
    Draw("punch.png", 8, punch.Length / 7);
}

TEST_F(ClipStripTest, EveryHeroClipDrawsAStrip) {
    for (const char* name : {"Idle", "Run", "Sprint", "JumpUp", "Fall", "Land", "Climb", "Swim"}) {
        Animator& animator = PlayClip(std::string("clips/hero/") + name);
        const AnimationClip& clip = *animator.GetCurrentClip(0);
        Draw(std::string(name) + ".png", 8, clip.Length / 8);
        // Removed before the next PlayClip frees the controller that this body's animator was
        // given.
        Destroy(*body);
        Frames(1);
    }
}

} // namespace
