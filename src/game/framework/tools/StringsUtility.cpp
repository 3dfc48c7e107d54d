/*
 * Writes large integers in a short form with k or M and turns text into capitals.
 */
#include "game/framework/tools/StringsUtility.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

namespace Game {

namespace {
// At most `decimals` decimals, rounded half away from zero, without trailing zeros.
std::string Short(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    std::string text = fmt::format("{:.{}f}", rounded, decimals);
    // Only zeros after a decimal point may go, or 100 would shrink to 1: "12.30" becomes "12.3"
    // and "12.00" becomes "12".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}
} // namespace

std::string StringsUtility::FormatNumber(int n) {
    // Largest limit first, since the first match wins: 123456789 gives 123.5M, 1234567 gives
    // 1.23M.
    if (n >= 100000000) return Short(n / 1000000.0, 1) + "M";
    if (n >= 1000000) return Short(n / 1000000.0, 2) + "M";
    if (n >= 100000) return Short(n / 1000.0, 1) + "k";
    if (n >= 10000) return Short(n / 1000.0, 2) + "k";
    return std::to_string(n);
}

std::string StringsUtility::ToUpper(std::string text) {
    // toupper is undefined for negative values, which a plain char may hold.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace Game
