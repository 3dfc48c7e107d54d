/*
 * Builds the upgrade screen from the group assets and spends the player's points on it. Init makes
 * the tab buttons and opens group 0; SetGroup then creates that group's rows, and UpdateViews
 * fills them with the points stored in the profile. A raise button leads to RaiseStat, which saves
 * the new balance and the new stat and refreshes the existing rows without creating them again.
 * m_Records ties each row to its stat's record and is what UpdateViews works through.
 */
#include "game/player/values/UpgradeManager.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/EntityManager.h"
#include "game/interface/TabViewController.h"
#include "game/player/Player.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatsManager.h"

#include <algorithm>
#include <cctype>

namespace Game::Character::Stats {

static const bool upgradeManagerRegistered =
    Engine::Register<StatItemView>() && Engine::Register<StatGroupButton>() && Engine::Register<UpgradeManager>();

void StatItemView::Describe(Engine::Fields& fields) {
    fields.Add("m_Icon", &StatItemView::m_Icon)
        .Add("m_ProgressBar", &StatItemView::m_ProgressBar)
        .Add("m_NameLabel", &StatItemView::m_NameLabel)
        .Add("m_PlusBackground", &StatItemView::m_PlusBackground)
        .Add("m_RaiseButton", &StatItemView::m_RaiseButton);
}

void StatItemView::SetIcon(Engine::IconCode icon) {
    if (auto* image = m_Icon.Get()) image->Icon = icon;
}

void StatItemView::SetName(const std::string& name) {
    if (auto* label = m_NameLabel.Get()) label->SetText(name);
}

void StatItemView::SetColorPlus(Engine::Color colour) {
    if (auto* image = m_PlusBackground.Get()) image->Colour = colour;
}

void StatItemView::SetMaxProgress(int points) {
    // The progress is not clamped again here, so the maximum has to be set before SetProgress. A
    // new row has a maximum of 1, and 3 points given to it first would be cut to 1.
    maxProgress = std::max(points, 0);
    ShowProgress();
}

void StatItemView::SetProgress(int points) {
    progress = std::clamp(points, 0, maxProgress);
    ShowProgress();
}

void StatItemView::ShowProgress() {
    // 2 points out of 5 fill 0.4 of the bar. A maximum of 0 shows an empty bar instead of dividing
    // by zero.
    if (auto* bar = m_ProgressBar.Get()) bar->SetFillAmount(maxProgress > 0 ? float(progress) / float(maxProgress) : 0);
}

void StatItemView::SetActivePlus(bool on) {
    if (auto* image = m_PlusBackground.Get()) image->Owner().SetActive(on);
}

void StatGroupButton::Describe(Engine::Fields& fields) {
    fields.Add("m_Icon", &StatGroupButton::m_Icon)
        .Add("m_Button", &StatGroupButton::m_Button)
        .Add("m_Background", &StatGroupButton::m_Background);
}

void StatGroupButton::SetIcon(Engine::IconCode icon) {
    if (auto* image = m_Icon.Get()) image->Icon = icon;
}

void UpgradeManager::Describe(Engine::Fields& fields) {
    fields.Add("m_ColorCanRaise", &UpgradeManager::m_ColorCanRaise)
        .Add("m_ColorCanNotRaise", &UpgradeManager::m_ColorCanNotRaise)
        .Add("m_StatGroups", &UpgradeManager::m_StatGroups)
        .Add("m_StatDefenition", &UpgradeManager::m_StatDefenition)
        .Add("m_StatList", &UpgradeManager::m_StatList)
        .Add("m_TabController", &UpgradeManager::m_TabController)
        .Add("m_StatGroupButtonObject", &UpgradeManager::m_StatGroupButtonObject)
        .Add("m_TabButtonHolder", &UpgradeManager::m_TabButtonHolder)
        .Add("m_ContentHolder", &UpgradeManager::m_ContentHolder)
        .Add("m_StatItemViewObject", &UpgradeManager::m_StatItemViewObject)
        .Add("m_PointsLabel", &UpgradeManager::m_PointsLabel);
}

void UpgradeManager::ClearChildren(Engine::Transform& holder) {
    for (size_t i = 0; i < holder.ChildCount(); ++i) Engine::Destroy(holder.Child(i).Owner());
}

void UpgradeManager::Init() {
    m_CurrentGroup = 0;
    // Without a player the tabs and rows stay as they were; only the group number has gone back to
    // 0.
    if (!EntityManager::Instance().CurrentPlayer()) return;
    CreateTabs();
    SetGroup(0);
}

void UpgradeManager::CreateTabs() {
    if (!m_TabButtonHolder || !m_StatGroupButtonObject) return;
    ClearChildren(*m_TabButtonHolder);
    if (auto* tabs = m_TabController.Get()) tabs->Clear();
    for (size_t i = 0; i < m_StatGroups.size(); ++i) {
        UpgradeGroup* group = m_StatGroups[i].Get();
        if (!group) continue;
        Engine::SceneObject& copy = Engine::Instantiate(*m_StatGroupButtonObject, m_TabButtonHolder.Get());
        // Switches the copy on even when the template object itself is kept inactive.
        copy.SetActive(true);
        auto* button = copy.Get<StatGroupButton>();
        if (!button) continue;
        button->SetIcon(group->m_Icon);
        // The index is the position in m_StatGroups, not the number of buttons made so far. If
        // group 1 is null and skipped, the next button still opens group 2.
        int index = int(i);
        if (auto* press = button->m_Button.Get()) press->Clicked.Add(*this, [this, index] { SetGroup(index); });
        if (auto* tabs = m_TabController.Get(); tabs && button->m_Background)
            tabs->AddTabObserver(*button->m_Background, copy.GetTransform(), copy);
    }
}

void UpgradeManager::SetGroup(int index) {
    // CreateView reads the group from this member and checks its range there, so it is stored
    // first. UpdateViews comes last because fresh rows hold no points yet.
    m_CurrentGroup = index;
    if (auto* tabs = m_TabController.Get()) tabs->SetCurrentTab(index);
    CreateView();
    UpdateViews();
}

void UpgradeManager::CreateView() {
    // Cleared before the checks, so a bad index or a missing reference leaves no records, and
    // UpdateViews then sets only the points label.
    m_Records.clear();
    if (!m_ContentHolder || !m_StatItemViewObject || m_CurrentGroup < 0 || m_CurrentGroup >= int(m_StatGroups.size()) ||
        !m_StatGroups[size_t(m_CurrentGroup)] || !m_StatList)
        return;
    ClearChildren(*m_ContentHolder);
    for (StatsList stat : m_StatGroups[size_t(m_CurrentGroup)]->m_Details) {
        // A missing icon list still gives a row, with an empty icon and name. A stat without a
        // record in m_StatList gets no row at all.
        StatIcon definition = m_StatDefenition ? m_StatDefenition->GetDefinition(stat) : StatIcon{};
        StatsMas* record = m_StatList->GetStatMas(stat);
        if (!record) continue;
        Engine::SceneObject& copy = Engine::Instantiate(*m_StatItemViewObject, m_ContentHolder.Get());
        copy.SetActive(true);
        auto* view = copy.Get<StatItemView>();
        if (!view) continue;
        std::string name = definition.ShowedName();
        // The character is taken as unsigned because toupper is undefined for negative values
        // other than EOF, which a plain char above 127 could become.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        view->SetIcon(definition.Icon());
        view->SetName(name);
        // The handler and m_Records keep the address of a record inside m_StatList, so that table
        // must not be resized or replaced while these rows are in use.
        if (auto* raise = view->m_RaiseButton.Get()) raise->Clicked.Add(*this, [this, record] { RaiseStat(*record); });
        m_Records.push_back({*view, record});
    }
}

void UpgradeManager::UpdateViews() {
    if (auto* label = m_PointsLabel.Get()) {
        const int points = PlayerInfoManager::UpgradePoints();
        // Only the number is inside the colour tag. 1 reads "1 POINT", while 0 and 2 read "0
        // POINTS" and "2 POINTS".
        label->SetText("<color=Main>" + std::to_string(points) + (points == 1 ? "</color> POINT" : "</color> POINTS"));
    }
    for (const Record& record : m_Records) {
        StatItemView* view = record.view.Get();
        if (!view) continue;
        view->SetMaxProgress(record.stat->MaxPoints());
        view->SetProgress(StatsManager::GetStat(record.stat->stat));
        bool can = CanRaiseStat(*record.stat);
        view->SetActivePlus(can);
        if (auto* raise = view->m_RaiseButton.Get()) raise->Interactable = can;
        view->SetColorPlus(can ? m_ColorCanRaise : m_ColorCanNotRaise);
    }
}

bool UpgradeManager::CanRaiseStat(const StatsMas& record) const {
    // Compares the points stored in the profile, not the record's own SpentPoints. With six values
    // a stat at 4 can still be raised and one at 5 cannot; a record without values has a maximum
    // of -1, so even 0 points leave no room.
    return PlayerInfoManager::UpgradePoints() > 0 && StatsManager::GetStat(record.stat) < record.MaxPoints();
}

void UpgradeManager::RaiseStat(StatsMas& record) {
    // Checked again because this method is public and can be called without the button. It also
    // keeps the balance from dropping below 0 in the subtraction that follows.
    if (!CanRaiseStat(record)) return;
    int spent = StatsManager::GetStat(record.stat);
    PlayerInfoManager::SetUpgradePoints(int64_t(PlayerInfoManager::UpgradePoints()) - 1);
    StatsManager::SaveStat(record.stat, spent + 1);
    // The cast gives null when there is no player or the entity is of another class; the point is
    // spent all the same, and only this live update is left out.
    if (auto* player = dynamic_cast<Player*>(EntityManager::Instance().CurrentPlayer())) player->UpdateStats(true);
    // All rows are refreshed, not just the raised one: spending the last point disables every
    // raise button.
    UpdateViews();
}

} // namespace Game::Character::Stats
