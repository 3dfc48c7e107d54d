// Any text handed to the quest-list reader gives quests or a QwestSerializer::ReadError; what it gives can be
// written out again.

#include "game/quests/Qwest.h"
#include "game/quests/QwestSerializer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto qwests = Game::QwestSerializer::Read(std::string(reinterpret_cast<const char*>(data), size));
        (void)Game::QwestSerializer::Write(qwests);
    } catch (const Game::QwestSerializer::ReadError&) {
    }
    return 0;
}
