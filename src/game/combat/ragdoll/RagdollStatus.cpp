/*
 * Keeps the health of a limp body and turns blows and hard landings into damage on it.
 * RagdollStatus::Init gathers the rigid bodies and puts a receiver on each chosen bone; a receiver
 * passes its hits to the status, which reports the health lost to the RagdollWakeUper and, on
 * death, kills the character behind it. The same receivers supply the speeds by which WakeUpCheck
 * decides that the body has come to rest. Any hit may end the ragdoll while its call is still
 * running, so references are tested again afterwards. RagdollDrowning works apart from this and
 * floats the body by its hips.
 */
#include "game/combat/ragdoll/RagdollStatus.h"

#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/EntityManager.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/sensors/CharacterWaterSensor.h"

#include <algorithm>
#include <cmath>

namespace Game::Combat {

static const bool ragdollStatusRegistered =
    Engine::Register<RagdollStatus>() &&
    Engine::Register<RagdollDamageReciever>({.PlacedBy = Engine::Placement::Code}) &&
    Engine::Register<RagdollDrowning>({.PlacedBy = Engine::Placement::Code}) &&
    Engine::Register<RagdollMark>({.PlacedBy = Engine::Placement::Code});

namespace {
struct GroundLayers {
    int Terrain = -1, SimpleStatic = -1, ComplexStatic = -1, Water = -1;
};

const GroundLayers& Ground() {
    static Engine::RunStatic<GroundLayers> layers;
    // The four indices are filled together, so a Terrain index still at -1 means that none has
    // been looked up yet.
    if (layers->Terrain < 0) {
        layers->Terrain = Engine::Layers::FromName("Terrain");
        layers->SimpleStatic = Engine::Layers::FromName("SimpleStaticObject");
        layers->ComplexStatic = Engine::Layers::FromName("ComplexStaticObject");
        layers->Water = Engine::Layers::FromName("Water");
    }
    return *layers;
}

bool IsSourcedBone(std::string_view name) {
    return std::find(std::begin(RagdollStatus::SourcedBonesNames), std::end(RagdollStatus::SourcedBonesNames), name) !=
           std::end(RagdollStatus::SourcedBonesNames);
}

// A null entity gives false, so in OnDie a body without a character is treated like anyone but the
// player.
bool IsThePlayer(const HitEntity* entity) { return dynamic_cast<const Character::Player*>(entity) != nullptr; }
} // namespace

// Status

void RagdollStatus::Describe(Engine::Fields& fields) {
    HitEntity::Describe(fields);
    fields.Add("BoneSource", &RagdollStatus::BoneSource).Add("WaterSensor", &RagdollStatus::WaterSensor);
}

void RagdollStatus::Init(float maxHp, float currentHp, const Game::Defence& defence, Engine::SceneObject& rootObject,
                         Game::Faction faction, float delay) {
    // Set before anything else because Bodies() searches under this object and finds nothing while
    // it is null.
    mainRootObject = &rootObject;
    EntityManager::Instance().RegisterLivingRagdoll(*this);
    wakeUper = Get<RagdollWakeUper>();
    Health.Max = maxHp;
    Health.Current = currentHp;
    Defence = defence;
    Faction = faction;
    Dead = false;
    // A delay of 0 means the default, not an immediate check.
    _beginCheckWakeUpAbilityTime = delay == 0 ? BeginCheckWakeUpAbilityTime : delay;
    canNotWakeUpSpeed = wakeUper && wakeUper->IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
    // A pooled wake-up component may have served another body: its bones are gathered afresh.
    rigidbodies.clear();
    rigidbodiesGathered_ = false;
    // Called for its side effect: it fills rigidbodies, which the loop below walks. The returned
    // list is not needed here.
    Bodies();
    if (auto* sensor = dynamic_cast<Character::CharacterWaterSensor*>(WaterSensor.Get()))
        sensor->Init(*this);
    else if (Character::WaterSensor* plain = WaterSensor.Get())
        plain->Init();
    damageRecievers.clear();
    for (const Engine::Ref<Engine::RigidBody>& bodyRef : rigidbodies) {
        Engine::RigidBody* body = bodyRef.Get();
        if (!body || !IsSourcedBone(body->Owner().Name())) continue;
        Engine::SceneObject& bone = body->Owner();
        auto* receiver = bone.Get<RagdollDamageReciever>();
        // A receiver is added only where the bone has none, so a bone never gets a second one here
        // that would count the same hit twice.
        if (!receiver) receiver = &bone.Add<RagdollDamageReciever>();
        damageRecievers.emplace_back(receiver);
        receiver->RdStatus = this;
        receiver->Faction = faction;
        receiver->SetNPCShootVectorOffset(Engine::Vec3(0));
        receiver->rootParent = &rootObject.GetTransform();
        receiver->DamageMultiplier = bone.Name() == HeadName ? HeadDamageMultiplier : DefaultDamageMultiplier;
        if (bone.Name() == ChestName && BoneSource) {
            if (!PoolManager::Exists()) break;
            Engine::SceneObject& sensor = PoolManager::Instance().GetFromPool(*BoneSource);
            sensor.GetTransform().SetParent(&bone.GetTransform(), false);
            sensor.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
            sensor.SetActive(true);
            // Remembered so that the receiver's DeInit can give the sensor back to the pool.
            receiver->RecieverSensor = &sensor;
        }
    }
}

// The search under the root runs once, and later calls only filter out bodies that have since
// gone. A separate flag marks it done, so a root without rigid bodies is not searched again each
// time.
std::vector<Engine::RigidBody*> RagdollStatus::Bodies() {
    if (!rigidbodiesGathered_ && mainRootObject) {
        for (Engine::RigidBody* body : mainRootObject->GetAllInChildren<Engine::RigidBody>(true))
            rigidbodies.emplace_back(body);
        rigidbodiesGathered_ = true;
    }
    std::vector<Engine::RigidBody*> bodies;
    for (const auto& body : rigidbodies)
        if (body) bodies.push_back(body.Get());
    return bodies;
}

void RagdollStatus::CheckWakeUpAbility() {
    if (Owner().ActiveInHierarchy()) StartRoutine(WakeUpCheck());
}

// Waits out the first delay, then polls until every receiver is at or below the speed limit. A
// single arm still swinging keeps the whole body down. Receivers that are gone count as still, and
// so does an empty list, so a body without receivers passes the first check.
Engine::Routine RagdollStatus::WakeUpCheck() {
    co_await Engine::Wait(_beginCheckWakeUpAbilityTime);
    for (;;) {
        bool still = std::all_of(damageRecievers.begin(), damageRecievers.end(), [&](const auto& receiver) {
            return !receiver || receiver->Magnitude() <= canNotWakeUpSpeed;
        });
        if (still) {
            if (wakeUper) wakeUper->SetRagdollWakeUpStatus(true);
            co_return;
        }
        if (wakeUper) wakeUper->TryWakeup();
        co_await Engine::Wait(CheckWakeUpAbilityPeriod);
    }
}

// Pushes the whole body, with the struck part scaled by its own factor, so that it moves together
// instead of one limb being torn along. VelocityChange ignores mass, so light and heavy parts gain
// the same speed.
void RagdollStatus::ApplyForce(Engine::RigidBody* part, Engine::Vec3 force) {
    for (Engine::RigidBody* body : Bodies())
        body->AddForce(body == part ? force * ToSpecificBodyForceCounter : force, Engine::ForceMode::VelocityChange);
}

void RagdollStatus::DeInit() {
    for (const Engine::Ref<RagdollDamageReciever>& receiver : damageRecievers)
        if (receiver) {
            // Must come before Destroy: this is where the receiver returns its pooled sensor,
            // which hangs on the bone.
            receiver->DeInit();
            Engine::Destroy(*receiver);
        }
    damageRecievers.clear();
    rigidbodies.clear();
    rigidbodiesGathered_ = false;
    EntityManager::Instance().UnregisterRagdoll(*this);
}

void RagdollStatus::Drowning(float waterHeight, float) {
    // The wake-up component learns of the water even when the body is already dead; the death and
    // the halt below are for a living one only.
    if (wakeUper) wakeUper->Drowning(waterHeight);
    if (Dead) return;
    OnDie();
    for (Engine::RigidBody* body : Bodies()) {
        body->SetVelocity(Engine::Vec3(0));
        body->SetAngularVelocity(Engine::Vec3(0));
    }
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                          Engine::Vec3 hitVector, float defenceReduction) {
    if (HitEntity* character = wakeUper ? wakeUper->OriginHitEntity() : nullptr)
        character->KilledByAbillity = KilledByAbillity;
    // The character is handed what the body really lost, after its defence: the player's bar then shows the
    // health he will get up with, instead of the raw blows emptying it while he lies there.
    const float before = Health.Current;
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // With 100 health and a blow of 40 that defence cuts to 30, the character is told 30. wakeUper
    // is tested again because the hit may have killed the body and ended the ragdoll.
    if (wakeUper) wakeUper->OnHealthChange(before - Health.Current);
}

void RagdollStatus::OnDie() {
    if (Dead) return;
    // Set before Die is called, so that a call coming back here through the character's death
    // stops at the check above.
    Dead = true;
    HitEntity* character = wakeUper ? wakeUper->OriginHitEntity() : nullptr;
    // A local copy, because the character's death may end the ragdoll and clear the member before
    // the last line uses it.
    Engine::Ref<RagdollWakeUper> keep = wakeUper;
    if (character) {
        character->KilledByAbillity = KilledByAbillity;
        character->Die(LastHitOwner.Get());
    }
    // The player's own death ends the phase; anyone else's body ends it here unless the death already did.
    if (!IsThePlayer(character) && keep) keep->DeInitRagdoll(true, true, false);
}

// Bone receivers

void RagdollDamageReciever::Describe(Engine::Fields& fields) {
    HitEntity::Describe(fields);
    fields.Add("DamageMultiplier", &RagdollDamageReciever::DamageMultiplier);
}

void RagdollDamageReciever::OnWake() {
    HitEntity::OnWake();
    Ground();
    BodyPartRigidbody();
    Health.Setup();
    Dead = false;
}

Engine::RigidBody* RagdollDamageReciever::BodyPartRigidbody() {
    if (!looked_) {
        rigidBody = Get<Engine::RigidBody>();
        // Marks the search as done even if it found nothing, so a bone without a rigid body is not
        // searched again on each call.
        looked_ = true;
    }
    return rigidBody.Get();
}

float RagdollDamageReciever::Magnitude() {
    Engine::RigidBody* body = BodyPartRigidbody();
    // A bone without a rigid body reports 0 and so never holds up WakeUpCheck.
    return body ? Engine::Math::Length(body->Velocity()) : 0;
}

void RagdollDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                                  Engine::Vec3 hitVector, float defenceReduction) {
    // Hold the status: the hit may kill the body and take this receiver off its bone.
    Engine::Ref<RagdollStatus> status = RdStatus;
    if (!status) return;
    Engine::Ref<Engine::RigidBody> body = BodyPartRigidbody();
    status->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
    // The push uses the damage before the bone's multiplier and caps it, so a hit on the head
    // hurts by a different factor but throws the body no harder. It is skipped if the hit took the
    // status or the bone's body away.
    if (status && body)
        status->ApplyForce(body.Get(), std::min(damage, MaxVelocityCounter) * Engine::Math::Normalize(hitVector) /
                                           AppliedForceReducer);
    SpecifficEffect(hitPos);
}

