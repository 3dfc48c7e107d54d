#pragma once
// The city's colours, so that every generator paints from the same box.

#include "art/kit/Types.h"

namespace Art::Palette {

inline const Color Sand = Color::Hex(0xE9D8B4);
inline const Color Coral = Color::Hex(0xE8836B);
inline const Color Brick = Color::Hex(0xB5573F);
inline const Color Mint = Color::Hex(0x9CCFB8);
inline const Color Glass = Color::Hex(0x6FA8C7);
inline const Color Slate = Color::Hex(0x46546B);
inline const Color Asphalt = Color::Hex(0x3B4048);
inline const Color Grass = Color::Hex(0x7FB069);
inline const Color Sea = Color::Hex(0x2E8FA3);
inline const Color White = Color(1, 1, 1);

} // namespace Art::Palette
