/*
 * Builds in code the parameter sets that each camera configuration class starts from, and
 * registers those classes with the engine. The key functions each assemble one set through
 * SetBuilder, Alike repeats a set under several names, and a constant table ties a class name to
 * its builder. A LoadDefault override looks its class up through PresetOf and hands the new sets
 * to LoadPreset. The asset check walks the same table, reading each shipped text over a freshly
 * built preset and collecting the faults.
 */
#include "game/camera/config/ConfigPresets.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"
#include "engine/scene/ComponentType.h"

#include <functional>
#include <initializer_list>

namespace Game::Character::Config {

// The && chain stops at the first registration that yields false, and the classes after it are
// then not registered. A new configuration class needs a call here and a row in Presets.
static const bool configPresetsRegistered =
    Engine::Register<ThirdPersonConfig>() && Engine::Register<ThirdPersonConfigBIG>() &&
    Engine::Register<CarConfig>() && Engine::Register<FlyConfig>() && Engine::Register<CollisionConfig>() &&
    Engine::Register<DeadConfig>() && Engine::Register<FPSConfig>() && Engine::Register<DebugConfig>() &&
    Engine::Register<EmptyConfig>() && Engine::Register<OrbitConfig>() && Engine::Register<LookAtConfig>() &&
    Engine::Register<RPGConfig>() && Engine::Register<RTSConfig>();

namespace {

/// Builds one set, keys in the order they are added.
class SetBuilder {
public:
    // The three numbers are stored as given. Nothing here clamps value into min..max, so the
    // caller has to pass a default that fits its own range.
    SetBuilder& Range(std::string_view key, float value, float min, float max) {
        auto p = std::make_unique<RangeParam>();
        p->value = value, p->min = min, p->max = max;
        set_.Put(key, std::move(p));
        return *this;
    }
    SetBuilder& Bool(std::string_view key, bool value) {
        auto p = std::make_unique<BoolParam>();
        p->value = value;
        set_.Put(key, std::move(p));
        return *this;
    }
    SetBuilder& Vector3(std::string_view key, Engine::Vec3 value) {
        auto p = std::make_unique<Vector3Param>();
        p->value = value;
        set_.Put(key, std::move(p));
        return *this;
    }
    SetBuilder& Vector2(std::string_view key, Engine::Vec2 value) {
        auto p = std::make_unique<Vector2Param>();
        p->value = value;
        set_.Put(key, std::move(p));
        return *this;
    }
    SetBuilder& String(std::string_view key, std::string value) {
        auto p = std::make_unique<StringParam>();
        p->value = std::move(value);
        set_.Put(key, std::move(p));
        return *this;
    }
    // The index counts from 0 into choices and is stored unchecked; outside the list,
    // SelectionParam::Chosen() gives null.
    SetBuilder& Selection(std::string_view key, int32_t index, std::vector<std::string> choices) {
        auto p = std::make_unique<SelectionParam>();
        p->index = index, p->value = std::move(choices);
        set_.Put(key, std::move(p));
        return *this;
    }
    // Must be the last call on a builder, because it moves the set out instead of copying it.
    ParamSet Take() { return std::move(set_); }

private:
    ParamSet set_;
};

/// The same keys and values under every name.
ParamSets Alike(std::initializer_list<std::string_view> names, const std::function<ParamSet()>& build) {
    ParamSets sets;
    // build runs once per name because a set owns its parameters through unique_ptr. The sets
    // therefore share nothing, and a later SetRange on "Aim" leaves "Default" as it was.
    for (std::string_view name : names) sets.Put(name, build());
    return sets;
}

// The set and the key must already exist and the key must hold a RangeParam, since the lookup is
// dereferenced and cast without a test. Only the value changes: setting "FOV" to 40 keeps its
// limits of 20 and 100.
void SetRange(ParamSets& sets, std::string_view mode, std::string_view key, float value) {
    auto* p = static_cast<RangeParam*>(sets.Find(mode)->Find(key)->get());
    p->value = value;
}

// The keys common to the on-foot, driving and flying cameras. "RotationYMax" ranges over 0..80 and
// "RotationYMin" over -80..0, so the two cannot cross while each stays within its own range.
ParamSet FollowKeys(bool withDefaultYRotation) {
    SetBuilder b;
    b.Range("FOV", 60, 20, 100)
        .Range("Distance", 2, 0, 10)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("RotationYMax", 80, 0, 80)
        .Range("RotationYMin", -80, -80, 0)
        .Vector3("TargetOffset", {0, 0, 0})
        .Range("FollowCoef", 1, 0, 10)
        .Range("Spring", 0, 0, 1);
    // The chain is broken here so that the optional key lands between "Spring" and
    // "AutoYRotation"; a set keeps its keys in the order they were added.
    if (withDefaultYRotation) b.Range("DefaultYRotation", 0, -80, 80);
    return b.Range("AutoYRotation", 0, 0, 1).Vector2("DeadZone", {0, 0}).Take();
}

// All twelve sets start out identical, and the loops below then change single values in the named
// ones. A name used there has to be in this list too, as SetRange does not create sets.
ParamSets ThirdPersonSets() {
    ParamSets sets = Alike({"Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim", "WallClimb", "BigFoot",
                            "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"},
                           [] {
                               ParamSet set = FollowKeys(true);
                               // "Orthographic" is built as a set of its own and merged, because
                               // FollowKeys returns a finished set and not a builder. The key is
                               // new to the target, so CopyParams appends a clone.
                               SetBuilder b;
                               ParamSet orthographic = b.Bool("Orthographic", false).Take();
                               CopyParams(orthographic, set);
                               return set;
                           });
    // The two aiming sets narrow the field of view from 60 to 40.
    for (std::string_view aim : {"Aim", "MeleeAim"}) SetRange(sets, aim, "FOV", 40);
    // "Default", "Crouch", "Sprint" and "Ragdoll" are left out and keep the "FollowCoef" of 1 from
    // FollowKeys.
    for (std::string_view still :
         {"Aim", "MeleeAim", "WallClimb", "BigFoot", "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"})
        SetRange(sets, still, "FollowCoef", 0);
    // Tightens the vertical limits from 80 and -80 to 50 and -50. The ranges of the two keys stay
    // 0..80 and -80..0, so a text can still widen them again.
    SetRange(sets, "SuperFlyNearWalls", "RotationYMax", 50);
    SetRange(sets, "SuperFlyNearWalls", "RotationYMin", -50);
    return sets;
}

// The follow keys come first and the speed and auto-turn keys after them. None of the added keys
// occurs in FollowKeys, so CopyParams clones each one, and the temporary source set may end with
// the statement.
ParamSet SpeedFollowKeys(bool withDefaultYRotation) {
    ParamSet set = FollowKeys(withDefaultYRotation);
    SetBuilder b;
    CopyParams(b.Range("WhenRotateSpeed", 20, 0, 300)
                   .Range("SpeedRollback", 0.03f, 0.001f, 1)
                   .Range("AutoResetTimeout", 1, 0, 360)
                   .Range("AutoTurnMinSpeed", 5, 0.1f, 720)
                   .Range("AutoTurnMaxSpeed", 180, 1, 720)
                   .Range("AutoTurnAcceleration", 1.1f, 1, 10)
                   .Bool("AutoReset", true)
                   .Bool("Orthographic", false)
                   .Take(),
               set);
    return set;
}

// "Default" and "Transformer" both come from this function with equal values, so only the text can
// make them differ. Index 0 makes "Simple" the starting "CollisionAlgorithm".
ParamSet CollisionKeys() {
    return SetBuilder()
        .Range("MinDistance", 0.5f, 0, 10)
        .Range("ReturnSpeed", 0.4f, 0, 1)
        .Range("ClipSpeed", 0.05f, 0, 1)
        .String("IgnoreCollisionTag", "Player")
        .String("TransparentCollisionTag", "CameraTransparent")
        .Range("TargetSphereRadius", 0.5f, 0, 1)
        .Range("RaycastTolerance", 0.5f, 0, 1)
        .Range("TargetClipSpeed", 0.1f, 0, 1)
        .Range("ReturnTargetSpeed", 0.1f, 0, 1)
        .Range("SphereCastRadius", 0.1f, 0, 1)
        .Range("SphereCastTolerance", 0.5f, 0, 1)
        .Selection("CollisionAlgorithm", 0, {"Simple", "Spherical", "Volumetric"})
        .Vector2("ConeRadius", {0.5f, 1})
        .Range("ConeSegments", 3, 3, 10)
        .Range("HeadOffset", 1.6f, 0, 10)
        .Range("NearClipPlane", 0.01f, 0, 1)
        .Take();
}

// "RotationSpeed" ranges over -10..10 here and so admits negative values, while the RPG and RTS
// sets limit the same key to 0..10.
ParamSet DeadKeys() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 2, 0, 10)
        .Range("RotationSpeed", 0.5f, -10, 10)
        .Range("Angle", 50, 0, 80)
        .Vector3("TargetOffset", {0, 0, 0})
        .Bool("Collision", true)
        .Bool("Orthographic", false)
        .Take();
}

