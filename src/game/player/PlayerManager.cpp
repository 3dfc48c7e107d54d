/*
 * Tracks which scene object is the player's body and moves the game from one body to another. On
 * waking, the manager finds the default body, caches its parts and, if it has a ragdoll template,
 * makes an inactive ragdoll. SwitchPlayer and ResetPlayer follow the same path: leave vehicle and
 * ragdoll, replace the body, re-read its parts with TakeBody, exchange the ragdoll, then let the
 * PlayerSetuper functions re-point the camera, map and on-screen controls. The default body is
 * deactivated rather than destroyed while another is in use, since later bodies borrow its widgets
 * and ResetPlayer brings it back.
 */
#include "game/player/PlayerManager.h"

#include "engine/animation/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/modes/CameraMode.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/framework/Registered.h"
#include "game/interface/map/MiniMap.h"
#include "game/player/Player.h"
#include "game/player/PlayerInitializer.h"
#include "game/player/Wearables.h"
#include "game/player/abilities/superkick/SuperKick.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/quests/GameEventManager.h"
#include "game/vehicles/robot/Transformer.h"

#include <algorithm>

namespace Game::Character {

static const bool playerManagerRegistered =
    Engine::Register<PlayerManager>({.WakeOrder = -30}) && Engine::Register<PlayerSetuperHelper>();

void PlayerSetuperHelper::Describe(Engine::Fields& fields) {
    fields.Add("PlayerScript", &PlayerSetuperHelper::PlayerScript)
        .Add("WeaponController", &PlayerSetuperHelper::WeaponController)
        .Add("AnimationController", &PlayerSetuperHelper::AnimationController)
        .Add("Initializer", &PlayerSetuperHelper::Initializer)
        .Add("CameraModeType", &PlayerSetuperHelper::CameraModeType)
        .Add("CollisionConfigName", &PlayerSetuperHelper::CollisionConfigName)
        .Add("Rope", &PlayerSetuperHelper::Rope)
        .Add("SuperFly", &PlayerSetuperHelper::SuperFly)
        .Add("SuperKick", &PlayerSetuperHelper::SuperKick)
        .Add("TransformationControlsPanels", &PlayerSetuperHelper::TransformationControlsPanels);
}

void PlayerManager::Describe(Engine::Fields& fields) {
    fields.Add("PlayerSignlineMask", &PlayerManager::PlayerSignlineMask)
        .Add("PlayerSignlineRadius", &PlayerManager::PlayerSignlineRadius);
}

PlayerManager* PlayerManager::Instance() { return RegisteredOrFound<PlayerManager>(); }

void PlayerManager::OnWake() {
    Registered<PlayerManager>() = this;
    SetDefualtPlayer();
}

void PlayerManager::OnDestroy() {
    // The check matters when a second manager has registered itself in the meantime: destroying
    // the older one must not clear the newer registration.
    if (Registered<PlayerManager>().Get() == this) Registered<PlayerManager>() = {};
}

// Points the public references at the parts of `body`. A reference set on the helper wins;
// otherwise the component on the root is taken, so a result can still be null. It has to run after
// every change of body, because the references would otherwise stay on a body that is inactive or
// destroyed.
void PlayerManager::TakeBody(Engine::SceneObject& body) {
    currPlayerInstance = &body;
    PlayerSetuperHelper* helper = body.Get<PlayerSetuperHelper>();
    Player = helper && helper->PlayerScript ? helper->PlayerScript.Get() : body.Get<Character::Player>();
    WeaponController =
        helper && helper->WeaponController ? helper->WeaponController.Get() : body.Get<Game::WeaponController>();
    AnimationController = helper && helper->AnimationController ? helper->AnimationController.Get()
                                                                : body.Get<CharacterController::AnimationController>();
    CurrentStuffHelper = body.GetInChildren<StuffHelper>(true);
}

// Runs on waking, and again from GetDefaultHelper while no default helper is known. With no Player
// in the scene it returns before changing anything.
void PlayerManager::SetDefualtPlayer() {
    Character::Player* found = Engine::World::Current().Find<Character::Player>(true);
    if (!found) return;
    defaultPlayer = found;
    TakeBody(found->Owner());
    // These copies take what TakeBody has just resolved, so they must follow it. They stay with
    // the default body when the public references move on to another one.
    defaultAnimationController = AnimationController;
    defaultWeaponController = WeaponController;
    defaultStuffHelper = CurrentStuffHelper;
    defaultPlayerInstance = &found->Owner();
    // The first condition keeps a repeated call from making a second default ragdoll. Both
    // references start on the same object, which is how RetireRagdoll later recognises the default
    // one.
    if (!defaultRagdollInstance && found->Ragdoll) {
        defaultRagdollInstance = playerRagdollInstance = &Engine::Instantiate(*found->Ragdoll);
        // The limp body wears the outfit the body wears by default.
        defaultRagdollStuffHelper = playerRagdollInstance->GetInChildren<StuffHelper>(true);
        if (defaultRagdollStuffHelper && defaultStuffHelper)
            defaultRagdollStuffHelper->DefaultClotheses = defaultStuffHelper->DefaultClotheses;
        playerRagdollInstance->SetActive(false);
    }
    defaultHelper = found->Get<PlayerSetuperHelper>();
    Initialise(defaultHelper.Get());
    // Kept because SwitchPlayer may overwrite ActivateModeOnStart; ResetPlayer writes this value
    // back.
    if (CameraManager* camera = CameraManager::Instance()) defaulCameraMode = camera->ActivateModeOnStart;
}

void PlayerManager::Initialise(PlayerSetuperHelper* helper) {
    if (helper && helper->Initializer) helper->Initializer->Initialaize();
}

// Repeats the search while the helper is missing. The result is still null when the scene has no
// Player or its body carries no PlayerSetuperHelper.
PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
    if (!defaultHelper) SetDefualtPlayer();
    return defaultHelper.Get();
}

