/*
 * Audits the game's assets and turns the result into printed lines and an exit status. RunCheck
 * takes the report of Engine::Assets::CheckAll, compares its unused component types with the
 * hand-kept table in both directions, and adds each mismatch to the report's own faults, so asset
 * faults and table faults count alike. The table is plain data that only RunCheck reads. RunQuests
 * is a separate entry that makes the same preparations, log level, world and layer names in that
 * order, and then leaves the work to Game::WriteQwestList.
 */
#include "devtool/Check.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/quests/authoring/QwestCheck.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DevTool {

namespace {

// One reason shared by a group of component types. It holds bare pointers and owns no text, so a
// row must be written with string literals or other text that outlives the table.
struct LeftOut {
    const char* Why;
    // Matched as exact text, case included, against the names in the asset report. Renaming an
    // unplaced class without changing its entry gives two faults: the new name has no reason, and
    // the old one is gone.
    std::vector<const char*> Types;
};

// Component types that no asset places, each with the reason it is left so. A type that no asset places and that
// this list does not name is a fault, and so is a name here that an asset now places or that is gone: the list
// always says exactly what the game leaves out.
const std::vector<LeftOut>& LeftOutTypes() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // reason pointers that RunCheck copies out of it stay valid.
    static const std::vector<LeftOut> list = {
        {"a camera mode the game never switches to: play follows the hero or the vehicle, and the shop has its "
         "own view",
         {"DebugCameraMode", "EmptyCameraMode", "FPSCameraMode", "OrbitCameraMode", "RPGCameraMode", "RTSCameraMode",
          "ShopCameraMode", "ThirdPersonCameraModeBIG"}},
        {"the settings or input preset of a camera mode the game never switches to",
         {"DebugConfig", "EmptyConfig", "FPSConfig", "OrbitConfig", "RPGConfig", "RTSConfig", "ThirdPersonConfigBIG",
          "CustomInput", "FPSInput", "OrbitInput", "RPGInput", "RTSInput"}},
        {"the click-to-move driver of the top-down input presets, and its ground ring; the game never switches to "
         "those presets",
         {"AIController", "RTSProjector"}},
        {"camera volumes for a hand-built level; the generated city has no place that calls for one",
         {"CameraEvent", "CameraTrigger"}},
        {"a full-screen hatching look for a camera; no scene asks for it", {"PostEffectDrawingCrosshatch"}},
        {"a colour grade or fade over a camera's picture; no scene asks for one, and the hatching look makes its own",
         {"ScreenFilter"}},
        {"an inverse-kinematics part for an authored rig; the hero aims and reaches with its own limb solver, and "
         "no other body is rigged with it",
         {"AimIKController", "ArmIKController", "IKGeometryHelper", "RealFixedJoint", "RotationLimitAngle",
          "RotationLimitHinge", "TwistLimit", "TwistBlocker", "PreviewHandTarget", "PreviewIKHandler"}},
        {"an authoring or developer aid, not part of play",
         {"IKSetuper", "IKModel", "PrefabsSetuper", "Spawner", "TestUI", "TransformTweaker", "FPSCounter",
          "SnapShotForMiniMap", "TrafficLightsGenerator"}},
        {"an effect piece that an effect template may carry; none of the game's effects needs it",
         {"BaseGameObjectsVFX", "BaseParticlesVFX", "TriggerableVFX", "VFXTriggerableOnFly", "FadeOutParticles",
          "sprite_sheet"}},
        {"a burst emitter that nothing calls: hits show through the blood and sparks hit effects",
         {"BloodSFX", "SparksSFX", "WaterSpraySFX"}},
        {"a gun that fires from a pair of eyes, and its two beams; no weapon the hero or anyone else carries has eyes",
         {"FireEyes", "FireEyesTracer"}},
        {"a sound controller for several sources at one level; each of the world's sources has a level of its own, "
         "so each carries a controller of its own",
         {"BaseDinamicSoundController"}},
        {"help for a watched promotion that nothing in the game offers (stamina, time, ammunition, money and a "
         "second life are offered)",
         {"HealingAds", "RepairAds"}},
        {"a promotion button that grants nothing, or a variant of the full-screen promotion the game does not show",
         {"RewardedAds", "ExternalLinkFullscreen"}},
        {"a panel of a bonus's rewards that only empties itself when shown, and no screen shows it: the daily "
         "bonus and the quest and achievement rewards list their own lines",
         {"BonusInfoPanelManager"}},
        {"level select: the game is one open city with no list of levels",
         {"LevelButtonController", "LevelSelectManager"}},
        {"an interface piece the screens do without: they have their own panel switcher, straight bars, rows of "
         "values and no bar over people",
         {"UIHiderComponent", "RadialStatBar", "StatText", "WorldStatBar", "WorldText", "PlayerVipLevelDisplay"}},
        {"a row of pictures coloured by the hero's standing with the police; the HUD shows that standing as its "
         "wanted stars",
         {"CurrentRelationsView"}},
        {"frame-by-frame pictures: the screens draw their icons as font glyphs, and the waiting panel keeps its own "
         "time",
         {"GifAnimator", "WaitingGifAnimator"}},
        {"runs a highlight round a ring; nothing in the world is marked with a ring", {"CircleHighlight"}},
        {"keeps interface particles moving on a paused screen; no screen has interface particles",
         {"UnscaledTimeParticle"}},
        {"a touch control the layouts do not use: vehicles steer with buttons, and the on-foot and flying sticks "
         "are switched by the sub-panels",
         {"Wheel", "CharacterControlPanel", "CharacterFlyControlPanel"}},
        {"lets the touches on a tutorial hint through to the controls beneath; the game shows no hint over its "
         "controls",
         {"ClickableReverse"}},
        {"an engine facility no body needs: characters cast real shadows, and nothing wears cloth",
         {"BlobShadow", "Cloth"}},
        {"a stamina-based ammunition store; the one stamina-fed gun, the blaster, reads the hero's stamina itself",
         {"EnergyAmmoContainer"}},
        {"a limb that hands its hits to its character; people are hit on one capsule of their own",
         {"BodyPartDamageReciever"}},
        {"a seat marker that nothing reads: vehicle quest points find the seated hero through the vehicle",
         {"CharacterSource"}},
        {"the combo effects sit on their weapons, whose damage burst must share the weapon's object",
         {"CombosPlaceholder"}},
        {"a cosmetic helper for a part no body has: the hero keeps his look in a seat, and nothing hangs loose "
         "from a body",
         {"HideMe", "RigidBodySlowDown"}},
        {"no vehicle has a separate child collider that deals damage", {"OnCollisionEnterRerouting"}},
        {"the generated city places its street props through its batched model, so the stash keeps none",
         {"CityObject"}},
        {"the generated buildings are solid, so nobody gets inside to be pushed out", {"DontGoTrowBuilding"}},
        {"the motorcycle rider's hands reach with the limb solver for grips that turn with the handlebar, so his "
         "arms follow it without authored poses",
         {"MotorcicleHandsPositionController"}},
    };
    return list;
}

} // namespace

