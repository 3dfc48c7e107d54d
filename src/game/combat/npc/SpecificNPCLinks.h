#pragma once
// What a character's model offers to its controllers: where its hips, head and hands are, its colliders, the
// weapon kit it carries and its temperament.

#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class Animator;
class Collider;
} // namespace Engine

namespace Game {

class WeaponForSmartHumanoidNPC;

/// How a character meets a foe: runs, fights until badly hurt, or fights to the end.
enum class ActionType { Coward = 0, Neutral = 1, Agressive = 2 };

class SpecificNPCLinks : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> Hips, Head, LeftHand, RightHand;
    std::vector<Engine::Ref<Engine::Collider>> ModelColliders;
    Engine::Ref<Engine::SceneObject> UsingWeapons; ///< template of the pooled weapon kit
    ActionType SmartActionType = ActionType::Coward;
    float SmartSprintTime = 2; ///< seconds of sprinting at the start of a flight

    void FindMissingBones(const Engine::Animator& animator);
};

} // namespace Game
