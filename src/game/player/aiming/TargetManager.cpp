/*
 * Decides what the player is aiming at and what a shot hits. A repeated probe through the
 * crosshair's rest position finds the auto-aim target, and the frame step slides the crosshair
 * towards it and colours it. Shooting methods cast rays, go past the shooter's body where asked,
 * and correct shots at people standing too close for the muzzle. They write their outcome to one
 * shared castResult and return a reference to it, so a caller must read or copy it before the next
 * cast.
 */
#include "game/player/aiming/TargetManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/camera/CameraManager.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>
#include <array>

namespace Game::Character::CharacterController {

namespace {
const bool targetManagerRegistered = Engine::Register<TargetManager>({.WakeOrder = -40});

// Holds -1 until OnWake has looked the layer up by name.
int& CharacterLayer() {
    static Engine::RunStatic<int> layer(-1);
    return *layer;
}

int& HeroLayer() {
    static Engine::RunStatic<int> layer(-1);
    return *layer;
}
} // namespace

void TargetManager::Describe(Engine::Fields& fields) {
    fields.Add("AimingLayerMask", &TargetManager::AimingLayerMask)
        .Add("ShootingLayerMask", &TargetManager::ShootingLayerMask)
        .Add("weaponsWithoutAim", &TargetManager::weaponsWithoutAim)
        .Add("CrosshairImage", &TargetManager::CrosshairImage)
        .Add("CrosshairColor", &TargetManager::CrosshairColor)
        .Add("TargetColor", &TargetManager::TargetColor)
        .Add("CrosshairStart", &TargetManager::CrosshairStart)
        .Add("autoAimPositioningSpeed", &TargetManager::autoAimPositioningSpeed)
        .Add("aimingUpdateRate", &TargetManager::aimingUpdateRate)
        .Add("AutoAimToggle", &TargetManager::AutoAimToggle)
        .Add("MoveCrosshair", &TargetManager::MoveCrosshair)
        .Add("ColorCrosshair", &TargetManager::ColorCrosshair)
        .Add("Camera", &TargetManager::Camera)
        .Add("HumanoidWeaponHoldPosition", &TargetManager::HumanoidWeaponHoldPosition);
    fields.Operation("ChangeAutoAim", &TargetManager::ChangeAutoAim);
}

TargetManager* TargetManager::Instance() { return Registered<TargetManager>().Get(); }
int TargetManager::chatacterLayerNumber() { return CharacterLayer(); }

// The first instance to wake becomes the registered one and a later one does not replace it,
// though each looks up the shared layer numbers again.
void TargetManager::OnWake() {
    if (!Registered<TargetManager>()) Registered<TargetManager>() = this;
    CharacterLayer() = Engine::Layers::FromName("Character");
    HeroLayer() = Engine::Layers::FromName("Player");
}

// An instance that was not the registered one must not clear the entry of the one that is.
void TargetManager::OnDestroy() {
    if (Registered<TargetManager>().Get() == this) Registered<TargetManager>().Reset();
}

// Without the image or its rest marker there is no probe, no toggle and no crosshair movement:
// started_ stays false and OnFrame returns at once. The shooting methods do not depend on
// started_.
void TargetManager::OnStart() {
    if (!CrosshairImage) Engine::Log::Warning("Crosshair Image is not set!");
    if (!CrosshairImage || !CrosshairStart) {
        UseAutoAim = false;
        return;
    }
    Invoke([this] { AutoAimProbe(); }, 0, aimingUpdateRate);
    if (auto* toggle = AutoAimToggle.Get()) toggle->Changed.Add(this, &TargetManager::OnToggle);
    LoadAutoAim();
    started_ = true;
}

// A camera set on this component wins, then the camera manager's, then the main camera; the result
// can still be null.
Engine::Camera* TargetManager::ViewCamera() const {
    if (Camera) return Camera.Get();
    if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->ViewCamera)
        return cameras->ViewCamera.Get();
    return Engine::Camera::Main();
}

float TargetManager::FarClip() const {
    Engine::Camera* camera = ViewCamera();
    return camera ? camera->FarClip : 1000;
}

Engine::Vec2 TargetManager::StartPosition() const {
    return CrosshairStart ? CrosshairStart->ScreenRect().Center() : Engine::Vec2(0);
}

// This is where the crosshair is drawn now, which auto-aim may have moved; StartPosition is where
// it rests. Shots go through the former, the auto-aim probe through the latter.
Engine::Vec2 TargetManager::CurrCrosshairPosition() const {
    return CrosshairImage ? CrosshairImage->ScreenRect().Center() : StartPosition();
}

