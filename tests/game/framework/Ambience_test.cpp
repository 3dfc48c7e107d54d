/*
 * Runs the radio and the ambient sound zones in a test world on silent clips and checks which clip
 * plays, where in it and how loudly. The radio tests drive an input axis and watch the one audio
 * source that belongs to the background music. The zone tests move a tagged player about and let
 * simulated seconds pass, since zones notice the player and fade over time. Both fixtures take the
 * world down before dropping the temporary profile and the clips its sources point to.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/framework/ambience/AmbientSoundPoint.h"
#include "game/framework/ambience/BackgroundMusic.h"
#include "game/framework/ambience/RadioManager.h"
#include "game/framework/ambience/RadioStation.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/SoundManager.h"
#include "game/interface/InGameLogManager.h"

#include <memory>

using namespace Engine;
using namespace Game;

namespace {

// At 1000 mono samples a second the length in samples is seconds x 1000, so a minute takes only
// 60,000 zeros. The caller owns the clip and must keep it while a source uses it.
std::unique_ptr<AudioClip> Silence(const std::string& name, float seconds) {
    return std::make_unique<AudioClip>(name, 1000, 1, std::vector<int16_t>(size_t(seconds * 1000)));
}

// The clips and the station list live here, while the three raw pointers lead to components owned
// by the world and are valid only until TearDown.
class RadioTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        profile = std::make_unique<Testing::TemporaryProfile>();
        SceneObject& music = SceneObject::Create("Music");
        music.Add<AudioSource>();
        music.Add<BackgroundMusic>();
        SceneObject& feedObject = SceneObject::Create("Feed");
        feed = &feedObject.Add<InGameLogManager>();
        feed->Presets = {{MessageType::RadioName, "Now on {0}", Color{1, 1, 1, 1}}};
        // All four clips must exist before the stations are built, because Station looks them up
        // by index.
        for (const char* name : {"A1", "A2", "B1", "B2"}) clips.push_back(Silence(name, 60));
        stations.m_Details = {Station("Harbour FM", 0), Station("Pulse", 2)};
        SceneObject& radioObject = SceneObject::Create("Radio");
        radio = &radioObject.Add<RadioManager>();
        // The list is assigned before the first frame, so the manager has its stations when it
        // starts.
        radio->m_Stations = &stations;
        Frames(1);
        // Fetched after a frame has run, when the background music has had its chance to start.
        source = BackgroundMusic::Instance()->GetAudioSource();
    }
    // The world goes first, so components that touch the profile while shutting down still find
    // it.
    void TearDown() override {
        WorldTest::TearDown();
        profile.reset();
    }
    // Borrows two neighbouring clips, so firstClip may be at most the number of clips less 2.
    // Indices 0 and 2 give the two stations separate pairs.
    RadioStation Station(const char* name, size_t firstClip) {
        RadioStation station;
        station.Name = name;
        station.AudioClips = {clips[firstClip].get(), clips[firstClip + 1].get()};
        return station;
    }
    // The switch comes when the axis returns to 0, not when it is pushed. The sign held over the
    // ten frames picks the direction, and the last frame lets the radio notice the release.
    void Release(float pushed) {
        InputRegistry::Current().SetAxis("Radio", pushed);
        Frames(10);
        InputRegistry::Current().SetAxis("Radio", 0);
        Frames(1);
    }
    std::unique_ptr<Testing::TemporaryProfile> profile;
    std::vector<std::unique_ptr<AudioClip>> clips;
    MusicList stations;
    RadioManager* radio = nullptr;
    InGameLogManager* feed = nullptr;
    AudioSource* source = nullptr;
};

// A station left behind is treated as if it were still on air: its clip position moves on by the
// time spent elsewhere.
TEST_F(RadioTest, SwitchingBackResumesAStationAsIfItHadKeptPlaying) {
    radio->EnableRadio();
    ASSERT_TRUE(radio->IsPlaying());
    // The starting station is read, not assumed, and later checks compare with it.
    int first = radio->CurrentStation();
    EXPECT_NE(feed->Lines().back().find("Now on " + stations[first].Name), std::string::npos);
    source->SetTime(5);
    float clipTime = source->Time();
    const AudioClip* clip = source->Clip.Get();
    Release(1);
    EXPECT_NE(radio->CurrentStation(), first) << "released after a push to the positive side: the next station";
    Seconds(10);
    Release(-1);
    EXPECT_EQ(radio->CurrentStation(), first) << "released after a push to the negative side: the previous one";
    EXPECT_EQ(source->Clip.Get(), clip) << "the same clip goes on";
    // From about 5 seconds the clip should be near 15. The two releases add 22 frames, roughly
    // 0.37 seconds, which the tolerance of 0.5 covers.
    EXPECT_NEAR(source->Time(), clipTime + 10, 0.5f) << "ten seconds further on";
}

TEST_F(RadioTest, HoldingTheControlSwitchesNothingAndAClipThatWouldHaveEndedGivesAnother) {
    radio->EnableRadio();
    int first = radio->CurrentStation();
    InputRegistry::Current().SetAxis("Radio", 1);
    Seconds(1);
    EXPECT_EQ(radio->CurrentStation(), first) << "nothing while held";
    InputRegistry::Current().SetAxis("Radio", 0);
    // This release does switch the station, so the clip is read from the source only afterwards.
    Frames(1);
    // At 59 of 60 seconds only one second is left, which is under the 1.5 needed to resume the
    // clip.
    source->SetTime(59); // close to its end when the player switches away
    const AudioClip* clip = source->Clip.Get();
    radio->DisableStation();
    radio->EnableStation();
    EXPECT_NE(source->Clip.Get(), clip) << "less than 1.5 s would be left: another clip";
    // The range holds just index 0, which is also the one to avoid. The call must still return it
    // and not look for another.
    EXPECT_EQ(RadioManager::GetRandomIndex(0, 1, 0), 0) << "a station of one clip keeps it";
}

// The radio and the timed quest share one audio source, so enabling the radio has to be refused
// until the quest clip is stopped.
TEST_F(RadioTest, LeavingTheRadioOffStopsItAndTheTimedQuestBlocksIt) {
    radio->EnableRadio();
    EXPECT_TRUE(source->IsPlaying());
    radio->DisableRadio();
    EXPECT_FALSE(source->IsPlaying());
    BackgroundMusic::Instance()->PlayTimeQuestClip();
    radio->EnableRadio();
    EXPECT_FALSE(radio->IsPlaying()) << "blocked while the timed quest plays";
    BackgroundMusic::Instance()->StopTimeQuestClip();
    radio->EnableRadio();
    EXPECT_TRUE(radio->IsPlaying());
}

// The player starts 500 units away, outside every zone used here, so that each test decides when
// it walks in. The emitter is a template that zones take their audio sources from.
class AmbienceTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        profile = std::make_unique<Testing::TemporaryProfile>();
        SceneObject::Create("Pools").Add<PoolManager>();
        SceneObject::Create("AudioSorses");
        emitter = &world->CreateTemplateObject("Emitter");
        // The emitter loops, so a clip of 30 seconds does not run out during the longer waits.
        emitter->Add<AudioSource>().Loop = true;
        loop = Silence("Loop", 30);
        player = &SceneObject::Create("Hero");
        player->SetTag("Player");
        player->GetTransform().SetPosition({500, 0, 0});
    }
    void TearDown() override {
        WorldTest::TearDown();
        profile.reset();
    }
    // Builds a sphere zone with a single sound, which is why tests read AmbientPoints[0]. Tests
    // for boxes change the type and size right after this call, before a frame has run.
    AmbientSoundPoint& Zone(Vec3 at, float radius, float minVolume, float maxVolume, Transform* parent = nullptr) {
        SceneObject& object = SceneObject::Create("Zone", parent);
        object.GetTransform().SetPosition(at);
        auto& zone = object.Add<AmbientSoundPoint>();
        zone.SwitchingDistance = radius;
        zone.AmbiantPointPrefab = emitter;
        AmbientSoundPoint::AmbientPoint entry;
        entry.AmbientSound = loop.get();
        entry.MinVolume = minVolume;
        entry.MaxVolume = maxVolume;
        zone.AmbientPoints = {entry};
        return zone;
    }
    std::unique_ptr<Testing::TemporaryProfile> profile;
    std::unique_ptr<AudioClip> loop;
    SceneObject* emitter = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(AmbienceTest, ASphereZonePlaysWhileThePlayerIsInsideAndSwellsToItsLoudest) {
    SoundManager::instance().SetSoundValue(0.5f);
    AmbientSoundPoint& zone = Zone({0, 0, 0}, 20, 0.1f, 0.8f);
    Seconds(1);
    EXPECT_FALSE(zone.IsPlaing);
    player->GetTransform().SetPosition({5, 0, 0});
    // The zone looks for the player every half second, so 0.6 covers one look.
    Seconds(0.6f);
    ASSERT_TRUE(zone.IsPlaing) << "within half a second of walking in";
    AudioSource* source = zone.AmbientPoints[0].AudioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(20);
    EXPECT_NEAR(source->Volume, 0.4f, 0.02f) << "0.8 at a sound volume of 0.5";
    // The setting doubles, and one frame later the volume must be 0.8. Scaling the already scaled
    // 0.4 by the old setting again would not give that.
    SoundManager::instance().SetSoundValue(1);
    Frames(1);
    EXPECT_NEAR(source->Volume, 0.8f, 0.02f) << "the new volume, not multiplied by the old";
    // The edge band starts at 0.9 x 20 = 18, so at 19 the player is still inside but the volume
    // sinks to the minimum of 0.1.
    player->GetTransform().SetPosition({19, 0, 0}); // past 0.9 of the radius: fades out
    Seconds(20);
    EXPECT_NEAR(source->Volume, 0.1f, 0.02f);
    player->GetTransform().SetPosition({40, 0, 0});
    Seconds(0.6f);
    EXPECT_FALSE(zone.IsPlaing);
    EXPECT_FALSE(source->IsPlaying());
}

// The small zone is a child of the large one. While the player is in both, the parent keeps
// playing but heads for its minimum, and the child rises to its own maximum.
TEST_F(AmbienceTest, ASmallZoneInsideALargeOneQuietensTheLargeOne) {
    AmbientSoundPoint& large = Zone({0, 0, 0}, 100, 0.1f, 0.9f);
    AmbientSoundPoint& small = Zone({0, 0, 0}, 10, 0, 0.7f, &large.GetTransform());
    player->GetTransform().SetPosition({2, 0, 0});
    Seconds(30);
    ASSERT_TRUE(large.IsPlaing && small.IsPlaing);
    EXPECT_TRUE(large.Muting());
    EXPECT_NEAR(large.AmbientPoints[0].AudioSource->Volume, 0.1f, 0.02f) << "toward its quietest";
    EXPECT_NEAR(small.AmbientPoints[0].AudioSource->Volume, 0.7f, 0.02f);
}

TEST_F(AmbienceTest, ComingBackIntoABoxWhileItFadesOutKeepsItPlaying) {
    // A box zone notices bodies through a physics trigger, so the player needs a body and a
    // collider. Kinematic bodies stay where the test puts them.
    player->Add<RigidBody>().SetKinematic(true);
    player->Add<CapsuleCollider>().SetRadius(0.3f);
    SceneObject& stranger = SceneObject::Create("Cat");
    stranger.Add<RigidBody>().SetKinematic(true);
    stranger.Add<CapsuleCollider>().SetRadius(0.3f);
    stranger.GetTransform().SetPosition({500, 0, 0});
    AmbientSoundPoint& zone = Zone({0, 0, 0}, 0, 0, 0.6f);
    zone.CurrZoneType = AmbientSoundPoint::ZoneType::Box;
    // The half sizes are 10, 30 and 10. At x = 25 the player is outside, and at (9, 28, 9) inside
    // but close to a corner.
    zone.BoxRect = {20, 60, 20};                    // a tall box: near its top corners it fades toward its quietest
    player->GetTransform().SetPosition({25, 0, 0}); // near enough for the trigger to wake
    Seconds(1.2f);
    stranger.GetTransform().SetPosition({0, 0, 0});
    Seconds(0.5f);
    EXPECT_FALSE(zone.IsPlaing) << "only the player counts";
    player->GetTransform().SetPosition({0, 0, 0});
    Seconds(2);
    ASSERT_TRUE(zone.IsPlaing);
    AudioSource* source = zone.AmbientPoints[0].AudioSource.Get();
    player->GetTransform().SetPosition({25, 0, 0});
    // Long enough for the exit to be noticed, too short for the fade to end, so the return below
    // happens while the stop is still pending.
    Seconds(0.2f);
    EXPECT_FALSE(zone.IsPlaing);
    EXPECT_TRUE(source->IsPlaying()) << "a soft stop fades first";
    player->GetTransform().SetPosition({9, 28, 9});
    // Far longer than the fade, so a stop left over from the exit would have silenced the source
    // by now.
    Seconds(30);
    EXPECT_TRUE(zone.IsPlaing);
    EXPECT_TRUE(source->IsPlaying()) << "the old stop does not silence the zone";
}

TEST_F(AmbienceTest, ABoxZoneIsHeardAcrossItsWholeBox) {
    player->Add<RigidBody>().SetKinematic(true);
    player->Add<CapsuleCollider>().SetRadius(0.3f);
    AmbientSoundPoint& zone = Zone({0, 0, 0}, 10, 0.1f, 0.6f); // the radius a box is authored with goes unused
    zone.CurrZoneType = AmbientSoundPoint::ZoneType::Box;
    zone.BoxRect = {80, 10, 60};
    // The half sizes are 40, 5 and 30, so the player is inside at about 43.8 from the middle. A
    // reach taken from the radius of 10 would leave it in silence.
    player->GetTransform().SetPosition({36, 0, 25}); // inside, near a corner
    Seconds(2);
    ASSERT_TRUE(zone.IsPlaing);
    AudioSource* source = zone.AmbientPoints[0].AudioSource.Get();
    ASSERT_TRUE(source && source->IsPlaying());
    const float fromMiddle = Math::Length(player->GetTransform().Position() - source->GetTransform().Position());
    EXPECT_GT(source->MaxDistance, fromMiddle) << "the emitter in its middle reaches a player standing in the box";
}

} // namespace
