#pragma once
// A pooled non-player character: the root that swaps its behaviour controllers (a quiet walker, an armed
// fighter, a pedestrian), one at a time, each a pooled object of its own hung under the character. The root
// also sends the character back to its pool once it has left the active sectors.

#include "engine/scene/Component.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/IInitable.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
class RigidBody;
} // namespace Engine

namespace Game {

class HitEntity;
class BaseControllerNPC;
class BaseStatusNPC;
class SpecificNPCLinks;
class TalkingObject;
enum class PhraseType;
namespace Character {
class WaterSensor;
}

class BaseNPC : public Engine::Component, public IInitable {
public:
    enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

    struct NPCControllerLink {
        NPCControllerType ControllerType = NPCControllerType::Simple;
        Engine::Ref<Engine::SceneObject> Controller; ///< template of a controller
        static void Describe(Engine::Fields& fields);
    };

    static constexpr float ToCheckSectorTime = 1; ///< seconds of grace before the first sector check

    static void Describe(Engine::Fields& fields);

    std::vector<NPCControllerLink> Controllers;
    NPCControllerType QuietControllerType = NPCControllerType::Simple; ///< taken when handed out
    Engine::Ref<Engine::RigidBody> NPCRigidbody;
    Engine::Ref<Engine::Animator> NPCAnimator;
    Engine::Ref<Engine::SceneObject> RootModel; ///< the model whose pose a ragdoll copies
    Engine::Ref<SpecificNPCLinks> SpecificNpcLinks;
    Engine::Ref<BaseStatusNPC> StatusNpc;
    Engine::Ref<TalkingObject> NPCPhrases;
    Engine::Ref<Character::WaterSensor> WaterSensor;

    void Init() override;
    void DeInit() override;
    virtual void OnAlarm(HitEntity* disturber);
    /// The controller of that type, started when another one runs; throws when the character has none.
    virtual BaseControllerNPC* ChangeController(NPCControllerType type);
    void DeInitCurrentController();
    void TryTalk(PhraseType type);

    BaseControllerNPC* CurrentController() const { return currentNpcController.Get(); }
    NPCControllerType CurrentControllerType() const { return currentControllerType; }

    /// Sends back to the pools, at once, everyone past his first-second grace who stands in one of these sectors.
    static void SendBackFromSectors(const std::vector<int>& sectors);

protected:
    void OnWake() override;
    void OnFixedStep() override;
    void OnAnimatorMove() override;
    void OnAnimatorIK(int layer) override;
    void SectorCheck();
    /// Before-return callback of the controller in use: an exhausted pool may take it back for someone else.
    void LetControllerGo(Engine::SceneObject& controllerCopy);
    /// A character left without a controller takes his quiet one again once its pool has one free.
    void RetakeQuietControllerWhenFree();

    NPCControllerType currentControllerType = NPCControllerType::None;
    Engine::Ref<BaseControllerNPC> currentNpcController;
    SlowUpdateProc slowUpdateProc;
    float toCheckSectorTimer = 0;
    /// The template's quiet controller: whoever takes a pooled person may set his own, and the next taker
    /// must not inherit it.
    NPCControllerType authoredQuietControllerType = NPCControllerType::Simple;
};

/// A person: the root of every humanoid character, which also lands the ground smash of a robot's clip.
class HumanoidNPC : public BaseNPC {
public:
    void Init() override { BaseNPC::Init(); }
    void DeInit() override { BaseNPC::DeInit(); }
    /// Clip event: the armed robot's smash hits round it.
    void Smash();
    static void Describe(Engine::Fields& fields);
};

/// The base of the behaviour controllers. A controller takes over the character's animator controller.
class BaseControllerNPC : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Animator> AnimatorWithController; ///< its controller asset goes to the character
    bool IsInited = false;
    Engine::Ref<BaseNPC> CurrentControlledNpc;

    virtual void Init(BaseNPC& npc);
    virtual void DeInit();
    /// Root motion of the character's animator, handed on by the root.
    virtual void OnNpcAnimatorMove() {}
    /// The animator's IK pass on the character.
    virtual void OnNpcAnimatorIK() {}
};

} // namespace Game
