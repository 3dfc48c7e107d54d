#include "engine/render/Quality.h"

#include "engine/core/Math.h"

#include <array>

namespace Engine::Quality {

namespace {
constexpr std::array<QualityLevel, 4> Levels{{
    {6, 180, false, 0},
    {7, 250, false, 0},
    {8, 450, true, 1024},
    {9, 650, true, 2048},
}};
int current = Lowest;
} // namespace

const QualityLevel& Describe(int level) { return Levels[size_t(Math::Clamp(level, Lowest, Highest) - Lowest)]; }
void SetLevel(int level) { current = Math::Clamp(level, Lowest, Highest); }
int Level() { return current; }
const QualityLevel& Current() { return Describe(current); }

} // namespace Engine::Quality
