#pragma once
// A pooled non-player character and its interchangeable controllers: a plain one that walks and reacts, a
// smart one that fights, and a pedestrian one. One controller runs at a time.

#include "engine/scene/Component.h"

namespace Game {

class BaseControllerNPC;

class BaseNPC : public Engine::Component {
public:
    enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

    NPCControllerType QuietControllerType = NPCControllerType::Simple; ///< what it returns to when calm

    static void Describe(Engine::Fields& fields);

    /// Keeps the current controller when it is of that type; otherwise ends it and starts the character's
    /// controller of that type. The controller now running, or null when the character has none of that type.
    BaseControllerNPC* ChangeController(NPCControllerType type);
    BaseControllerNPC* CurrentController() const { return current_.Get(); }

private:
    Engine::Ref<BaseControllerNPC> current_;
};

class BaseControllerNPC : public Engine::Component {
public:
    virtual BaseNPC::NPCControllerType ControllerType() const = 0;
    virtual void Init() { initialised_ = true; }
    virtual void DeInit() { initialised_ = false; }
    bool Initialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

class SimpleHumanoidController : public BaseControllerNPC {
public:
    BaseNPC::NPCControllerType ControllerType() const override { return BaseNPC::NPCControllerType::Simple; }
};

/// The fighting controller. After losing its target it searches for a while, then goes back to plain logic.
class SmartHumanoidController : public BaseControllerNPC {
public:
    static constexpr float BackToDummyDelay = 0.5f; ///< seconds of searching before it gives up

    bool IsManiac = false; ///< attacks anyone

    BaseNPC::NPCControllerType ControllerType() const override { return BaseNPC::NPCControllerType::Smart; }
    /// Once per controller, after it was set up: it gives up a lost target after BackToDummyDelay.
    void InitBackToDummyLogic();
    bool GoesBackToDummyLogic() const { return backToDummy_; }
    float SearchTime() const { return searchTime_; }

private:
    bool backToDummy_ = false;
    float searchTime_ = 0;
};

} // namespace Game
