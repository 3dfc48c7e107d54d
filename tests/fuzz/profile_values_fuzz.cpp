// Any stored text, read as each kind of value the game keeps in its profile, gives the value or a
// ProfileReadError: never another exception, a crash or undefined behaviour.

#include "game/framework/profile/ProfileJson.h"
#include "game/quests/Achievement.h"
#include "game/quests/QwestProfileTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class T>
void ReadAs(std::string_view text) {
    try {
        (void)Game::KorlaSerializier::JSONDeserialize<T>(text);
    } catch (const Game::ProfileReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Game::KorlaSerializier::HoldsNull(text);
    ReadAs<int>(text);
    ReadAs<int64_t>(text);
    ReadAs<bool>(text);
    ReadAs<float>(text);
    ReadAs<double>(text);
    ReadAs<std::string>(text);
    ReadAs<std::vector<int>>(text);
    ReadAs<std::map<std::string, bool>>(text);
    ReadAs<Game::Achievement::SaveLoadAchievmentStruct>(text);
    return 0;
}
