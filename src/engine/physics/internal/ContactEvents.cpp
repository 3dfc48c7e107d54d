#include "engine/physics/internal/ContactEvents.h"

#include "engine/physics/internal/Overlaps.h"
#include "engine/physics/internal/PhysicsScene.h"

#include <algorithm>
#include <exception>

namespace Engine {

namespace {

// Points further apart than this are Bullet's look-ahead, not touching.
constexpr float TouchDistance = 0.01f; // metres

uint64_t KeyOf(const Collider& collider) {
    Handle h = collider.GetHandle();
    return (uint64_t(h.Index) << 32) | h.Generation;
}

bool Live(const Ref<Collider>& collider) {
    Collider* c = collider.Get();
    return c && c->IsActiveAndEnabled() && !c->IsDestroying();
}

Ref<RigidBody> BodyRefOf(const ColliderState& state) {
    return state.Body ? Ref<RigidBody>(state.Body->Owner) : Ref<RigidBody>();
}

/// A body that Bullet is simulating; static colliders never are.
bool Awake(const btCollisionObject* object) { return PhysicsScene::BodyOf(object) && object->isActive(); }

/// Whether a collider without a body has changed anywhere in [min, max] since the last test.
bool ChangedIn(const PhysicsScene& scene, const btVector3& min, const btVector3& max) {
    for (const PhysicsScene::StillChange& change : scene.StillChanges())
        if (TestAabbAgainstAabb2(min, max, change.Min, change.Max)) return true;
    return false;
}

/// The still changes since the last test that meet [min, max], each cut down to its part inside; false if none.
bool ClipChanges(const PhysicsScene& scene, const ColliderState& trigger, const btVector3& min, const btVector3& max,
                 std::vector<WorldBox>& clipped) {
    clipped.clear();
    for (const PhysicsScene::StillChange& change : scene.StillChanges()) {
        if (change.Switched == &trigger || !TestAabbAgainstAabb2(min, max, change.Min, change.Max)) continue;
        WorldBox part = change;
        part.Min.setMax(min);
        part.Max.setMin(max);
        clipped.push_back(part);
    }
    return !clipped.empty();
}

bool Meets(const std::vector<WorldBox>& boxes, const btVector3& min, const btVector3& max) {
    for (const WorldBox& box : boxes)
        if (TestAabbAgainstAabb2(min, max, box.Min, box.Max)) return true;
    return false;
}

bool Inside(const btVector3& min, const btVector3& max, const btVector3& outerMin, const btVector3& outerMax) {
    return min.x() >= outerMin.x() && min.y() >= outerMin.y() && min.z() >= outerMin.z() && max.x() <= outerMax.x() &&
           max.y() <= outerMax.y() && max.z() <= outerMax.z();
}

/// How far the box searched around a riding trigger reaches past its own: a car's sensor at town speed
/// moves out of it after some ten steps.
constexpr float NearReach = 2.0f; // metres

Vec3 VelocityOf(const ColliderState& state) { return state.Body ? state.Body->VelocityBefore : Vec3(0); }
Vec3 AngularVelocityOf(const ColliderState& state) { return state.Body ? state.Body->AngularVelocityBefore : Vec3(0); }

struct Always {
    bool operator()(const SceneObject&) const { return true; }
    bool operator()(const Component&) const { return true; }
};
struct MayCollisionStay {
    bool operator()(const SceneObject& o) const { return Hooks::MayCollisionStay(o); }
    bool operator()(const Component& c) const { return Hooks::MayCollisionStay(c); }
};
struct MayTriggerStay {
    bool operator()(const SceneObject& o) const { return Hooks::MayTriggerStay(o); }
    bool operator()(const Component& c) const { return Hooks::MayTriggerStay(c); }
};

/// Calls a hook on every component of the collider's object and of its body's object, disabled ones too,
/// while both parties stay live. `handles` passes over the objects and the components known to do nothing
/// with the hook.
template <class Handles, class Call>
void Notify(const Ref<Collider>& receiver, const Ref<RigidBody>& body, const Ref<Collider>& other, const char* what,
            Handles&& handles, Call&& call) {
    auto reach = [&](SceneObject& object) {
        if (!handles(object)) return;
        for (size_t i = 0; i < object.Components().size(); ++i) {
            Component* c = object.Components()[i].get();
            if (!handles(*c) || c->IsDestroying()) continue;
            if (!Live(receiver) || !Live(other)) return;
            try {
                call(*c);
            } catch (const std::exception& error) {
                ReportException(c, what, error.what());
            } catch (...) {
                ReportException(c, what, "unknown exception");
            }
        }
    };
    Collider* r = receiver.Get();
    if (!r) return;
    SceneObject& own = r->Owner();
    // Most objects that a stay reaches take none: those are passed over before anything else is looked at.
    RigidBody* b = body.Get();
    if (!handles(own) && !(b && &b->Owner() != &own && handles(b->Owner()))) return;
    if (!Live(receiver) || !Live(other)) return;
    reach(own);
    // The calls may have taken the body away.
    if (b = body.Get(); b && &b->Owner() != &own && Live(receiver)) reach(b->Owner());
}

} // namespace

void ContactEvents::AddPoint(ColliderState* a, ColliderState* b, ContactPoint point, bool resting) {
    uint64_t ka = KeyOf(*a->Owner), kb = KeyOf(*b->Owner);
    if (ka > kb) {
        std::swap(a, b);
        std::swap(ka, kb);
        point.Normal = -point.Normal;
    }
    raw_.push_back({ka, kb, a, b, point, resting, uint32_t(raw_.size())});
}

void ContactEvents::Forget(const Collider& collider) { forgotten_.push_back(KeyOf(collider)); }

void ContactEvents::DropForgotten() {
    if (forgotten_.empty()) return;
    std::sort(forgotten_.begin(), forgotten_.end());
    auto gone = [this](const Pair& p) {
        return std::binary_search(forgotten_.begin(), forgotten_.end(), p.KeyA) ||
               std::binary_search(forgotten_.begin(), forgotten_.end(), p.KeyB);
    };
    std::erase_if(lastContacts_, gone);
    std::erase_if(lastOverlaps_, gone);
    forgotten_.clear();
}

void ContactEvents::GatherCollisions(btDispatcher& dispatcher) {
    raw_.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        bool resting = !Awake(manifold->getBody0()) && !Awake(manifold->getBody1());
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > TouchDistance) continue;
            ColliderState* a = PhysicsScene::ColliderAt(manifold->getBody0(), point.m_index0);
            ColliderState* b = PhysicsScene::ColliderAt(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            // Bullet's normal points from B toward A.
            AddPoint(a, b,
                     {ToVec(point.getPositionWorldOnB()), ToVec(point.m_normalWorldOnB), point.getDistance(),
                      point.getAppliedImpulse()},
                     resting);
        }
    }
    GroupPoints();
}

