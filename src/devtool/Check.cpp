#include "devtool/Check.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/quests/authoring/QwestCheck.h"

#include <cstdio>

namespace DevTool {

int RunCheck() {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    Engine::World world;
    Engine::Assets::LoadLayerNames(); // masks in assets are written as layer names
    Engine::Assets::CheckReport report = Engine::Assets::CheckAll();
    for (auto& fault : report.Faults) std::printf("fault: %s\n", fault.c_str());
    for (auto& type : report.UnusedTypes) std::printf("unused: %s\n", type.c_str());
    std::printf("%zu fault(s)\n", report.Faults.size());
    return report.Faults.empty() ? 0 : 1;
}

int RunQuests() {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    Engine::World world;
    Engine::Assets::LoadLayerNames();
    return Game::WriteQwestList() ? 0 : 1;
}

} // namespace DevTool
