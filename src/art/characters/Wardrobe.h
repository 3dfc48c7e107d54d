#pragma once
// The shapes behind every choice of a look: how much a build widens a body, how far a sleeve or a trouser leg
// reaches, how thick a coat sits over the body. Everything the body builder varies by kind is a row here.

#include "art/characters/Look.h"

namespace Art::Characters {

struct BuildShape {
    float Width;         ///< torso width, 1 = average
    float Depth;         ///< torso front-to-back depth
    float Belly;         ///< extra depth and forward push at the waist
    float Limbs;         ///< arm and leg thickness
    float ShoulderWidth; ///< how far the shoulder and hip joints stand out; also moves the bones
};

struct TopShape {
    // Edges are put on the heights and distances where the body's sections lie, so that they run straight.
    float Sleeve;    ///< metres of arm covered from the shoulder joint: 0 none, 0.6 to the wrist
    float Hem;       ///< metres above the soles (at 1.8 m) where the garment ends
    float Thickness; ///< metres it stands off the body
    bool OpenFront;  ///< a strip of the accent colour down the front
    bool Tie;        ///< a narrow accent stripe down the middle instead
    bool Hood;
    bool Collar;
    bool Badge; ///< an accent patch on the left breast
    bool Belt;
};

struct BottomShape {
    float End; ///< metres above the soles (at 1.8 m) where a trouser leg ends: 0 reaches the shoe
    bool Skirt;
    float Thickness; ///< metres
};

struct FootwearShape {
    float Height;  ///< metres of the upper at the ankle
    float Length;  ///< metres from heel to toe at 1.8 m
    float Width;   ///< metres across the ball of the foot
    bool PaleSole; ///< trainers: a white sole; others match a dark sole
};

const BuildShape& ShapeOf(Build build);
const TopShape& ShapeOf(Top top);
const BottomShape& ShapeOf(Bottom bottom);
const FootwearShape& ShapeOf(Footwear footwear);

} // namespace Art::Characters