void RagdollDamageReciever::OnCollisionEnter(const Engine::Collision& collision) {
    if (!RdStatus || collision.Contacts.empty()) return;
    const Engine::SceneObject* other = collision.Object();
    if (!other) return;
    // Limbs of the same body knocking against each other do no damage.
    if (rootParent && other->GetTransform().IsChildOf(*rootParent)) return;
    const GroundLayers& ground = Ground();
    const int layer = other->Layer();
    // The ground and static objects hurt only in the Ragdolled state, so lying on them in another
    // state costs no health.
    if (layer == ground.Terrain || layer == ground.SimpleStatic || layer == ground.ComplexStatic) {
        RagdollWakeUper* wakeUper = RdStatus->WakeUper();
        if (!wakeUper || wakeUper->CurrentState() != RagdollState::Ragdolled) return;
    }
    const Engine::ContactPoint& contact = collision.Contacts.front();
    // Only the speed along the contact normal counts. A relative velocity of (3, -8, 0) against a
    // floor normal of (0, 1, 0) gives -8, an impact of 8; the sideways 3 is sliding and does no
    // harm.
    float impact = Engine::Math::Dot(collision.RelativeVelocity, contact.Normal);
    if (std::abs(impact) < OnCollisionKnockingTreshold) return;
    if (RdStatus->Faction == Game::Faction::Player && layer == PlayerIgnoredLayer) return;
    // The impact speed is the damage. It goes straight to the status, so neither the bone's
    // multiplier nor the extra push of a blow applies.
    RdStatus->OnHit(DamageType::Collision, Thrower(), std::abs(impact), contact.Point,
                    Engine::Math::Normalize(contact.Normal), 0);
}

