#include "WorldPlaytest.h"
#include "support/Playtest.h"

#include "engine/assets/SceneLoading.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/ambience/BackgroundMusic.h"
#include "game/framework/ambience/RadioManager.h"
#include "game/framework/ambience/RadioStation.h"
#include "game/framework/benchmark/PerformanceDetecting.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/scenes/SceneController.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/sound/SoundManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/preview/ShopPictures.h"
#include "game/traffic/TrafficDriver.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleController.h"

#include <functional>
#include <malloc.h>
#include <optional>
#include <vector>

using namespace Testing;

namespace {

class Flow : public Playtest {
protected:
    bool Loaded(const std::string& name) {
        Engine::Scene* scene = Game().GetWorld().FindScene(name);
        return scene && scene->IsLoaded();
    }
    bool LoadingScreenShown() { return ScreenShows("Getting the city ready"); }
    bool WorldIsOpen() {
        return Loaded("Game") && Game().GetWorld().ActiveScene().Name() == "Game" && !LoadingScreenShown();
    }
    bool TemporaryCameraShown() {
        Game::SceneController* controller = Game::SceneController::Instance();
        return controller && controller->TemporaryCamera->ActiveSelf();
    }
    /// The menu of a returning player on a device that was measured before: the first scene passes straight on.
    void StartInMenu() {
        Start("Boot");
        Game::BaseProfile::SetPerformanceDetected(true);
        WaitForScene("Menu");
        Seconds(0.5); // the menu's panel eases in
    }
    void ExpectSectorsFollowTheWorldCamera() {
        Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->Owner().GetScene()->Name(), "Game");
        Engine::Vec3 centre = Game::SectorManager::Instance().DynamicWorldCenter();
        EXPECT_LT(Engine::Math::Length(centre - camera->GetTransform().Position()), 0.01f);
    }
};

TEST_F(Flow, AFirstLaunchMeasuresTheDeviceFromTheMenuAndTheNextGoesStraightToIt) {
    Start("Menu");
    Frames(1);
    EXPECT_FALSE(ScreenShows("Main menu")) << "an unmeasured device does not see the menu's panel";
    EXPECT_TRUE(ScreenShows("Loading"));
    Screenshot("flow-first-launch-loading");
    ASSERT_TRUE(RunUntil([&] { return Loaded("PerformanceDetecting"); }, std::chrono::seconds(3)));
    Seconds(2);
    EXPECT_TRUE(ScreenShows("%"));
    Screenshot("flow-benchmark");
    ASSERT_TRUE(
        RunUntil([&] { return !Loaded("PerformanceDetecting") && ScreenShows("Main menu"); }, std::chrono::seconds(8)))
        << "the benchmark takes a few seconds and returns to the menu";
    EXPECT_TRUE(Game::BaseProfile::PerformanceDetected());
    int level = Game::QualityManager::QualityLevel();
    ASSERT_GE(level, 6);
    ASSERT_LE(level, 9);
    const int farClips[] = {180, 250, 450, 650};
    EXPECT_EQ(Game::QualityManager::FarClipPlane(), farClips[level - 6]);

    Relaunch();
    WaitForScene("Menu");
    Seconds(2);
    EXPECT_FALSE(Loaded("PerformanceDetecting"));
    EXPECT_TRUE(ScreenShows("Main menu"));
    EXPECT_EQ(Game::QualityManager::QualityLevel(), level);
    Screenshot("flow-menu");
}

TEST_F(Flow, TheEnterKeyWorksThePlayButtonThatShowsIt) {
    StartInMenu();
    TapKey("Return"); // as the keyboard names it
    ASSERT_TRUE(RunUntil([&] { return WorldIsOpen(); }, std::chrono::seconds(6)));
}

TEST_F(Flow, PlayOpensTheWorldBehindTheLoadingScreen) {
    StartInMenu();
    Screenshot("flow-menu-wide");
    Tap("PlayButton");
    ASSERT_TRUE(RunUntil([&] { return Loaded("StaticScene"); }, std::chrono::seconds(3)));
    EXPECT_TRUE(Loaded("Game")) << "the world comes first, its controller beside it";
    EXPECT_TRUE(LoadingScreenShown());
    Screenshot("flow-loading");
    ASSERT_TRUE(RunUntil([&] { return WorldIsOpen(); }, std::chrono::seconds(3)));
    EXPECT_FALSE(TemporaryCameraShown());
    EXPECT_FALSE(Loaded("Menu"));
    ExpectSectorsFollowTheWorldCamera();
    Seconds(3.5);
    Screenshot("flow-world");
}