// Turns the stored offset into world space along the target's own axes, without applying its
// scale: an offset of (0, 1.5, 0) is 1.5 along the target's up.
Engine::Vec3 TargetManager::TargetLocalOffset() const {
    const Engine::Transform* target = AutoAimTarget.Get();
    if (!target) return Engine::Vec3(0);
    return target->Right() * autoAimOffset.x + target->Up() * autoAimOffset.y + target->Forward() * autoAimOffset.z;
}

// Goes through the rest position, so a crosshair pulled onto a target does not steer the next
// probe.
Engine::Ray TargetManager::GetCameraScreenPointToRay() const {
    Engine::Camera* camera = ViewCamera();
    return camera ? camera->ScreenPointToRay(StartPosition()) : Engine::Ray();
}

// Looks past the current player's own body. Without a camera or a hit, the far clip stands for an
// open view.
float TargetManager::SightDistance() const {
    Engine::RaycastHit hit;
    if (!ViewCamera() ||
        !SightCast(EntityManager::Instance().CurrentPlayer(), GetCameraScreenPointToRay(), FarClip(), hit))
        return FarClip();
    return hit.Distance;
}

// To the near side of the body: a broad man is within reach sooner than a slight one.
float TargetManager::Apart(const HitEntity& owner, const HitEntity& entity) {
    const Engine::Vec3 at = owner.GetTransform().Position();
    Engine::Vec3 body =
        entity.MainCollider ? entity.MainCollider->WorldBounds().ClosestPoint(at) : entity.GetTransform().Position();
    Engine::Vec3 across = body - at;
    // Height is dropped so that reach is measured over the ground: a near side 3 across and 4 up
    // is 3 away, not 5.
    across.y = 0;
    return Engine::Math::Length(across);
}

// Tries three sources in turn and returns the first that yields a living entity within reach: the
// auto-aim target, whatever the crosshair's line meets, then the people nearby. Friends are left
// out of the last search alone; one aimed at directly can be returned by the first two.
HitEntity* TargetManager::MeleeTarget(const HitEntity& owner, Engine::Vec3 view, float reach) const {
    const Engine::Vec3 at = owner.GetTransform().Position();
    auto within = [&](HitEntity* entity) -> HitEntity* {
        if (!entity || entity == &owner || entity->IsDead()) return nullptr;
        return Apart(owner, *entity) <= reach ? entity : nullptr;
    };
    // A red crosshair is on the auto-aim target, even while it is still sliding across the screen onto it.
    if (UseAutoAim && AutoAimTarget)
        if (HitEntity* target = within(AutoAimTarget->Owner().Get<HitEntity>())) return target;
    Engine::Camera* camera = ViewCamera();
    Engine::RaycastHit hit;
    if (camera && SightCast(&owner, camera->ScreenPointToRay(CurrCrosshairPosition()), FarClip(), hit))
        if (HitEntity* sighted = within(HitEntityOf(hit))) return sighted;
    // The view looks over the hero's shoulder and a click does not wait for the crosshair to lie on the man:
    // the one at his side or a step ahead is the one a player means. Nearest first, those off the view's line
    // counted farther, so of two the one ahead is chosen.
    view.y = 0;
    // A view straight up or down has no direction over the ground, and normalising it would divide
    // by zero, so the owner's forward stands in.
    if (Engine::Math::Length(view) < 1e-3f) view = owner.GetTransform().Forward();
    view = Engine::Math::Normalize(Engine::Vec3(view.x, 0, view.z));
    HitEntity* best = nullptr;
    float bestScore = 0;
    // The search is one wider than the reach because within() measures to the near side of a body,
    // whose origin may lie farther off; it then drops whoever is really out of reach.
    for (BaseStatusNPC* person : EntityManager::Instance().FindAllClosestNPCs(at, reach + 1, false)) {
        HitEntity* entity = within(person);
        if (!entity) continue;
        Engine::Vec3 to = entity->GetTransform().Position() - at;
        if (std::abs(to.y) > MeleeHeightBand) continue;
        to.y = 0;
        // Someone standing on the owner's own spot has no direction to measure, so he counts as
        // straight ahead.
        const float off = Engine::Math::Length(to) < 1e-3f ? 0 : Engine::Math::Angle(view, to);
        if (off > MeleeTurnLimit) continue;
        if (FactionsManager::Instance().GetRelations(owner.Faction, entity->Faction) == Relations::Friendly) continue;
        // The angle stretches the distance: a person 2 metres away dead ahead scores 2, while one
        // 1.5 metres away at 90 degrees scores 1.5 x 2 = 3, so the one ahead is taken.
        const float score = Apart(owner, *entity) * (1 + off / 90);
        if (!best || score < bestScore) best = entity, bestScore = score;
    }
    return best;
}

