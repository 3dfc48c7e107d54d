#include "art/characters/Wardrobe.h"

#include <array>

namespace Art::Characters {
namespace {

const std::array<BuildShape, 4> Builds = {{
    // width  depth  belly  limbs  shoulders
    {0.9f, 0.9f, 0.0f, 0.86f, 0.96f},    // slim
    {1.0f, 1.0f, 0.0f, 1.0f, 1.0f},      // average
    {1.12f, 1.12f, 0.35f, 1.14f, 1.07f}, // heavy
    {1.3f, 1.25f, 0.5f, 1.32f, 1.16f},   // hulking
}};

const std::array<TopShape, 8> Tops = {{
    // sleeve  hem    thick   open   tie    hood   collar badge  belt
    {0.22f, 0.9f, 0.004f, false, false, false, false, false, false}, // t-shirt
    {0.6f, 0.9f, 0.005f, false, false, false, true, false, false},   // shirt
    {0.6f, 0.9f, 0.014f, true, false, false, true, false, false},    // jacket
    {0.6f, 0.9f, 0.012f, false, false, true, false, false, false},   // hoodie
    {0.6f, 0.85f, 0.012f, true, true, false, true, false, false},    // suit
    {0.0f, 0.9f, 0.006f, false, false, false, false, false, false},  // vest
    {0.6f, 0.9f, 0.008f, false, false, false, true, true, true},     // uniform
    {0.285f, 0.9f, 0.022f, false, false, false, true, true, true},   // armour
}};

const std::array<BottomShape, 4> Bottoms = {{
    {0.0f, false, 0.006f}, // jeans
    {0.6f, false, 0.01f},  // shorts
    {0.74f, true, 0.0f},   // skirt: short cloth at the top of the thighs, the rest is the skirt's own cone
    {0.0f, false, 0.008f}, // trousers
}};

const std::array<FootwearShape, 3> Footwears = {{
    {0.1f, 0.28f, 0.105f, true},     // trainers
    {0.17f, 0.29f, 0.11f, false},    // boots
    {0.085f, 0.285f, 0.095f, false}, // formal
}};

} // namespace

const BuildShape& ShapeOf(Build build) { return Builds[size_t(build)]; }
const TopShape& ShapeOf(Top top) { return Tops[size_t(top)]; }
const BottomShape& ShapeOf(Bottom bottom) { return Bottoms[size_t(bottom)]; }
const FootwearShape& ShapeOf(Footwear footwear) { return Footwears[size_t(footwear)]; }

} // namespace Art::Characters
