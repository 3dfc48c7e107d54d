/*
 * Turns collisions, explosions, cold and water into damage on a non-player character, and swaps a
 * humanoid for a pooled ragdoll when it is knocked down or killed. These sources all end in OnHit;
 * on death the humanoid OnDie lays the body down first, then the base OnDie drops a pickup and
 * returns the character to its pool. The remembered last hit decides the corpse's look and
 * starting speed. currentRagdoll and currentWakeUper tie the character to its body, and while
 * currentRagdoll is set no second body is made, so both links must be cleared before the
 * character's next life.
 */
#include "game/combat/npc/StatusNPC.h"

#include "engine/animation/Animator.h"
#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/EntityManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/ragdoll/RagdollPlacement.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/framework/GameManager.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/sensors/CharacterWaterSensor.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/robot/Transformer.h"

#include <cmath>
#include <stdexcept>

namespace Game {

static const bool statusNPCRegistered =
    Engine::Register<BaseStatusNPC>({.PlacedBy = Engine::Placement::Base}) && Engine::Register<HumanoidStatusNPC>();

namespace {
constexpr float BehindDot = 0.2f; ///< forward · relative velocity above which a blow comes from behind

// Looks a layer number up by name on first use and keeps it; a negative value means not found yet
// and is looked up again. Any name other than BigDynamic shares the second slot, so a third layer
// name would need a slot of its own.
int LayerNumber(const char* name) {
    static Engine::RunStatic<int> bigDynamic{-1}, smallDynamic{-1};
    int& number = std::string_view(name) == "BigDynamic" ? *bigDynamic : *smallDynamic;
    if (number < 0) number = Engine::Layers::FromName(name);
    return number;
}
} // namespace

void BaseStatusNPC::Describe(Engine::Fields& fields) { HitEntity::Describe(fields); }

void BaseStatusNPC::OnWake() {
    HitEntity::OnWake();
    baseNPC = Get<BaseNPC>();
    isTransformer = Get<Vehicle::Transformer>() != nullptr; // a robot that can change into a car
}

void BaseStatusNPC::Init() { HitEntity::Initialization(true, true); }

void BaseStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                          Engine::Vec3 hitVector, float defenceReduction) {
    // The alarm goes out before the damage, while the character still stands where it was struck.
    // A blow without an owner, such as drowning, alarms nobody.
    if (owner) EntityManager::Instance().OverallAlarm(owner, this, GetTransform().Position(), AlarmShoutRange);
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnStatusAlarm(HitEntity* disturber) {
    if (BaseNPC* npc = baseNPC.Get()) npc->OnAlarm(disturber);
}

void BaseStatusNPC::OnDie() {
    if (Dead) return;
    HitEntity::OnDie();
    // The drop point comes from the character's own transform, so the pickup is made before the
    // object goes back to the pool.
    DropPickup();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&Owner());
}

void BaseStatusNPC::OnCollisionEnter(const Engine::Collision& collision) { CollisionHit(collision); }

void BaseStatusNPC::CollisionHit(const Engine::Collision& collision) {
    // The first contact is read below, so an empty list has to end here; a dead character takes no
    // further blows.
    if (collision.Contacts.empty() || Dead) return;
    const Engine::ContactPoint& contact = collision.Contacts.front();
    // Only the speed along the contact normal counts: 10 units per second at 60 degrees to the
    // normal gives 5, and a grazing touch gives almost nothing.
    float impact = Engine::Math::Dot(collision.RelativeVelocity, contact.Normal);
    const Engine::SceneObject* other = collision.Object();
    if (other && other->Layer() == LayerNumber("BigDynamic")) impact *= OnBigDynamicCollisionForceCounter;
    // With unit vectors, 0.2 is the cosine of about 78 degrees, so a relative velocity within that
    // angle of the character's forward direction counts as a blow from behind.
    if (Engine::Math::Dot(GetTransform().Forward(), Engine::Math::Normalize(collision.RelativeVelocity)) > BehindDot)
        impact *= OnBackCollisionRelativeForceCouter;
    // The threshold is tested after both multipliers: with a threshold of 5, an impact of 4 is
    // ignored from the front, but passes as 8 from behind if the back multiplier is 2.
    if (std::abs(impact) < OnCollisionKnockingTreshold) return;
    // The size of the blow hurts, whichever way the normal faces; a signed value would heal. Whoever drives
    // what struck the body dealt it.
    OnHit(DamageType::Collision, Vehicle::VehicleStatus::DriverOf(other), std::abs(impact), contact.Point,
          Engine::Math::Normalize(contact.Normal), 0);
    // A blow that killed has already laid the body down and sent the character back to its pool.
    if (!Dead) OnCollisionSpecific(collision);
}

