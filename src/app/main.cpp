// The game.

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

bool ParseSize(const std::string& text, Engine::IVec2& size) {
    int width = 0, height = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) != 2) return false;
    if (width < 64 || height < 64 || width > 16384 || height > 16384) return false;
    size = {width, height};
    return true;
}

/// An installed game keeps its assets and what the build baked in share/meridian beside its bin folder; a
/// game run from its build folder finds them where they were made.
void FindInstalledContent() {
    if (std::getenv("MERIDIAN_ASSETS")) return;
    std::error_code error;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    std::filesystem::path share = binary.parent_path().parent_path() / "share" / "meridian";
    if (!std::filesystem::is_directory(share / "assets", error)) return;
    Engine::Assets::SetRoot(share / "assets");
    Engine::Assets::SetBakeRoot(share / "baked");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Port Meridian"};
    app.set_version_flag("--version", "Port Meridian " MERIDIAN_VERSION);
    std::string dataDir, size;
    bool fullscreen = false;
    app.add_option("--data-dir", dataDir, "folder for the profile, the log and the usage records");
    app.add_option("--size", size, "window size in points, e.g. 1280x720")->type_name("WxH");
    app.add_flag("--fullscreen", fullscreen, "fill the screen");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s\n\n%s", error.what(), app.help().c_str());
        return 2;
    }

    Engine::RuntimeOptions options;
    if (!dataDir.empty()) options.DataDir = dataDir;
    if (!size.empty() && !ParseSize(size, options.Size)) {
        std::fprintf(stderr, "--size takes a width and a height in points, like 1280x720\n%s", app.help().c_str());
        return 2;
    }
    options.Fullscreen = fullscreen;
    options.FirstScene = "Boot";
    FindInstalledContent();

    // The console gets only errors: what the player needs to read is said in one sentence; the rest is in the log.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    auto runtime = Engine::Runtime::Start(options);
    if (!runtime) {
        std::fprintf(stderr, "%s\n", runtime.Error.c_str());
        return 1;
    }
    return runtime->Run();
}
