/*
 * Shows what a reward pays while holding the game paused. Show builds the rows and takes the pause
 * at once, but the card itself waits in waitsForDialogue until no dialogue is showing; OnFrame
 * checks that and calls Appear. Confirm, registered as a named operation, drops the wait, releases
 * the pause and hides the card. The reward is only displayed here: these methods read its amounts
 * and do not hand them out.
 */
#include "game/interface/quests/QwestCompleteViewController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/BonusInfoPrimitive.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/DialogManager.h"
#include "game/quests/Qwest.h"

namespace Game::UI {

static const bool qwestCompleteViewControllerRegistered = Engine::Register<QwestCompleteViewController>();

using Character::PlayerInfoManager;
using Character::PlayerInfoType;

void QwestCompleteViewController::Describe(Engine::Fields& fields) {
    fields.Add("m_ViewPanel", &QwestCompleteViewController::m_ViewPanel)
        .Add("m_RewardContent", &QwestCompleteViewController::m_RewardContent)
        .Add("m_InfoPrimitiveMoneyObject", &QwestCompleteViewController::m_InfoPrimitiveMoneyObject)
        .Add("m_InfoPrimitiveGemObject", &QwestCompleteViewController::m_InfoPrimitiveGemObject)
        .Add("m_InfoPrimitiveItemObject", &QwestCompleteViewController::m_InfoPrimitiveItemObject)
        .Add("m_InfoPrimitiveEXPObject", &QwestCompleteViewController::m_InfoPrimitiveEXPObject);
    fields.Operation("Confirm", &QwestCompleteViewController::Confirm);
}

void QwestCompleteViewController::Show(const UniversalReward& reward) {
    if (!reward.IsHaveReward()) return;
    FillReward(reward);
    // The pause starts before the card is visible, so the game does not run on between the end of
    // a dialogue and the card.
    Pause(true);
    // A closing dialogue started with the reward is read first; the card comes up when it ends.
    waitsForDialogue = true;
    // Running the frame check directly brings the card up within this call when no dialogue is
    // showing, instead of one frame later.
    OnFrame();
}

// Clearing the flag first makes this happen once per Show; otherwise OnFrame would replay the
// sound every frame.
void QwestCompleteViewController::Appear() {
    waitsForDialogue = false;
    ActivatePanel(true);
    // The sound plays at the player's position, or at the world origin when there is no
    // interactions manager.
    Engine::Vec3 at(0);
    if (auto* hub = Character::PlayerInteractionsManager::Instance()) at = hub->GetPlayerPosition();
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(at, TypeOfSound::GetAchievment);
}

// A missing template or content holder drops the row silently, and the other rows are still built.
void QwestCompleteViewController::AddRow(BonusInfoPrimitive* prefab, const std::string& label) {
    if (!prefab || !m_RewardContent) return;
    Engine::SceneObject& row = Engine::Instantiate(prefab->Owner(), m_RewardContent.Get());
    row.SetActive(true);
    if (auto* primitive = row.Get<BonusInfoPrimitive>()) primitive->SetLabel(label);
}

// Rebuilds the rows from nothing, with at most one each for currency, experience and item. Amounts
// below 1 get no row.
void QwestCompleteViewController::FillReward(const UniversalReward& reward) {
    if (Engine::Transform* content = m_RewardContent.Get())
        for (size_t i = 0; i < content->Owner().ChildCount(); ++i) Engine::Destroy(content->Owner().ChildObject(i));
    // GetVipAmount gives the extra on top of the base, not the total: if it returned 20 for a
    // money reward of 100, the row would show 120. A gem reward of 100 shows 100.
    PlayerInfoManager& values = PlayerInfoManager::Instance();
    if (reward.MoneyReward >= 1) {
        // Gems are paid bare, so the row shows the bare amount.
        int shown = reward.RewardInGems
                        ? reward.MoneyReward
                        : reward.MoneyReward + values.GetVipAmount(PlayerInfoType::Money, reward.MoneyReward);
        AddRow(reward.RewardInGems ? m_InfoPrimitiveGemObject.Get() : m_InfoPrimitiveMoneyObject.Get(),
               StringsUtility::FormatNumber(shown));
    }
    if (reward.ExperienceReward >= 1)
        AddRow(m_InfoPrimitiveEXPObject.Get(),
               StringsUtility::FormatNumber(reward.ExperienceReward +
                                            values.GetVipAmount(PlayerInfoType::Experience, reward.ExperienceReward)));
    ItemsManager* items = ItemsManager::Instance();
    // The item row is built by hand because AddRow sets only a label and this row also needs the
    // item's icon. No manager, or no item for the ID, means no row.
    if (GameItem* item = items ? items->GetItem(reward.ItemRewardID) : nullptr)
        if (BonusInfoPrimitive* prefab = m_InfoPrimitiveItemObject.Get(); prefab && m_RewardContent) {
            Engine::SceneObject& row = Engine::Instantiate(prefab->Owner(), m_RewardContent.Get());
            row.SetActive(true);
            if (auto* primitive = row.Get<BonusInfoPrimitive>()) {
                primitive->SetIcon(item->Icon());
                primitive->SetLabel(item->ShopVariables.Name);
            }
        }
}

void QwestCompleteViewController::ActivatePanel(bool active) {
    if (Engine::SceneObject* panel = m_ViewPanel.Get()) panel->SetActive(active);
}

// Tests the whole hierarchy, so a panel that is active itself but sits under an inactive parent
// counts as not shown.
bool QwestCompleteViewController::Shown() const { return m_ViewPanel && m_ViewPanel->ActiveInHierarchy(); }

// OnFrame holds again on every frame the panel is open, while Confirm releases once. The code
// therefore relies on a single Release ending any number of Holds by this object.
void QwestCompleteViewController::Pause(bool pause) {
    if (pause)
        timeWasFreezed.Hold();
    else
        timeWasFreezed.Release();
}

void QwestCompleteViewController::OnFrame() {
    // While open the panel holds the game; a pause it finds running (a dialogue's that has ended) becomes its own.
    if (Shown()) Pause(true);
    if (!waitsForDialogue) return;
    // When no DialogManager is found, nothing can be showing, so the card comes up straight away.
    if (DialogManager* dialogs = DialogManager::Find(); dialogs && dialogs->Showing()) return;
    Appear();
}

// Gives the pause back if the panel is destroyed while open or still waiting, so the game is not
// left held by it.
void QwestCompleteViewController::OnDestroy() { Pause(false); }

// Also cancels a card still waiting for a dialogue. The panel has to be hidden along with the
// release, because OnFrame would take the pause again while it is shown.
void QwestCompleteViewController::Confirm() {
    waitsForDialogue = false;
    Pause(false);
    ActivatePanel(false);
}

} // namespace Game::UI
