#pragma once
// The sky, ambient light and fog that every camera shares. The game's quality settings move the fog
// with the far clip, and its underwater effect swaps the fog colour and restores it.

#include "engine/core/Math.h"

namespace Engine {

struct Atmosphere {
    // Sky, from overhead down to the horizon; below the horizon it fades to the ground colour.
    Color Zenith = Color::Hex(0x5E9ED6);
    Color Horizon = Color::Hex(0xF2DCC0);
    Color Ground = Color::Hex(0xB9B2A0);
    float CloudCover = 0.45f; ///< 0 clear .. 1 overcast
    Vec2 CloudWind{6, 2};     ///< metres a second over the cloud layer
    Color CloudColor = Color::Hex(0xFFF6EA);
    float Rotation = 0; ///< degrees the sky dome is turned about the vertical

    // Shade: light from the sky above (cool) and bounced from the ground below.
    Color AmbientSky = Color::Hex(0x93A8CF);
    Color AmbientGround = Color::Hex(0x9C8E7A);

    // Linear fog, by distance from the camera in metres. At FogEnd a surface is the fog colour, which
    // should match the horizon so that the city melts into the sky.
    bool Fog = true;
    Color FogColor = Color::Hex(0xF2DCC0);
    float FogStart = 60;
    float FogEnd = 325;

    /// The one every camera uses.
    static Atmosphere& Current();
};

} // namespace Engine
