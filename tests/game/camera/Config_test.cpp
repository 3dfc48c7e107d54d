/*
 * Checks the parameter sets behind the camera modes: the built-in presets, the JSON texts laid
 * over them, and the blend from one set to another. A config reads its text when it is created, so
 * tests call Write before Sets. Reads that name a set return that set's stored value, while reads
 * without one return the working value, which moves toward the current set as frames pass. That is
 * why many checks run Frames between a change and the read.
 */
#include "CameraFixture.h"

#include "engine/core/JsonFull.h"

using namespace Engine;
using namespace Game::Character::Config;

namespace {

class ConfigTest : public Testing::CameraTest {
protected:
    template <class C = ThirdPersonConfig>
    C& Sets() {
        return SceneObject::Create("Sets").Add<C>();
    }
};

TEST_F(ConfigTest, EveryPresetHasDefaultFirstAndTheKeysOfDefaultInEverySet) {
    for (std::string_view name :
         {"ThirdPersonConfig", "ThirdPersonConfigBIG", "CarConfig", "FlyConfig", "CollisionConfig", "DeadConfig",
          "FPSConfig", "DebugConfig", "EmptyConfig", "OrbitConfig", "LookAtConfig", "RPGConfig", "RTSConfig"}) {
        ParamSets sets = PresetOf(name);
        ASSERT_FALSE(sets.Empty()) << name;
        EXPECT_EQ(sets.Front().first, "Default") << name;
        std::vector<std::string> keys;
        for (const auto& [key, param] : sets.Front().second) keys.push_back(key);
        for (const auto& [set, params] : sets) {
            std::vector<std::string> these;
            for (const auto& [key, param] : params) these.push_back(key);
            // The key lists are compared as vectors, so the order has to match as well as the
            // names.
            EXPECT_EQ(these, keys) << name << " " << set;
        }
    }
    EXPECT_EQ(PresetOf("ThirdPersonConfig").Size(), 12u);
    EXPECT_EQ(PresetOf("CarConfig").Front().second.Size(), 20u);
    EXPECT_EQ(PresetOf("FlyConfig").Front().second.Size(), 19u) << "no default pitch";
    EXPECT_EQ(PresetOf("CollisionConfig").Front().second.Size(), 16u);
    EXPECT_EQ(PresetOf("RTSConfig").Front().second.Size(), 28u);
}

TEST_F(ConfigTest, AimingEasesTheViewFrom60To40AlongTheBlendCurve) {
    // The time is given here so that the frame counts below hold whatever the preset says: 0.2 s
    // are 12 frames.
    Write("Config/ThirdPersonConfig.json", R"({ "Transitions": { "Aim": 0.2 } })");
    auto& sets = Sets();
    EXPECT_FLOAT_EQ(sets.GetFloat("FOV"), 60);
    ASSERT_TRUE(sets.SetCameraMode("Aim"));
    Frames(6); // half the 0.2 s: the blend has covered 62.5 % of the way
    // Half the time gives a weight of 0.625, hence 60 - 20 * 0.625 = 47.5. It is the same value
    // that LerpS2 has at its middle.
    EXPECT_NEAR(sets.GetFloat("FOV"), 47.5f, 1e-3f);
    EXPECT_NEAR(sets.GetFloat("FollowCoef"), 1 - 0.625f, 1e-3f);
    // Turning round must start from the 47.5 on show. Starting from the set's 40 would make the
    // view jump, and the bounds after one frame would catch that.
    ASSERT_TRUE(sets.SetCameraMode("Default")); // back, halfway: from what shows, not from 40
    Frames(1);
    EXPECT_GT(sets.GetFloat("FOV"), 47.5f);
    EXPECT_LT(sets.GetFloat("FOV"), 50.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(sets.GetFloat("FOV"), 60);
    EXPECT_FALSE(sets.SetCameraMode("Default")) << "already current";
    EXPECT_FALSE(sets.SetCameraMode("Swimming")) << "no such set";
}

TEST_F(ConfigTest, BoolsAndTextsSwitchAtTheFirstStepAndATimeOfZeroSwitchesAtOnce) {
    Write("Config/FPSConfig.json", R"({ "Crouch": { "HideTarget": ["Bool", false], "FOV": ["Range", 30, 20, 100] },
                                        "Transitions": { "Crouch": 0 } })");
    auto& sets = Sets<FPSConfig>();
    sets.SetCameraMode("Crouch");
    // A read that names its set is untouched by the change of mode. The working value below needs
    // a frame to follow.
    EXPECT_TRUE(sets.GetBool("Default", "HideTarget"));
    Frames(1);
    EXPECT_FALSE(sets.GetBool("HideTarget"));
    EXPECT_FLOAT_EQ(sets.GetFloat("FOV"), 30) << "a time of 0 arrives at the first step";
    // It reads 1 although the text sets the time to 0, so this is not the configured duration.
    EXPECT_FLOAT_EQ(sets.GetTransitionTime("Crouch"), 1);
}

TEST_F(ConfigTest, ATextReplacesWholeParametersAndAddsSetsAndKeys) {
    // The text meets the preset in four ways here: Distance replaces a parameter along with its
    // limits, Extra is a new key, Drowned is a new set, and "Notes", which is not an object, is
    // passed over.
    Write("Config/DeadConfig.json", R"({
        "Default": { "Distance": ["Range", 5, 1, 9], "Extra": ["Vector2", 1, 2] },
        "Drowned": { "FOV": ["Range", 45, 20, 100] },
        "Transitions": { "Drowned": 0.5 },
        "Notes": "ignored" })");
    auto& sets = Sets<DeadConfig>();
    Frames(20); // past the start's blend
    EXPECT_FLOAT_EQ(sets.GetFloat("Default", "Distance"), 5);
    EXPECT_FLOAT_EQ(sets.GetFloatMin("Default", "Distance"), 1);
    EXPECT_EQ(sets.GetVector2("Default", "Extra"), Vec2(1, 2));
    ASSERT_TRUE(sets.Params.Contains("Drowned"));
    EXPECT_FLOAT_EQ(*sets.Transitions.Find("Drowned"), 0.5f);
    sets.SetFloat("Default", "Distance", 7);
    EXPECT_FLOAT_EQ(sets.GetFloatMax("Default", "Distance"), 9) << "a set value keeps its limits";
    Frames(1);
    EXPECT_FLOAT_EQ(sets.GetFloat("Distance"), 7) << "the current set shows at the next step";

