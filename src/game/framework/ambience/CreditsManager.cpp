/*
 * Fills a panel with radio stations and their tracks each time it is enabled and empties it when
 * disabled, so changes to the station list show at the next opening. Rows follow the list's order,
 * and each is a copy of a template placed under m_Content.
 */
#include "game/framework/ambience/CreditsManager.h"

#include "game/framework/ambience/RadioStation.h"
#include "game/interface/BonusInfoPrimitive.h"

#include <algorithm>
#include <cctype>

namespace Game {

static const bool creditsManagerRegistered = Engine::Register<CreditsManager>();

void CreditsManager::Describe(Engine::Fields& fields) {
    fields.Add("m_StationList", &CreditsManager::m_StationList)
        .Add("m_Content", &CreditsManager::m_Content)
        .Add("m_StationViewObject", &CreditsManager::m_StationViewObject)
        .Add("m_TrackViewObject", &CreditsManager::m_TrackViewObject);
}

void CreditsManager::OnEnable() {
    ClearRows();
    if (!m_StationList || !m_Content) return;
    for (const RadioStation& station : m_StationList->m_Details) {
        // A station without clips gets no heading row either.
        if (station.AudioClips.empty()) continue;
        std::string name = station.Name;
        // Only the local copy is changed, so the station keeps its own spelling. The unsigned char
        // parameter matters because toupper does not accept negative values other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        if (m_StationViewObject) AddRow(*m_StationViewObject, name, &station.LogoSprite);
        // Empty slots give no row but still count: with the second slot empty, an untitled third
        // clip is labelled Track 3.
        for (size_t i = 0; i < station.AudioClips.size(); ++i)
            if (station.AudioClips[i] && m_TrackViewObject) AddRow(*m_TrackViewObject, station.TrackName(i), nullptr);
    }
}

void CreditsManager::OnDisable() { ClearRows(); }

void CreditsManager::ClearRows() {
    if (!m_Content) return;
    for (size_t i = 0; i < m_Content->ChildCount(); ++i) Engine::Destroy(m_Content->Child(i).Owner());
}

void CreditsManager::AddRow(Engine::SceneObject& row, const std::string& label, const Engine::IconCode* icon) {
    Engine::SceneObject& copy = Engine::Instantiate(row, m_Content.Get());
    // Makes the row visible even when its template is kept inactive.
    copy.SetActive(true);
    if (auto* view = copy.Get<BonusInfoPrimitive>()) {
        if (icon) view->SetIcon(*icon);
        view->SetLabel(label);
    }
}

} // namespace Game
