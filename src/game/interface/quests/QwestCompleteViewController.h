#pragma once
// The quest-complete panel: the rows of what the quest paid, shown over the paused game until confirmed.

#include "engine/scene/Component.h"
#include "game/framework/GameplayUtils.h"

namespace Game {

struct UniversalReward;
class BonusInfoPrimitive;

namespace UI {

class QwestCompleteViewController : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> m_ViewPanel;
    Engine::Ref<Engine::Transform> m_RewardContent;
    Engine::Ref<BonusInfoPrimitive> m_InfoPrimitiveMoneyObject, m_InfoPrimitiveGemObject, m_InfoPrimitiveItemObject,
        m_InfoPrimitiveEXPObject;

    static void Describe(Engine::Fields& fields);

    void Show(const UniversalReward& reward);
    void Confirm();
    void ActivatePanel(bool active);
    void Pause(bool pause);
    void FillReward(const UniversalReward& reward);
    bool Shown() const;

private:
    void OnFrame() override;
    void OnDestroy() override;
    void AddRow(BonusInfoPrimitive* prefab, const std::string& label);
    void Appear();
    ScreenPause timeWasFreezed;
    bool waitsForDialogue = false; ///< filled and holding the game, to come up once no dialogue shows
};

} // namespace UI
} // namespace Game