Player* PlayerManager::DefaulPlayer() const { return defaultPlayer.Get(); }
CharacterController::AnimationController* PlayerManager::DefaulAnimationController() const {
    return defaultAnimationController.Get();
}
Game::WeaponController* PlayerManager::DefaultWeaponController() const { return defaultWeaponController.Get(); }
StuffHelper* PlayerManager::DefaultStuffHelper() const { return defaultStuffHelper.Get(); }
StuffHelper* PlayerManager::DefaultRagdollStuffHelper() const { return defaultRagdollStuffHelper.Get(); }
// Compares avatars, while IsOriginalPlayer compares body objects. Two empty references also count
// as equal, so this is true before any body has been found.
bool PlayerManager::PlayerIsDefault() const { return Player.Get() == defaultPlayer.Get(); }

// Tries the vehicle's driver, then the ragdoll, then the avatar, and each stage falls through when
// a part is missing. For example, a vehicle without a CurrentDriver leads on to the ragdoll check,
// and a ragdoll without a RagdollStatus leads to the avatar. The result is null if there is no
// avatar either.
HitEntity* PlayerManager::PlayerAsTarget() const {
    if (PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance(); hub && hub->IsInVehicle())
        if (Vehicle::DrivableVehicle* vehicle = hub->LastDrivableVehicle.Get(); vehicle && vehicle->CurrentDriver)
            return vehicle->CurrentDriver.Get();
    if (Player)
        if (Engine::SceneObject* ragdoll = Player->CurrentRagdoll())
            if (auto* status = ragdoll->GetInChildren<Combat::RagdollStatus>()) return status;
    return Player.Get();
}

bool PlayerManager::WeaponIsRecharging() const {
    // The cast gives null for a weapon that is not ranged and for an empty hand, so both cases
    // answer false.
    auto* ranged = WeaponController ? dynamic_cast<RangedWeapon*>(WeaponController->currentWeapon.Get()) : nullptr;
    return ranged && ranged->IsRecharging;
}