// Has the rotation keys of FollowKeys with the same values and limits, but no "Distance". They are
// written out again, so a change in one function does not reach the other.
ParamSet FPSKeys() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("RotationYMax", 80, 0, 80)
        .Range("RotationYMin", -80, -80, 0)
        .Vector3("TargetOffset", {0, 0, 0})
        .Bool("Orthographic", false)
        .Bool("HideTarget", true)
        .Take();
}

// Holds no vertical rotation limits. Unless a text adds them, GetFloat by mode and key returns its
// fallback of -1 for "RotationYMax" here.
ParamSet DebugKeys() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Bool("Orthographic", false)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("MoveSpeed", 0.5f, 0, 1)
        .Take();
}

// The vertical limits reach 90 and -90 here, against 80 and -80 in the follow and first-person
// sets. Each drag limit is one Vector2 with -10 first and 10 second, and "DragLimits" starts out
// false.
ParamSet OrbitKeys() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("ZoomSpeed", 2, 0, 10)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("PanSpeed", 1, 0, 10)
        .Range("RotationYMax", 90, 0, 90)
        .Range("RotationYMin", -90, -90, 0)
        .Bool("DragLimits", false)
        .Vector2("DragLimitX", {-10, 10})
        .Vector2("DragLimitY", {-10, 10})
        .Vector2("DragLimitZ", {-10, 10})
        .Bool("DisablePan", false)
        .Bool("DisableZoom", false)
        .Bool("DisableRotation", false)
        .Range("TargetInterpolation", 0.5f, 0, 1)
        .Bool("Orthographic", false)
        .Take();
}