// The old target is dropped first, so each early return means no target. It stays empty until the
// next probe finds a living entity.
void TargetManager::AutoAimProbe() {
    AutoAimTarget.Reset();
    if (!IsActiveAndEnabled() || !ViewCamera()) return;
    Engine::Ray ray = GetCameraScreenPointToRay();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(ray.Origin, ray.Direction, hit, FarClip(), AimingLayerMask)) return;
    HitEntity* entity = HitEntityOf(hit);
    if (!entity || entity->IsDead()) return; // friend or foe alike
    AutoAimTarget = entity->GetTransform();
    autoAimOffset = entity->LocalShootVectorOffset();
    if (started_) UpdateCrosshair(); // the colour answers the probe at once, not a frame later
}

void TargetManager::OnFrame() {
    if (!started_) return;
    // The rest position is known once the canvas has laid it out; until then the crosshair waits there.
    if (!placed_) {
        if (CrosshairStart->ScreenRect().Size() == Engine::Vec2(0)) return;
        crosshairImagePosition = ropeAimPosition = StartPosition();
        placed_ = true;
    }
    // The crosshair covers a share of the remaining gap each frame: 0.02 seconds at a speed of 10
    // gives a fifth. The clamp keeps a long frame from carrying it past the goal.
    float step = Engine::Math::Clamp01(Engine::Time::Delta() * autoAimPositioningSpeed);
    ropeAimPosition += (crosshairImagePosition - ropeAimPosition) * step;
    if (UseAutoAim) PlaceCrosshair(ropeAimPosition);
    UpdateCrosshair();
}

// Sets the goal and the colour but does not move the image; OnFrame does that, easing towards the
// goal set here earlier. While the crosshair is hidden the goal stays as it was.
void TargetManager::UpdateCrosshair() {
    Engine::Ui::Image& image = *CrosshairImage;
    if (HideCrosshair) {
        if (image.Enabled()) image.SetEnabled(false);
        return;
    }
    image.SetEnabled(true);
    Engine::Camera* camera = ViewCamera();
    if (AutoAimTarget && camera) {
        Engine::Vec3 aim = AutoAimTarget->Position() + TargetLocalOffset();
        crosshairImagePosition = MoveCrosshair ? Engine::Vec2(camera->WorldToScreenPoint(aim)) : StartPosition();
        // The target colour needs UseAutoAim as well, since the probe keeps finding targets while
        // auto-aim is off.
        image.Colour = ColorCrosshair && UseAutoAim ? TargetColor : CrosshairColor;
    } else {
        crosshairImagePosition = StartPosition();
        image.Colour = CrosshairColor;
    }
}

// Turns a position in screen pixels into the rectangle's own units and puts the crosshair's centre
// there. The pivot is set to the middle so that Position means the centre.
void TargetManager::PlaceCrosshair(Engine::Vec2 screen) {
    auto* rect = CrosshairImage->Get<Engine::Ui::RectTransform>();
    if (!rect) return;
    float scale = Engine::Ui::PixelsPerUnit(CrosshairImage->Owner());
    if (scale <= 0) scale = 1;
    rect->Pivot = Engine::Vec2(0.5f);
    const Engine::Transform* parent = CrosshairImage->GetTransform().Parent();
    auto* rest = CrosshairStart ? CrosshairStart->Get<Engine::Ui::RectTransform>() : nullptr;
    if (rest && CrosshairStart->GetTransform().Parent() == parent) {
        // Measured from the rest marker, which shares the crosshair's parent: the parent need not start at the
        // screen's corner (a banner strip below the canvas lifts everything on it).
        rect->AnchorMin = rest->AnchorMin;
        rect->AnchorMax = rest->AnchorMax;
        // With a scale of 2, a point 100 pixels right of the rest position is 50 units away. The
        // last term moves from the marker's pivot to its centre: a marker 40 wide with its pivot
        // at 0 adds 20. At the rest position itself the result is exactly the marker's centre.
        rect->Position =
            (screen - StartPosition()) / scale + rest->Position + rest->Size * (Engine::Vec2(0.5f) - rest->Pivot);
        return;
    }
    // With no marker beside it to measure from, the crosshair is anchored at the parent's zero
    // corner and placed by the scaled screen position alone.
    rect->AnchorMin = rect->AnchorMax = Engine::Vec2(0);
    rect->Position = screen / scale;
}

