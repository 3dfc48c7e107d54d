/*
 * Writes a handful of JSON assets into the temporary root, most of them naming something that does
 * not exist, and runs the asset check over the whole folder. The faults it must find are then
 * looked up by their wording in the report. The sound clip and the sound state Walk act as
 * controls: no fault may be laid on them.
 */
#include "AnimationFixture.h"

using namespace Engine;

namespace {

using CheckTest = Testing::AnimationTest;

TEST_F(CheckTest, TheDeveloperCheckFindsWhatClipsAndControllersNameButLack) {
    Write("clips/Good",
          R"({ "type": "AnimationClip", "Length": 1, "Poses": [ { "Time": 0, "Bones": { "Head": [0, 0, 0] } } ] })");
    Write("clips/BadRole",
          R"({ "type": "AnimationClip", "Length": 1, "Poses": [ { "Time": 0, "Bones": { "Elbow": [0, 0, 0] } } ] })");
    Write("clips/BadEvent",
          R"({ "type": "AnimationClip", "Length": 1, "Events": [ { "Time": 0.5, "Call": "NoSuchCall" } ] })");
    Write("animators/MissingClip", R"({ "type": "AnimatorController", "Layers": [ { "Name": "Base",
        "States": [ { "Name": "Idle", "Clip": "clips/Nowhere" } ] } ] })");
    // Go is the one declared parameter and Idle, Walk and Sway are the only states, so Run, Speed
    // and Lean lead nowhere, while Walk's transition resolves completely.
    Write("animators/MissingNames", R"({ "type": "AnimatorController", "Parameters": { "Go": "bool" },
        "Layers": [ { "Name": "Base", "Default": "Idle", "Mask": ["Tail"], "States": [
            { "Name": "Idle", "Clip": "clips/Good", "Transitions": [ { "To": "Run", "When": ["Speed > 1"] } ] },
            { "Name": "Walk", "Clip": "clips/Good", "Transitions": [ { "To": "Idle", "When": ["Go"] } ] },
            { "Name": "Sway", "BlendX": "Lean", "Blend": [ { "Clip": "clips/Good" } ] } ] } ] })");
    Write("templates/Misnamed",
          R"({ "components": { "Animator": { "Bones": { "Skull": "Head", "Head": "Nowhere" } } } })");
    Assets::CheckReport report;
    Testing::ErrorsLoggedBy([&] { report = Assets::CheckAll(); });
    const char* expected[] = {
        "there is no usable clip clips/Nowhere",          "\"Elbow\" is no bone role",
        "calls NoSuchCall, which no component offers",    "state Idle -> Run: there is no state Run",
        "state Idle -> Run: there is no parameter Speed", "the mask names \"Tail\", which is no bone role",
        "state Sway: there is no parameter Lean",         "Bones names \"Skull\", which is no bone role",
        "Head is at \"Nowhere\", where nothing is",
    };
    // Matching by substring leaves the order of the faults, and any further ones, open.
    for (const char* fault : expected) {
        bool found = false;
        for (auto& f : report.Faults) found = found || f.find(fault) != std::string::npos;
        EXPECT_TRUE(found) << "missing fault: " << fault;
    }
    for (auto& f : report.Faults) {
        // The colon limits the search to faults reported against the clip itself, so a mere
        // mention of its path does not count.
        EXPECT_EQ(f.find("clips/Good:"), std::string::npos) << f;
        EXPECT_EQ(f.find("state Walk"), std::string::npos) << f;
    }
}

} // namespace
