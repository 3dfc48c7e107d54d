#pragma once
// The pictures of the city map's icons, drawn by code and named in assets by their shape: "Player", "Quest",
// "Mission", "Metro", "Waypoint", "Arrow", "Ring" and "Dot". Each is white with a dark rim on clear, so that a
// mark's colour tints it and it still stands out on the map's light streets.

#include <memory>
#include <string_view>

namespace Engine {
class Material;
class Texture;
} // namespace Engine

namespace Game {

/// How far the round icons ("Quest", "Mission"), the station's rounded square ("Metro") and the highlight's
/// "Ring" reach, as shares of the picture's half-size: what the map needs to keep one icon off another.
struct MapIconShapes {
    static constexpr float DiscRadius = 0.85f;
    static constexpr float StationHalf = 0.68f;     ///< the square's half-side before its rounding
    static constexpr float StationRounding = 0.17f; ///< the radius of its corners
    static constexpr float RingRadius = 0.8f, RingHalfWidth = 0.12f;
};

/// A shared unlit, blended material showing the named picture; an unknown name logs once and gives "Dot".
std::shared_ptr<Engine::Material> MapIconMaterial(std::string_view name);
/// The picture itself, made on first use and kept for the run.
std::shared_ptr<Engine::Texture> MapIconTexture(std::string_view name);

} // namespace Game