// A body laid down by a blow hurts itself on what it lands on, and whoever struck that blow deals those hurts
// too: a passer-by the hero knocks flying who dies of the fall is his kill, seen by the police as one. The
// last hit the character took before going limp is the one that laid him down. The hero's own falls stay his.
HitEntity* RagdollDamageReciever::Thrower() const {
    RagdollWakeUper* wakeUper = RdStatus ? RdStatus->WakeUper() : nullptr;
    HitEntity* character = wakeUper ? wakeUper->OriginHitEntity() : nullptr;
    return character && !IsThePlayer(character) ? character->LastHitOwner.Get() : nullptr;
}

void RagdollDamageReciever::DeInit() {
    if (RecieverSensor && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(RecieverSensor.Get());
    RecieverSensor.Reset();
    // From here on hits and collisions reaching this receiver return early, because both test
    // RdStatus first.
    RdStatus.Reset();
}

// Floating

void RagdollDrowning::Init(Engine::Transform& hipsBone, float waterHeight) {
    isInit = true;
    waterHight = waterHeight;
    hips = hipsBone.Owner().Get<Engine::RigidBody>();
    // Stops the fall at the moment of entry, so the body does not plunge on with the speed it had.
    // Hips without a rigid body leave the component idle.
    if (hips) hips->SetVelocity(Engine::Vec3(0));
}

void RagdollDrowning::OnFixedStep() {
    if (!isInit || !hips) return;
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    // The body floats only while the player manager's sight-line test passes for the hips;
    // otherwise the whole step is skipped.
    if (!players || !players->OnPlayerSignline(hips->GetTransform())) return;
    Engine::Vec3 at = hips->GetTransform().Position();
    // Works like a spring: the force grows with the distance from the surface. With water at 10
    // and hips at 8 it is twice FloatingForce upward; above the surface the sign turns and it
    // pulls down.
    hips->AddForce(Engine::Math::Up * FloatingForce * (waterHight - at.y));
    Engine::Vec3 v = hips->Velocity();
    // Sideways drift is limited on each axis, while the vertical speed is left to the floating
    // force.
    hips->SetVelocity(
        {std::clamp(v.x, -ClampVelocity, ClampVelocity), v.y, std::clamp(v.z, -ClampVelocity, ClampVelocity)});
    Engine::Vec3 w = hips->AngularVelocity();
    // Spin about the vertical axis is removed; the body can still roll and tip.
    hips->SetAngularVelocity({w.x, 0, w.z});
    Engine::Vec3 surface{at.x, waterHight, at.z};
    // Closes a share of the gap equal to the step time: at 0.02 seconds and 2 metres below the
    // surface, the hips rise 0.04 metres. This eases the body up in addition to the force.
    hips->GetTransform().SetPosition(Engine::Math::Lerp(at, surface, Engine::Math::Clamp01(Engine::Time::Delta())));
}

} // namespace Game::Combat
