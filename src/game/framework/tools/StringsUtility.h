#pragma once
// The short number format of the interface (12.34k, 123.5M), and the capitals its titles are set in.

#include <string>

namespace Game {

class StringsUtility {
public:
    static std::string FormatNumber(int number);
    /// The text in capitals, ASCII letters only: names are written in the catalogue as words are.
    static std::string ToUpper(std::string text);
};

} // namespace Game
