// meridian-dev: the developers' tool. None of it ships in the game.

#include "devtool/Bench.h"
#include "devtool/Check.h"
#include "devtool/SaveKills.h"
#include "devtool/Soak.h"
#include "devtool/View.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

// Parses the command line into one options struct per subcommand, then hands over to the one that
// was named. The exit status is that command's own, 0 after a help request, or 2 for a command
// line that does not parse.
int main(int argc, char** argv) {
    CLI::App app{"Port Meridian developer tool"};
    // Exactly one subcommand, so at most one of the parsed() tests below holds.
    app.require_subcommand(1);

    CLI::App* check = app.add_subcommand("check", "load every asset; fail on any fault; list unused component types");

    CLI::App* quests =
        app.add_subcommand("quests", "build the quest list from the story's nodes into assets/quests/Qwests.json");

    // CLI11 keeps references to these fields and writes them during parse. An option left out
    // keeps the struct's initial value, and the structs must outlive the parse call.
    DevTool::BenchOptions bench;
    CLI::App* benchCommand = app.add_subcommand("bench", "run a scenario and print one JSON object of timings");
    benchCommand->add_option("scenario", bench.Scenario, "objects, flyover, crowd, street, chase, launch, tour, sights")
        ->required();
    benchCommand->add_option("--quality", bench.Quality, "quality level 6..9")->check(CLI::Range(6, 9));
    // The flag is the negative of the field it sets, so it needs a variable of its own, turned
    // round after parsing.
    bool noDraw = false;
    benchCommand->add_flag("--no-draw", noDraw, "simulate without drawing");
    benchCommand->add_option("--count", bench.Count, "how many objects the scenario makes")->check(CLI::PositiveNumber);
    benchCommand->add_option("--frames", bench.Frames, "frames measured")->check(CLI::PositiveNumber);
    benchCommand->add_option("--seed", bench.Seed, "the run's seed (the world's random streams and the bench's own)");

    DevTool::ViewOptions view;
    CLI::App* viewCommand = app.add_subcommand("view", "a contact sheet of a template from several angles");
    viewCommand
        ->add_option("subject", view.Subject, "template name (vehicles/Taxi), city place (Start) or spot (\"20,75\")")
        ->required();
    viewCommand->add_option("--out", view.Out, "PNG file to write")->required();
    // The upper limit bounds the sheet too: cells of 2048 in three columns and two rows make 6144
    // x 4096 pixels.
    viewCommand->add_option("--cell", view.CellSize, "pixels per view")->check(CLI::Range(64, 2048));
    viewCommand->add_option("--clip", view.Clip, "frames of this clip, e.g. clips/hero/Walk");
    viewCommand->add_option("--level", view.Level, "quality level the pictures are drawn at")->check(CLI::Range(6, 9));

    DevTool::SoakOptions soak;
    CLI::App* soakCommand = app.add_subcommand("soak", "play at random through real input; fail on a broken game");
    soakCommand->add_option("--seed", soak.Seed, "the run's seed; a failure names it, and it repeats the run");
    soakCommand->add_option("--minutes", soak.Minutes, "game minutes in all")->check(CLI::PositiveNumber);
    soakCommand->add_option("--launches", soak.Launches, "launches on one data folder")->check(CLI::Range(1, 100));
    // Zero is a meaningful value here, hence NonNegativeNumber where the other durations of this
    // command take PositiveNumber.
    soakCommand
        ->add_option("--menu-seconds", soak.MenuSeconds,
                     "seconds of random play outside the world before making for it (0: left to chance)")
        ->check(CLI::NonNegativeNumber);
    soakCommand->add_option("--turn-every", soak.TurnEvery, "seconds of play between turns with a purpose")
        ->check(CLI::PositiveNumber);
    soakCommand->add_flag("--verbose", soak.Verbose, "print each action");

    DevTool::SaveKillOptions saveKills;
    CLI::App* saveKillsCommand = app.add_subcommand(
        "save-kills", "kill the game at random instants while it earns, buys and saves; fail on a lost save");
    saveKillsCommand->add_option("--seed", saveKills.Seed, "the run's seed; a failure names it");
    saveKillsCommand->add_option("--rounds", saveKills.Rounds, "kills in all")->check(CLI::Range(1, 100000));
    // A delay of 0 is allowed: the kill may then come as soon as the game is up.
    saveKillsCommand->add_option("--max-delay", saveKills.MaxDelayMs, "latest kill after the game is up, ms")
        ->check(CLI::Range(0, 60000));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help also arrives as a ParseError, and exit() prints the text and returns 0 for it.
        // Other codes are folded into 2, which keeps a usage error apart from the 1 that a failed
        // view returns.
        return app.exit(error) == 0 ? 0 : 2;
    }
    // Has to follow parse, which is what fills noDraw.
    bench.Draw = !noDraw;
    if (check->parsed()) return DevTool::RunCheck();
    if (viewCommand->parsed()) return DevTool::RunView(view);
    if (soakCommand->parsed()) {
        // Set before the run starts, so that lesser messages do not bury the command's own output.
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        return DevTool::RunSoak(soak);
    }
    if (saveKillsCommand->parsed()) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        return DevTool::RunSaveKills(saveKills);
    }
    if (quests->parsed()) return DevTool::RunQuests();
    if (benchCommand->parsed()) {
        // One level more talkative than soak and save-kills: warnings still reach the console.
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        return DevTool::RunBench(bench);
    }
    // A missing subcommand is already a parse error, so this only catches a subcommand added above
    // without a branch here.
    return 2;
}
