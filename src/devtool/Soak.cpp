// The soak: a player who presses anything. Each action is one of what a phone or a keyboard can do (hold
// movement keys, look with the mouse, press a bound key, tap whatever control is on the screen, drag a finger
// across the stick's side), lasting a random moment. Between actions the run watches for what a player must
// never meet: an error in the log, a hero who is not a finite point or has fallen under the world, a hero out
// of play for good, traffic above its caps, a pool refill queue without end, memory that keeps growing.
//
// Random presses alone would keep the hero near where he starts, so every so often the run takes a turn as a
// player with a purpose would: it rides to a district it has not seen (arriving as the metro sets a rider
// down), walks up to a vehicle of a kind it has not driven and presses the get-in key, falls to a lethal
// hit, or leaves for the main menu and starts a new game there by its buttons. A long run that never reached
// every district, a vehicle, a death, a new game and the shop's pictures fails as well: it would have proven nothing,
// and so does a run that took every kind of turn without reaching one of them.
//
// A short run (the one CI makes) bounds its random stay in the screens outside the world, and takes its turns
// more often, so that most of its time is played in the world and it still meets a death, a new game and a
// relaunch.

#include "devtool/Soak.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "game/damage/DamageType.h"
#include "game/framework/pools/PoolManager.h"
#include "game/interface/shop/preview/ShopPictures.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include "engine/core/Log.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime answers this; the compiler that builds with it need not ship its headers.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace DevTool {

