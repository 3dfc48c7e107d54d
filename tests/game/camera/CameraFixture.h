/*
 * Gives camera tests a private assets folder and the means to build camera objects in code. SetUp
 * redirects the global assets root and TearDown puts it back, while BuildRig is left for the test
 * to call once SetUp has run. BuildRig creates the input table, the target, collision, effects and
 * modes first and the manager last, and keeps pointers to the parts that tests look at. Make and
 * Mode are the two ways to add a component: Make lets fields be set before it wakes, Mode puts a
 * configuration beside it.
 */
#pragma once
// A world with a temporary assets folder (so that the parameter sets hold their code presets unless a test
// writes a text), ground, and a camera rig built in code around a person-sized target tagged "Player".

#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/ConfigPresets.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/modes/SmallCameraModes.h"
#include "game/camera/modes/SpeedCameraModes.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/controls/GameInput.h"
#include "game/controls/InputManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Testing {

class CameraTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        oldRoot = Engine::Assets::Root();
        // The process id keeps test programs that run side by side apart, and the test name
        // separates the tests within one process.
        root = std::filesystem::temp_directory_path() / ("meridian-camera-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left. A folder that does not
        // exist is no error here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Config");
        Engine::Assets::SetRoot(root);
    }
    void TearDown() override {
        // The order matters: the world goes down while the assets root still points at the
        // temporary folder, then the old root returns, and the folder is deleted when nothing
        // points at it.
        WorldTest::TearDown();
        Engine::Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
    // Takes a path relative to the temporary root; an absolute one would replace the root in the
    // join. Missing folders are made and an existing file is overwritten. The stream is a
    // temporary that closes at the end of its statement, so the text is written out on return.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    /// A static box.
    Engine::SceneObject& Wall(std::string_view name, Engine::Vec3 position, Engine::Vec3 size) {
        Engine::SceneObject& box = Engine::SceneObject::Create(name);
        box.GetTransform().SetPosition(position);
        box.Add<Engine::BoxCollider>().SetSize(size);
        return box;
    }
    /// A component of type T on a new object, woken after `set` has set its fields.
    template <class T, class Set>
    T& Make(std::string_view name, Engine::Transform* parent, Set&& set) {
        Engine::SceneObject& object = Engine::SceneObject::Create(name, parent);
        // On an inactive object the added component does not wake yet. Without this it would wake
        // with its default fields, before `set` has run. `set` may also add further components to
        // the owner, as BuildRig does with the camera.
        object.SetActive(false);
        T& component = object.Add<T>();
        set(component);
        object.SetActive(true);
        return component;
    }

    /// The rig of the game: input table, collision, effects, the on-foot, driving, flying and dead modes,
    /// and the manager on the camera, following a standing target at the origin that faces +z.
    void BuildRig() {
        // This local hides the fixture's folder path of the same name for the rest of the method.
        Engine::SceneObject& root = Engine::SceneObject::Create("GameCamera");
        input = &Make<Game::Character::InputManager>("CameraInput", &root.GetTransform(), [](auto& m) {
            m.Owner().template Add<Game::Character::ThirdPersonInput>();
        });

        target = &Engine::SceneObject::Create("Hero");
        target->SetTag("Player");
        Engine::SceneObject& body = Engine::SceneObject::Create("Body", &target->GetTransform());
        body.SetTag("Player");
        // Half of the 1.8 height below, so the box reaches from 0 to 1.8 and the target's own
        // position is at its feet.
        body.GetTransform().SetLocalPosition({0, 0.9f, 0});
        body.Add<Engine::BoxCollider>().SetSize({0.5f, 1.8f, 0.3f});

        rig = &Engine::SceneObject::Create("Rig");
        Engine::SceneObject& collisionObject = Engine::SceneObject::Create("Collision", &rig->GetTransform());
        // The configuration goes on before the component that uses it, because this object is
        // active and CameraCollision can wake as soon as it is added.
        collisionObject.Add<Game::Character::Config::CollisionConfig>();
        collision = &collisionObject.Add<Game::Character::CollisionSystem::CameraCollision>();
        Engine::SceneObject& effectsObject = Engine::SceneObject::Create("Effects", &rig->GetTransform());
        effects = &effectsObject.Add<Game::Character::CameraEffects::EffectManager>();
        onFoot = &Mode<Game::Character::Config::ThirdPersonConfig, Game::Character::Modes::ThirdPersonCameraMode>(
            "ThirdPerson");
        Mode<Game::Character::Config::CarConfig, Game::GlobalComponent::VehicleCameraMode>("Vehicle");
        Mode<Game::Character::Config::FlyConfig, Game::GlobalComponent::FlyCameraMode>("Fly");
        Mode<Game::Character::Config::DeadConfig, Game::Character::Modes::DeadCameraMode>("Dead");
        // Made last, when the modes, collision and effects are already below the rig, and through
        // Make, because its camera, target and start mode must be set before it wakes.
        manager = &Make<Game::Character::CameraManager>("ViewCamera", &rig->GetTransform(), [&](auto& m) {
            m.Owner().SetTag("MainCamera");
            camera = &m.Owner().template Add<Engine::Camera>();
            m.ViewCamera = camera;
            m.CameraTarget = &target->GetTransform();
            m.ActivateModeOnStart = onFoot;
        });
    }
    // Adds configuration C and then mode M to one new object under the rig; the mode needs its
    // configuration beside it when it wakes. A mode added after BuildRig must also be given to the
    // manager with RegisterMode.
    template <class C, class M>
    M& Mode(std::string_view name) {
        Engine::SceneObject& object = Engine::SceneObject::Create(name, &rig->GetTransform());
        object.Add<C>();
        return object.Add<M>();
    }
    // Valid only after BuildRig; until then camera is null.
    Engine::Transform& View() const { return camera->GetTransform(); }

    std::filesystem::path root, oldRoot;
    // These point at objects owned by the world. They are null until BuildRig and must not be used
    // once the object or the world is gone.
    Engine::SceneObject* rig = nullptr;
    Engine::SceneObject* target = nullptr;
    Engine::Camera* camera = nullptr;
    Game::Character::InputManager* input = nullptr;
    Game::Character::CameraManager* manager = nullptr;
    Game::Character::CollisionSystem::CameraCollision* collision = nullptr;
    Game::Character::CameraEffects::EffectManager* effects = nullptr;
    Game::Character::Modes::ThirdPersonCameraMode* onFoot = nullptr;
};

} // namespace Testing