void BaseStatusNPC::OnCollisionSpecific(const Engine::Collision&) {}

void BaseStatusNPC::DropPickup() {
    PickUpManager* pickups = PickUpManager::Instance();
    if (!pickups) return;
    // One unit to the character's right, so the pickup does not lie inside the body.
    const Engine::Vec3 at = GetTransform().Position() + GetTransform().Right();
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    const HitEntity* player = players ? players->Player.Get() : nullptr;
    // The limit is a fraction in spite of its name: at 0.3 and a maximum of 100, a player with 30
    // health or less gets a health pack, and this goes before the other kinds of drop.
    if (player && player->Health.Current <= MinPlayerHealthProcentForHealthPack * player->Health.Max) {
        pickups->GenerateHealthPackOnPoint(at, PickUpManager::HealthPackType::Random);
        return;
    }
    if (GameManager* game = GameManager::Instance(); game && game->IsTransformersGame) {
        // In this game mode a character without the Transformer component drops nothing. The flag
        // is found in OnWake and is separate from the humanoid's described field IsTransformer.
        if (isTransformer) pickups->GenerateEnergyOnPoint(at);
        return;
    }
    pickups->GenerateMoneyOnPoint(at);
}

// Humanoid

void HumanoidStatusNPC::Describe(Engine::Fields& fields) {
    BaseStatusNPC::Describe(fields);
    fields.Add("WaterSensor", &HumanoidStatusNPC::WaterSensor)
        .Add("Ragdollable", &HumanoidStatusNPC::Ragdollable)
        .Add("Ragdoll", &HumanoidStatusNPC::Ragdoll)
        .Add("RagdollDestroyTime", &HumanoidStatusNPC::RagdollDestroyTime)
        .Add("RagdollWakeUper", &HumanoidStatusNPC::RagdollWakeUper)
        .Add("IsTransformer", &HumanoidStatusNPC::IsTransformer);
}

void HumanoidStatusNPC::Init() {
    BaseStatusNPC::Init();
    // The derived sensor is tried first because its Init needs the character; any other sensor is
    // set up without it.
    if (auto* sensor = dynamic_cast<Character::CharacterWaterSensor*>(WaterSensor.Get()))
        sensor->Init(*this);
    else if (Character::WaterSensor* plain = WaterSensor.Get())
        plain->Init();
}

// Cuts the links but leaves the ragdoll itself alone. A link left over from an earlier life would
// make ReplaceOnRagdoll refuse a new body.
void HumanoidStatusNPC::DeInit() {
    currentRagdoll.Reset();
    currentWakeUper.Reset();
    IsInWater = false;
}

