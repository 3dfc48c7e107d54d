#pragma once
// The drawing side of the game's quality levels 6 (low) to 9 (ultra): how far cameras see by default and
// whether the sun casts shadow maps (the two upper levels) or people and props get soft blobs (below).
// The game may set the far clip and fog itself after a change; this only keeps the level's defaults.

namespace Engine {

struct QualityLevel {
    int Level;
    float FarClip; ///< metres
    bool ShadowMaps;
    int ShadowResolution; ///< texels along a side of the shadow map
};

namespace Quality {

inline constexpr int Lowest = 6;
inline constexpr int Highest = 9;

/// The level's row; levels outside 6..9 read as the nearest one.
const QualityLevel& Describe(int level);
/// Takes effect on the next frame.
void SetLevel(int level);
int Level();
const QualityLevel& Current();

} // namespace Quality
} // namespace Engine