TEST_F(Flow, PlayOnAnUnmeasuredDeviceMeasuresItBeforeTheWorldOpens) {
    Start("Menu");
    Engine::SceneLoading::Load("Game", Engine::LoadMode::Single); // as the menu's play switch does
    ASSERT_TRUE(RunUntil([&] { return Loaded("PerformanceDetecting"); }, std::chrono::seconds(3)));
    EXPECT_FALSE(Loaded("Game")) << "the world waits for the measurement";
    EXPECT_TRUE(LoadingScreenShown());
    ASSERT_TRUE(RunUntil([&] { return WorldIsOpen(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(Game::BaseProfile::PerformanceDetected());
    EXPECT_FALSE(Loaded("PerformanceDetecting"));
    ExpectSectorsFollowTheWorldCamera();
}

TEST_F(Flow, ANewGameForgetsProgressKeepsSettingsAndReopensTheWorld) {
    StartInMenu();
    Tap("PlayButton");
    ASSERT_TRUE(RunUntil([&] { return WorldIsOpen(); }, std::chrono::seconds(5)));
    Game::QualityManager::ChangeQuality(8, false);
    Game::BaseProfile::StoreValue(true, "SkipTraining"); // the game only reads it: a kept profile may hold it
    constexpr int boughtItem = 7;
    Game::ShopManager::SetBIValue(boughtItem, 1);
    // The gangs' standing is kept from game to game; a new game starts it afresh.
    Game::FactionsManager& factions = Game::FactionsManager::Instance();
    const Game::Relations gangAtFirst = factions.GetRelations(Game::Faction::Player, Game::Faction::Gang);
    factions.ChangePlayerRelations(Game::Faction::Gang, gangAtFirst == Game::Relations::Hostile
                                                            ? Game::Relations::Friendly
                                                            : Game::Relations::Hostile);
    factions.SavePlayerRelations();
    Game::SceneController::RestartGame(nullptr);
    EXPECT_FALSE(Game::BaseProfile::SkipTraining()) << "progress is gone at once";
    EXPECT_FALSE(Game::ShopManager::HasBIValue(boughtItem)) << "and so is what was bought";
    EXPECT_EQ(Game::QualityManager::QualityLevel(), 8);
    EXPECT_TRUE(Game::BaseProfile::PerformanceDetected());
    Frames(1); // the screen shows what the restart did only once a frame is drawn
    EXPECT_TRUE(LoadingScreenShown());
    bool panelStayed = true, cameraStayed = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            bool back = Loaded("Game") && Game().GetWorld().ActiveScene().Name() == "Game";
            if (!back) {
                panelStayed = panelStayed && LoadingScreenShown();
                cameraStayed = cameraStayed && TemporaryCameraShown();
            }
            return back && !LoadingScreenShown();
        },
        std::chrono::seconds(5)));
    EXPECT_TRUE(panelStayed) << "the loading screen shows until the world is back";
    EXPECT_TRUE(cameraStayed) << "the temporary camera goes only at the end";
    EXPECT_FALSE(TemporaryCameraShown());
    ExpectSectorsFollowTheWorldCamera();
    EXPECT_EQ(Game::FactionsManager::Instance().GetRelations(Game::Faction::Player, Game::Faction::Gang), gangAtFirst)
        << "the gangs stand toward the hero as at the first start";
}

// The heap in use, in megabytes: what the game's objects hold, not what the allocator keeps for later.
double HeapInUse() {
    struct mallinfo2 heap = ::mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1048576.0;
}

// A world's heaviest addition after its start is the shop's first opening, which draws every entry's picture
// from its model. The first world also fills what the game keeps for the whole run (parsed assets, meshes,
// shader variants); from the second on, each new game must leave behind nothing of the world before.
TEST_F(Flow, NewGamesFromTheMenuEachWithTheShopsPicturesKeepNothingOfTheWorldBefore) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps its own accounts";
#endif
    StartInMenu();
    auto playAWorld = [&] {
        ASSERT_TRUE(RunUntil([&] { return WorldIsOpen(); }, std::chrono::seconds(10)));
        // The shop's key works as a tap on its button would, once nothing lies over the button.
        ASSERT_TRUE(
            RunUntil([&] { return Engine::Ui::FindControl("OpenShop").has_value(); }, std::chrono::seconds(10)));
        TapKey("P");
        ASSERT_TRUE(RunUntil(
            [&] {
                Game::ShopPictures* pictures = Game::ShopPictures::Instance();
                return pictures && pictures->Finished();
            },
            std::chrono::seconds(10)))
            << "the shop took its pictures";
        TapKey("Escape");
        Seconds(0.5);
    };
    auto newGameFromTheMenu = [&] {
        TapKey("Escape");
        Seconds(0.4);
        Tap("Exit");
        Frames(2);
        Tap("Yes");
        WaitForScene("Menu");
        Seconds(0.5);
        Tap("NewGameButton");
        Frames(2);
        Tap("Yes");
    };
    Tap("PlayButton");
    playAWorld();
    std::vector<double> inUse;
    for (int game = 0; game < 3 && !HasFatalFailure(); ++game) {
        newGameFromTheMenu();
        playAWorld();
        inUse.push_back(HeapInUse());
    }
    ASSERT_EQ(inUse.size(), 3u);
    EXPECT_NEAR(inUse[1], inUse[0], 4) << "megabytes in use after the second and the third new game";
    EXPECT_NEAR(inUse[2], inUse[0], 4) << "megabytes in use after the second and the fourth new game";
}