void HumanoidStatusNPC::Drowning(float waterHeight, float drowningDamageCounter) {
    // Set before the hit, because a fatal one builds the ragdoll at once and that code reads the
    // flag to make the body drown.
    IsInWater = true;
    OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, Engine::Vec3(0), Engine::Vec3(0),
          0);
    LastWaterHeight = waterHeight;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos,
                              Engine::Vec3 hitVector, float defenceReduction) {
    if (owner && owner->Faction == Faction::Player && FactionsManager::Exists())
        FactionsManager::Instance().PlayerAttackHuman(*this);
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::OnCollisionSpecific(const Engine::Collision&) {
    if (Ragdollable) ReplaceOnRagdoll(!Dead);
}

// The wake-uper receives the character's health when the ragdoll is made, which in an explosion is
// before the damage. If the character had 100 and the blast leaves 70, this brings the ragdoll's
// 100 down to 70.
void HumanoidStatusNPC::HandHealthToRagdoll() {
    if (Dead || !currentWakeUper) return;
    if (Combat::RagdollStatus* status = currentWakeUper->Status()) status->Health.Current = Health.Current;
}

IExplodable<ExplosionSimple>* HumanoidStatusNPC::Explode(ExplosionSimple& explosion) {
    // Another collider of this body met by the same blast changes nothing.
    if (!explosion.TryRegisterEntity(*this)) return this;
    const ExplosionSimple::Message& message = explosion.currentMessage;
    // The body is laid down before the damage so that the blast's impulse reaches it; a death
    // without a ragdoll would create one with no such push. The upward unit is added after
    // scaling: force 10 and multiplier 2 give 20 along the direction plus 1 up.
    if (!Dead && Ragdollable)
        ReplaceOnRagdoll(true, message.Direction * message.Force * explosion.ForceMultipliers.human + Engine::Math::Up);
    OnHit(explosion.DamageType, explosion.Initiator(), message.Damage, message.TargetPos, message.Direction, 0);
    HandHealthToRagdoll();
    return this;
}

IExplodable<FrostExplosion>* HumanoidStatusNPC::Explode(FrostExplosion& explosion) {
    if (!explosion.TryRegisterEntity(*this)) return this;
    const FrostExplosion::Message& message = explosion.currentMessage;
    if (!Dead && Ragdollable) {
        Engine::Material* frost = explosion.frozenMaterial.Get();
        // Shared ownership is taken because the frozen body may wear the material after the
        // explosion is gone. Without a material the body still freezes but keeps its look.
        ReplaceOnFrozen(true, frost ? frost->shared_from_this() : nullptr, message.FreezeTime);
    }
    // Cold hurts where the body stands and pushes nothing: a frozen kill falls where it stood.
    OnHit(explosion.DamageType, explosion.Initiator(), message.Damage, GetTransform().Position(), Engine::Vec3(0), 0);
    HandHealthToRagdoll();
    return this;
}

void HumanoidStatusNPC::OnDie() {
    if (Dead) return;
    HitEntity* killer = LastHitOwner.Get();
    if (killer && killer->Faction == Faction::Player && FactionsManager::Exists())
        FactionsManager::Instance().CommitedACrime();
    // A character killed on its feet gets a body that will not wake. One already lying as a
    // ragdoll keeps that body, and its wake-uper is told to stop instead.
    if (!currentRagdoll)
        ReplaceOnRagdoll(false);
    else if (Combat::RagdollWakeUper* wakeUper = currentWakeUper.Get())
        wakeUper->DeInitRagdoll(true, false, false);
    // Comes last because it returns this character to the pool, while the steps above still need
    // its pose and links.
    BaseStatusNPC::OnDie();
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
    Engine::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, 0, {});
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initedRagdoll) {
    ReplaceOnRagdoll(canWakeUp, initedRagdoll, 0, {});
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, Engine::Vec3 forceVector) {
    Engine::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, 0, {});
    // Null when no new body was made, for instance because one already exists; the force is then
    // dropped.
    if (!ragdoll) return;
    if (Engine::SceneObject* hips = ragdoll->Find(HipsPath))
        if (auto* body = hips->Get<Engine::RigidBody>()) body->AddForce(forceVector, Engine::ForceMode::Impulse);
}

