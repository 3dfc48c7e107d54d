#pragma once
// What a player on foot does and sees in the streets: walking the pavements with the camera behind him, and
// whether a spot lies in the camera's view.

#include "art/city/CityLayout.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <random>

namespace Engine {
class Transform;
}

namespace Game {
class RoadMap;
}

namespace DevTool {

/// Walks the hero along the pavement map at `speed` m/s, a step each fixed step.
class PavementWalk {
public:
    PavementWalk(const Game::RoadMap& map, int start, uint64_t seed, float speed = 1.6f)
        : map_(map), random_(seed), speed_(speed), to_(start) {}
    /// One step; a walker who has just turned onto the next stretch of pavement swings the camera round
    /// behind him, as a player looks where he goes (the hero is placed, not walked, so the camera would
    /// otherwise keep looking the way it first did, often at a wall). A quest's dialogue stops the game until
    /// it is tapped through, so he stands while one shows and taps on at a reader's pace, as a player would.
    void Step(Engine::Transform& hero);

private:
    const Game::RoadMap& map_;
    std::mt19937_64 random_;
    float speed_;
    int from_ = -1, to_;
    bool turned_ = true;
    int reading_ = 0; ///< steps spent on the dialogue's line shown
};

/// The island's street layout, as the game's city is built from it; none, with a line naming `bench`, when its
/// description does not load.
std::optional<Art::City::CityLayout> IslandLayout(const char* bench);

/// How a body standing at `at` stands to the main camera: beyond `range` metres, within them but outside the
/// picture, in the picture but behind the ground (a hill's crest, the fall to the beach), in the picture but
/// behind a building or a piece of street furniture, or seen.
enum class Sight { Far, OutOfFrame, BehindGround, Hidden, Seen };
inline constexpr int SightCount = 5;
Sight SightOf(Engine::Vec3 at, float range);

/// Whether a body standing at `at` is in the main camera's picture, at most `range` metres ahead of it and not
/// behind terrain or a building.
inline bool InCameraView(Engine::Vec3 at, float range) { return SightOf(at, range) == Sight::Seen; }

} // namespace DevTool
