#include "game/combat/npc/BaseNPC.h"

namespace Game {

static const bool registered = Engine::Register<BaseNPC>() && Engine::Register<SimpleHumanoidController>() &&
                               Engine::Register<SmartHumanoidController>();

void BaseNPC::Describe(Engine::Fields& fields) { fields.Add("QuietControllerType", &BaseNPC::QuietControllerType); }

BaseControllerNPC* BaseNPC::ChangeController(NPCControllerType type) {
    if (current_ && current_->ControllerType() == type) return current_.Get();
    if (current_) current_->DeInit();
    current_.Reset();
    for (BaseControllerNPC* controller : Owner().GetAllInChildren<BaseControllerNPC>(true))
        if (controller->ControllerType() == type) {
            current_ = controller;
            controller->Init();
            break;
        }
    return current_.Get();
}

void SmartHumanoidController::InitBackToDummyLogic() {
    if (backToDummy_ || !Initialised()) return;
    backToDummy_ = true;
    searchTime_ = BackToDummyDelay;
}

} // namespace Game
