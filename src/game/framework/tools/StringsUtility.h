#pragma once
// The short number format of the interface: 12.34k, 123.5M.

#include <string>

namespace Game {

class StringsUtility {
public:
    static std::string FormatNumber(int number);
};

} // namespace Game
