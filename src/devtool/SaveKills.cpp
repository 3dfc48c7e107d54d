// The killed-while-saving run. The child is the whole game, booted into the world on the run's data folder.
// It tells the parent, one line at a time on a pipe, what it holds when it is up ("start"), what the next
// step will leave once saved ("begin"), and what it holds once that step is saved ("done"). A step is a
// reward of money, a purchase in the shop, or the game going to the background, which saves everything;
// each step ends with that save. The parent kills the child at a random instant and starts the next one:
// what that one starts with must be the last "done", or the "begin" after it when the kill came once its
// save was through.

#include "devtool/SaveKills.h"

#include "engine/core/Log.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <fmt/format.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace DevTool {

namespace {

using Game::ItemsTypes;
using Game::ShopManager;
using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

constexpr int StartPatience = 60 * 60; ///< frames the child gives the world to come up
constexpr int StartWallSeconds = 180;  ///< what the parent waits for a start line

/// What the player holds: the wallet, and every item bought with money by its count.
struct Holding {
    int64_t Money = 0;
    std::map<int, int> Items;

    std::string Text() const {
        std::string text = std::to_string(Money);
        for (auto [id, count] : Items) text += fmt::format(" {}:{}", id, count);
        return text;
    }
    static Holding Parse(const std::string& text) {
        Holding holding;
        std::istringstream in(text);
        in >> holding.Money;
        for (std::string pair; in >> pair;)
            if (size_t colon = pair.find(':'); colon != std::string::npos)
                holding.Items[std::stoi(pair.substr(0, colon))] = std::stoi(pair.substr(colon + 1));
        return holding;
    }
    bool operator==(const Holding&) const = default;
};

// ----- the child: the game -----

class Player {
public:
    Player(const std::filesystem::path& folder, uint64_t seed, int channel) : random_(seed), channel_(channel) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::RuntimeOptions options;
        options.DataDir = folder;
        options.Size = {1280, 720};
        options.Driven = true;
        options.DrawFrames = false;
        options.Seed = seed;
        options.FirstScene = "Game"; // a returning player's launch
        auto started = Engine::Runtime::Start(options);
        if (started) runtime_ = std::move(started.Value);
    }

    int Play() {
        if (!runtime_) return 3;
        Engine::Prefs::Store().SetInt("PrivacyPolicyAcceptedKey", 1);
        Game::BaseProfile::SetPerformanceDetected(true);
        int frame = 0;
        for (; frame < StartPatience && !Ready(); ++frame) runtime_->Frame(Engine::Time::FixedStep);
        if (!Ready()) return 4;
        // The world stands still, as it does while the shop is open, so that nothing but the steps changes what
        // the player holds; what he picked up before is saved first, so that the start is what the device holds.
        Game::GameplayUtils::PauseGame();
        Background(false, "start");
        for (;;) {
            if (!Ready()) {
                std::fprintf(stderr, "the world went away; \"%s\" is showing\n",
                             std::string(runtime_->GetWorld().ActiveScene().Name()).c_str());
                return 6;
            }
            std::uniform_int_distribution<int> pick(0, 99);
            int step = pick(random_);
            if (step < 50 && Buy()) continue;
            if (step < 85)
                Earn();
            else
                Background(true);
        }
    }

private:
    bool Ready() const {
        ShopManager* shop = ShopManager::Instance();
        return PlayerInfoManager::Exists() && shop && shop->Inited() && Game::ItemsManager::Instance();
    }

    static Holding Held() {
        Holding holding;
        holding.Money = PlayerInfoManager::Money();
        for (const auto& [id, item] : Game::ItemsManager::Instance()->Items())
            if (item && !item->ShopVariables.gemPrice && ShopManager::HasBIValue(id))
                holding.Items[id] = ShopManager::GetBIValue(id, false);
        return holding;
    }

    void Say(const std::string& what, const Holding& holding) {
        std::string line = fmt::format("{} {}\n", what, holding.Text());
        if (write(channel_, line.data(), line.size()) != ssize_t(line.size())) _exit(5);
    }

    /// The game goes to the background, which saves everything, and comes back; a step of its own unless it
    /// ends a reward or a purchase.
    void Background(bool ownStep, const char* saved = "done") {
        if (ownStep) Say("begin background", Held());
        runtime_->Events().Push(Engine::PlatformEvent::Of(Engine::PlatformEventKind::EnteringBackground));
        runtime_->Frame(Engine::Time::FixedStep);
        runtime_->Events().Push(Engine::PlatformEvent::Of(Engine::PlatformEventKind::EnteredForeground));
        runtime_->Frame(Engine::Time::FixedStep);
        Say(saved, Held());
    }

    void Earn() {
        std::uniform_int_distribution<int> amount(50, 2500);
        int reward = amount(random_);
        Holding next = Held();
        next.Money =
            std::min<int64_t>(next.Money + reward, PlayerInfoManager::Instance().GetMaxValue(PlayerInfoType::Money));
        Say("begin earn", next);
        PlayerInfoManager::Instance().ChangeInfoValue(PlayerInfoType::Money, reward, false);
        Background(false);
    }

