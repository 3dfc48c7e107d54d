// The avatar's own part of dying and coming back: it goes down as a ragdoll for good, the death manager runs
// the black-screen sequence, and resurrection puts a whole, rested body back on its feet.

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/interface/map/MiniMap.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/abilities/Rope.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/sensors/SurfaceSensor.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/robot/Transformer.h"

namespace Game::Character {

void Player::OnDie() { OnDieAction(false); }

// The avatar is dead before the base step runs, so the base finds it dead already: the player's death neither
// leaves the registry nor raises the death listeners.
void Player::OnDieAction(bool) {
    Dead = true;
    if (auto* transformer = Get<Vehicle::Transformer>()) transformer->DeInit();
    // Shot or blown up at the wheel, the hero first leaves the seat as a driver's death takes him out of it, so
    // that he does not come back to life still sitting in the car.
    if (auto* hub = PlayerInteractionsManager::Instance(); hub && hub->IsInVehicle()) hub->DieInCar();
    Human::OnDie();
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) deaths->OnPlayerDie();
}

void Player::OnDieSpecific() {
    if (currentRagdoll) {
        if (auto* wakeUper = currentRagdoll->GetInChildren<Combat::RagdollWakeUper>(true))
            wakeUper->DeInitRagdoll(true, false, false);
        return;
    }
    ReplaceOnRagdoll(false, IsSwiming);
}

void Player::ResetRagdoll() {
    if (!currentRagdoll) return;
    if (auto* wakeUper = currentRagdoll->GetInChildren<Combat::RagdollWakeUper>(true))
        wakeUper->DeInitRagdoll(Dead, false, true);
}

void Player::Resurrect(bool) {
    HitEntity::Resurrect(true);
    ResetRagdoll();
    ClearCurrentRagdoll();
    StopAllRoutines();
    MoveToCar = false;
    Owner().SetActive(true);
    GetTransform().SetParent(nullptr);
    if (collider) collider->SetEnabled(true);
    if (rigidbody) {
        rigidbody->SetKinematic(false);
        rigidbody->SetVelocity(Engine::Vec3(0));
    }
    if (CharacterSensor) CharacterSensor->SetActive(true);
    SetEnabled(true);
    Dead = false;
    Health.Setup();
    stats.stamina.Setup();
    CheckReloadOnWakeUp();
    if (auto* animator = Get<Engine::Animator>()) {
        animator->SetEnabled(true);
        animator->Rebind();
    }
    if (animController) {
        animController->SetEnabled(true);
        if (animController->rope) animController->rope->Disable();
        animController->Reset();
        animController->ClimbEnd();
    }
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->SetCameraTarget(&GetTransform());
        cameras->ResetCameraMode();
        if (Modes::CameraMode* start = cameras->ActivateModeOnStart.Get()) start->SetCameraConfigMode("Default");
        if (Modes::CameraMode* mode = cameras->GetCurrentCameraMode()) mode->Reset();
    }
    if (MiniMap* map = MiniMap::Instance()) map->SetTarget(Owner());
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->ResetTransformersSpawnTime();
    ResetMoveState();
    if (UI::ControlsPanelManager::Instance()) UI::Controls::SetControlsSubPanel(UI::ControlsType::Character, 0);
    if (animController) {
        if (animController->SurfaceSensor) animController->SurfaceSensor->Reset();
        animController->ResetCollisionNormal();
    }
    if (auto* transformer = Get<Vehicle::Transformer>()) {
        transformer->Init(Vehicle::TransformerForm::Robot);
        if (animController) animController->ExitAnimEnd();
    }
}

} // namespace Game::Character