    // The added set lacks most keys: they keep their working values instead of failing.
    sets.SetCameraMode("Drowned");
    // The blend lasts 0.5 s, or 30 frames, so 40 are past its end.
    Frames(40);
    EXPECT_FLOAT_EQ(sets.GetFloat("FOV"), 45);
    EXPECT_FLOAT_EQ(sets.GetFloat("Distance"), 7);
}

TEST_F(ConfigTest, ReadsOfMissingSetsKeysOrAnotherKindGiveTheFallbacks) {
    auto& sets = Sets<CollisionConfig>();
    // The fallbacks are -1 for a number, a zero vector, and an empty optional for a text. A
    // missing set, a missing key and a wrong kind look alike to the caller.
    EXPECT_FLOAT_EQ(sets.GetFloat("Default", "Nothing"), -1);
    EXPECT_FLOAT_EQ(sets.GetFloat("Nowhere", "MinDistance"), -1);
    EXPECT_FLOAT_EQ(sets.GetFloat("IgnoreCollisionTag"), -1) << "a text is not a number";
    EXPECT_EQ(sets.GetVector3("Default", "ConeRadius"), Vec3(0)) << "a 2D value is not a 3D one";
    EXPECT_FALSE(sets.GetString("Default", "MinDistance").has_value());
    EXPECT_EQ(sets.GetSelection("CollisionAlgorithm"), "Simple");
    sets.SetSelection("Default", "CollisionAlgorithm", std::string_view("Cubic"));
    EXPECT_EQ(sets.GetSelection("CollisionAlgorithm"), "Simple") << "not among the choices: unchanged";
    sets.SetSelection("Default", "CollisionAlgorithm", 7);
    EXPECT_EQ(sets.GetSelection("CollisionAlgorithm"), "Simple") << "an index outside the choices: unchanged";
    sets.SetSelection("Default", "CollisionAlgorithm", std::string_view("Volumetric"));
    // A valid choice can be read back at once, without a frame in between.
    EXPECT_EQ(sets.GetSelection("CollisionAlgorithm"), "Volumetric");
    EXPECT_EQ(sets.GetString("TransparentCollisionTag"), "CameraTransparent");
}

TEST_F(ConfigTest, FaultsInATextAreReportedWithTheirPlaceAndTheRestIsRead) {
    Write("Config/DebugConfig.json", R"({ "Default": { "FOV": ["Range", 50, 20, 100], "MoveSpeed": ["Ranged", 1],
                                          "RotationSpeedX": ["Range", "fast"] } })");
    DebugConfig* sets = nullptr;
    // The config is created inside the lambda because its text is parsed at that moment. The two
    // errors are the unknown kind "Ranged" and the text "fast" in place of a number.
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { sets = &Sets<DebugConfig>(); }), 2u);
    EXPECT_NE(Log::LastError().find("/Default/RotationSpeedX"), std::string::npos);
    // A broken parameter does not stop the parser, and its intact neighbour is still taken over.
    EXPECT_FLOAT_EQ(sets->GetFloat("FOV"), 50);
    EXPECT_FLOAT_EQ(sets->GetFloat("MoveSpeed"), 0.5f) << "the preset stands";
}

TEST_F(ConfigTest, WrittenSetsReadBackTheSameAndOneSetLeavesTheTimesOut) {
    auto& dead = Sets<DeadConfig>();
    Json single = dead.ToJson();
    EXPECT_FALSE(single.contains("Transitions"));
    auto& car = Sets<CarConfig>();
    car.SetFloat("Tank", "Distance", 9);
    // The car is written to the very path from which a new CarConfig reads, so the next object
    // loads it over its preset. The value 9, which was set by hand, shows that the text was used.
    car.Serialize(root / "Config" / "CarConfig.json");
    auto& again = SceneObject::Create("Again").Add<CarConfig>();
    EXPECT_EQ(again.ToJson(), car.ToJson());
    EXPECT_FLOAT_EQ(again.GetFloat("Tank", "Distance"), 9);
    EXPECT_EQ(again.ToJson().back().size(), 4u) << "the times come last, one per set";
}

TEST_F(ConfigTest, AddedSetsCopyDefaultAndDeletedOnesAreGone) {
    auto& sets = Sets<LookAtConfig>();
    sets.SetFloat("Default", "FOV", 33);
    sets.AddMode("Close");
    // Default is changed after the copy was made. If the sets shared their parameters, Close would
    // now read 44 instead of 33.
    sets.SetFloat("Default", "FOV", 44);
    EXPECT_FLOAT_EQ(sets.GetFloat("Close", "FOV"), 33) << "an independent copy";
    // An added set also gets a transition time, 0.25, and DeleteMode has to remove both entries.
    EXPECT_FLOAT_EQ(*sets.Transitions.Find("Close"), 0.25f);
    sets.DeleteMode("Close");
    EXPECT_FALSE(sets.Params.Contains("Close"));
    EXPECT_FALSE(sets.Transitions.Contains("Close"));
}

} // namespace