// Short form that discards the final direction. Without a weapon the distance is 0, which the full
// form takes as the far clip.
const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Engine::Vec3 scatterVector, Weapon* customWeapon) {
    Engine::Vec3 direction(0);
    return ShootFromCamera(owner, scatterVector, direction, customWeapon ? customWeapon->AttackDistance : 0,
                           customWeapon, false);
}

// Works in two steps: the camera's line through the crosshair finds the point aimed at, then the
// round is cast from the muzzle towards it. Without a ranged weapon or a muzzle the round starts
// at the view's origin. shotDirVector receives the direction the shot finally took, which may
// differ from the first one if the result is corrected.
const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Engine::Vec3 scatterVector,
                                                 Engine::Vec3& shotDirVector, float maxShotDistance,
                                                 Weapon* customWeapon, bool humanoidShoot) {
    Engine::Camera* camera = ViewCamera();
    float far = FarClip();
    if (maxShotDistance <= 0) maxShotDistance = far;
    Weapon* weapon = customWeapon;
    if (!weapon)
        if (HitEntity* player = EntityManager::Instance().CurrentPlayer())
            if (auto* controller = player->GetInChildren<WeaponController>())
                weapon = dynamic_cast<RangedWeapon*>(controller->CurrentWeapon());
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    Engine::Transform* muzzle = ranged ? ranged->Muzzle.Get() : nullptr;

    Engine::Ray view = camera ? camera->ScreenPointToRay(CurrCrosshairPosition()) : Engine::Ray();
    Engine::RaycastHit hit;
    bool sighted = SightCast(owner, view, far, hit);
    // With nothing in sight the aim point lies at the far clip on the same line, so the muzzle
    // still has something to point at.
    Engine::Vec3 aimPoint = sighted ? hit.Point : view.GetPoint(far);

    Engine::Vec3 from = muzzle ? muzzle->Position() : view.Origin;
    // For a humanoid shooter who is not the player, the start is moved in his body's space: the
    // sideways offset of the muzzle is kept, the height comes from HumanoidWeaponHoldPosition and
    // the forward offset becomes 0.
    if (muzzle && humanoidShoot && owner && !EntityManager::Instance().IsPlayer(owner)) {
        const Engine::Transform& body = owner->GetTransform();
        Engine::Vec3 local = body.InverseTransformPoint(from);
        from = body.TransformPoint({local.x, HumanoidWeaponHoldPosition.y, 0});
    }
    Engine::Vec3 direction = Engine::Math::Normalize(aimPoint - from);
    if (muzzle && !ranged->IgnoreMuzzleDirection && Engine::Math::Dot(direction, muzzle->Forward()) < 0 && camera) {
        // The trigger was pulled before the hero turned to the crosshair (backing off toward the view, say): the
        // barrel still points behind him, and a round from it would go into himself or the ground at his feet.
        // It goes down the crosshair's line instead, past his own body.
        const Engine::Ray sight(view.Origin, Engine::Math::Normalize(view.Direction + scatterVector));
        shotDirVector = sight.Direction;
        Engine::RaycastHit along;
        // This line starts at the camera and not at the barrel, so the gap between them is added
        // to the range: a range of 50 with the muzzle 4 away from the camera casts 54.
        if (SightCast(owner, sight, maxShotDistance + Engine::Math::Length(from - view.Origin), along))
            LandOnSighted(owner, sight, along, from);
        else
            StartResult(sight, maxShotDistance);
        return castResult;
    }
    // The scatter is added to a unit vector and the sum is not normalised here, so the same
    // scatter vector turns the shot by about the same angle at any range.
    direction += scatterVector;
    shotDirVector = direction;
    // The round goes on through the shooter's own body: one fired while he still turns to the crosshair leaves
    // a barrel that points across him.
    CastWithRay(owner, Engine::Ray(from, direction), maxShotDistance, true);
    // The round from the muzzle can start inside or beyond a person at arm's length and miss him
    // although the crosshair lies on him. In that case the sighted hit replaces the round's
    // result.
    if (muzzle && sighted && hit.Distance <= maxShotDistance && MissedPastMuzzle(owner, hit, *muzzle, view.Direction)) {
        shotDirVector = view.Direction;
        LandOnSighted(owner, view, hit, from);
    }
    return castResult;
}