Engine::Transform* HumanoidStatusNPC::GetRagdollHips() const {
    if (!currentRagdoll) return nullptr;
    auto* animator = currentRagdoll->Get<Engine::Animator>();
    // The animator's bone mapping is preferred, and the fixed path serves ragdolls without an
    // animator or a mapped hips bone.
    if (Engine::Transform* hips = animator ? animator->Bone(Engine::BoneRole::Hips) : nullptr) return hips;
    Engine::SceneObject* hips = currentRagdoll->Find(HipsPath);
    return hips ? &hips->GetTransform() : nullptr;
}

// The pooled character may already live its next life when an old corpse goes back.
void HumanoidStatusNPC::ForgetRagdoll(Engine::SceneObject& ragdoll) {
    if (currentRagdoll.Get() == &ragdoll) {
        currentRagdoll.Reset();
        currentWakeUper.Reset();
    }
}

void HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initedRagdoll, float delay,
                                         std::function<void()> onBeforeWakeup) {
    initedRagdoll = nullptr;
    // One body per life: a blast that lays the character down and then kills it reaches this
    // twice, and the second call must change nothing. Callers see the refusal as a null
    // initedRagdoll.
    if (!Ragdoll || currentRagdoll || !PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    // A special death (burnt, frozen) changes the corpse's look, not whose body it is.
    Engine::SceneObject* look = nullptr;
    if (!canWakeUp && !IsTransformer)
        if (Character::PlayerDieManager* deaths = Character::PlayerDieManager::Instance())
            look = deaths->GetSpecificRagdoll(LastDamageType);
    Engine::Transform& self = GetTransform();
    Engine::SceneObject& ragdoll = pools.GetFromPool(*Ragdoll, self.Position(), self.Rotation());
    currentRagdoll = &ragdoll;
    pools.AddBeforeReturnEvent(&ragdoll, this, &HumanoidStatusNPC::ForgetRagdoll);
    ragdoll.GetTransform().SetPose(self.Position(), self.Rotation());
    // Caps the stored damage itself, and with it the launch speed: damage 80 under a cap of 50,
    // divided by a reduction of 10, gives 5 times the hit vector.
    if (LastDamage > VelocityTreshold) LastDamage = VelocityTreshold;
    ragdollStartVelocity = LastHitVector * LastDamage / VelocityReduction;
    // Kept inactive while the bones are posed and moved clear of walls, so that it comes alive in
    // its final place.
    ragdoll.SetActive(false);
    // This copy also sets the layer and the starting velocity; without a root model the ragdoll
    // gets neither.
    if (BaseNPC* npc = baseNPC.Get(); npc && npc->RootModel)
        CopyTransformRecurse(npc->RootModel->GetTransform(), ragdoll.GetTransform());
    if (const Engine::Collider* own = MainCollider ? MainCollider.Get() : Get<Engine::Collider>())
        Combat::LayRagdollClearOfWalls(ragdoll, *own);
    ragdoll.SetActive(true);
    ragdoll.GetTransform().SetParent(nullptr);
    if (look) Character::PlayerDieManager::WearDeathLook(ragdoll, *look);
    initedRagdoll = &ragdoll;
    Owner().SetActive(false);
    Engine::Transform* hips = GetRagdollHips();
    if (IsInWater && hips) {
        auto& drowning = hips->Owner().Add<Combat::RagdollDrowning>();
        drowning.Init(*hips, LastWaterHeight);
        Engine::Ref<Combat::RagdollDrowning> added = &drowning;
        // The ragdoll is pooled, so the added component must go before the body is used again, or
        // the next character's body would drown too. The reference is tested because the component
        // may already be gone.
        pools.AddBeforeReturnEvent(&ragdoll, ragdoll, [added](Engine::SceneObject&) {
            if (added) Engine::Destroy(*added);
        });
    }
    if (canWakeUp) {
        if (!RagdollWakeUper) return;
        // A pooled ragdoll may still carry a wake-uper from earlier use, so a new one is fetched
        // only when none is found.
        Combat::RagdollWakeUper* wakeUper = ragdoll.GetInChildren<Combat::RagdollWakeUper>(true);
        if (!wakeUper) {
            wakeUper = pools.GetFromPool(*RagdollWakeUper).Get<Combat::RagdollWakeUper>();
            if (!wakeUper) return;
            wakeUper->GetTransform().SetParent(hips ? hips : &ragdoll.GetTransform(), false);
            wakeUper->GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
            wakeUper->Owner().SetActive(true);
        }
        currentWakeUper = wakeUper;
        wakeUper->Init(Owner(), Health.Max, Health.Current, Defence, Faction, delay, std::move(onBeforeWakeup));
        return;
    }
    if (RagdollWakeUper)
        if (auto* wakeUper = RagdollWakeUper->Get<Combat::RagdollWakeUper>(); wakeUper && hips)
            wakeUper->SetupRagdollMark(hips->Owner());
    // Zero or less schedules no return, and the corpse stays.
    if (RagdollDestroyTime > 0) pools.ReturnToPoolWithDelay(&ragdoll, RagdollDestroyTime);
}

void HumanoidStatusNPC::CopyTransformRecurse(Engine::Transform& model, Engine::Transform& ragdoll) {
    // World poses are set from parent to child, since moving a parent also carries its children
    // along. Every rigid body gets the same velocity, so the ragdoll sets off as a whole.
    ragdoll.SetPose(model.Position(), model.Rotation());
    ragdoll.SetLocalScale(model.LocalScale());
    ragdoll.Owner().SetLayer(LayerNumber("SmallDynamic"));
    if (auto* body = ragdoll.Owner().Get<Engine::RigidBody>()) body->SetVelocity(ragdollStartVelocity);
    for (size_t i = 0; i < model.ChildCount(); ++i) {
        Engine::Transform& modelChild = model.Child(i);
        // Bones are paired by name among direct children and the first match wins. A model bone
        // without a partner is skipped with everything below it.
        for (size_t j = 0; j < ragdoll.ChildCount(); ++j)
            if (ragdoll.Child(j).Owner().Name() == modelChild.Owner().Name()) {
                CopyTransformRecurse(modelChild, ragdoll.Child(j));
                break;
            }
    }
}

void HumanoidStatusNPC::ReplaceOnFrozen(bool canWakeUp, std::shared_ptr<Engine::Material> freezeMaterial,
                                        float wakeUpDelay) {
    struct Frozen {
        std::vector<std::pair<Engine::Ref<Engine::Renderer>, std::vector<std::shared_ptr<Engine::Material>>>> materials;
        std::vector<Engine::Ref<Engine::RigidBody>> bodies;
    };
    // Shared with the wake-up callback, which has to be handed over before the ragdoll exists; the
    // lists are filled afterwards and the callback sees them through the same object.
    auto frozen = std::make_shared<Frozen>();
    Engine::SceneObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, wakeUpDelay, [frozen] {
        for (auto& [renderer, materials] : frozen->materials)
            if (renderer) renderer->Materials = materials;
        for (auto& body : frozen->bodies)
            if (body) body->SetKinematic(false);
    });
    if (!currentRagdoll) return;
    if (freezeMaterial)
        for (Engine::Renderer* renderer : currentRagdoll->GetAllInChildren<Engine::Renderer>(true)) {
            // The original materials are stored before the slots are overwritten, since waking
            // restores them from this copy.
            frozen->materials.emplace_back(renderer, renderer->Materials);
            for (auto& slot : renderer->Materials) slot = freezeMaterial;
        }
    for (Engine::RigidBody* body : currentRagdoll->GetAllInChildren<Engine::RigidBody>(true)) {
        frozen->bodies.emplace_back(body);
        // A kinematic body ignores forces and gravity, which holds the frozen pose until the
        // callback releases it.
        body->SetKinematic(true);
    }
}

} // namespace Game