// "Distance", "DistanceMin" and "DistanceMax" are independent keys that share the range 0..100.
// The defaults 10, 2 and 50 are in order, but nothing here enforces that order on a text that
// changes one of them.
ParamSet RPGKeys() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 10, 0, 100)
        .Range("DistanceMin", 2, 0, 100)
        .Range("DistanceMax", 50, 0, 100)
        .Range("ZoomSpeed", 0.5f, 0, 10)
        .Bool("EnableZoom", true)
        .Range("DefaultAngleX", 45, -180, 180)
        .Bool("EnableRotation", true)
        .Range("RotationSpeed", 8, 0, 10)
        .Range("AngleY", 50, 0, 85)
        .Range("AngleZoomMin", 50, 0, 85)
        .Vector3("TargetOffset", {0, 0, 0})
        .Range("Spring", 0, 0, 1)
        .Vector2("DeadZone", {0, 0})
        .Bool("Orthographic", false)
        .Range("OrthoMin", 1, 0, 100)
        .Range("OrthoMax", 50, 0, 100)
        .Take();
}

// The keys it has in common with RPGKeys carry the same defaults and ranges but are written out
// separately, so a change meant for both has to be made twice.
ParamSet RTSKeys() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 10, 0, 100)
        .Range("DistanceMin", 2, 0, 100)
        .Range("DistanceMax", 50, 0, 100)
        .Range("ZoomSpeed", 0.5f, 0, 10)
        .Bool("EnableZoom", true)
        .Bool("EnableRotation", true)
        .Range("DefaultAngleX", 45, -180, 180)
        .Range("RotationSpeed", 8, 0, 10)
        .Range("GroundOffset", 0, -100, 100)
        .Range("AngleY", 50, 0, 85)
        .Range("AngleZoomMin", 50, 0, 85)
        .Bool("FollowTargetY", true)
        .Bool("DraggingMove", true)
        .Bool("ScreenBorderMove", true)
        .Range("ScreenBorderOffset", 10, 1, 500)
        .Range("ScreenBorderSpeed", 1, 0, 10)
        .Bool("KeyMove", true)
        .Range("MoveSpeed", 1, 0, 10)
        .Vector2("MapCenter", {0, 0})
        .Vector2("MapSize", {100, 100})
        .Range("SoftBorder", 5, 0, 20)
        .Bool("DisableHorizontal", false)
        .Bool("DisableVertical", false)
        .Range("DragMomentum", 1, 0, 3)
        .Bool("Orthographic", false)
        .Range("OrthoMin", 1, 0, 100)
        .Range("OrthoMax", 50, 0, 100)
        .Take();
}

