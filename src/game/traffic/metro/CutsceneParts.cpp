/*
 * Drives the parts of a metro cutscene from the engine's update hooks. A part looks up its scene
 * objects in StartScene, works in a frame, fixed-step or late update that does nothing unless
 * IsPlaying is set, and undoes its effects in EndScene, which also passes the end on to Cutscene.
 * The fade and the walk call their own EndScene when they are done, while the camera part holds
 * until it is ended from elsewhere. The walk is split in two: a routine decides when to start,
 * steer and stop, and the fixed step moves the body.
 */
#include "game/traffic/metro/CutsceneParts.h"

#include "engine/navigation/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"

namespace Game::Metro {

static const bool cutscenePartsRegistered = Engine::Register<AnimatePanel>() &&
                                            Engine::Register<CutscenePlayerMoveToPoint>() &&
                                            Engine::Register<CustscenCameraControl>();

void AnimatePanel::Describe(Engine::Fields& fields) {
    Cutscene::Describe(fields);
    fields.Add("StartColor", &AnimatePanel::StartColor)
        .Add("EndColor", &AnimatePanel::EndColor)
        .Add("CurrentColor", &AnimatePanel::CurrentColor)
        .Add("TimeOut", &AnimatePanel::TimeOut)
        .Add("Speed", &AnimatePanel::Speed);
}

void AnimatePanel::StartScene() {
    // Looked up again at each start. Without a panel img is null, and the fade just runs out its
    // time with nothing to paint.
    CutscenePanel* panel = CutscenePanel::Instance();
    img = panel ? panel->Owner().Get<Engine::Ui::Image>() : nullptr;
    timer = 0;
    Cutscene::StartScene();
    // Starting over from StartColor makes a replayed part fade the same way again; the picture
    // itself takes the colour in the first OnFrame.
    CurrentColor = StartColor;
}

void AnimatePanel::OnFrame() {
    if (!IsPlaying) return;
    // The check comes before this frame's time is added: with TimeOut 1 and frames of 0.3 s, timer
    // reaches 1.2 on the fourth frame and the fade ends on the fifth.
    if (timer > TimeOut) EndScene(true);
    // The step after a time-out still runs, so a fade that ends by itself keeps its last blended colour.
    float dt = Engine::Time::Delta();
    timer += dt;
    // The weight grows with the time played: at Speed 1 and a frame of 0.02 s it is 0.01 when
    // timer is 0.5, and 0.02 when timer is 1. It applies to the colour already reached, so
    // EndColor is approached and need not be met by TimeOut.
    CurrentColor = Engine::Lerp(CurrentColor, EndColor, dt * timer * Speed);
    if (img) img->Colour = CurrentColor;
}

void AnimatePanel::EndScene(bool isCheck) {
    Cutscene::EndScene(isCheck);
    if (img) img->Colour = Engine::Color(0, 0, 0, 0);
}

void CutscenePlayerMoveToPoint::Describe(Engine::Fields& fields) {
    Cutscene::Describe(fields);
    fields.Add("MoveSpeed", &CutscenePlayerMoveToPoint::MoveSpeed)
        .Add("EndPosition", &CutscenePlayerMoveToPoint::EndPosition)
        .Add("DistanceToPoint", &CutscenePlayerMoveToPoint::DistanceToPoint);
}

void CutscenePlayerMoveToPoint::StartScene() {
    Cutscene::StartScene();
    // A fresh filter for each walk, so directions sampled in an earlier one cannot bend the first
    // steps of this one.
    velocityFilter.emplace(FilterSamples, 1.0f);
    auto* hub = Character::PlayerInteractionsManager::Instance();
    player = hub ? hub->Player() : nullptr;
    playerTransform = player ? &player->GetTransform() : nullptr;
    walk_ = StartRoutine(Walk(this));
}

// The routine holds the part by a Ref and tests it again after each wait, because the part may be
// gone by the time it resumes. Control is taken from the player only once he is out of any vehicle
// and not getting in or out of one.
Engine::Routine CutscenePlayerMoveToPoint::Walk(Engine::Ref<CutscenePlayerMoveToPoint> part) {
    auto busy = [] {
        auto* hub = Character::PlayerInteractionsManager::Instance();
        Character::PlayerManager* players = Character::PlayerManager::Instance();
        return (hub && hub->IsInVehicle()) || (players && players->IsGettingInOrOut());
    };
    while (part && part->IsPlaying && busy()) co_await Engine::Wait(CheckPeriod);
    if (!part || !part->IsPlaying || !part->player) co_return;
    part->player->SetEnabled(false);
    part->agent = part->player->agent;
    if (part->agent) part->agent->SetEnabled(true);
    part->walking_ = true;
    while (part) {
        // Without an end point or a player's transform this stays false, and the walk then ends
        // only when IsPlaying is cleared.
        bool there = part->EndPosition && part->playerTransform &&
                     Engine::Math::Distance(part->EndPosition->Position(), part->playerTransform->Position()) <=
                         part->DistanceToPoint;
        if (there || !part->IsPlaying) {
            // EndScene stops the routine in walk_, and here that is the routine now running, so
            // the handle is emptied first.
            part->walk_ = {};
            part->EndScene(true);
            co_return;
        }
        if (part->agent && part->agent->Enabled() && part->EndPosition) {
            // The destination is set again at each check, so an end point that moves is followed,
            // and vehicles that have since rolled into the station's box are cleared too.
            part->agent->SetDestination(part->EndPosition->Position());
            if (Metro* station = MetroManager::Instance().CurrentMetro.Get()) station->RemoveObstructive();
        }
        co_await Engine::Wait(CheckPeriod);
    }
}

void CutscenePlayerMoveToPoint::OnFixedStep() {
    if (!IsPlaying || !walking_ || !player || !agent || !velocityFilter || !EndPosition) return;
    Character::CharacterController::AnimationController* body = player->AnimController();
    if (!body) return;
    Engine::Vec3 d = Engine::Math::Normalize(agent->SteeringTarget() - playerTransform->Position());
    // The filter works on the ground plane, so its y carries the world's z.
    velocityFilter->AddSample({d.x, d.z});
    Engine::Vec2 filtered = velocityFilter->GetValue();
    // Smoothing can shorten the direction: (0.3, 0.4) has length 0.5 and becomes (0.6, 0, 0.8), so
    // turning does not slow the walk below MoveSpeed.
    Engine::Vec3 step = Engine::Math::Normalize(Engine::Vec3(filtered.x, 0, filtered.y));
    // Reset on each step, so no attack carries over into the walk; the input takes its address,
    // which is why it is a member.
    attack_ = AttackState{};
    Character::CharacterController::AnimationController::Input input;
    input.camMove = step * MoveSpeed;
    input.lookPos = EndPosition->Position() + Engine::Vec3(0, 1, 0);
    input.AttackState = &attack_;
    body->Move(input);
}

void CutscenePlayerMoveToPoint::EndScene(bool isCheck) {
    IsPlaying = false;
    // A walk ended while still waiting on a vehicle has not taken control, so there is nothing to
    // give back.
    if (walking_) {
        if (agent) agent->SetEnabled(false);
        if (player) player->SetEnabled(true);
        walking_ = false;
    }
    if (walk_) StopRoutine(walk_);
    Cutscene::EndScene(isCheck);
}

void CustscenCameraControl::Describe(Engine::Fields& fields) {
    Cutscene::Describe(fields);
    fields.Add("CameraMode", &CustscenCameraControl::CameraMode)
        .Add("Target", &CustscenCameraControl::Target)
        .Add("CameraPosition", &CustscenCameraControl::CameraPosition);
}

bool CustscenCameraControl::NextFrameHasCamera() const {
    if (!mainManager) return false;
    // With three frames and the index at 2, next is 3 and there is no later frame to search.
    int next = mainManager->CurrentIndex() + 1;
    if (next >= int(mainManager->Scenes.size())) return false;
    for (const Engine::Ref<Cutscene>& part : mainManager->Scenes[size_t(next)].Scenes)
        if (part && part.Get() != this && dynamic_cast<const CustscenCameraControl*>(part.Get())) return true;
    return false;
}

void CustscenCameraControl::StartScene() {
    Cutscene::StartScene();
    auto* hub = Character::PlayerInteractionsManager::Instance();
    // The player replaces whatever Target was set; the set one serves only when there is no
    // player.
    if (Character::Player* player = hub ? hub->Player() : nullptr) Target = &player->GetTransform();
    Character::CameraManager* cameras = Character::CameraManager::Instance();
    if (CameraMode && PoolManager::Exists())
        cameraMode = PoolManager::Instance().GetFromPool<Character::Modes::CameraMode>(*CameraMode);
    if (cameras) {
        if (cameraMode) cameras->SetMode(cameraMode.Get(), false);
        cameras->SetCameraTarget(Target.Get());
        if (cameras->ViewCamera) {
            cameraTransform = &cameras->ViewCamera->GetTransform();
            if (CameraPosition) cameraTransform->SetPosition(CameraPosition->Position());
        }
    }
    // Decided now for use in EndScene: if the next frame brings its own camera part, returning to
    // the starting mode between the two would make the view jump.
    isChangeMode = !NextFrameHasCamera();
}

void CustscenCameraControl::OnLateUpdate() {
    if (IsPlaying && cameraTransform && CameraPosition) cameraTransform->SetPosition(CameraPosition->Position());
}

void CustscenCameraControl::EndScene(bool isCheck) {
    IsPlaying = false;
    if (cameraMode && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(cameraMode.Get());
    cameraMode = nullptr;
    // A manager that is no longer inited will not go on to the next frame's camera, so the
    // starting mode is restored even if isChangeMode is false.
    bool aborted = mainManager && !mainManager->Inited();
    Character::CameraManager* cameras = Character::CameraManager::Instance();
    if ((isChangeMode || aborted) && cameras) cameras->SetMode(cameras->ActivateModeOnStart.Get(), false);
    Cutscene::EndScene(isCheck);
}

} // namespace Game::Metro