void ContactEvents::GroupPoints() {
    // A pair's points keep the order the solver found them in. Receivers read the first point as the contact (a
    // ragdoll's bone takes its impact along its normal); sorted on the keys alone, which point came first followed
    // the handles' numbering, and so what earlier games had made and freed.
    std::sort(raw_.begin(), raw_.end(), [](const RawPoint& x, const RawPoint& y) {
        if (x.KeyA != y.KeyA) return x.KeyA < y.KeyA;
        return x.KeyB != y.KeyB ? x.KeyB < y.KeyB : x.Found < y.Found;
    });
    std::swap(contacts_, lastContacts_);
    contacts_.clear();
    points_.clear();
    for (size_t i = 0; i < raw_.size();) {
        const RawPoint& first = raw_[i];
        Pair pair;
        pair.KeyA = first.KeyA;
        pair.KeyB = first.KeyB;
        pair.A = first.A->Owner;
        pair.B = first.B->Owner;
        pair.BodyA = BodyRefOf(*first.A);
        pair.BodyB = BodyRefOf(*first.B);
        pair.VelocityA = VelocityOf(*first.A);
        pair.VelocityB = VelocityOf(*first.B);
        pair.AngularVelocityA = AngularVelocityOf(*first.A);
        pair.AngularVelocityB = AngularVelocityOf(*first.B);
        pair.First = uint32_t(points_.size());
        pair.Resting = true;
        for (; i < raw_.size() && raw_[i].KeyA == first.KeyA && raw_[i].KeyB == first.KeyB; ++i) {
            pair.Resting = pair.Resting && raw_[i].Resting;
            points_.push_back(raw_[i].Point);
            pair.ImpulseOnA += raw_[i].Point.Normal * raw_[i].Point.Impulse;
        }
        pair.Count = uint32_t(points_.size()) - pair.First;
        contacts_.push_back(pair);
    }
}

