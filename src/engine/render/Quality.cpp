/*
 * Keeps one current quality level and reads its settings from a constant table; setting and lookup
 * both clamp, so the index stays inside the table.
 */
#include "engine/render/Quality.h"

#include "engine/core/Math.h"
#include "engine/core/RunState.h"

#include <array>

namespace Engine::Quality {

namespace {
constexpr std::array<QualityLevel, 4> Levels{{
    {6, 180, false, 0},
    {7, 250, false, 0},
    {8, 450, true, 1024},
    {9, 650, true, 2048},
}};
int& StoredLevel() {
    static RunStatic<int> level(Lowest);
    return *level;
}
} // namespace

// Level 8 reads index 8 - 6 = 2, so the rows must stay in level order.
const QualityLevel& Describe(int level) { return Levels[size_t(Math::Clamp(level, Lowest, Highest) - Lowest)]; }
void SetLevel(int level) { StoredLevel() = Math::Clamp(level, Lowest, Highest); }
int Level() { return StoredLevel(); }
const QualityLevel& Current() { return Describe(Level()); }

} // namespace Engine::Quality