// An existing ragdoll is returned without checking which body it came from. After a change of
// body, RetireRagdoll must therefore clear the reference before this is called, or the previous
// body's ragdoll would be handed out.
Engine::SceneObject* PlayerManager::PlayerRagdoll() {
    if (!playerRagdollInstance && Player && Player->Ragdoll) {
        playerRagdollInstance = &Engine::Instantiate(*Player->Ragdoll);
        playerRagdollInstance->SetActive(false);
    }
    return playerRagdollInstance.Get();
}

bool PlayerManager::IsGettingInOrOut() const { return AnimationController && AnimationController->IsGettingInOrOut(); }

// The line is clear when a ray from the avatar to the target hits nothing in PlayerSignlineMask.
// The ray ends at the target, so objects behind it do not block the view. PlayerSignlineRadius
// plays no part in this overload.
bool PlayerManager::OnPlayerSignline(const Engine::Transform& target) const {
    if (!Player) return false;
    Engine::Vec3 from = Player->GetTransform().Position();
    Engine::Vec3 to = target.Position();
    return !Engine::Physics::Raycast(from, Engine::Math::Normalize(to - from), Engine::Math::Distance(from, to),
                                     PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target, float maxDistance) const {
    if (!Player) return false;
    // Both ends are shifted by the entity's own shooting offset, so the ray joins the points used
    // for shooting instead of the two transform origins.
    Engine::Vec3 from = Player->GetTransform().Position() + Player->NPCShootVectorOffset();
    Engine::Vec3 to = target.GetTransform().Position() + target.NPCShootVectorOffset();
    // The ray is no longer than the gap between the two points: a target 30 m away under a limit
    // of 50 m gives a ray of 30 m.
    float distance = std::min(Engine::Math::Distance(from, to), maxDistance);
    return !Engine::Physics::Raycast(from, Engine::Math::Normalize(to - from), distance, PlayerSignlineMask);
}

// The default ragdoll is only hidden, because ResetPlayer uses it again; a ragdoll made for
// another body is destroyed with it. The reference is emptied in both cases, which lets
// PlayerRagdoll make a new one.
void PlayerManager::RetireRagdoll() {
    if (!playerRagdollInstance) return;
    if (playerRagdollInstance.Get() == defaultRagdollInstance.Get())
        playerRagdollInstance->SetActive(false);
    else
        Engine::Destroy(*playerRagdollInstance);
    playerRagdollInstance = {};
}

// Has to run while Player still refers to the outgoing body, so both callers do it before touching
// either body. A transformer in car form goes back to robot form first, then the vehicle is left,
// and the ragdoll is reset last.
void PlayerManager::LeaveVehicleAndRagdoll() {
    if (!Player) return;
    if (auto* transformer = Player->Get<Vehicle::Transformer>();
        transformer && transformer->currentForm == Vehicle::TransformerForm::Car)
        transformer->ResetToRobotForm();
    if (PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance(); hub && hub->IsInVehicle())
        hub->InstantExitVehicle(false);
    Player->ResetRagdoll();
}

// Works on the default body's SuperKick whichever body is in use, and does nothing if that body
// has none.
void PlayerManager::ResetSuperKick() {
    if (!defaultPlayerInstance) return;
    if (SuperKick* kick = defaultPlayerInstance->GetInChildren<SuperKick>(true)) kick->Reset();
}

// Needs a current body and avatar, otherwise nothing happens. The new body is always a fresh
// instance of the template, standing where the old one stood.
void PlayerManager::SwitchPlayer(Engine::SceneObject& bodyTemplate) {
    if (!Player || !currPlayerInstance) return;
    LeaveVehicleAndRagdoll();
    Engine::SceneObject& old = *currPlayerInstance;
    // The pose is read now because the old body may be destroyed before the new one is created.
    Engine::Vec3 at = old.GetTransform().Position();
    Engine::Quat facing = old.GetTransform().Rotation();
    // The default body survives as an inactive object: SetUpUI reads its widgets and ResetPlayer
    // reactivates it. Any other body came from an earlier switch and can be destroyed.
    if (&old == defaultPlayerInstance.Get()) {
        old.SetActive(false);
    } else {
        if (WeaponManager* weapons = WeaponManager::Instance()) weapons->ResetShootSFX();
        Engine::Destroy(old);
    }
    Engine::SceneObject& body = Engine::Instantiate(bodyTemplate, at, facing);
    TakeBody(body);
    // The order of these three calls matters. TakeBody makes Player the new avatar, RetireRagdoll
    // drops the old ragdoll, and only then does PlayerRagdoll find an empty reference and build
    // from the new avatar's template.
    RetireRagdoll();
    PlayerRagdoll();
    PlayerSetuperHelper* helper = body.Get<PlayerSetuperHelper>();
    if (helper) {
        PlayerSetuper::SetUpManagers(*helper);
        // The default helper is the source of the widgets, so without it the interface is left as
        // it was.
        if (defaultHelper) PlayerSetuper::SetUpUI(*helper, *defaultHelper);
    }
    Initialise(helper);
    if (CameraManager* camera = CameraManager::Instance(); camera && helper) {
        // A mode already of the right type is kept; otherwise it is looked up by type. ResetPlayer
        // likewise sets ActivateModeOnStart before it calls ResetCameraMode.
        if (!camera->ActivateModeOnStart || camera->ActivateModeOnStart->Type() != helper->CameraModeType)
            camera->ActivateModeOnStart = &camera->GetCameraModeByType(helper->CameraModeType);
        if (auto* collision = CollisionSystem::CameraCollision::Instance())
            collision->SetCollisionConfig(helper->CollisionConfigName);
        camera->ResetCameraMode();
    }
    if (GameEventManager* events = GameEventManager::Instance()) events->RefreshQwestArrow();
    ResetSuperKick();
}

// Returns at once when the default body is already in use. Unlike SwitchPlayer it creates nothing:
// the stored body and ragdoll are taken up again.
void PlayerManager::ResetPlayer() {
    if (IsOriginalPlayer() || !defaultPlayerInstance || !currPlayerInstance) return;
    LeaveVehicleAndRagdoll();
    Engine::SceneObject& current = *currPlayerInstance;
    Engine::SceneObject& body = *defaultPlayerInstance;
    // The default body is moved while still inactive, and before the current body, whose place and
    // direction it copies, is destroyed.
    body.GetTransform().SetPosition(current.GetTransform().Position());
    body.GetTransform().SetForward(current.GetTransform().Forward());
    if (WeaponManager* weapons = WeaponManager::Instance()) weapons->ResetShootSFX();
    Engine::Destroy(current);
    body.SetActive(true);
    TakeBody(body);
    // This destroys the temporary body's ragdoll, if it has one, before the kept default ragdoll
    // becomes current again.
    RetireRagdoll();
    playerRagdollInstance = defaultRagdollInstance;
    if (playerRagdollInstance) playerRagdollInstance->SetActive(false);
    if (defaultHelper) {
        PlayerSetuper::SetUpManagers(*defaultHelper);
        // Passing the same helper twice makes the widget copies change nothing. The call is still
        // needed, because it shows or hides the controls according to the default body's own flags
        // and panel list.
        PlayerSetuper::SetUpUI(*defaultHelper, *defaultHelper);
    }
    Initialise(defaultHelper.Get());
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->ActivateModeOnStart = defaulCameraMode;
        camera->ResetCameraMode();
    }
    if (auto* collision = CollisionSystem::CameraCollision::Instance()) collision->SetCollisionConfig("Default");
    if (GameEventManager* events = GameEventManager::Instance()) events->RefreshQwestArrow();
    ResetSuperKick();
}

