#pragma once
// The scene's registry of the player's body: it finds the default body when it wakes, makes the body's
// ragdoll once, answers which body, avatar and controllers are the player's and whether something can see the
// player, and swaps the body for another template and back.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/camera/modes/ModeType.h"
#include "game/controls/Controls.h"

#include <array>
#include <vector>

namespace Game {
class HitEntity;
class WeaponController;
} // namespace Game

namespace Game::Character {

class Player;
class PlayerInitializer;
class StuffHelper;
namespace CharacterController {
class AnimationController;
}
namespace Modes {
class CameraMode;
}

/// On the root of every player body template: what the body is made of.
class PlayerSetuperHelper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Character::Player> PlayerScript;
    Engine::Ref<Game::WeaponController> WeaponController;
    Engine::Ref<CharacterController::AnimationController> AnimationController;
    Engine::Ref<PlayerInitializer> Initializer;
    Modes::Type CameraModeType = Modes::Type::ThirdPerson; ///< the camera mode this body starts with
    std::string CollisionConfigName = "Default";           ///< the camera collision set of this body
    bool Rope = false, SuperFly = false, SuperKick = false;
    /// The vehicle panels that show this body's change-of-form button; empty for a body that cannot change.
    std::vector<UI::ControlsType> TransformationControlsPanels;
};

/// Re-wires the camera and the on-screen controls to a new player body.
namespace PlayerSetuper {
inline constexpr const char* MainPanel = "Canvas/Game/Main/";
inline constexpr const char* CharacterControls = "Canvas/Game/Controls/Character/";
/// The vehicle panels that may carry a change-of-form button.
inline constexpr std::array allControlsPanels = {UI::ControlsType::Moto,   UI::ControlsType::Car,
                                                 UI::ControlsType::Copter, UI::ControlsType::Mech,
                                                 UI::ControlsType::Mech,   UI::ControlsType::Tank};

/// The game interface object: the scene's root "UI".
Engine::SceneObject* GameInterface();
/// The camera follows the new body. `ui` null means the game interface.
void SetUpManagers(PlayerSetuperHelper& helper, Engine::SceneObject* ui = nullptr);
/// Hands the default body's on-screen widgets to the new body and shows the controls it can use.
void SetUpUI(PlayerSetuperHelper& helper, PlayerSetuperHelper& defaultHelper, Engine::SceneObject* ui = nullptr);
/// Body-building tool: puts a copy of `newModel` in the place of `oldModel`, moving the hands' attachment
/// points over, and gives the new model to the animation controller, the animator and the transformer.
Engine::SceneObject* SwitchModel(PlayerSetuperHelper& helper, Engine::SceneObject& newModel,
                                 Engine::Transform& oldModel);
/// Body-building tool: puts a hidden copy of `newModel` in the place of the old change model.
void SwitchTransformationModel(PlayerSetuperHelper& helper, Engine::SceneObject& newModel, Engine::Transform& oldModel);
} // namespace PlayerSetuper

class PlayerManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::LayerMask PlayerSignlineMask = Engine::LayerMask::All();
    float PlayerSignlineRadius = 50; ///< metres, the longest line of sight

    Engine::Ref<Character::Player> Player;
    Engine::Ref<Game::WeaponController> WeaponController;
    Engine::Ref<CharacterController::AnimationController> AnimationController;
    /// The wear points of the body in use.
    Engine::Ref<Character::StuffHelper> CurrentStuffHelper;

    /// The registered manager, else the scene's one.
    static PlayerManager* Instance();

    Character::Player* DefaulPlayer() const;
    CharacterController::AnimationController* DefaulAnimationController() const;
    Game::WeaponController* DefaultWeaponController() const;
    StuffHelper* DefaultStuffHelper() const;
    StuffHelper* DefaultRagdollStuffHelper() const;
    /// What enemies aim at: the driver of the vehicle the player sits in, the player's ragdoll while limp,
    /// else the avatar.
    HitEntity* PlayerAsTarget() const;
    /// The weapon in hand is a gun that is reloading.
    bool WeaponIsRecharging() const;
    /// The ragdoll of the body in use, made on first use.
    Engine::SceneObject* PlayerRagdoll();
    bool PlayerIsDefault() const;
    bool IsOriginalPlayer() const { return currPlayerInstance.Get() == defaultPlayerInstance.Get(); }
    bool IsGettingInOrOut() const;
    bool OnPlayerSignline(const Engine::Transform& target) const;
    bool OnPlayerSignline(const HitEntity& target) const { return OnPlayerSignline(target, PlayerSignlineRadius); }
    bool OnPlayerSignline(const HitEntity& target, float maxDistance) const;
    PlayerSetuperHelper* GetDefaultHelper();
    /// Puts a body made from `bodyTemplate` in the place of the current one.
    void SwitchPlayer(Engine::SceneObject& bodyTemplate);
    /// Back to the default body.
    void ResetPlayer();

private:
    void OnWake() override;
    void OnDestroy() override;
    void SetDefualtPlayer();
    void TakeBody(Engine::SceneObject& body);
    void Initialise(PlayerSetuperHelper* helper);
    void RetireRagdoll();
    void LeaveVehicleAndRagdoll();
    void ResetSuperKick();

    Engine::Ref<Character::Player> defaultPlayer;
    Engine::Ref<CharacterController::AnimationController> defaultAnimationController;
    Engine::Ref<Game::WeaponController> defaultWeaponController;
    Engine::Ref<StuffHelper> defaultStuffHelper;
    Engine::Ref<StuffHelper> defaultRagdollStuffHelper;
    Engine::Ref<Modes::CameraMode> defaulCameraMode;
    Engine::Ref<Engine::SceneObject> defaultPlayerInstance;
    Engine::Ref<PlayerSetuperHelper> defaultHelper;
    Engine::Ref<Engine::SceneObject> defaultRagdollInstance;
    Engine::Ref<Engine::SceneObject> currPlayerInstance;
    Engine::Ref<Engine::SceneObject> playerRagdollInstance;
};

} // namespace Game::Character
