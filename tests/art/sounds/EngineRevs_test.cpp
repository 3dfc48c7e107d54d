/*
 * Drives EngineRevs with chosen revs, load and time steps and checks the pitch and volume that
 * come out. Long steps of 10 seconds let the revs settle, while short frames show how they get
 * there. The second test passes the state on to an audio source through ApplyTo, which has to
 * follow each Update.
 */
#include "support/TestSupport.h"

#include "art/sounds/EngineRevs.h"
#include "art/sounds/SoundLibrary.h"

using namespace Art;

namespace {

class EngineRevsTest : public Testing::WorldTest {};

TEST_F(EngineRevsTest, PitchFollowsTheRevsSmoothlyAndSettlesOnThem) {
    const EngineProfile* car = EngineRevs::Profile("EngineCar");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(SoundLibrary::Has(car->Clip));
    EngineRevs revs(*car);
    revs.Update(car->ClipRpm, 0, 10);
    EXPECT_NEAR(revs.Pitch(), 1.0f, 1e-3f) << "at the loop's own revs it plays as made";

    // A stab of throttle from 1800 to 5400 rpm: the pitch rises every frame, by small steps, to three.
    float previous = revs.Pitch(), biggestStep = 0;
    // Ninety frames are 1.5 seconds, enough to come within 0.05 of 5400 / 1800 = 3.
    for (int frame = 0; frame < 90; ++frame) {
        revs.Update(5400, 1, 1.0f / 60);
        // The tiny allowance covers rounding once the pitch has nearly arrived and hardly moves.
        EXPECT_GT(revs.Pitch(), previous - 1e-6f);
        biggestStep = std::max(biggestStep, revs.Pitch() - previous);
        previous = revs.Pitch();
    }
    EXPECT_NEAR(revs.Pitch(), 3.0f, 0.05f);
    EXPECT_LT(biggestStep, 0.25f) << "no jump a listener would hear as a click in pitch";

    revs.Update(0, 0, 10);
    EXPECT_NEAR(revs.Rpm(), car->IdleRpm, 1) << "revs never fall below idle";
}

TEST_F(EngineRevsTest, AnEngineSourceTakesItsPitchAndLouderVolumeUnderLoad) {
    EngineRevs revs(*EngineRevs::Profile("EngineTruck"));
    Engine::AudioSource& source = Engine::SceneObject::Create("Truck").Add<Engine::AudioSource>();
    revs.Update(600, 0, 10);
    revs.ApplyTo(source);
    // Copied now because the next ApplyTo overwrites both values in the source.
    float idleVolume = source.Volume, idlePitch = source.Pitch;
    revs.Update(2400, 1, 10);
    revs.ApplyTo(source);
    // The revs go from 600 to 2400, four times as many, so 3.5 leaves some room.
    EXPECT_GT(source.Pitch, idlePitch * 3.5f);
    EXPECT_GT(source.Volume, idleVolume + 0.2f);
    EXPECT_LE(source.Volume, 1.0f);
}

} // namespace