// Setting a body up.

namespace PlayerSetuper {

namespace {
// A null parent or a path that leads nowhere is skipped, so callers can pass optional panels
// without checking them.
void ShowChild(Engine::SceneObject* parent, std::string_view path, bool shown) {
    if (Engine::SceneObject* child = parent ? parent->Find(path) : nullptr) child->SetActive(shown);
}

// Both paths start at the model's root. SwitchModel looks them up in the old and the new model, so
// an attachment point moves only when both skeletons use these names.
const char* const RightHand = "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R";
const char* const LeftHand = "metarig/hips/spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L";

// Every body of the player casts its shadow. Receiving one is set on the materials, which other bodies share, so
// a new model keeps what its materials say.
void SetRendererSettings(Engine::SceneObject& model) {
    for (Engine::SkinnedMeshRenderer* renderer : model.GetAllInChildren<Engine::SkinnedMeshRenderer>(true))
        renderer->CastShadows = true;
}
} // namespace

Engine::SceneObject* GameInterface() { return Engine::World::Current().FindObject("UI"); }

// Camera and map are each skipped when absent. Both need the helper's PlayerScript; the camera
// follows its transform, the map its owning object.
void SetUpManagers(PlayerSetuperHelper& helper, Engine::SceneObject* /*ui*/) {
    if (CameraManager* camera = CameraManager::Instance(); camera && helper.PlayerScript)
        camera->SetCameraTarget(&helper.PlayerScript->GetTransform());
    if (MiniMap* map = MiniMap::Instance(); map && helper.PlayerScript) map->SetTarget(helper.PlayerScript->Owner());
}

// Works in two steps: the body first receives the default body's widgets, then the widgets are
// shown or hidden by what this body can do. The copying must come first, since the second step
// walks the lists it fills.
void SetUpUI(PlayerSetuperHelper& helper, PlayerSetuperHelper& defaultHelper, Engine::SceneObject* ui) {
    if (!ui) ui = GameInterface();
    size_t n = helper.TransformationControlsPanels.size();
    if (helper.WeaponController && defaultHelper.WeaponController) {
        helper.WeaponController->AmmoText = defaultHelper.WeaponController->AmmoText;
        helper.WeaponController->WeaponImage = defaultHelper.WeaponController->WeaponImage;
    }
    SuperKick* kick = helper.Owner().GetInChildren<SuperKick>(true);
    SuperKick* defaultKick = defaultHelper.Owner().GetInChildren<SuperKick>(true);
    if (kick && defaultKick) kick->SuperKickButton = defaultKick->SuperKickButton;
    CharacterController::AnimationController* controller = helper.AnimationController.Get();
    CharacterController::AnimationController* defaultController = defaultHelper.AnimationController.Get();
    if (controller && defaultController) {
        controller->SprintButton = defaultController->SprintButton;
        controller->ShootRopeButtons = defaultController->ShootRopeButtons;
        controller->FlyInputs = defaultController->FlyInputs;
    }
    // Runs even without a default controller, using whatever lists this one already holds. Empty
    // entries are skipped.
    if (controller) {
        for (const auto& button : controller->ShootRopeButtons)
            if (button) button->SetActive(helper.Rope);
        for (const auto& input : controller->FlyInputs)
            if (input) input->SetActive(helper.SuperFly);
    }
    if (helper.PlayerScript && defaultHelper.PlayerScript) {
        helper.PlayerScript->Health.StatDisplay = defaultHelper.PlayerScript->Health.StatDisplay;
        helper.PlayerScript->stats.stamina.StatDisplay = defaultHelper.PlayerScript->stats.stamina.StatDisplay;
    }
    // Appended in place: GCC 12 takes a moved temporary string here for an out-of-bounds copy in the batched
    // thread-sanitizer build.
    std::string onGround = CharacterControls;
    onGround += "OnGroundControls/";
    ShowChild(ui, onGround + "Transformation", n > 0);
    UI::ControlsPanelManager* panels = UI::ControlsPanelManager::Instance();
    // With a list holding only Car, n is 1: the Car panel shows Transformation, the other panels
    // hide it, and every GetOutButton and the GetInButton are hidden. With an empty list n is 0,
    // and those buttons appear while every Transformation control is hidden.
    for (UI::ControlsType type : allControlsPanels) {
        Engine::Transform* panel = panels ? panels->GetControlPanel(type) : nullptr;
        Engine::SceneObject* panelObject = panel ? &panel->Owner() : nullptr;
        bool listed = std::find(helper.TransformationControlsPanels.begin(), helper.TransformationControlsPanels.end(),
                                type) != helper.TransformationControlsPanels.end();
        ShowChild(panelObject, "Transformation", n > 0 && listed);
        ShowChild(panelObject, "GetOutButton", n < 1);
        // These two depend on n alone, so repeating them for each panel type gives the same
        // result.
        ShowChild(ui, onGround + "Transformation", n > 0);
        ShowChild(ui, onGround + "GetInButton", n < 1);
    }
}

// The copy takes the old model's position, rotation and parent. The old model itself is not
// destroyed here, and the caller receives the new one.
Engine::SceneObject* SwitchModel(PlayerSetuperHelper& helper, Engine::SceneObject& newModel,
                                 Engine::Transform& oldModel) {
    Engine::SceneObject& model =
        Engine::Instantiate(newModel, oldModel.Position(), oldModel.Rotation(), oldModel.Parent());
    // Moves the existing attachment object, with whatever hangs on it, instead of making a new
    // one. If the old model lacks the point or the new one lacks the hand, that point stays where
    // it is.
    auto move = [&](const std::string& hand, const char* point) {
        Engine::SceneObject* placeholder = oldModel.Owner().Find(hand + "/" + point);
        Engine::SceneObject* newHand = model.Find(hand);
        if (!placeholder || !newHand) return;
        // The local pose is saved before the change of parent and written back afterwards, so the
        // point keeps its offset from the hand even where the two hands differ in place or angle.
        Engine::Vec3 position = placeholder->GetTransform().LocalPosition();
        Engine::Quat rotation = placeholder->GetTransform().LocalRotation();
        placeholder->GetTransform().SetParent(&newHand->GetTransform(), false);
        placeholder->GetTransform().SetLocalPose(position, rotation);
    };
    move(RightHand, "WeaponsPlaceholder");
    move(RightHand, "HookPlaceholder");
    move(LeftHand, "LeftWeaponsPlaceholder");
    SetRendererSettings(model);
    if (helper.AnimationController) helper.AnimationController->CharacterModel = &model;
    // The body's own animator keeps running and only takes over the avatar of the new model's
    // animator. If either animator is missing, the avatar is unchanged.
    if (auto* animator = helper.Owner().Get<Engine::Animator>())
        if (auto* modelAnimator = model.Get<Engine::Animator>()) animator->SetAvatar(modelAnimator->Avatar.Get());
    // A filled panel list marks a body that can change form, the same test SetUpUI uses, so only
    // such a body passes the model to its transformer.
    if (!helper.TransformationControlsPanels.empty())
        if (auto* transformer = helper.Owner().Get<Vehicle::Transformer>()) transformer->robotModel = &model;
    return &model;
}

void SwitchTransformationModel(PlayerSetuperHelper& helper, Engine::SceneObject& newModel,
                               Engine::Transform& oldModel) {
    Engine::SceneObject& model =
        Engine::Instantiate(newModel, oldModel.Position(), oldModel.Rotation(), oldModel.Parent());
    SetRendererSettings(model);
    model.SetActive(false);
    if (auto* transformer = helper.Owner().Get<Vehicle::Transformer>()) transformer->transformationModel = &model;
    // Destroyed last, because the copy above reads its position, rotation and parent.
    Engine::Destroy(oldModel.Owner());
}

} // namespace PlayerSetuper

} // namespace Game::Character