struct Preset {
    // Must equal the class's Type().Name, which ClassName() returns. It also forms the path of the
    // text that CheckTexts reads.
    std::string_view Class;
    // A plain function pointer, so a row can hold a named function or a lambda without captures.
    ParamSets (*Build)();
};

// The two third-person rows share a builder yet have separate names, which gives each class its
// own text.
const Preset Presets[] = {
    {"ThirdPersonConfig", ThirdPersonSets},
    {"ThirdPersonConfigBIG", ThirdPersonSets},
    {"CarConfig",
     [] {
         // The flag is the only difference between the driving sets and the flying ones: these
         // contain "DefaultYRotation", those do not.
         return Alike({"Default", "Bike", "Tank", "Helicopter"}, [] { return SpeedFollowKeys(true); });
     }},
    {"FlyConfig",
     [] {
         return Alike({"Default", "Glide"}, [] { return SpeedFollowKeys(false); });
     }},
    {"CollisionConfig",
     [] {
         return Alike({"Default", "Transformer"}, CollisionKeys);
     }},
    {"DeadConfig", [] { return Alike({"Default"}, DeadKeys); }},
    {"FPSConfig",
     [] {
         return Alike({"Default", "Crouch"}, FPSKeys);
     }},
    {"DebugConfig", [] { return Alike({"Default"}, DebugKeys); }},
    {"EmptyConfig", [] { return Alike({"Default"}, [] { return SetBuilder().Bool("Orthographic", false).Take(); }); }},
    {"OrbitConfig", [] { return Alike({"Default"}, OrbitKeys); }},
    {"LookAtConfig",
     [] {
         return Alike({"Default"}, [] {
             return SetBuilder()
                 .Range("FOV", 60, 20, 100)
                 .Bool("InterpolateTarget", true)
                 .Bool("Orthographic", false)
                 .Take();
         });
     }},
    {"RPGConfig",
     [] {
         return Alike({"Default", "Interior"}, RPGKeys);
     }},
    {"RTSConfig", [] { return Alike({"Default"}, RTSKeys); }},
};

/// A fault in a shipped camera text is reported by the asset check, with the file and the place.
std::vector<std::string> CheckTexts() {
    std::vector<std::string> faults;
    for (const Preset& preset : Presets) {
        std::string path = std::string(Config::ResourceDirRel) + std::string(preset.Class) + ".json";
        std::optional<std::string> text = Engine::Assets::ReadText(path);
        // A missing text is no fault, since the sets built in code are complete without it.
        if (!text) continue;
        // The last argument turns exceptions off, so malformed input comes back as a discarded
        // value and the check goes on to the next class.
        Engine::Json root = Engine::Json::parse(*text, nullptr, false);
        if (root.is_discarded()) {
            faults.push_back(path + ": not valid JSON");
            continue;
        }
        // ReadText changes the sets it is given, so it works on a new build. times starts empty
        // and ends up with only what the text lists.
        ParamSets sets = preset.Build();
        Ordered<float> times;
        std::vector<std::string> found;
        Config::ReadText(root, sets, times, found);
        for (auto& fault : found) faults.push_back(path + ": " + fault);
        // Only sets introduced by the text need a transition time of their own. A text for
        // "FlyConfig" that adds "Dive" without a time is reported, while "Glide" passes because
        // the preset has it. The preset is built again for this test because sets already includes
        // the text's additions.
        for (const auto& [name, set] : sets)
            if (name != "Default" && !times.Contains(name) && !preset.Build().Contains(name))
                faults.push_back(path + ": set \"" + name + "\" has no entry under \"Transitions\"");
    }
    return faults;
}

// The comma expression discards the result of AddChecker and yields true, which lets the
// registration run as the initializer of a constant.
const bool checked = (Engine::Assets::AddChecker("camera configuration", CheckTexts), true);

} // namespace

// Each call builds new sets, so the caller owns the result and can change it without affecting
// another component.
ParamSets PresetOf(std::string_view className) {
    for (const Preset& preset : Presets)
        if (preset.Class == className) return preset.Build();
    return {};
}

// The same line serves every class below, because ClassName() differs per class and selects the
// row. A name without a row would pass LoadPreset an empty collection, with no "Default" in it.
void ThirdPersonConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void ThirdPersonConfigBIG::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void CarConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void FlyConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void CollisionConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void DeadConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void FPSConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void DebugConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void EmptyConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void OrbitConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void LookAtConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void RPGConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }
void RTSConfig::LoadDefault() { LoadPreset(PresetOf(ClassName())); }

} // namespace Game::Character::Config