namespace {

constexpr float Step = Engine::Time::FixedStep;
constexpr float UnderTheWorld = -100;  ///< metres: the sea floor is far above this
constexpr double OutOfPlayLimit = 90;  ///< seconds a hero may stay dead or lost before it counts as for good
constexpr double OverCapLimit = 30;    ///< seconds traffic may stay above its cap after the cap was lowered
constexpr size_t FillQueueLimit = 256; ///< pool refill requests waiting at once
/// Memory is judged part against part. The game keeps what it loads as it first meets a thing: a district, a
/// vehicle kind, the shop's pictures (the first world that shows them, and once more the next), so its level
/// steps up as a run meets them and a late first meeting lifts it late. The first part runs from the warm-up
/// until the run has met each kind of thing once (every district, a vehicle, a death, a new game, the shop's
/// pictures), and at least to half the run; its highest reading is the level the game holds. Memory that climbs
/// with time or with each world load lifts the rest of the run above that by more than a late meeting can.
constexpr double MemoryWarmUp = 180;   ///< seconds of play before readings count: the first world is still loading
constexpr double MemoryGrowthMb = 64;  ///< how far the rest of the run may rise above the first part's highest
constexpr double FullCoverage = 10;    ///< minutes from which a run must have reached every kind of turn
constexpr double BackOnFootLimit = 40; ///< seconds a travel turn waits for the hero to be back on foot
constexpr double WayInLimit = 60;      ///< seconds the run gives the screens' buttons to bring it into the world
constexpr int StuckMoves = 40;         ///< moves in a row, in the running world, that leave the hero in place
constexpr int CoveredMoves = 150;      ///< moves in a row, in the running world, with the move stick covered
/// The turns with a purpose in their order: 0 rides to a district, 1 drives a vehicle, 2 dies, 3 starts a new
/// game, 4 looks through the shop. Every other turn travels.
constexpr int TurnRotation[] = {0, 1, 0, 4, 0, 3, 0, 2, 0, 3};
constexpr double ShopPicturesLimit = 20; ///< seconds the shop may take for the pictures of its entries

/// Keys the bindings read, by the device's names; movement keys are held by their own action.
const char* const BoundKeys[] = {"Space", "Left Shift", "Left Ctrl", "C", "Q", "V",      "G", "E", "T",
                                 "F",     "B",          "Tab",       "M", "P", "Escape", "R", "Z", "X"};
const char* const MoveKeys[] = {"W", "A", "S", "D"};

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The memory whose growth fails a run. Under the address sanitizer the resident figure also holds the freed
/// memory it keeps back to catch late uses, and its shadow of every page it has handed out, which climb for
/// reasons of their own; there the game's live heap is judged instead.
double JudgedMegabytes(double residentMb) {
#if defined(__SANITIZE_ADDRESS__)
    (void)residentMb;
    return double(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    return residentMb;
#endif
}

bool Finite(Engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Soak {
public:
    explicit Soak(const SoakOptions& options)
        : options_(options), random_(options.Seed),
          folder_(std::filesystem::temp_directory_path() /
                  fmt::format("meridian-soak-{}-{}", ::getpid(), options.Seed)) {}

    ~Soak() {
        runtime_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    int Run() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::filesystem::remove_all(folder_);
        errorsBefore_ = Engine::Log::ErrorCount();
        double perLaunch = options_.Minutes * 60 / std::max(1, options_.Launches);
        for (int launch = 0; launch < std::max(1, options_.Launches) && !failure_; ++launch) {
            if (!Boot()) return Report();
            int loadsBefore = worldLoads_;
            double end = played_ + perLaunch;
            while (played_ < end && !failure_) {
                if (runtime_->QuitRequested()) {
                    Note("the game quit; launching again");
                    if (!Boot()) return Report();
                }
                if (InTheWorld() && played_ - lastTurn_ >= options_.TurnEvery) {
                    lastTurn_ = played_;
                    TakeTurn();
                } else if (options_.MenuSeconds > 0 && outside_ >= options_.MenuSeconds)
                    MakeForTheWorld();
                else
                    Act();
            }
            ReleaseAll();
            if (options_.MenuSeconds > 0 && worldLoads_ == loadsBefore && !failure_)
                Fail(fmt::format("launch {} never reached the world", launch + 1));
            ++launches_;
        }
        return Report();
    }

private:
    bool Boot() {
        runtime_.reset();
        Engine::RuntimeOptions runtime;
        runtime.DataDir = folder_;
        runtime.Size = {1280, 720};
        runtime.Driven = true;
        runtime.DrawFrames = false;
        runtime.Seed = random_();
        runtime.FirstScene = "Boot"; // as the game itself starts: the policy, the benchmark, the menu
        auto started = Engine::Runtime::Start(runtime);
        if (!started) {
            Fail("the game did not start: " + started.Error);
            return false;
        }
        runtime_ = std::move(started.Value);
        held_.clear();
        outOfPlay_ = 0;
        outside_ = 0;
        return true;
    }

    // ----- turns with a purpose -----

    void TakeTurn() {
        int turn = TurnRotation[turns_++ % std::size(TurnRotation)];
        if (turn == 0) {
            // A ride that could not set off, or that a new game or a panel swallowed, is taken again next turn.
            if (!RideToADistrict() && ++rideRetries_ <= 2)
                --turns_;
            else
                rideRetries_ = 0;
        } else if (turn == 1)
            DriveAVehicle();
        else if (turn == 2)
            Die();
        else if (turn == 3)
            StartANewGame();
        else
            BrowseTheShop();
    }

    Game::Character::Player* Hero() {
        auto* players = Game::Character::PlayerManager::Instance();
        return players ? players->Player.Get() : nullptr;
    }

    const Art::City::CityLayout& City() {
        if (!city_) {
            Art::City::CityDescription description;
            city_.emplace();
            if (Art::City::CityDescription::Load("city/Island", description))
                *city_ = Art::City::BuildLayout(description);
        }
        return *city_;
    }

    /// True when the hero arrived in the district.
    bool RideToADistrict() {
        const Art::City::CityLayout& city = City();
        auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
        Game::Character::Player* hero = Hero();
        if (city.Description.Districts.empty() || !interactions || !hero || !BackOnFoot()) return false;
        // The first district not seen yet, else any; a named place of it to arrive at.
        int districts = int(city.Description.Districts.size());
        int district = int(random_() % size_t(districts));
        for (int d = 0; d < districts; ++d)
            if (!districtsSeen_.contains(d)) {
                district = d;
                break;
            }
        std::vector<Engine::Vec3> places;
        for (const Art::City::Place& place : city.Places)
            if (city.DistrictAt({place.Position.x, place.Position.z}) == district) places.push_back(place.Position);
        if (places.empty()) return false;
        Engine::Vec3 at = places[random_() % places.size()];
        Note(fmt::format("ride to {} at ({:.0f}, {:.0f})", city.Description.Districts[size_t(district)].Name, at.x,
                         at.z));
        interactions->TeleportPlayerToPosition(at + Engine::Vec3(0, 0.5f, 0));
        for (int frame = 0; frame < 300 && !failure_ && InTheWorld(); ++frame) {
            Frame();
            if (Game::Character::Player* rider = Hero();
                rider && Engine::Math::Distance(rider->GetTransform().Position(), at) < 10) {
                Play(1);
                return true;
            }
        }
        return false;
    }

    void DriveAVehicle() {
        auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
        if (!interactions || !Hero() || !BackOnFoot()) return;
        Game::Character::Player* hero = Hero();
        // The nearest of the kinds driven least, standing still and empty.
        Game::Vehicle::DrivableVehicle* pick = nullptr;
        Engine::Vec3 from = hero->GetTransform().Position();
        auto rank = [&](Game::Vehicle::DrivableVehicle* v) {
            return std::pair(driven_[int(v->GetVehicleType())],
                             Engine::Math::Distance(v->GetTransform().Position(), from));
        };
        for (auto* vehicle : runtime_->GetWorld().FindAll<Game::Vehicle::DrivableVehicle>()) {
            if (!vehicle->IsActiveAndEnabled() || vehicle->Controller() || !vehicle->VehiclePoints.EnterPoint(0))
                continue;
            if (!pick || rank(vehicle) < rank(pick)) pick = vehicle;
        }
        if (!pick) return;
        Engine::Transform& body = pick->GetTransform();
        Engine::Vec3 spot = pick->VehiclePoints.EnterPoint(0)->Position() - body.Right() * 1.2f;
        Note(fmt::format("walk up to a vehicle of kind {} and get in", int(pick->GetVehicleType())));
        interactions->TeleportPlayerToPosition(spot + Engine::Vec3(0, 0.3f, 0),
                                               Engine::Math::LookRotation(body.Right()));
        Play(1);
        Key("F", true);
        Play(0.1);
        Key("F", false);
        Play(4);
    }

    /// Brings the hero back on his feet as a player would before setting off: waits for a dead hero to come
    /// back, closes a panel that pauses the game, and gets out of a vehicle by its key (a helicopter offers its
    /// way out only some seconds after take-off, a fast car throws him down first). False when he is not back.
    bool BackOnFoot() {
        auto standing = [&] {
            auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
            auto* players = Game::Character::PlayerManager::Instance();
            Game::Character::Player* hero = InTheWorld() ? Hero() : nullptr;
            return hero && interactions && Engine::Time::Scale() > 0 && hero->IsActiveAndEnabled() && !hero->IsDead() &&
                   !interactions->IsInVehicle() && !hero->CurrentRagdoll() && !(players && players->IsGettingInOrOut());
        };
        bool noted = false;
        for (int tries = 0; tries < int(BackOnFootLimit * 2) && !failure_ && InTheWorld(); ++tries) {
            if (standing()) return true;
            Game::Character::Player* hero = Hero();
            auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
            if (!hero) return false;
            if (!hero->IsDead() && Engine::Time::Scale() <= 0) {
                PressKey("Escape");
            } else if (!hero->IsDead() && interactions && interactions->IsPossibleGetOut() && tries % 6 == 0) {
                if (!noted) Note("get out of the vehicle");
                noted = true;
                PressKey("F");
            } else
                Play(0.5);
        }
        return standing();
    }

    void Die() {
        Game::Character::Player* hero = Hero();
        if (!hero || hero->IsDead()) return;
        Note("take a lethal hit");
        Engine::Vec3 at = hero->GetTransform().Position();
        hero->OnHit(Game::DamageType::Instant, nullptr, 1e6f, at, Engine::Math::Down, 0);
        Play(0.5);
    }

    /// Opens the shop, waits while it takes its entries' pictures, looks at every tab and closes it again.
    void BrowseTheShop() {
        if (!Hero() || !BackOnFoot()) return;
        ReleaseAll();
        Note("look through the shop");
        PressKey("P");
        Engine::Ui::UncoveredControls(controls_);
        std::vector<std::string> tabs;
        for (const auto& [name, at] : controls_)
            if (name.starts_with("Tab") && std::find(tabs.begin(), tabs.end(), name) == tabs.end())
                tabs.push_back(name);
        Game::ShopPictures* pictures = Game::ShopPictures::Instance();
        if (tabs.empty() || !pictures) return; // a panel or the daily bonus kept the shop shut
        for (int frame = 0; frame < int(ShopPicturesLimit * 60) && !failure_ && !pictures->Finished(); ++frame) Frame();
        if (!failure_ && !pictures->Finished())
            Fail(fmt::format("the shop's pictures were not all taken in {:.0f} s", ShopPicturesLimit));
        for (const std::string& tab : tabs) TapNamed(tab);
        PressKey("Escape");
    }

    /// Taps a control by name when it is on the screen and uncovered; false when it is not.
    bool TapNamed(const std::string& control) {
        Engine::Ui::UncoveredControls(controls_);
        for (const auto& [name, at] : controls_)
            if (name == control) {
                Note("tap " + name);
                Tapped(name);
                runtime_->Events().Push(Engine::PlatformEvent::FingerDown(1, at));
                Play(0.05);
                runtime_->Events().Push(Engine::PlatformEvent::FingerUp(1, at));
                Play(0.5);
                return true;
            }
        return false;
    }

    bool InTheMenu() {
        Engine::Scene* menu = runtime_->GetWorld().FindScene("Menu");
        return menu && menu->IsLoaded() && !InTheWorld();
    }

    void PressKey(const std::string& name) {
        Key(name, true);
        Play(0.05);
        Key(name, false);
        Play(0.5);
    }

    void StartANewGame() {
        ReleaseAll();
        BackOnFoot(); // leaves from on foot, as a player would: not from a seat, nor while dead
        Note("leave for the main menu");
        // The pause key opens the pause panel, or first closes whatever panel is open. The daily bonus stays
        // over the pause panel until it is put off.
        bool left = false;
        for (int attempt = 0; attempt < 3 && !left && !failure_; ++attempt) {
            left = TapNamed("Exit");
            if (!left && !TapNamed("Later")) PressKey("Escape");
        }
        if (!left) return;
        TapNamed("Yes");
        for (int i = 0; i < 600 && !InTheMenu() && !failure_; ++i) Frame();
        if (TapNamed("NewGameButton")) TapNamed("Yes");
        for (int i = 0; i < 1200 && !InTheWorld() && !failure_; ++i) Frame();
    }

    /// Goes into the world by the screens' own buttons: accepts the policy, plays from the menu, backs out of a
    /// panel or declines a question that covers them, and waits through the benchmark and the loading.
    void MakeForTheWorld() {
        ReleaseAll();
        Note("make for the world");
        for (int tries = 0; tries < int(WayInLimit * 2) && !failure_ && !InTheWorld(); ++tries) {
            if (runtime_->QuitRequested()) break; // the main loop launches again
            if (!TapNamed("AcceptButton") && !TapNamed("PlayButton") && !TapNamed("BackButton") && !TapNamed("No"))
                Play(0.5);
        }
        outside_ = 0;
    }

    // ----- actions -----

    void Act() {
        std::uniform_real_distribution<double> unit(0, 1);
        double pick = unit(random_);
        double seconds = 0.2 + unit(random_) * 2.8;
        if (pick < 0.40) {
            Move(seconds);
        } else if (pick < 0.52) {
            Look(seconds);
        } else if (pick < 0.70) {
            PressBoundKey();
        } else if (pick < 0.78) {
            Fire(seconds);
        } else if (pick < 0.94) {
            TapControl();
        } else {
            DragStick(seconds);
        }
    }

    void Move(double seconds) {
        std::uniform_int_distribution<int> key(0, 3);
        std::vector<std::string> keys{"W"};
        if (random_() % 3 == 0) keys = {MoveKeys[key(random_)]};
        if (random_() % 3 == 0) keys.emplace_back(random_() % 2 ? "A" : "D");
        if (random_() % 3 == 0) keys.emplace_back("Left Shift");
        Note(fmt::format("hold {} for {:.1f} s", fmt::join(keys, "+"), seconds));
        Game::Character::Player* hero = InTheWorld() ? Hero() : nullptr;
        auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
        // Behind a panel over the move stick (a bonus, an offer) the keys move the hero no more than a thumb
        // would, so those moves say nothing of his control; a stick that stays covered does.
        bool onFoot =
            hero && !hero->IsDead() && Engine::Time::Scale() > 0 && interactions && !interactions->IsInVehicle();
        bool covered = !Engine::Ui::FindControl("MoveStick");
        bool judged = onFoot && seconds >= 1 && !covered;
        coveredMoves_ = onFoot && covered ? coveredMoves_ + 1 : 0;
        if (coveredMoves_ >= CoveredMoves)
            Fail(fmt::format("the move stick stayed covered for {} movements in a row", coveredMoves_));
        Engine::Vec3 from = hero ? hero->GetTransform().Position() : Engine::Vec3(0);
        for (const std::string& name : keys) Key(name, true);
        Play(seconds);
        for (const std::string& name : keys) Key(name, false);
        // Held movement that moves nothing, time after time while the world runs, is a hero out of control.
        hero = InTheWorld() ? Hero() : nullptr;
        if (!judged || !hero || hero->IsDead() || Engine::Time::Scale() <= 0) return;
        stuckMoves_ = Engine::Math::Distance(hero->GetTransform().Position(), from) < 0.5f ? stuckMoves_ + 1 : 0;
        if (stuckMoves_ >= StuckMoves)
            Fail(fmt::format("the hero did not move for {} movements in a row", stuckMoves_));
    }

    void Look(double seconds) {
        std::uniform_real_distribution<float> speed(-12, 12);
        Engine::Vec2 delta{speed(random_), speed(random_) * 0.3f};
        Note(fmt::format("look by ({:.0f}, {:.0f}) a frame for {:.1f} s", delta.x, delta.y, seconds));
        for (int frame = 0; frame < int(seconds * 60) && !failure_; ++frame) {
            runtime_->Events().Push(Engine::PlatformEvent::Motion(delta));
            Frame();
        }
    }

    void PressBoundKey() {
        std::uniform_int_distribution<size_t> pick(0, std::size(BoundKeys) - 1);
        std::string name = BoundKeys[pick(random_)];
        double seconds = random_() % 4 == 0 ? 1.5 : 0.05;
        Note(fmt::format("press {} for {:.2f} s", name, seconds));
        Key(name, true);
        Play(seconds);
        Key(name, false);
        Play(0.1);
    }

    void Fire(double seconds) {
        Engine::MouseButton button = random_() % 4 == 0 ? Engine::MouseButton::Right : Engine::MouseButton::Left;
        Note(fmt::format("hold the {} mouse button for {:.1f} s",
                         button == Engine::MouseButton::Left ? "left" : "right", seconds));
        runtime_->Events().Push(Engine::PlatformEvent::Button(button, true));
        Play(seconds);
        runtime_->Events().Push(Engine::PlatformEvent::Button(button, false));
        Frame();
    }

    void TapControl() {
        Engine::Ui::UncoveredControls(controls_);
        if (controls_.empty()) {
            Play(0.2);
            return;
        }
        std::uniform_int_distribution<size_t> pick(0, controls_.size() - 1);
        const auto& [name, at] = controls_[pick(random_)];
        Note(fmt::format("tap {} at ({:.0f}, {:.0f})", name, at.x, at.y));
        Tapped(name);
        runtime_->Events().Push(Engine::PlatformEvent::FingerDown(1, at));
        Play(random_() % 4 == 0 ? 0.8 : 0.05);
        runtime_->Events().Push(Engine::PlatformEvent::FingerUp(1, at));
        Play(0.3);
    }

    /// A new game is confirmed by "Yes" right after the menu's new-game button; it counts once the world is back.
    void Tapped(const std::string& name) {
        if (name == "Yes" && lastTap_ == "NewGameButton") newGameConfirmed_ = true;
        lastTap_ = name;
    }

    void DragStick(double seconds) {
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        float a = angle(random_);
        Engine::Vec2 from{260, 260}, by{std::cos(a) * 120, std::sin(a) * 120};
        Note(fmt::format("drag the stick towards {:.0f} degrees for {:.1f} s", a * 57.29578f, seconds));
        runtime_->Events().Push(Engine::PlatformEvent::FingerDown(2, from));
        Frame();
        int frames = std::max(1, int(seconds * 60));
        for (int i = 1; i <= frames && !failure_; ++i) {
            Engine::Vec2 step = by * std::min(1.0f, float(i) / 12.0f);
            runtime_->Events().Push(Engine::PlatformEvent::FingerMove(2, from + step, by / 12.0f));
            Frame();
        }
        runtime_->Events().Push(Engine::PlatformEvent::FingerUp(2, from + by));
        Frame();
    }

    void Key(const std::string& name, bool down) {
        runtime_->Events().Push(Engine::PlatformEvent::KeyEvent(name, down));
        if (down)
            held_.push_back(name);
        else
            held_.erase(std::remove(held_.begin(), held_.end(), name), held_.end());
    }

    void ReleaseAll() {
        if (!runtime_) return;
        for (const std::string& name : std::vector<std::string>(held_)) Key(name, false);
    }

    void Play(double seconds) {
        for (int frame = 0; frame < std::max(1, int(seconds * 60 + 0.5)) && !failure_; ++frame) Frame();
    }

    // ----- watching -----

    void Frame() {
        runtime_->Frame(Step);
        played_ += Step;
        Watch();
    }

    bool InTheWorld() {
        Engine::Scene* game = runtime_->GetWorld().FindScene("Game");
        return game && game->IsLoaded();
    }

    void Watch() {
        if (Engine::Log::ErrorCount() != errorsBefore_) {
            Fail("an error was logged: " + Engine::Log::LastError());
            return;
        }
        CountDeaths();
        if (++frame_ % 10 != 0) return;
        if (played_ - lastMemorySample_ >= 10) SampleMemory();
        if (!InTheWorld()) {
            worldWasLoaded_ = false;
            outside_ += 10 * Step;
            return;
        }
        outside_ = 0;
        inWorld_ += 10 * Step;
        if (!worldWasLoaded_) {
            ++worldLoads_;
            if (newGameConfirmed_) ++newGames_;
            newGameConfirmed_ = false;
        }
        worldWasLoaded_ = true;
        WatchHero(10 * Step);
        WatchCaps(10 * Step);
    }

    // A dead hero lies only while the screen fades to black, ten frames or so, before he wakes at the hospital
    // behind it: a look every tenth frame could miss the whole death.
    void CountDeaths() {
        auto* players = Game::Character::PlayerManager::Instance();
        Game::Character::Player* hero = players ? players->Player.Get() : nullptr;
        bool dead = hero && hero->IsDead();
        if (dead && !wasDead_) ++deaths_;
        wasDead_ = dead;
    }

    void WatchHero(double elapsed) {
        auto* players = Game::Character::PlayerManager::Instance();
        Game::Character::Player* hero = players ? players->Player.Get() : nullptr;
        if (!hero) {
            Fail("the world has no hero");
            return;
        }
        Engine::Vec3 at = hero->GetTransform().Position();
        if (!Finite(at)) {
            Fail(fmt::format("the hero is not at a finite point ({}, {}, {})", at.x, at.y, at.z));
            return;
        }
        if (at.y < UnderTheWorld) {
            Fail(fmt::format("the hero fell under the world, to ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z));
            return;
        }
        if (Engine::Camera* camera = Engine::Camera::Main(); camera && !Finite(camera->GetTransform().Position())) {
            Fail("the camera is not at a finite point");
            return;
        }
        // Out of play: dead, or gone from the world while not seated in a vehicle, with the game running.
        auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
        bool seated = interactions && interactions->IsInVehicle();
        if (seated && interactions->LastDrivableVehicle && !wasSeated_)
            ++driven_[int(interactions->LastDrivableVehicle->GetVehicleType())];
        wasSeated_ = seated;
        if (const Art::City::CityLayout& city = City(); !city.Description.Districts.empty())
            if (int d = city.DistrictAt({at.x, at.z}); d >= 0) districtsSeen_.insert(d);
        bool playing = hero->IsActiveAndEnabled() && !hero->IsDead();
        if (Engine::Time::Scale() > 0 && !playing && !seated)
            outOfPlay_ += elapsed;
        else
            outOfPlay_ = 0;
        if (outOfPlay_ > OutOfPlayLimit)
            Fail(fmt::format("the hero has been out of play for {:.0f} s (dead {}, active {})", outOfPlay_,
                             hero->IsDead(), hero->IsActiveAndEnabled()));
    }

    void WatchCaps(double elapsed) {
        // A lowered cap stops new traffic; what is out already leaves as the hero moves away from it. So traffic
        // above its cap is a fault when, after its grace, it grows there.
        if (Game::TrafficManager* traffic = Game::TrafficManager::Instance()) {
            int cars = traffic->currentVehicleCount, people = traffic->currentPedestrianCount;
            bool grew = AboveCap(cars, traffic->MaxCountVehicles, carsOver_, elapsed) |
                        AboveCap(people, traffic->MaxCountPedestrians, peopleOver_, elapsed);
            if (grew)
                Fail(fmt::format("traffic grew above its caps: {} cars of {}, {} people of {}", cars,
                                 traffic->MaxCountVehicles, people, traffic->MaxCountPedestrians));
        }
        // Refill requests come in bursts and drain one copy at a time; a queue above its limit that is still
        // longer than a minute ago grows without end.
        if (Game::PoolManager::Exists()) {
            size_t waiting = Game::PoolManager::Instance().PendingFillRequests();
            if (played_ - lastQueueSample_ >= 60) {
                if (waiting > FillQueueLimit && waiting >= queueAtSample_)
                    Fail(fmt::format("{} pool refills are waiting, {} a minute ago", waiting, queueAtSample_));
                queueAtSample_ = waiting;
                lastQueueSample_ = played_;
            }
        }
    }

    struct OverCap {
        double Seconds = 0;
        int Least = 0; ///< the fewest seen since it went above
    };
    /// True when a count that has been above its cap for longer than the grace rose there.
    static bool AboveCap(int count, int cap, OverCap& over, double elapsed) {
        if (count <= cap) {
            over = {};
            return false;
        }
        over.Least = over.Seconds == 0 ? count : std::min(over.Least, count);
        over.Seconds += elapsed;
        return over.Seconds > OverCapLimit && count > over.Least;
    }

    void SampleMemory() {
        lastMemorySample_ = played_;
        double rss = ResidentMegabytes();
        peakMb_ = std::max(peakMb_, rss);
        // Read and formatted alike with or without the log, so that the log changes nothing the run does.
        struct mallinfo2 heap = ::mallinfo2();
        Say(fmt::format("{:7.1f} s  resident {:.0f} MB (heap in use {:.0f}, free but held {:.0f}), {} world loads, "
                        "{} districts and {} vehicle kinds seen\n",
                        played_, rss, double(heap.uordblks + heap.hblkhd) / 1048576.0,
                        double(heap.fordblks) / 1048576.0, worldLoads_, districtsSeen_.size(), driven_.size()));
        if (Game::ShopPictures* pictures = InTheWorld() ? Game::ShopPictures::Instance() : nullptr;
            pictures && pictures->Finished())
            shopSeen_ = true;
        if (played_ < MemoryWarmUp) return;
        double judged = JudgedMegabytes(rss);
        if (!settledMb_) {
            firstPartMb_ = std::max(firstPartMb_, judged);
            if (played_ >= options_.Minutes * 30 && MetEverything()) settledMb_ = firstPartMb_;
            return;
        }
        if (judged > *settledMb_ + MemoryGrowthMb)
            Fail(fmt::format("memory keeps growing: {:.0f} MB at most until the run had met everything, {:.0f} MB now",
                             *settledMb_, judged));
    }

    bool MetEverything() {
        return districtsSeen_.size() == City().Description.Districts.size() && !driven_.empty() && deaths_ > 0 &&
               newGames_ > 0 && shopSeen_;
    }

    // ----- reporting -----

    /// Each action goes into the course's digest, so that two runs of a seed can be told apart by their reports.
    void Note(const std::string& action) {
        lastAction_ = action;
        std::string line = fmt::format("{:7.1f} s  {}\n", played_, action);
        for (char c : line) course_ = (course_ ^ uint8_t(c)) * 0x100000001b3ull;
        Say(line);
    }

    /// A line of the log goes straight to the output: a seed must take one course with or without the log, so
    /// the log takes nothing from the heap that a quiet run would not (the output's own buffer among it).
    void Say(const std::string& line) {
        if (!options_.Verbose) return;
        for (size_t done = 0; done < line.size();) {
            ssize_t wrote = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
            if (wrote <= 0) return;
            done += size_t(wrote);
        }
    }

    void Fail(const std::string& reason) {
        if (failure_) return;
        failure_ = fmt::format("at {}:{:04.1f} of game time, after \"{}\": {}", int(played_ / 60),
                               std::fmod(played_, 60.0), lastAction_, reason);
    }

    /// What the run must have reached: every kind of turn once it took them all, every district in a long run.
    /// Empty when it reached all of it.
    std::string Unreached() {
        bool everyTurn = turns_ >= int(std::size(TurnRotation));
        if (options_.Minutes < FullCoverage && !everyTurn) return {};
        std::vector<std::string> missing;
        if (options_.Minutes >= FullCoverage)
            for (size_t d = 0; d < City().Description.Districts.size(); ++d)
                if (!districtsSeen_.contains(int(d)))
                    missing.push_back("the district " + City().Description.Districts[d].Name);
        if (driven_.empty()) missing.push_back("a vehicle");
        if (deaths_ == 0) missing.push_back("a death");
        if (newGames_ == 0) missing.push_back("a new game");
        if (options_.Minutes >= FullCoverage && !shopSeen_) missing.push_back("the shop's pictures");
        if (options_.Minutes >= FullCoverage && !settledMb_) missing.push_back("a settled level of memory");
        return fmt::format("{}", fmt::join(missing, ", "));
    }

    int Report() {
        if (!failure_)
            if (std::string missing = Unreached(); !missing.empty()) Fail("the run never reached " + missing);
        if (failure_)
            std::fprintf(stderr, "soak failed with seed %llu %s\n", (unsigned long long)options_.Seed,
                         failure_->c_str());
        // The figures follow a failure as well, to tell whether a second run of the seed took the same course.
        // Null rather than a figure when the run never got past warming up.
        std::string settled = settledMb_ ? fmt::format("{:.0f}", *settledMb_) : "null";
        std::printf("{\"seed\":%llu,\"minutes\":%.1f,\"minutes_in_the_world\":%.1f,\"launches\":%d,\"frames\":%llu,"
                    "\"rss_mb_settled\":%s,"
                    "\"rss_mb_peak\":%.0f,\"districts\":%zu,\"vehicle_kinds\":%zu,\"deaths\":%d,"
                    "\"new_games\":%d,\"world_loads\":%d,\"turns\":%d,\"course\":\"%016llx\"}\n",
                    (unsigned long long)options_.Seed, played_ / 60, inWorld_ / 60, launches_,
                    (unsigned long long)frame_, settled.c_str(), peakMb_, districtsSeen_.size(), driven_.size(),
                    deaths_, newGames_, worldLoads_, turns_, (unsigned long long)course_);
        return failure_ ? 1 : 0;
    }

    SoakOptions options_;
    std::mt19937_64 random_;
    std::filesystem::path folder_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::vector<std::string> held_;
    std::vector<std::pair<std::string, Engine::Vec2>> controls_;
    std::optional<std::string> failure_;
    std::string lastAction_ = "the launch";
    size_t errorsBefore_ = 0;
    uint64_t frame_ = 0;
    uint64_t course_ = 0xcbf29ce484222325ull; ///< a digest of every action and when it was taken
    double played_ = 0, inWorld_ = 0, outOfPlay_ = 0, outside_ = 0, lastMemorySample_ = -1e9, peakMb_ = 0;
    double firstPartMb_ = 0;          ///< the highest reading until the run has met everything, past the warm-up
    std::optional<double> settledMb_; ///< that reading, once the run has met everything
    int launches_ = 0;
    std::optional<Art::City::CityLayout> city_;
    std::set<int> districtsSeen_;
    std::map<int, int> driven_; ///< times seated, by vehicle kind
    int deaths_ = 0, newGames_ = 0, worldLoads_ = 0, turns_ = 0, stuckMoves_ = 0, coveredMoves_ = 0, rideRetries_ = 0;
    std::string lastTap_;
    bool shopSeen_ = false; ///< the shop's pictures were all taken in some world
    bool newGameConfirmed_ = false, wasSeated_ = false, wasDead_ = false, worldWasLoaded_ = false;
    double lastTurn_ = 0, lastQueueSample_ = 0;
    size_t queueAtSample_ = 0;
    OverCap carsOver_, peopleOver_;
};

} // namespace

int RunSoak(const SoakOptions& options) { return Soak(options).Run(); }

} // namespace DevTool