// Starts at the owner's position plus the hold offset, which is added along the world's axes and
// does not turn with him.
const CastResult& TargetManager::ShootAt(HitEntity& owner, Engine::Vec3 direction, float maxShootDistance) {
    return CastWithRay(&owner, Engine::Ray(owner.GetTransform().Position() + HumanoidWeaponHoldPosition, direction),
                       maxShootDistance);
}

const CastResult& TargetManager::ShootFromAt(HitEntity* owner, Engine::Vec3 fromPos, Engine::Vec3 direction,
                                             float maxShootDistance, const Engine::Transform* muzzle) {
    CastWithRay(owner, Engine::Ray(fromPos, direction), maxShootDistance);
    // An enemy already hit needs no correction, and without an owner or a muzzle there is no arm
    // line to test.
    if (!owner || !muzzle || castResult.TargetType == TargetType::Enemy) return castResult;
    // Without a camera, the line from the shooter's chest out along his arm to the muzzle tells whether someone
    // stands so close that the barrel has reached into him or past him.
    Engine::Vec3 chest = owner->GetTransform().Position() + HumanoidWeaponHoldPosition;
    Engine::Vec3 arm = muzzle->Position() - chest;
    float reach = Engine::Math::Length(arm);
    // A muzzle exactly at the chest gives no direction, and the division below would be by zero.
    if (reach <= 0) return castResult;
    Engine::Ray sight(chest, arm / reach);
    Engine::RaycastHit hit;
    if (SightCast(owner, sight, reach + ArmLineMargin, hit) && MissedPastMuzzle(owner, hit, *muzzle, sight.Direction))
        LandOnSighted(owner, sight, hit, fromPos);
    return castResult;
}

// Finds the nearest hit that does not belong to the owner. A null owner needs the separate plain
// cast, because a wall without an entity would otherwise compare equal to it and be skipped. With
// an owner, up to 16 hits are gathered and compared by distance, so their order does not matter;
// hit is left untouched when nothing remains.
bool TargetManager::SightCast(const HitEntity* owner, Engine::Ray ray, float reach, Engine::RaycastHit& hit) const {
    if (!owner) return Engine::Physics::Raycast(ray.Origin, ray.Direction, hit, reach, ShootingLayerMask);
    // The shooter's own body is no target: the line goes on through him to whoever stands in or beyond him.
    std::array<Engine::RaycastHit, 16> hits;
    int count = Engine::Physics::RaycastAll(ray.Origin, ray.Direction, hits, reach, ShootingLayerMask);
    const Engine::RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i)
        if (HitEntityOf(hits[size_t(i)]) != owner && (!nearest || hits[size_t(i)].Distance < nearest->Distance))
            nearest = &hits[size_t(i)];
    if (nearest) hit = *nearest;
    return nearest != nullptr;
}

// Tells whether a person in the line of sight was missed merely because the barrel has reached
// into or past him. It reads castResult, so the round must have been cast before this is asked.
bool TargetManager::MissedPastMuzzle(const HitEntity* owner, const Engine::RaycastHit& sighted,
                                     const Engine::Transform& muzzle, Engine::Vec3 along) const {
    const HitEntity* person = HitEntityOf(sighted);
    if (!person || person == owner || !sighted.Collider) return false;
    if (int layer = sighted.Object()->Layer(); layer != CharacterLayer() && layer != HeroLayer()) return false;
    if (castResult.HitEntity.Get() == person) return false; // the round from the muzzle found him
    Engine::Vec3 at = muzzle.Position();
    if (Engine::Math::Length(sighted.Point - at) > PointBlankReach) return false;
    // Any one of three signs is enough: the muzzle is inside his collider, or the sighted point is
    // level with or behind the muzzle along the sight line or along the barrel. With the point at
    // 0.4 and the muzzle at 0.7 along the line, the difference is -0.3 and he counts as missed.
    return sighted.Collider->Contains(at) || Engine::Math::Dot(sighted.Point - at, along) <= 0 ||
           Engine::Math::Dot(sighted.Point - at, muzzle.Forward()) <= 0;
}

// Rewrites castResult as though the round had followed the sight line. The order matters: Judge
// sets RayLength from the start of that line, and the last statement replaces it with the length
// ahead of the muzzle, 0 for a hit behind it.
void TargetManager::LandOnSighted(HitEntity* owner, Engine::Ray sight, const Engine::RaycastHit& sighted,
                                  Engine::Vec3 from) {
    StartResult(sight, sighted.Distance);
    Judge(owner, sight, sighted);
    // The tracer runs from the muzzle: none is drawn for a hit level with it or behind it.
    castResult.RayLength = std::max(0.0f, Engine::Math::Dot(castResult.HitPosition - from, sight.Direction));
}