    /// Buys an affordable item that money buys and that only adds itself; false when there is none.
    bool Buy() {
        std::vector<Game::GameItem*> offers;
        for (const auto& [id, ref] : Game::ItemsManager::Instance()->Items()) {
            Game::GameItem* item = ref.Get();
            if (!item || item->ShopVariables.gemPrice || item->ShopVariables.isDivision ||
                item->ShopVariables.price <= 0)
                continue;
            ItemsTypes type = item->Type;
            if (type != ItemsTypes::Weapon && type != ItemsTypes::PatronContainer && type != ItemsTypes::Clothes &&
                type != ItemsTypes::Accessory)
                continue;
            if (ShopManager::ItemAvailableForBuy(*item) && ShopManager::EnoughMoneyToBuyItem(*item))
                offers.push_back(item);
        }
        if (offers.empty()) return false;
        Game::GameItem& item = *offers[random_() % offers.size()];
        Holding next = Held();
        next.Money -= ShopManager::SalePrice(item);
        next.Items[item.ID] += item.ShopVariables.PerStackAmount;
        Say(fmt::format("begin buy-{}", item.ID).c_str(), next);
        ShopManager::Buy(item);
        Background(false);
        return true;
    }

    std::mt19937_64 random_;
    int channel_;
    std::unique_ptr<Engine::Runtime> runtime_;
};

// ----- the parent: kills and checks -----

struct Round {
    std::optional<Holding> Start, LastDone, InFlight;
    std::string LastStep; ///< the kind of the last step begun
    bool Exited = false;
    int ExitCode = 0;
};

/// Reads whole lines from the child until `until` or its end of output; false once the pipe has closed. The
/// lines already read come first: one read can bring several, and a start line returns before the rest, which
/// must still count if the child dies before it writes again.
bool ReadLines(int channel, std::string& pending, Round& round, std::chrono::steady_clock::time_point until) {
    for (;;) {
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            size_t space = line.find(' ');
            std::string what = line.substr(0, space);
            if (what == "begin") {
                size_t kind = line.find(' ', space + 1);
                round.LastStep = line.substr(space + 1, kind - space - 1);
                space = kind;
            }
            Holding holding = Holding::Parse(space == std::string::npos ? "" : line.substr(space + 1));
            if (what == "start") {
                round.Start = holding;
                round.LastDone = holding;
            } else if (what == "begin")
                round.InFlight = holding;
            else if (what == "done") {
                round.LastDone = holding;
                round.InFlight.reset();
            }
            if (what == "start") return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        pollfd watch{channel, POLLIN, 0};
        if (poll(&watch, 1, int(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t got = read(channel, buffer, sizeof buffer);
        if (got <= 0) return false;
        pending.append(buffer, size_t(got));
    }
}

std::string Judge(const Holding& started, const Holding& done, const std::optional<Holding>& inFlight) {
    if (started == done || (inFlight && started == *inFlight)) return {};
    std::string saved = "the last completed save held " + done.Text();
    if (inFlight) saved += ", the step in flight would leave " + inFlight->Text();
    if (inFlight && started.Money == inFlight->Money && started.Items == done.Items && done.Items != inFlight->Items)
        return "money was taken for an item not given: started with " + started.Text() + "; " + saved;
    if (inFlight && started.Items == inFlight->Items && started.Money == done.Money && done.Money != inFlight->Money)
        return "an item was given without its price: started with " + started.Text() + "; " + saved;
    return "started with " + started.Text() + "; " + saved;
}

} // namespace

int RunSaveKills(const SaveKillOptions& options) {
    std::mt19937_64 random(options.Seed);
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("meridian-save-kills-{}-{}", ::getpid(), options.Seed);
    std::filesystem::remove_all(folder);
    std::optional<Holding> expectedDone, expectedInFlight;
    std::string lastStep;
    std::map<std::string, int> killedDuring;
    auto fail = [&](int round, const std::string& why) {
        std::fprintf(stderr, "save-kills failed with seed %llu in round %d: %s\n", (unsigned long long)options.Seed,
                     round + 1, why.c_str());
        std::filesystem::remove_all(folder);
        return 1;
    };
    auto began = std::chrono::steady_clock::now();
    for (int r = 0; r < options.Rounds; ++r) {
        int channel[2];
        if (pipe(channel) != 0) return fail(r, "no pipe");
        uint64_t childSeed = random();
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
            int code = Player(folder, childSeed, channel[1]).Play();
            _exit(code);
        }
        close(channel[1]);
        Round round;
        std::string pending;
        bool open = ReadLines(channel[0], pending, round,
                              std::chrono::steady_clock::now() + std::chrono::seconds(StartWallSeconds));
        if (!round.Start) {
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            close(channel[0]);
            return fail(r, open ? "the game did not come up again"
                                : fmt::format("the game stopped before it was up (status {})",
                                              WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)));
        }
        if (expectedDone)
            if (std::string fault = Judge(*round.Start, *expectedDone, expectedInFlight); !fault.empty()) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                close(channel[0]);
                return fail(r, fault + " (the last step begun before the kill: " + lastStep + ")");
            }
        std::uniform_int_distribution<int> delay(0, options.MaxDelayMs);
        auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay(random));
        while (open && std::chrono::steady_clock::now() < killAt) open = ReadLines(channel[0], pending, round, killAt);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // What the child said before it died is still in the pipe.
        while (ReadLines(channel[0], pending, round, std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
        }
        close(channel[0]);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return fail(r, WIFSIGNALED(status)
                               ? fmt::format("the game died of signal {}", WTERMSIG(status))
                               : fmt::format("the game ended by itself (status {})", WEXITSTATUS(status)));
        lastStep = round.LastStep + (round.InFlight ? ", in flight" : ", done");
        expectedDone = round.LastDone;
        expectedInFlight = round.InFlight;
        ++killedDuring[round.InFlight ? "a step" : "a pause between steps"];
    }
    std::filesystem::remove_all(folder);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("{\"seed\":%llu,\"rounds\":%d,\"killed_in_a_step\":%d,\"killed_between_steps\":%d,\"seconds\":%.0f}\n",
                (unsigned long long)options.Seed, options.Rounds, killedDuring["a step"],
                killedDuring["a pause between steps"], seconds);
    return 0;
}

} // namespace DevTool