TEST_F(Flow, AScreenshotGoesToTheDataFolderAtTheSizeAsked) {
    StartInMenu();
    std::string path = Game::GameplayUtils::PerformScreenshot(2);
    ASSERT_FALSE(path.empty());
    std::filesystem::path file(path);
    EXPECT_EQ(file.parent_path(), DataFolder());
    std::string name = file.filename().string();
    EXPECT_EQ(name.rfind("screen-2560x1440-", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("screen-2560x1440-yyMMdd-hhmmss.png").size()) << name;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(Game::GameplayUtils::PerformScreenshot(0).find("screen-1280x720-") != std::string::npos)
        << "at least once the screen";
}

TEST_F(Flow, ASlowDeviceMayPlayAnywayFromTheBenchmarksPanel) {
    Start("Menu");
    ASSERT_TRUE(RunUntil([&] { return Loaded("PerformanceDetecting"); }, std::chrono::seconds(3)));
    Frames(1);
    auto* benchmark = Game().GetWorld().Find<Game::PerformanceDetecting>();
    ASSERT_NE(benchmark, nullptr);
    benchmark->Conclude(12); // as a slow device would score
    Seconds(0.5);
    EXPECT_TRUE(ScreenShows("slow side"));
    Screenshot("flow-too-slow");
    Seconds(3);
    EXPECT_TRUE(Loaded("PerformanceDetecting")) << "the player chooses";
    Tap("PlayAnywayButton");
    ASSERT_TRUE(
        RunUntil([&] { return !Loaded("PerformanceDetecting") && ScreenShows("Main menu"); }, std::chrono::seconds(3)));
    EXPECT_TRUE(Game::BaseProfile::PerformanceDetected());
    EXPECT_EQ(Game::QualityManager::QualityLevel(), 6);
}

} // namespace