// Fills in a complete miss, ending at the full distance along the ray, before anything is judged.
// Starting from an empty CastResult keeps the previous shot's target out of this one.
void TargetManager::StartResult(Engine::Ray ray, float maxDistance) {
    castResult = CastResult{};
    castResult.TargetType = TargetType::None;
    castResult.HitVector = ray.Direction;
    castResult.RayLength = maxDistance;
    castResult.HitPosition = ray.GetPoint(maxDistance);
}

// A distance of zero or less means as far as the camera sees. pastOwner decides whether the
// shooter's own body is skipped or can stop the round.
const CastResult& TargetManager::CastWithRay(HitEntity* owner, Engine::Ray ray, float maxDistance, bool pastOwner) {
    if (maxDistance <= 0) maxDistance = FarClip();
    StartResult(ray, maxDistance);
    Engine::RaycastHit hit;
    const bool found = pastOwner
                           ? SightCast(owner, ray, maxDistance, hit)
                           : Engine::Physics::Raycast(ray.Origin, ray.Direction, hit, maxDistance, ShootingLayerMask);
    if (!found) return castResult;
    Judge(owner, ray, hit);
    return castResult;
}

// Grades the hit in steps. Anything struck is Default; the shooter's own body returns before
// HitEntity is set; a dead or friendly entity is recorded but stays Default; a living one that is
// not friendly becomes Enemy.
void TargetManager::Judge(HitEntity* owner, Engine::Ray ray, const Engine::RaycastHit& hit) {
    castResult.TargetObject = hit.Object();
    castResult.TargetType = TargetType::Default;
    castResult.HitPosition = hit.Point;
    castResult.RayLength = Engine::Math::Length(hit.Point - ray.Origin);

    HitEntity* entity = HitEntityOf(hit);
    if (entity && entity == owner) return;
    castResult.HitEntity = entity;
    if (!entity || entity->IsDead()) return;
    // A shot without an owner is judged as coming from NoneFaction.
    Faction shooter = owner ? owner->Faction : Faction::NoneFaction;
    if (FactionsManager::Instance().GetRelations(shooter, entity->Faction) == Relations::Friendly) return;
    castResult.TargetType = TargetType::Enemy;
    // A round through a car's body reaches whoever sits just behind it.
    if (dynamic_cast<Vehicle::VehicleStatus*>(entity)) {
        Engine::RaycastHit inside;
        // The second ray starts where the first one struck and sees the character layer alone.
        // Someone found within VehiclePierceRange replaces the vehicle as HitEntity, while
        // TargetObject and RayLength still describe the hit on the bodywork.
        if (Engine::Physics::Raycast(hit.Point, ray.Direction, inside, VehiclePierceRange,
                                     Engine::LayerMask{}.With(CharacterLayer())))
            if (HitEntity* occupant = HitEntityOf(inside)) {
                castResult.HitEntity = occupant;
                castResult.HitPosition = inside.Point;
            }
    }
}

void TargetManager::LoadAutoAim() {
    // The value is set before the toggle is, so if setting the toggle calls OnToggle, both already
    // agree and nothing is flipped or saved again. With nothing stored, auto-aim starts on.
    UseAutoAim = BaseProfile::ResolveValue(AutoAimKey, true);
    if (auto* toggle = AutoAimToggle.Get()) toggle->Set(UseAutoAim);
}

void TargetManager::SaveAutoAim() { BaseProfile::StoreValue(UseAutoAim, AutoAimKey); }

// The flag flips before the toggle is updated, which keeps OnToggle from calling back into this
// method.
void TargetManager::ChangeAutoAim() {
    UseAutoAim = !UseAutoAim;
    if (auto* toggle = AutoAimToggle.Get()) toggle->Set(UseAutoAim);
    // Once auto-aim is off OnFrame no longer places the crosshair, so it has to be put back at
    // rest here or it would stay on the last target.
    if (CrosshairImage && CrosshairStart) PlaceCrosshair(StartPosition());
    SaveAutoAim();
}

// Acts on a real difference alone, so a toggle set from code to the current value changes nothing.
void TargetManager::OnToggle(bool on) {
    if (on != UseAutoAim) ChangeAutoAim();
}

} // namespace Game::Character::CharacterController
