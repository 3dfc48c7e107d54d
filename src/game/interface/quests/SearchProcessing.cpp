#include "game/interface/quests/SearchProcessing.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

#include <algorithm>
#include <cmath>

namespace Game {

static const bool searchProcessingRegistered =
    Engine::Register<SearchProcessing>({.PlacedBy = Engine::Placement::Code}) && Engine::Register<DirectionArrow>();

Engine::Vec3 MarksPlayerPosition() {
    if (Character::PlayerInteractionsManager* hub = Character::PlayerInteractionsManager::Instance())
        return hub->GetPlayerPosition();
    if (Engine::Camera* camera = Engine::Camera::Main()) return camera->ViewportToWorldPoint(Engine::Vec3(0.5f));
    return Engine::Vec3(0);
}

void SearchProcessing::Init() {
    if (!process) return;
    isInit = true;
    process->Initialize();
    updateProcess = SlowUpdateProc([this] { process->Processing(); }, RefreshPeriod);
}

void SearchProcessing::OnFixedStep() {
    if (isInit) updateProcess.ProceedOnFixedUpdate();
}

void SearchProcessing::OnDestroy() {
    if (isInit && process) process->Release();
}

void DirectionArrow::Describe(Engine::Fields& fields) {
    fields.Add("Shift", &DirectionArrow::Shift)
        .Add("AnimSpeed", &DirectionArrow::AnimSpeed)
        .Add("FullSizeView", &DirectionArrow::FullSizeView)
        .Add("MinSlant", &DirectionArrow::MinSlant)
        .Add("DipWithin", &DirectionArrow::DipWithin)
        .Add("TurnSpeed", &DirectionArrow::TurnSpeed);
}

void DirectionArrow::OnStart() {
    Engine::Vec3 aim(0);
    if (auto* hub = Character::PlayerInteractionsManager::Instance())
        if (Character::Player* player = hub->Player()) aim = player->NPCShootVectorOffset();
    currShift = Shift + aim;
    if (Owner().ChildCount() > 0) {
        body = &Owner().ChildObject(0).GetTransform();
        bodyScale = body->LocalScale();
        if (auto* model = Owner().GetInChildren<Engine::MeshRenderer>(true); model && model->SharedMesh) {
            const Engine::Bounds& box = model->SharedMesh->LocalBounds();
            if (!box.Empty()) halfLength = std::max(-box.Min.z, box.Max.z) * model->GetTransform().LocalScale().z;
        }
    }
}

Engine::Vec3 DirectionArrow::SlantedFromSight(Engine::Vec3 look, Engine::Vec3 sight, bool near) const {
    const float lookLength = Engine::Math::Length(look), sightLength = Engine::Math::Length(sight);
    if (lookLength < 1e-4f || sightLength < 1e-4f) return look;
    const Engine::Vec3 ray = sight / sightLength;
    const float along = glm::dot(look / lookLength, ray);
    const float most = std::cos(MinSlant * Engine::Math::Deg2Rad);
    if (std::abs(along) <= most) return look;
    // Work with the end that points away from the lens and lift it: an arrow tipped up away from the player
    // reads as "ahead", and the same arrow reversed, dipping towards him, reads as "behind you". A point a few
    // steps ahead stands below the arrow on the screen: there the arrow dips its tip towards it rather than
    // pointing at the sky.
    const float away = along > 0 ? 1.0f : -1.0f;
    Engine::Vec3 heading(look.x * away, 0, look.z * away);
    if (glm::dot(heading, heading) < 1e-8f) heading = Engine::Vec3(ray.x, 0, ray.z);
    if (glm::dot(heading, heading) < 1e-8f) return look;
    heading = Engine::Math::Normalize(heading);
    // With the heading kept, a pitch p gives cos(p)·a + sin(p)·b along the ray: A·cos(p − φ).
    const float a = glm::dot(heading, ray), b = ray.y;
    const float reach = std::sqrt(a * a + b * b);
    if (reach <= most) return look;
    const float sightPitch = std::atan2(b, a), off = std::acos(most / reach);
    const bool dip = near && away > 0;
    const float pitch = dip ? std::max(sightPitch - off, -Engine::Math::Pi * 0.5f)
                            : std::min(sightPitch + off, Engine::Math::Pi * 0.5f);
    return (heading * std::cos(pitch) + Engine::Math::Up * std::sin(pitch)) * (away * lookLength);
}

bool DirectionArrow::Follow() {
    GameEventManager* events = GameEventManager::Instance();
    Qwest* marked = events ? events->MarkedQwest : nullptr;
    Engine::Transform* target = marked ? marked->GetQwestTarget() : nullptr;
    auto* hub = Character::PlayerInteractionsManager::Instance();
    if (!target || !hub) {
        pointing = Engine::Vec3(0);
        return false;
    }
    Engine::Transform& self = GetTransform();
    // A tipped arrow floats higher by its lower end's drop, so that it does not stand on the hero's head; its
    // swing still bobs it along its length.
    const float drop = body ? std::abs(pointing.y) * halfLength * body->LocalScale().z : 0;
    Engine::Vec3 swing = self.Forward() * (std::cos(animValue) * AmpValue) + Engine::Math::Up * drop;
    Character::Player* player = hub->Player();
    if (hub->IsDrivingAVehicle()) {
        Vehicle::DrivableVehicle& vehicle = *hub->LastDrivableVehicle;
        Vehicle::VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
        Engine::Vec3 above = specific ? specific->ArrowPosOffset : Shift;
        self.SetPosition(vehicle.GetTransform().TransformPoint(above) + swing);
    } else if (Engine::Transform* hips = player ? player->GetRagdollHips() : nullptr) {
        float step = Engine::Math::Clamp(Engine::Time::Delta() * 5, 0.0f, 1.0f);
        self.SetPosition(Engine::Math::Lerp(self.Position(), hips->Position() + Shift + swing, step));
    } else if (player)
        self.SetPosition(player->GetTransform().Position() + currShift + swing);
    // The tip points at the target; the arrow rolls about that line to turn its broad face to the camera,
    // so that it shows its outline rather than its edge whichever way it points. It looks from where it
    // floats level: the lift, seen from a lens below it, would tip it further and lift it again.
    const Engine::Vec3 level = self.Position() - Engine::Math::Up * drop;
    Engine::Vec3 look = target->Position() - level;
    Engine::Vec3 faceTo = Engine::Math::Up;
    float size = 1;
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        faceTo = camera->GetTransform().Position() - level;
        const float view = Engine::Math::Length(faceTo) * std::tan(camera->FieldOfView * Engine::Math::Deg2Rad * 0.5f);
        if (FullSizeView > 0) size = Engine::Math::Clamp(view / FullSizeView, 0.0f, 1.0f);
        look = SlantedFromSight(look, -faceTo, look.x * look.x + look.z * look.z < DipWithin * DipWithin);
    }
    if (glm::dot(look, look) > 1e-6f) {
        look = Engine::Math::Normalize(look);
        // Eased, so that the arrow swings rather than jumps when it tips over on arrival or the camera swings.
        pointing = glm::dot(pointing, pointing) > 0.5f
                       ? Engine::Math::RotateTowards(pointing, look, TurnSpeed * Engine::Time::Delta(), 0)
                       : look;
        self.SetRotation(Engine::Math::LookRotation(pointing, faceTo));
    }
    if (body) body->SetLocalScale(bodyScale * size);
    animValue += AnimSpeed;
    if (animValue > Engine::Math::Pi) animValue = -Engine::Math::Pi;
    return true;
}

void DirectionArrow::OnFixedStep() {
    // The visible arrow comes and goes with the target; this object stays active to see it come back.
    bool shown = Follow();
    if (Engine::Transform* model = body.Get(); model && model->Owner().ActiveSelf() != shown)
        model->Owner().SetActive(shown);
}

} // namespace Game