namespace {

using RadioPlaytest = WorldPlaytest;

TEST_F(RadioPlaytest,
       ACarRadioNamesItsStationSwitchesOnReleaseResumesAStationComesBackAfterATimedQuestAndStopsWhenTheHeroGetsOut) {
    StartInWorld({1280, 720}, 3.5,
                 [] { return !Engine::World::Current().FindAll<Game::Vehicle::DrivableCar>().empty(); });
    Game::Vehicle::DrivableCar* car = Engine::World::Current().FindAll<Game::Vehicle::DrivableCar>().front();
    GetInto(*car);
    Frames(2);
    Game::RadioManager* radio = Game::RadioManager::Instance();
    ASSERT_NE(radio, nullptr);
    ASSERT_TRUE(radio->IsPlaying()) << "a car with a radio turns it on";
    Engine::AudioSource* source = Game::BackgroundMusic::Instance()->GetAudioSource();
    ASSERT_TRUE(source && source->IsPlaying());
    const Game::MusicList& stations = *radio->m_Stations;
    const int first = radio->CurrentStation();
    // A song is read in when its station comes on and let go after: only the one on air is in memory.
    auto songsInMemory = [&] {
        std::vector<std::string> loaded;
        for (int i = 0; i < stations.Count(); ++i)
            for (const auto& clip : stations[i].AudioClips)
                if (clip && clip->Loaded()) loaded.push_back(clip->Name());
        return loaded;
    };
    EXPECT_EQ(songsInMemory(), std::vector<std::string>{source->Clip->Name()});
    EXPECT_TRUE(radio->RadioPanel->ActiveInHierarchy());
    EXPECT_TRUE(ScreenShows(stations[first].Name)) << "the panel and the feed name the station";
    Seconds(2); // the hero settles into the seat
    Screenshot("radio-in-the-taxi");

    source->SetTime(5); // well inside the clip, so that it is still playing when the station comes back
    PressKey("R");
    Seconds(1);
    EXPECT_EQ(radio->CurrentStation(), first) << "holding the control changes nothing";
    const float leftAt = source->Time();
    ReleaseKey("R");
    Frames(2);
    const int second = radio->CurrentStation();
    EXPECT_EQ(second, (first + 1) % stations.Count()) << "releasing it switches to the next station";
    EXPECT_TRUE(ScreenShows(stations[second].Name));
    EXPECT_EQ(songsInMemory(), std::vector<std::string>{source->Clip->Name()}) << "the first station's song went";

    Seconds(10);
    for (int i = 1; i < stations.Count(); ++i) TapKey("R");
    Frames(2);
    ASSERT_EQ(radio->CurrentStation(), first);
    EXPECT_NEAR(source->Time(), leftAt + 10, 0.5f) << "the first station resumes as if it had played on";

    // A tap quicker than a frame switches too, of the key as of the button.
    PressKey("R");
    ReleaseKey("R");
    Frames(2);
    EXPECT_EQ(radio->CurrentStation(), second) << "a quick tap of the key";
    std::optional<Engine::Vec2> button = Engine::Ui::FindControl("Radio");
    ASSERT_TRUE(button);
    FingerDown(1, *button);
    FingerUp(1, *button);
    Frames(2);
    EXPECT_EQ(radio->CurrentStation(), (second + 1) % stations.Count()) << "a quick tap of the button";

    // A race against the clock takes the music over; when it is over, the driver's radio comes back on.
    Game::BackgroundMusic::Instance()->PlayTimeQuestClip();
    EXPECT_FALSE(radio->IsPlaying());
    Game::BackgroundMusic::Instance()->StopTimeQuestClip();
    EXPECT_TRUE(radio->IsPlaying()) << "the hero still sits in a car with a radio";
    EXPECT_TRUE(source->IsPlaying());

    ASSERT_TRUE(RunUntil(
        [&] {
            return Game::Character::PlayerInteractionsManager::Instance()->GetOutVehicleButton->ActiveInHierarchy();
        },
        std::chrono::seconds(6)));
    Frames(1);
    Tap("GetOutButton");
    ASSERT_TRUE(RunUntil([&] { return !Game::Character::PlayerInteractionsManager::Instance()->IsInVehicle(); },
                         std::chrono::seconds(6)));
    EXPECT_FALSE(radio->IsPlaying());
    EXPECT_FALSE(source->IsPlaying()) << "getting out stops the radio";
    EXPECT_TRUE(songsInMemory().empty());
    EXPECT_FALSE(radio->RadioPanel->ActiveInHierarchy());
}

} // namespace

