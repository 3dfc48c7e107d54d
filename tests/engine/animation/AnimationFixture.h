#pragma once
// A world with a temporary assets folder and a stick person whose bones are named after their roles.

#include "support/TestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Testing {

class AnimationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("meridian-animation-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        Engine::Assets::SetRoot(root);
    }
    void TearDown() override {
        WorldTest::TearDown();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / (path + ".json")).parent_path());
        std::ofstream(root / (path + ".json")) << text;
    }
    /// A clip that turns one bone about x from `from` to `to` degrees over `length` seconds, linearly.
    void WriteTurn(const std::string& path, const char* bone, float from, float to, float length = 1, bool loop = true,
                   const std::string& extra = "") {
        Write(path, "{ \"type\": \"AnimationClip\", \"Length\": " + std::to_string(length) +
                        ", \"Loop\": " + (loop ? "true" : "false") + extra + ", \"Poses\": [" +
                        "{ \"Time\": 0, \"Ease\": \"Linear\", \"Bones\": { \"" + bone + "\": [" + std::to_string(from) +
                        ", 0, 0] } }, { \"Time\": " + std::to_string(length) +
                        ", \"Ease\": \"Linear\", \"Bones\": { \"" + bone + "\": [" + std::to_string(to) +
                        ", 0, 0] } } ] }");
    }

    /// Bones of a 1.8 m person standing at the origin, facing +z, arms hanging.
    Engine::SceneObject& MakePerson(const char* name = "Person") {
        using Engine::Vec3;
        Engine::SceneObject& body = Engine::SceneObject::Create(name);
        auto bone = [&](const char* role, Engine::SceneObject& parent, Vec3 at) -> Engine::SceneObject& {
            Engine::SceneObject& b = Engine::SceneObject::Create(role, &parent.GetTransform());
            b.GetTransform().SetLocalPosition(at);
            return b;
        };
        auto& hips = bone("Hips", body, {0, 0.97f, 0});
        auto& spine = bone("Spine", hips, {0, 0.1f, 0});
        auto& chest = bone("Chest", spine, {0, 0.18f, 0});
        auto& neck = bone("Neck", chest, {0, 0.26f, 0});
        bone("Head", neck, {0, 0.1f, 0});
        for (int side = 0; side < 2; ++side) {
            std::string s = side == 0 ? "Left" : "Right";
            float x = side == 0 ? -1.0f : 1.0f;
            auto& shoulder = bone((s + "Shoulder").c_str(), chest, {0.06f * x, 0.22f, 0});
            auto& upperArm = bone((s + "UpperArm").c_str(), shoulder, {0.13f * x, 0, 0});
            auto& lowerArm = bone((s + "LowerArm").c_str(), upperArm, {0, -0.28f, 0});
            bone((s + "Hand").c_str(), lowerArm, {0, -0.26f, 0});
            // The legs of the game's skeleton, which the gait generator's defaults are written for.
            auto& upperLeg = bone((s + "UpperLeg").c_str(), hips, {0.095f * x, -0.03f, 0});
            auto& lowerLeg = bone((s + "LowerLeg").c_str(), upperLeg, {0, -0.425f, 0});
            auto& foot = bone((s + "Foot").c_str(), lowerLeg, {0, -0.43f, 0});
            bone((s + "Toes").c_str(), foot, {0, -0.065f, 0.135f});
        }
        return body;
    }

    /// Degrees that a bone is turned away from its rest pose.
    static float Turned(Engine::SceneObject& body, const char* path) {
        return Engine::Math::Angle(Engine::Math::Identity, body.Find(path)->GetTransform().LocalRotation());
    }

    std::filesystem::path root;
};

} // namespace Testing
