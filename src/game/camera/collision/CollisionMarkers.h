#pragma once
// Markers that level designers and vehicles put on objects to tell the camera collision about them.

#include "engine/scene/Component.h"
#include "game/camera/modes/ModeType.h"

#include <vector>

namespace Game::Character::CollisionSystem {

/// The object's colliders never shorten the camera boom while one of the listed modes is active (any mode
/// when the list is empty). Vehicles put it on themselves while the player drives them.
class IgnoreCollision : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("NeededCameraMods", &IgnoreCollision::NeededCameraMods); }
    std::vector<Modes::Type> NeededCameraMods;
    bool IsWorkingForCurrentCamera() const;
};

/// The object's colliders do not shorten the boom; the object fades out while it is in the way.
class TransparentCollision : public Engine::Component {};

} // namespace Game::Character::CollisionSystem