namespace {

class WorldSoundTable;

// A sound that plays on in the world, and what it follows: a sound of the world follows the sound slider and
// falls silent in the pause; music follows the music slider and plays on through the pause.
struct WorldSound {
    const char* Name;
    Engine::AudioSource* (WorldSoundTable::*Start)(); ///< puts the hero where the sound plays, gives its source
    bool Music;
    /// For short sounds played over their source (shots), the level of that source against its slider, at
    /// which each sounds whatever else plays; 0 for a lasting sound that sets its own level.
    float Level = 0;
    friend void PrintTo(const WorldSound& sound, std::ostream* out) { *out << sound.Name; }
};

class WorldSoundTable : public WorldPlaytest, public testing::WithParamInterface<WorldSound> {
public:
    Engine::AudioSource* CarEngine() { return InACar(false); }
    Engine::AudioSource* Radio() { return InACar(true); }
    // The tank stands in the depot's yard; the hero idles its engine until the level has settled.
    Engine::AudioSource* TankEngine() {
        StartInWorld({1280, 720}, 3.5);
        Engine::SceneObject* spot = Engine::World::Current().FindObject("Vehicles/DepotTank");
        if (!spot) return nullptr;
        const Engine::Vec3 at = spot->GetTransform().Position();
        player->GetTransform().SetPosition(at - spot->GetTransform().Right() * 6.0f + Engine::Vec3(0, 0.5f, 0));
        player->Get<Engine::RigidBody>()->SetVelocity(Engine::Vec3(0));
        Game::Vehicle::DrivableTank* tank = nullptr;
        RunUntil(
            [&] {
                for (auto* found : Engine::World::Current().FindAll<Game::Vehicle::DrivableTank>())
                    if (found->Owner().ActiveInHierarchy() &&
                        Engine::Math::Distance(found->GetTransform().Position(), at) < 3)
                        tank = found;
                return tank != nullptr;
            },
            std::chrono::seconds(10));
        if (!tank) return nullptr;
        GetInto(*tank);
        Seconds(3);
        auto* controller = dynamic_cast<Game::Vehicle::TankController*>(tank->Controller());
        return controller ? controller->EngineRunningAudioSource.Get() : nullptr;
    }
    // Hovering high over the street, where the thin air is heard even standing still.
    Engine::AudioSource* FlyWind() {
        StartInWorld();
        TapKey("V");
        if (!RunUntil([&] { return player->AnimController()->IsSuperFlying(); }, std::chrono::seconds(1)))
            return nullptr;
        player->GetTransform().SetPosition(player->GetTransform().Position() + Engine::Vec3(0, 40, 0));
        player->Get<Engine::RigidBody>()->SetVelocity(Engine::Vec3(0));
        Seconds(1);
        return player->WindAudioSource.Get();
    }
    // Hovering a metre over the street and still, where the wind is all but silent, the hero fires his pistol.
    Engine::AudioSource* Shot() {
        StartInWorld();
        TapKey("V");
        if (!RunUntil([&] { return player->AnimController()->IsSuperFlying(); }, std::chrono::seconds(1)))
            return nullptr;
        auto* weapons = player->Get<Game::WeaponController>();
        weapons->ChooseSlot(2);
        Seconds(1);
        auto* gun = dynamic_cast<Game::RangedWeapon*>(weapons->CurrentWeapon());
        if (!gun) return nullptr;
        const int loaded = gun->AmmoInCartridgeCount();
        Engine::InputRegistry::Current().SetButton("Fire", true);
        const bool fired = RunUntil([&] { return gun->AmmoInCartridgeCount() < loaded; }, std::chrono::seconds(2));
        Engine::InputRegistry::Current().SetButton("Fire", false);
        return fired ? weapons->AudioSource.Get() : nullptr;
    }
    // Walking from the seafront's middle toward its rim: the open sea has swelled and is fading again.
    Engine::AudioSource* OpenSea() {
        StartInWorld();
        Engine::SceneObject* zone = Engine::World::Current().FindObject("OpenSeaAmbience");
        if (!zone) return nullptr;
        const Engine::Vec3 middle = zone->GetTransform().Position();
        player->GetTransform().SetPosition(OnGround(middle + Engine::Vec3(-40, 0, 0)));
        player->Get<Engine::RigidBody>()->SetKinematic(true);
        Seconds(6);
        player->GetTransform().SetPosition(OnGround(middle + Engine::Vec3(-96, 0, 0)));
        Seconds(1);
        Engine::SceneObject* emitter = Engine::World::Current().FindObject("AudioSorses/OpenSeaAmbience_0");
        return emitter ? emitter->Get<Engine::AudioSource>() : nullptr;
    }

private:
    Engine::AudioSource* InACar(bool radio) {
        StartInWorld({1280, 720}, 3.5,
                     [] { return !Engine::World::Current().FindAll<Game::Vehicle::DrivableCar>().empty(); });
        GetInto(*Engine::World::Current().FindAll<Game::Vehicle::DrivableCar>().front());
        Seconds(1);
        auto* car = dynamic_cast<Game::Vehicle::DrivableCar*>(
            Game::Character::PlayerInteractionsManager::Instance()->LastDrivableVehicle.Get());
        if (radio) return Game::BackgroundMusic::Instance()->GetAudioSource();
        return car && car->Controller() ? car->Controller()->EngineAudioSource.Get() : nullptr;
    }
};

TEST_P(WorldSoundTable, FollowsItsSliderAndThePause) {
    const WorldSound& row = GetParam();
    Engine::AudioSource* source = (this->*row.Start)();
    ASSERT_TRUE(source && (row.Level > 0 || source->IsPlaying())) << "the sound plays";
    Engine::Ref<Engine::AudioSource> heard = source;
    ASSERT_GT(source->Volume, 0);
    if (row.Level > 0) {
        EXPECT_NEAR(source->Volume, row.Level * Game::SoundManager::instance().GetSoundValue(), 0.01f)
            << "at its slider's level";
        EXPECT_FLOAT_EQ(source->Pitch, 1);
    }
    std::vector<Engine::Ref<Engine::AudioSource>> traffic;
    for (Game::TrafficDriver* driver : Engine::World::Current().FindAll<Game::TrafficDriver>())
        if (driver->EngineAudioSource) traffic.emplace_back(driver->EngineAudioSource.Get());
    // The level a tenth of a second after a change, against the level just before it: a level that eases or
    // fades moves by a few hundredths meanwhile.
    auto after = [&](const std::function<void()>& change) {
        const float before = heard ? heard->Volume : 0;
        change();
        Seconds(0.1);
        return std::pair{heard ? heard->Volume : -1, before};
    };
    auto near = [](std::pair<float, float> level, float factor) {
        return std::abs(level.first - level.second * factor) <= level.second * 0.1f;
    };

    Game::SoundManager& sound = Game::SoundManager::instance();
    const float volume = sound.GetSoundValue(), music = sound.GetMusicValue();
    auto own = [&](float factor) {
        return [&, factor] { row.Music ? sound.SetMusicValue(music * factor) : sound.SetSoundValue(volume * factor); };
    };
    auto other = [&](float factor) {
        return [&, factor] { row.Music ? sound.SetSoundValue(volume * factor) : sound.SetMusicValue(music * factor); };
    };
    EXPECT_TRUE(near(after(own(0.5f)), 0.5f)) << "half its slider, half the sound";
    EXPECT_TRUE(near(after(own(1)), 2)) << "and back";
    EXPECT_TRUE(near(after(other(0.5f)), 1)) << "the other slider leaves it";
    after(other(1));

    const float paused = heard->Volume;
    TapKey("Escape");
    ASSERT_TRUE(RunUntil([] { return Game::GameplayUtils::OnPause(); }, std::chrono::seconds(2)));
    Frames(30); // whatever steps in the frame while the world stands still must not bring it back
    ASSERT_TRUE(heard);
    if (row.Music) {
        EXPECT_TRUE(heard->IsPlaying());
        EXPECT_NEAR(heard->Volume, paused, paused * 0.1f) << "music plays on through the pause";
    } else {
        EXPECT_EQ(heard->Volume, 0) << "the paused world is silent";
    }
    for (auto& engine : traffic)
        if (engine) {
            EXPECT_EQ(engine->Volume, 0) << engine->Owner().DebugName();
        }
    TapKey("Escape");
    ASSERT_TRUE(RunUntil([] { return !Game::GameplayUtils::OnPause(); }, std::chrono::seconds(2)));
    Seconds(0.1);
    ASSERT_TRUE(heard);
    EXPECT_TRUE(row.Level > 0 || heard->IsPlaying());
    EXPECT_NEAR(heard->Volume, paused, paused * 0.1f) << "back after the pause";
}

INSTANTIATE_TEST_SUITE_P(World, WorldSoundTable,
                         testing::Values(WorldSound{"CarEngine", &WorldSoundTable::CarEngine, false},
                                         WorldSound{"Radio", &WorldSoundTable::Radio, true},
                                         WorldSound{"TankEngine", &WorldSoundTable::TankEngine, false},
                                         WorldSound{"FlyWind", &WorldSoundTable::FlyWind, false},
                                         WorldSound{"OpenSea", &WorldSoundTable::OpenSea, false},
                                         WorldSound{"Shot", &WorldSoundTable::Shot, false, 1}),
                         [](const testing::TestParamInfo<WorldSound>& row) { return std::string(row.param.Name); });

} // namespace