void ContactEvents::GatherTriggers(PhysicsScene& scene) {
    std::swap(overlaps_, lastOverlaps_);
    overlaps_.clear();
    DropForgotten();
    scene.IndexMoving();
    for (ColliderState* trigger : scene.Triggers()) {
        if (!trigger->Own) continue;
        const btTransform& pose = trigger->Own->getWorldTransform();
        auto pairWith = [&](ColliderState& other) {
            Pair pair;
            ColliderState *a = trigger, *b = &other;
            pair.KeyA = KeyOf(*a->Owner);
            pair.KeyB = KeyOf(*b->Owner);
            if (pair.KeyA > pair.KeyB) {
                std::swap(a, b);
                std::swap(pair.KeyA, pair.KeyB);
            }
            pair.A = a->Owner;
            pair.B = b->Owner;
            pair.BodyA = BodyRefOf(*a);
            pair.BodyB = BodyRefOf(*b);
            return pair;
        };
        auto add = [&](ColliderState& other) { overlaps_.push_back(pairWith(other)); };
        auto wanted = [&](const ColliderState& other) {
            return &other != trigger && !(trigger->Body && other.Body == trigger->Body) &&
                   scene.Matrix.Collide(trigger->Layer, other.Layer);
        };
        btVector3 min, max;
        trigger->Shape->getAabb(pose, min, max);
        bool still = !trigger->Body;
        if (!still) {
            // A trigger that rides a body finds what moves among the moving boxes, and what stands still among
            // the colliders found near it when last searched.
            bool near = trigger->NearEpoch == scene.StillEpoch() &&
                        Inside(min, max, trigger->NearMin, trigger->NearMax) &&
                        !ChangedIn(scene, trigger->NearMin, trigger->NearMax);
            if (!near) {
                trigger->StillNear.clear();
                trigger->NearMin = min - btVector3(NearReach, NearReach, NearReach);
                trigger->NearMax = max + btVector3(NearReach, NearReach, NearReach);
                trigger->NearEpoch = scene.StillEpoch();
                ForEachInBox(scene, trigger->NearMin, trigger->NearMax, [&](btCollisionObject& object) {
                    if (PhysicsScene::BodyOf(&object)) return;
                    auto* other = static_cast<ColliderState*>(object.getUserPointer());
                    if (other->Body) return;
                    // Kept by the box that its change is noted with, so that none kept can change unseen.
                    btVector3 otherMin, otherMax;
                    object.getCollisionShape()->getAabb(object.getWorldTransform(), otherMin, otherMax);
                    if (TestAabbAgainstAabb2(trigger->NearMin, trigger->NearMax, otherMin, otherMax))
                        trigger->StillNear.push_back({other});
                });
            }
            ForEachMovingInBox(scene, min, max, [&](btCollisionObject& object) {
                OverlapsWith(object, *trigger->Shape, pose, wanted, add);
            });
            for (ColliderState::NearCollider& kept : trigger->StillNear) {
                ColliderState& other = *kept.Other;
                const btBroadphaseProxy* proxy = other.Own->getBroadphaseHandle();
                if (proxy && TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax) && wanted(other) &&
                    ShapesOverlap(*trigger->Shape, pose, *other.Own->getCollisionShape(),
                                  other.Own->getWorldTransform(), &kept.TouchedTriangle))
                    add(other);
            }
            continue;
        }
        // A trigger without a body sits among colliders that mostly never move (the city, its props): what it
        // found among those stands but where one of them changed inside its box, and only bodies are tested again.
        auto keep = [&](ColliderState& other, const btVector3& otherMin, const btVector3& otherMax) {
            trigger->StillOverlaps.push_back({pairWith(other), otherMin, otherMax});
            overlaps_.push_back(trigger->StillOverlaps.back().Made);
        };
        if (trigger->StillEpoch == scene.StillEpoch()) {
            ForEachMovingInBox(scene, min, max, [&](btCollisionObject& object) {
                OverlapsWith(object, *trigger->Shape, pose, wanted, add);
            });
            if (ClipChanges(scene, *trigger, min, max, nearChanges_)) {
                // A collider that changed, came or went left its boxes before and after among the changes, so
                // what meets none of them is as it was: kept if it overlapped, and still missing if it did not.
                std::erase_if(trigger->StillOverlaps, [&](const ColliderState::KeptOverlap& kept) {
                    return Meets(nearChanges_, kept.Min, kept.Max);
                });
                for (const ColliderState::KeptOverlap& kept : trigger->StillOverlaps) overlaps_.push_back(kept.Made);
                btVector3 searchMin = nearChanges_[0].Min, searchMax = nearChanges_[0].Max;
                for (const WorldBox& change : nearChanges_) {
                    searchMin.setMin(change.Min);
                    searchMax.setMax(change.Max);
                }
                ForEachInBox(scene, searchMin, searchMax, [&](btCollisionObject& object) {
                    if (PhysicsScene::BodyOf(&object)) return;
                    auto* other = static_cast<ColliderState*>(object.getUserPointer());
                    if (other->Body) return;
                    btVector3 otherMin, otherMax;
                    object.getCollisionShape()->getAabb(object.getWorldTransform(), otherMin, otherMax);
                    if (!Meets(nearChanges_, otherMin, otherMax)) return;
                    OverlapsWith(object, *trigger->Shape, pose, wanted,
                                 [&](ColliderState& hit) { keep(hit, otherMin, otherMax); });
                });
            } else {
                for (const ColliderState::KeptOverlap& kept : trigger->StillOverlaps) overlaps_.push_back(kept.Made);
            }
        } else {
            trigger->StillOverlaps.clear();
            ForEachOverlap(scene, *trigger->Shape, pose, wanted, [&](ColliderState& other) {
                if (other.Body) {
                    add(other);
                    return;
                }
                btVector3 otherMin, otherMax;
                other.Own->getCollisionShape()->getAabb(other.Own->getWorldTransform(), otherMin, otherMax);
                keep(other, otherMin, otherMax);
            });
        }
        trigger->StillEpoch = scene.StillEpoch();
    }
    scene.ForgetStillChanges();
    // A step lists hundreds of pairs, each large: their keys are sorted, and the pairs laid out once in that order.
    order_.clear();
    for (uint32_t i = 0; i < overlaps_.size(); ++i) order_.push_back({overlaps_[i].KeyA, overlaps_[i].KeyB, i});
    std::sort(order_.begin(), order_.end(), [](const PairOrder& x, const PairOrder& y) {
        return x.KeyA != y.KeyA ? x.KeyA < y.KeyA : x.KeyB < y.KeyB;
    });
    sorted_.clear();
    for (const PairOrder& next : order_)
        if (sorted_.empty() || !sorted_.back().SameAs(overlaps_[next.At])) sorted_.push_back(overlaps_[next.At]);
    std::swap(overlaps_, sorted_);
}

