#pragma once
// How the profile writes the done-quest dictionary: its pairs as members of one object.

#include "game/framework/profile/ProfileJson.h"

#include <map>
#include <string>

namespace Game {

template <>
struct ProfileType<std::map<std::string, bool>> {
    static constexpr const char* Name = "System.Collections.Generic.Dictionary<System.String,System.Boolean>";
    static std::string Write(const std::map<std::string, bool>& values);
    static std::map<std::string, bool> Read(const Engine::Json& j);
};

} // namespace Game
