// The game's sound effects, one row each. Levels are the loudness of each sound's loudest tenth of a second:
// interface sounds sit lowest, blows and shots highest, beds far below so that they never mask play.

#include "art/sounds/EffectRecipe.h"

namespace Art {

namespace {

using enum ToneSource;
using enum FilterKind;

// One row a sound, kept as written: a row reads more easily on a few long lines than reflowed.
// clang-format off
const EffectRecipe Effects[] = {
    // People
    {.Name = "Footstep", .Seed = 11, .Seconds = 0.25f, .LevelDb = -22, .Room = {0.08f, 0.2f, 0.6f}, .Variants = 4, .VariantSpread = 0.12f,
     .Layers = {{{.Source = PinkNoise, .Attack = 0.003f, .Decay = 0.09f, .Filter = LowPass, .Cutoff = 900, .CutoffEnd = 300, .Q = 1.2f},
                 {.Source = WhiteNoise, .Attack = 0.001f, .Decay = 0.025f, .Gain = 0.35f, .Filter = HighPass, .Cutoff = 3000, .Crackle = 0.6f},
                 {.Source = Sine, .Decay = 0.06f, .Gain = 0.5f, .Hz = 95, .HzEnd = 60}}}},
    {.Name = "Jump", .Seed = 12, .Seconds = 0.35f, .LevelDb = -24, .Room = {0.08f, 0.2f, 0.6f},
     .Layers = {{{.Source = PinkNoise, .Attack = 0.06f, .Decay = 0.2f, .Filter = BandPass, .Cutoff = 500, .CutoffEnd = 1800, .Q = 1.5f},
                 {.Source = PinkNoise, .Attack = 0.002f, .Decay = 0.05f, .Gain = 0.5f, .Filter = LowPass, .Cutoff = 700}}}},
    {.Name = "Land", .Seed = 13, .Seconds = 0.5f, .LevelDb = -17, .Room = {0.12f, 0.3f, 0.6f},
     .Layers = {{{.Source = Sine, .Decay = 0.2f, .Hz = 75, .HzEnd = 42, .Drive = 1},
                 {.Source = BrownNoise, .Attack = 0.002f, .Decay = 0.18f, .Gain = 0.8f, .Filter = LowPass, .Cutoff = 600, .CutoffEnd = 200},
                 {.Source = WhiteNoise, .Delay = 0.005f, .Decay = 0.12f, .Gain = 0.25f, .Filter = HighPass, .Cutoff = 2200, .Crackle = 0.8f}}}},
    {.Name = "Punch", .Seed = 14, .Seconds = 0.4f, .LevelDb = -14, .Room = {0.1f, 0.25f, 0.6f}, .Variants = 3, .VariantSpread = 0.1f,
     .Layers = {{{.Source = PinkNoise, .Attack = 0.03f, .Decay = 0.05f, .Gain = 0.3f, .Filter = BandPass, .Cutoff = 700, .CutoffEnd = 1600, .Q = 1.2f},
                 {.Source = Sine, .Delay = 0.045f, .Decay = 0.12f, .Hz = 140, .HzEnd = 55, .Drive = 3},
                 {.Source = WhiteNoise, .Delay = 0.045f, .Decay = 0.07f, .Gain = 0.6f, .Filter = LowPass, .Cutoff = 2500, .CutoffEnd = 600, .Drive = 2}}}},
    {.Name = "ImpactBody", .Seed = 15, .Seconds = 0.35f, .LevelDb = -15, .Room = {0.1f, 0.25f, 0.6f}, .Variants = 2, .VariantSpread = 0.1f,
     .Layers = {{{.Source = Sine, .Decay = 0.14f, .Hz = 110, .HzEnd = 50, .Drive = 2},
                 {.Source = BrownNoise, .Decay = 0.1f, .Gain = 0.9f, .Filter = LowPass, .Cutoff = 1200, .CutoffEnd = 300, .Drive = 1}}}},
    {.Name = "ImpactMetal", .Seed = 16, .Seconds = 1.2f, .LevelDb = -15, .Room = {0.15f, 0.4f, 0.3f}, .Variants = 2, .VariantSpread = 0.08f,
     .Layers = {{{.Source = Fm, .Decay = 0.9f, .Gain = 0.7f, .Hz = 523, .FmRatio = 1.41f, .FmIndex = 3},
                 {.Source = Fm, .Decay = 0.6f, .Gain = 0.4f, .Hz = 1377, .FmRatio = 2.76f, .FmIndex = 2},
                 {.Source = WhiteNoise, .Decay = 0.03f, .Gain = 0.8f, .Filter = HighPass, .Cutoff = 1500}}}},
    {.Name = "ImpactHard", .Seed = 17, .Seconds = 0.4f, .LevelDb = -16, .Room = {0.12f, 0.3f, 0.5f}, .Variants = 2, .VariantSpread = 0.1f,
     .Layers = {{{.Source = WhiteNoise, .Decay = 0.12f, .Filter = BandPass, .Cutoff = 1400, .CutoffEnd = 500, .Q = 1.5f, .Crackle = 0.4f},
                 {.Source = Sine, .Decay = 0.08f, .Gain = 0.6f, .Hz = 180, .HzEnd = 90}}}},

    {.Name = "Swing", .Seed = 18, .Seconds = 0.35f, .LevelDb = -21, .Variants = 2, .VariantSpread = 0.12f,
     .Layers = {{{.Source = PinkNoise, .Attack = 0.07f, .Decay = 0.15f, .Filter = BandPass, .Cutoff = 600, .CutoffEnd = 2400, .Q = 2.5f}}}},
    {.Name = "MechStep", .Seed = 19, .Seconds = 0.9f, .LevelDb = -12, .Room = {0.2f, 0.5f, 0.5f},
     .Layers = {{{.Source = Sine, .Decay = 0.35f, .Hz = 70, .HzEnd = 32, .Drive = 3},
                 {.Source = BrownNoise, .Decay = 0.25f, .Gain = 0.9f, .Filter = LowPass, .Cutoff = 700, .CutoffEnd = 150, .Drive = 2},
                 {.Source = Fm, .Delay = 0.01f, .Decay = 0.4f, .Gain = 0.25f, .Hz = 310, .FmRatio = 1.41f, .FmIndex = 2.5f},
                 {.Source = Saw, .Delay = 0.2f, .Attack = 0.05f, .Decay = 0.35f, .Gain = 0.08f, .Hz = 420, .HzEnd = 760, .Filter = LowPass, .Cutoff = 1800}}}},

    // Weapons
    {.Name = "Pistol", .Seed = 21, .Seconds = 0.7f, .LevelDb = -10, .Room = {0.22f, 0.45f, 0.5f},
     .Layers = {{{.Source = WhiteNoise, .Attack = 0.0005f, .Decay = 0.05f, .Filter = HighPass, .Cutoff = 1200, .Drive = 4},
                 {.Source = WhiteNoise, .Attack = 0.001f, .Decay = 0.25f, .Gain = 0.8f, .Filter = LowPass, .Cutoff = 2000, .CutoffEnd = 350, .Q = 0.9f, .Drive = 2},
                 {.Source = Sine, .Decay = 0.12f, .Gain = 0.7f, .Hz = 190, .HzEnd = 60, .Drive = 2}}}},
    {.Name = "Rifle", .Seed = 22, .Seconds = 0.9f, .LevelDb = -9, .Room = {0.25f, 0.5f, 0.45f},
     .Layers = {{{.Source = WhiteNoise, .Attack = 0.0005f, .Decay = 0.08f, .Filter = HighPass, .Cutoff = 1600, .Drive = 6},
                 {.Source = WhiteNoise, .Attack = 0.001f, .Decay = 0.35f, .Gain = 0.8f, .Filter = BandPass, .Cutoff = 1100, .CutoffEnd = 400, .Q = 0.8f, .Drive = 3},
                 {.Source = Sine, .Decay = 0.2f, .Gain = 0.8f, .Hz = 130, .HzEnd = 48, .Drive = 3}}}},
    {.Name = "Shotgun", .Seed = 23, .Seconds = 1.2f, .LevelDb = -8, .Room = {0.3f, 0.55f, 0.5f},
     .Layers = {{{.Source = WhiteNoise, .Attack = 0.0005f, .Decay = 0.08f, .Gain = 0.7f, .Filter = HighPass, .Cutoff = 900, .Drive = 5},
                 {.Source = WhiteNoise, .Attack = 0.002f, .Decay = 0.5f, .Filter = LowPass, .Cutoff = 3000, .CutoffEnd = 280, .Q = 0.8f, .Drive = 5},
                 {.Source = Sine, .Decay = 0.35f, .Gain = 0.9f, .Hz = 95, .HzEnd = 38, .Drive = 3}}}},
    {.Name = "Explosion", .Seed = 24, .Seconds = 3.2f, .LevelDb = -8, .Room = {0.35f, 0.85f, 0.5f},
     .Layers = {{{.Source = Sine, .Attack = 0.004f, .Decay = 1.2f, .Hz = 62, .HzEnd = 24, .Glide = 0.8f, .Drive = 4},
                 {.Source = BrownNoise, .Attack = 0.008f, .Decay = 2.2f, .Gain = 1.2f, .Filter = LowPass, .Cutoff = 1100, .CutoffEnd = 140, .Drive = 3},
                 {.Source = WhiteNoise, .Delay = 0.04f, .Attack = 0.01f, .Decay = 1.6f, .Gain = 0.35f, .Filter = HighPass, .Cutoff = 1800, .Crackle = 0.85f},
                 {.Source = WhiteNoise, .Attack = 0.0005f, .Decay = 0.06f, .Gain = 0.6f, .Filter = LowPass, .Cutoff = 5000, .Drive = 5}}}},
    {.Name = "BulletWhizz", .Seed = 25, .Seconds = 0.35f, .LevelDb = -22, .Room = {0.1f, 0.3f, 0.4f},
     .Layers = {{{.Source = WhiteNoise, .Attack = 0.09f, .Decay = 0.16f, .Filter = BandPass, .Cutoff = 4200, .CutoffEnd = 1300, .Q = 5},
                 {.Source = Sine, .Attack = 0.08f, .Decay = 0.12f, .Gain = 0.15f, .Hz = 3400, .HzEnd = 1900}}}},
    {.Name = "Ricochet", .Seed = 26, .Seconds = 0.8f, .LevelDb = -18, .Room = {0.2f, 0.5f, 0.3f}, .Variants = 2, .VariantSpread = 0.12f,
     .Layers = {{{.Source = Sine, .Attack = 0.004f, .Decay = 0.6f, .Gain = 0.6f, .Hz = 3100, .HzEnd = 1500, .Glide = 0.45f, .VibratoHz = 31, .VibratoCents = 50},
                 {.Source = WhiteNoise, .Decay = 0.03f, .Filter = HighPass, .Cutoff = 2500, .Drive = 3}}}},
    {.Name = "Glass", .Seed = 27, .Seconds = 1.3f, .LevelDb = -14, .Room = {0.2f, 0.45f, 0.2f}, .Variants = 2, .VariantSpread = 0.1f,
     .Layers = {{{.Source = WhiteNoise, .Decay = 0.45f, .Gain = 0.8f, .Filter = HighPass, .Cutoff = 3500, .Crackle = 0.9f},
                 {.Source = Fm, .Decay = 0.7f, .Gain = 0.35f, .Hz = 2150, .FmRatio = 2.76f, .FmIndex = 2},
                 {.Source = Fm, .Delay = 0.03f, .Decay = 0.6f, .Gain = 0.3f, .Hz = 3320, .FmRatio = 1.93f, .FmIndex = 1.5f},
                 {.Source = Fm, .Delay = 0.07f, .Decay = 0.5f, .Gain = 0.25f, .Hz = 4710, .FmRatio = 3.1f, .FmIndex = 1},
                 {.Source = WhiteNoise, .Delay = 0.1f, .Decay = 0.5f, .Gain = 0.4f, .Filter = BandPass, .Cutoff = 6000, .Q = 2, .Crackle = 0.95f}}}},

    {.Name = "Reload", .Seed = 28, .Seconds = 0.6f, .LevelDb = -19, .Room = {0.1f, 0.25f, 0.4f},
     .Layers = {{{.Source = WhiteNoise, .Decay = 0.03f, .Filter = BandPass, .Cutoff = 3200, .Q = 2},
                 {.Source = Fm, .Decay = 0.08f, .Gain = 0.4f, .Hz = 1900, .FmRatio = 1.73f, .FmIndex = 1.5f},
                 {.Source = WhiteNoise, .Delay = 0.28f, .Decay = 0.04f, .Filter = BandPass, .Cutoff = 2400, .Q = 2},
                 {.Source = Fm, .Delay = 0.28f, .Decay = 0.12f, .Gain = 0.45f, .Hz = 1400, .FmRatio = 1.73f, .FmIndex = 2}}}},
    {.Name = "RopeShoot", .Seed = 29, .Seconds = 0.5f, .LevelDb = -17, .Room = {0.12f, 0.35f, 0.4f},
     .Layers = {{{.Source = WhiteNoise, .Attack = 0.005f, .Decay = 0.35f, .Filter = BandPass, .Cutoff = 900, .CutoffEnd = 5000, .Q = 4},
                 {.Source = Sine, .Attack = 0.003f, .Decay = 0.25f, .Gain = 0.3f, .Hz = 600, .HzEnd = 2600, .Glide = 0.2f},
                 {.Source = WhiteNoise, .Decay = 0.015f, .Gain = 0.6f, .Filter = HighPass, .Cutoff = 2000}}}},

    // Vehicles and the street
    {.Name = "EngineCar", .Seed = 31, .Seconds = 2, .Loop = true, .LevelDb = -15,
     .Layers = {{{.Source = Pulses, .Hz = 60, .Filter = LowPass, .Cutoff = 900, .Q = 1.3f, .Drive = 2},
                 {.Source = Pulses, .Gain = 0.45f, .Hz = 30, .Filter = LowPass, .Cutoff = 260},
                 {.Source = WhiteNoise, .Gain = 0.25f, .Filter = BandPass, .Cutoff = 420, .Q = 1.5f, .TremoloHz = 60, .TremoloDepth = 0.6f}}}},
    {.Name = "EngineTruck", .Seed = 32, .Seconds = 2, .Loop = true, .LevelDb = -14,
     .Layers = {{{.Source = Pulses, .Hz = 42, .Filter = LowPass, .Cutoff = 520, .Q = 1.5f, .Drive = 3},
                 {.Source = Pulses, .Gain = 0.5f, .Hz = 14, .Filter = LowPass, .Cutoff = 160},
                 {.Source = WhiteNoise, .Gain = 0.3f, .Filter = BandPass, .Cutoff = 900, .Q = 1, .TremoloHz = 42, .TremoloDepth = 0.8f, .Crackle = 0.5f}}}},
    {.Name = "EngineBike", .Seed = 33, .Seconds = 2, .Loop = true, .LevelDb = -15,
     .Layers = {{{.Source = Pulses, .Hz = 85, .Filter = LowPass, .Cutoff = 1500, .Q = 1.2f, .Drive = 4},
                 {.Source = Pulses, .Gain = 0.6f, .Hz = 42.5f, .Filter = LowPass, .Cutoff = 400, .Drive = 1},
                 {.Source = WhiteNoise, .Gain = 0.2f, .Filter = BandPass, .Cutoff = 1800, .Q = 2, .TremoloHz = 85, .TremoloDepth = 0.7f}}}},
    {.Name = "HelicopterRotor", .Seed = 34, .Seconds = 2, .Loop = true, .LevelDb = -14,
     .Layers = {{{.Source = PinkNoise, .Filter = LowPass, .Cutoff = 800, .Q = 0.9f, .TremoloHz = 12, .TremoloDepth = 0.92f},
                 {.Source = Pulses, .Gain = 0.7f, .Hz = 12, .Filter = LowPass, .Cutoff = 140, .Drive = 1},
                 {.Source = Sine, .Gain = 0.05f, .Hz = 1850, .VibratoHz = 1, .VibratoCents = 8}}}},
    {.Name = "Siren", .Seed = 35, .Seconds = 4, .Loop = true, .LevelDb = -14, .Room = {0.15f, 0.6f, 0.4f},
     .Layers = {{{.Source = Saw, .Hz = 820, .Filter = LowPass, .Cutoff = 2600, .Q = 1.2f, .VibratoHz = 0.5f, .VibratoCents = 700},
                 {.Source = Square, .Gain = 0.4f, .Hz = 822, .Filter = LowPass, .Cutoff = 1800, .VibratoHz = 0.5f, .VibratoCents = 700}}}},
    {.Name = "Horn", .Seed = 36, .Seconds = 0.75f, .LevelDb = -13, .Room = {0.12f, 0.4f, 0.4f},
     .Layers = {{{.Source = Square, .Attack = 0.015f, .Hold = 0.5f, .Decay = 0.1f, .Hz = 415, .Filter = LowPass, .Cutoff = 2200, .Q = 1.6f},
                 {.Source = Square, .Attack = 0.015f, .Hold = 0.5f, .Decay = 0.1f, .Gain = 0.8f, .Hz = 520, .Filter = LowPass, .Cutoff = 2200, .Q = 1.6f}}}},
    {.Name = "TyreSkid", .Seed = 37, .Seconds = 2, .Loop = true, .LevelDb = -17,
     .Layers = {{{.Source = WhiteNoise, .Filter = BandPass, .Cutoff = 1900, .Q = 4, .TremoloHz = 7, .TremoloDepth = 0.35f},
                 {.Source = Sine, .Gain = 0.12f, .Hz = 1450, .VibratoHz = 5, .VibratoCents = 45},
                 {.Source = PinkNoise, .Gain = 0.4f, .Filter = LowPass, .Cutoff = 500}}}},
    {.Name = "WaterSplash", .Seed = 38, .Seconds = 1.1f, .LevelDb = -14, .Room = {0.15f, 0.4f, 0.5f}, .Variants = 2, .VariantSpread = 0.1f,
     .Layers = {{{.Source = WhiteNoise, .Attack = 0.008f, .Decay = 0.6f, .Filter = BandPass, .Cutoff = 1800, .CutoffEnd = 600, .Q = 1.2f, .Crackle = 0.6f},
                 {.Source = BrownNoise, .Attack = 0.004f, .Decay = 0.3f, .Gain = 0.8f, .Filter = LowPass, .Cutoff = 400},
                 {.Source = Sine, .Delay = 0.12f, .Decay = 0.08f, .Gain = 0.15f, .Hz = 700, .HzEnd = 1300},
                 {.Source = Sine, .Delay = 0.25f, .Decay = 0.06f, .Gain = 0.1f, .Hz = 900, .HzEnd = 1600}}}},

    {.Name = "CarCrash", .Seed = 39, .Seconds = 1.4f, .LevelDb = -10, .Room = {0.2f, 0.5f, 0.5f}, .Variants = 2, .VariantSpread = 0.1f,
     .Layers = {{{.Source = Sine, .Decay = 0.3f, .Hz = 85, .HzEnd = 40, .Drive = 4},
                 {.Source = WhiteNoise, .Decay = 0.45f, .Filter = BandPass, .Cutoff = 1300, .CutoffEnd = 500, .Q = 0.8f, .Drive = 3, .Crackle = 0.5f},
                 {.Source = Fm, .Decay = 0.8f, .Gain = 0.35f, .Hz = 240, .FmRatio = 1.37f, .FmIndex = 4},
                 {.Source = Fm, .Delay = 0.02f, .Decay = 0.6f, .Gain = 0.25f, .Hz = 710, .FmRatio = 2.41f, .FmIndex = 3},
                 {.Source = WhiteNoise, .Delay = 0.06f, .Decay = 0.7f, .Gain = 0.3f, .Filter = HighPass, .Cutoff = 4000, .Crackle = 0.9f}}}},
    {.Name = "GearShift", .Seed = 40, .Seconds = 0.3f, .LevelDb = -21,
     .Layers = {{{.Source = Fm, .Decay = 0.12f, .Gain = 0.6f, .Hz = 180, .FmRatio = 1.41f, .FmIndex = 2},
                 {.Source = WhiteNoise, .Decay = 0.04f, .Filter = BandPass, .Cutoff = 1500, .Q = 1.5f}}}},
    {.Name = "BrakeSqueal", .Seed = 46, .Seconds = 2, .Loop = true, .LevelDb = -20,
     .Layers = {{{.Source = Sine, .Hz = 2350, .VibratoHz = 6, .VibratoCents = 30},
                 {.Source = Sine, .Gain = 0.3f, .Hz = 4700, .VibratoHz = 6, .VibratoCents = 30},
                 {.Source = WhiteNoise, .Gain = 0.5f, .Filter = BandPass, .Cutoff = 2400, .Q = 6, .TremoloHz = 3, .TremoloDepth = 0.4f}}}},

    // Interface and rewards
    {.Name = "PickUp", .Seed = 41, .Seconds = 0.9f, .LevelDb = -17, .Room = {0.25f, 0.5f, 0.3f},
     .Layers = {{{.Source = Fm, .Decay = 0.45f, .Gain = 0.7f, .Hz = 1318.5f, .FmRatio = 3.5f, .FmIndex = 1.4f},
                 {.Source = Fm, .Delay = 0.085f, .Decay = 0.6f, .Gain = 0.7f, .Hz = 1975.5f, .FmRatio = 3.5f, .FmIndex = 1.2f}}}},
    {.Name = "Click", .Seed = 42, .Seconds = 0.06f, .LevelDb = -22,
     .Layers = {{{.Source = Sine, .Attack = 0.0005f, .Decay = 0.02f, .Hz = 1900, .HzEnd = 1500},
                 {.Source = WhiteNoise, .Attack = 0.0003f, .Decay = 0.008f, .Gain = 0.4f, .Filter = HighPass, .Cutoff = 4000}}}},
    {.Name = "Confirm", .Seed = 43, .Seconds = 0.45f, .LevelDb = -19, .Room = {0.15f, 0.3f, 0.3f},
     .Layers = {{{.Source = Fm, .Attack = 0.002f, .Decay = 0.16f, .Gain = 0.8f, .Hz = 1046.5f, .FmRatio = 2, .FmIndex = 1.1f},
                 {.Source = Fm, .Delay = 0.07f, .Attack = 0.002f, .Decay = 0.25f, .Gain = 0.8f, .Hz = 1568, .FmRatio = 2, .FmIndex = 1.1f}}}},
    {.Name = "MessagePing", .Seed = 44, .Seconds = 1, .LevelDb = -19, .Room = {0.25f, 0.5f, 0.3f},
     .Layers = {{{.Source = Fm, .Attack = 0.003f, .Decay = 0.7f, .Hz = 880, .FmRatio = 2, .FmIndex = 1.5f},
                 {.Source = Sine, .Attack = 0.003f, .Decay = 0.5f, .Gain = 0.3f, .Hz = 1760}}}},
    {.Name = "Fail", .Seed = 45, .Seconds = 0.8f, .LevelDb = -18, .Room = {0.2f, 0.4f, 0.4f},
     .Layers = {{{.Source = Square, .Attack = 0.005f, .Hold = 0.12f, .Decay = 0.15f, .Gain = 0.6f, .Hz = 392, .Filter = LowPass, .Cutoff = 1600},
                 {.Source = Square, .Delay = 0.2f, .Attack = 0.005f, .Hold = 0.2f, .Decay = 0.3f, .Gain = 0.6f, .Hz = 311, .Filter = LowPass, .Cutoff = 1300}}}},

    {.Name = "Achievement", .Seed = 47, .Seconds = 1.4f, .LevelDb = -16, .Room = {0.3f, 0.55f, 0.3f},
     .Layers = {{{.Source = Fm, .Decay = 0.5f, .Gain = 0.7f, .Hz = 784, .FmRatio = 2, .FmIndex = 1.2f},
                 {.Source = Fm, .Delay = 0.11f, .Decay = 0.5f, .Gain = 0.7f, .Hz = 988, .FmRatio = 2, .FmIndex = 1.2f},
                 {.Source = Fm, .Delay = 0.22f, .Decay = 0.6f, .Gain = 0.7f, .Hz = 1175, .FmRatio = 2, .FmIndex = 1.2f},
                 {.Source = Fm, .Delay = 0.33f, .Attack = 0.004f, .Decay = 1, .Gain = 0.8f, .Hz = 1568, .FmRatio = 3.5f, .FmIndex = 1.5f}}}},
    {.Name = "Transform", .Seed = 48, .Seconds = 1.8f, .LevelDb = -14, .Room = {0.3f, 0.7f, 0.4f},
     .Layers = {{{.Source = Saw, .Attack = 0.6f, .Hold = 0.3f, .Decay = 0.8f, .Gain = 0.5f, .Hz = 110, .HzEnd = 880, .Glide = 1, .Filter = LowPass, .Cutoff = 400, .CutoffEnd = 5000, .Q = 3, .VibratoHz = 7, .VibratoCents = 20},
                 {.Source = Fm, .Delay = 0.8f, .Decay = 0.9f, .Gain = 0.4f, .Hz = 1760, .FmRatio = 3.5f, .FmIndex = 2},
                 {.Source = BrownNoise, .Delay = 0.85f, .Decay = 0.5f, .Gain = 0.8f, .Filter = LowPass, .Cutoff = 500, .Drive = 2}}}},

    // Beds
    {.Name = "AmbientCity", .Seed = 51, .Seconds = 8, .Loop = true, .Stereo = true, .LevelDb = -27, .Room = {0.3f, 0.8f, 0.6f},
     .Layers = {{{.Source = BrownNoise, .Filter = LowPass, .Cutoff = 450},
                 {.Source = PinkNoise, .Gain = 0.3f, .Filter = BandPass, .Cutoff = 1100, .Q = 0.8f, .TremoloHz = 0.25f, .TremoloDepth = 0.6f},
                 {.Source = Sine, .Gain = 0.05f, .Hz = 110, .TremoloHz = 0.125f, .TremoloDepth = 0.8f},
                 {.Source = WhiteNoise, .Gain = 0.05f, .Filter = HighPass, .Cutoff = 5000, .TremoloHz = 0.375f, .TremoloDepth = 0.9f}}}},
    {.Name = "AmbientSea", .Seed = 52, .Seconds = 8, .Loop = true, .Stereo = true, .LevelDb = -25, .Room = {0.3f, 0.8f, 0.5f},
     .Layers = {{{.Source = PinkNoise, .Filter = LowPass, .Cutoff = 900, .TremoloHz = 0.125f, .TremoloDepth = 0.8f},
                 {.Source = WhiteNoise, .Gain = 0.25f, .Filter = HighPass, .Cutoff = 3000, .TremoloHz = 0.25f, .TremoloDepth = 0.9f, .Crackle = 0.3f},
                 {.Source = BrownNoise, .Gain = 0.6f, .Filter = LowPass, .Cutoff = 220}}}},
};
// clang-format on

} // namespace

// Gives the rows as a read-only view of a static array, so the span stays valid for the whole run
// and its size follows the rows. Two rules hold in the data. In each looping row, Seconds times
// every Hz, VibratoHz and TremoloHz given is a whole number of cycles (42.5 x 2 = 85 in
// EngineBike, 0.375 x 8 = 3 in AmbientCity), so an unmodulated tone ends at the phase where it
// began. The pulse rates of EngineCar, EngineTruck and EngineBike go with the rpm in
// EngineRevs.cpp: changing one without the other makes pitch 1 stand for the wrong revs.
std::span<const EffectRecipe> EffectTable() { return Effects; }

} // namespace Art