int RunCheck() {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    // Nothing below names this object, but it exists before the layer names are loaded and lives
    // until the function returns, so the whole check runs within its lifetime.
    Engine::World world;
    Engine::Assets::LoadLayerNames(); // masks in assets are written as layer names
    Engine::Assets::CheckReport report = Engine::Assets::CheckAll();

    // The table turned round, from type to reason, for lookup by name. A type listed in two groups
    // keeps the reason of the later one, without a fault.
    std::map<std::string, const char*> why;
    for (const LeftOut& group : LeftOutTypes())
        for (const char* type : group.Types) why[type] = group.Why;
    // A set for the lookups of the second comparison; the report's own sequence is still used for
    // the first one and for printing.
    std::set<std::string> unused(report.UnusedTypes.begin(), report.UnusedTypes.end());
    // First direction: unused but not explained. A new component class that no asset places yet
    // fails the check here, even when every asset loads cleanly, until it is placed or gets a row
    // in the table.
    for (const std::string& type : report.UnusedTypes)
        if (!why.count(type))
            report.Faults.push_back("unused type " + type + ": no asset places it and no reason is written for it");
    // Second direction: explained but not unused. If an asset starts to place "Cloth", that name
    // drops out of the unused types and its entry becomes a fault until it is removed. A deleted
    // class looks the same from here, so the message names both causes.
    for (const auto& [type, reason] : why)
        if (!unused.count(type))
            report.Faults.push_back("unused type " + type +
                                    ": listed as left out, but something places it now or it is gone");

    // Printed only after both comparisons, since they append to this list.
    for (auto& fault : report.Faults) std::printf("fault: %s\n", fault.c_str());
    // Explained types are listed too, for information; these lines do not affect the exit status.
    // The count test must come before why[type], because indexing a missing name would insert a
    // null reason and hand it to printf.
    for (auto& type : report.UnusedTypes)
        std::printf("unused: %s (%s)\n", type.c_str(), why.count(type) ? why[type] : "no reason written");
    std::printf("%zu fault(s)\n", report.Faults.size());
    // Two asset faults and one unexplained type print "3 fault(s)" and give 1; unused types that
    // all have their reasons give 0.
    return report.Faults.empty() ? 0 : 1;
}

int RunQuests() {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    Engine::World world;
    Engine::Assets::LoadLayerNames();
    // Turns success as a bool into an exit status, where 0 means success.
    return Game::WriteQwestList() ? 0 : 1;
}

} // namespace DevTool