void ContactEvents::CollectEvents(const std::vector<Pair>& now, const std::vector<Pair>& before, bool trigger) {
    size_t i = 0, j = 0;
    while (i < now.size() || j < before.size()) {
        if (j == before.size() || (i < now.size() && now[i] < before[j])) {
            events_.push_back({Stage::Enter, trigger, &now[i++]});
        } else if (i == now.size() || before[j] < now[i]) {
            events_.push_back({Stage::Exit, trigger, &before[j++]});
        } else {
            if (!now[i].Resting) events_.push_back({Stage::Stay, trigger, &now[i]});
            ++i;
            ++j;
        }
    }
}

void ContactEvents::Dispatch() {
    events_.clear();
    CollectEvents(contacts_, lastContacts_, false);
    CollectEvents(overlaps_, lastOverlaps_, true);
    for (const Event& event : events_) {
        if (event.Trigger)
            SendTrigger(event);
        else
            SendCollision(event);
    }
}

void ContactEvents::SendCollision(const Event& event) {
    const Pair& pair = *event.Of;
    Collision collision;
    bool exit = event.When == Stage::Exit;
    auto send = [&](const char* what, auto handles, auto hook) {
        auto deliver = [&](const Ref<Collider>& receiver, const Ref<RigidBody>& body, const Ref<Collider>& other) {
            Notify(receiver, body, other, what, handles, [&](Component& c) { hook(c, collision); });
        };
        // Seen from A: the stored normals already point toward it.
        collision.Collider = pair.B;
        collision.ThisCollider = pair.A;
        collision.Body = pair.BodyB;
        collision.Contacts =
            exit ? std::span<const ContactPoint>() : std::span(points_.data() + pair.First, pair.Count);
        collision.Impulse = exit ? Vec3(0) : pair.ImpulseOnA;
        collision.RelativeVelocity = pair.VelocityB - pair.VelocityA;
        collision.Velocity = pair.VelocityA;
        collision.OtherAngularVelocity = pair.AngularVelocityB;
        deliver(pair.A, pair.BodyA, pair.B);
        flipped_.clear();
        if (!exit)
            for (uint32_t k = 0; k < pair.Count; ++k) {
                ContactPoint p = points_[pair.First + k];
                p.Normal = -p.Normal;
                flipped_.push_back(p);
            }
        collision.Collider = pair.A;
        collision.ThisCollider = pair.B;
        collision.Body = pair.BodyA;
        collision.Contacts = std::span<const ContactPoint>(flipped_);
        collision.Impulse = -collision.Impulse;
        collision.RelativeVelocity = -collision.RelativeVelocity;
        collision.Velocity = pair.VelocityB;
        collision.OtherAngularVelocity = pair.AngularVelocityA;
        deliver(pair.B, pair.BodyB, pair.A);
    };
    switch (event.When) {
    case Stage::Enter:
        send("OnCollisionEnter", Always{}, [](Component& c, const Collision& k) { Hooks::CollisionEnter(c, k); });
        break;
    case Stage::Stay:
        send("OnCollisionStay", MayCollisionStay{},
             [](Component& c, const Collision& k) { Hooks::CollisionStay(c, k); });
        break;
    case Stage::Exit:
        send("OnCollisionExit", Always{}, [](Component& c, const Collision& k) { Hooks::CollisionExit(c, k); });
        break;
    }
}

void ContactEvents::SendTrigger(const Event& event) {
    const Pair& pair = *event.Of;
    auto send = [&](const char* what, auto handles, auto hook) {
        Notify(pair.A, pair.BodyA, pair.B, what, handles, [&](Component& c) { hook(c, *pair.B); });
        Notify(pair.B, pair.BodyB, pair.A, what, handles, [&](Component& c) { hook(c, *pair.A); });
    };
    switch (event.When) {
    case Stage::Enter:
        send("OnTriggerEnter", Always{}, [](Component& c, Collider& other) { Hooks::TriggerEnter(c, other); });
        break;
    case Stage::Stay:
        send("OnTriggerStay", MayTriggerStay{}, [](Component& c, Collider& other) { Hooks::TriggerStay(c, other); });
        break;
    case Stage::Exit:
        send("OnTriggerExit", Always{}, [](Component& c, Collider& other) { Hooks::TriggerExit(c, other); });
        break;
    }
}

} // namespace Engine
