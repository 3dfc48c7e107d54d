// Any text handed to the camera-set reader is parsed as the game parses it and read into sets, each fault
// listed; nothing throws, crashes or reads outside its memory.

#include "engine/core/JsonFull.h"
#include "game/camera/config/Config.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Json root = Engine::Json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (root.is_discarded()) return 0;
    Game::Character::Config::ParamSets sets;
    Game::Character::Config::Ordered<float> transitions;
    std::vector<std::string> faults;
    Game::Character::Config::Config::ReadText(root, sets, transitions, faults);
    return 0;
}
