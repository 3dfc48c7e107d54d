/*
 * Shows the metro map and animates the chosen station's icon. Open asks the menu manager for the
 * panel; the work is done in OnEnable, which pauses the game and enlarges the icons, and
 * OnDisable, which reverses both. The choice itself lives in MetroManager, so CheckSelected must
 * be called after it changes to recolour the icons, whereas OnFrame notices a new destination by
 * itself.
 */
#include "game/traffic/metro/MetroPanel.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/framework/Registered.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/map/MetroMarkForMiniMap.h"
#include "game/interface/map/MiniMap.h"
#include "game/interface/menus/UIGame.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"

namespace Game::Metro {

static const bool metroPanelRegistered = Engine::Register<MetroPanel>();

void MetroPanel::AnimationSetup::Describe(Engine::Fields& fields) {
    fields.Add("Scale", &AnimationSetup::Scale)
        .Add("StartColor", &AnimationSetup::StartColor)
        .Add("EndColor", &AnimationSetup::EndColor)
        .Add("timePerFrame", &AnimationSetup::timePerFrame);
}

void MetroPanel::Describe(Engine::Fields& fields) {
    fields.Add("MetroMapMarkDefaultScale", &MetroPanel::MetroMapMarkDefaultScale)
        .Add("MetroMapMarkScale", &MetroPanel::MetroMapMarkScale)
        .Add("m_DefaultColor", &MetroPanel::m_DefaultColor)
        .Add("MetroPaneleAnimator", &MetroPanel::MetroPaneleAnimator)
        .Add("MenuManager", &MetroPanel::MenuManager)
        .Add("AnimationSettings", &MetroPanel::AnimationSettings);
}

// Null when no panel is awake, unlike MetroManager::Instance, which throws.
MetroPanel* MetroPanel::Instance() { return Registered<MetroPanel>().Get(); }

void MetroPanel::OnWake() { Registered<MetroPanel>() = this; }

void MetroPanel::OnDestroy() {
    if (Registered<MetroPanel>().Get() == this) Registered<MetroPanel>() = nullptr;
}

void MetroPanel::OnStart() {
    auto* hub = Character::PlayerInteractionsManager::Instance();
    player = hub ? hub->Player() : nullptr;
}

void MetroPanel::Open() {
    // The player may not have been there at OnStart, so he is looked for once more; a dead one
    // keeps the panel shut.
    if (!player) OnStart();
    if (player && player->IsDead()) return;
    if (MenuManager) MenuManager->OpenPanel(MetroPaneleAnimator.Get());
}

void MetroPanel::SetStationScale(float scale) {
    if (!manager) return;
    for (Engine::Ref<Metro>& station : manager->Metros)
        if (station && station->MetroMark) station->MetroMark->IconScale = scale;
}

void MetroPanel::OnEnable() {
    if (!MetroManager::InstanceExists()) return;
    // Set before the calls below, which do nothing without it. It also tells OnDisable that there
    // is something to undo.
    manager = &MetroManager::Instance();
    if (UI::UIGame* game = UI::UIGame::Instance()) game->Pause();
    SetStationScale(MetroMapMarkScale);
    CheckSelected();
}

void MetroPanel::OnDisable() {
    if (!manager) return;
    if (UI::UIGame* game = UI::UIGame::Instance()) game->Resume();
    SetStationScale(MetroMapMarkDefaultScale);
    for (Engine::Ref<Metro>& station : manager->Metros)
        if (station && station->MetroMark) station->MetroMark->SetIconColor(m_DefaultColor);
    if (MiniMap* map = MiniMap::Instance()) map->ChangeMapSize(false);
}

void MetroPanel::CheckSelected() {
    if (!IsActiveAndEnabled() || !manager) return;
    for (Engine::Ref<Metro>& station : manager->Metros) {
        if (!station || !station->MetroMark) continue;
        // Tested first, so a station that is both current and destination shows as current. Every
        // other mark is deselected, which clears an earlier choice.
        if (station.Get() == manager->CurrentMetro.Get())
            station->MetroMark->SetCurrent();
        else if (station.Get() == manager->TerminusMetro.Get())
            station->MetroMark->Select();
        else
            station->MetroMark->DisableSelected();
    }
}

void MetroPanel::OnFrame() {
    if (!manager || !manager->TerminusMetro) return;
    if (!animatedMetro) animatedMetro = manager->TerminusMetro;
    MetroMarkForMiniMap* mark = animatedMetro->MetroMark.Get();
    // When the destination changes, the old icon gets its plain size back and this frame is given
    // up; the next one picks up the new station.
    if (animatedMetro.Get() != manager->TerminusMetro.Get()) {
        if (mark) mark->IconScale = MetroMapMarkScale;
        animatedMetro = nullptr;
        return;
    }
    if (!mark) return;
    // The blink steps by the fixed step's length each frame, whatever the frame's own length.
    float step = Engine::Time::FixedDelta();
    timer += step;
    // With timePerFrame 2 the first second heads for StartColor and a scale of 30 * 2 = 60, the
    // second for EndColor and 30.
    bool firstHalf = timer < AnimationSettings.timePerFrame / 2;
    Engine::Color towards = firstHalf ? AnimationSettings.StartColor : AnimationSettings.EndColor;
    float scale = firstHalf ? MetroMapMarkScale * AnimationSettings.Scale : MetroMapMarkScale;
    // Both blends start from the icon's present state: with a fixed step of 0.02 the colour covers
    // 0.16 of the remaining way each frame and the size 0.04, so an icon at 30 heading for 60 goes
    // to 31.2 first.
    mark->SetIconColor(Engine::Lerp(mark->IconColor(), towards, step * ColorBlend));
    mark->IconScale = Engine::Math::Lerp(mark->IconScale, scale, ScaleBlend * step);
    if (timer > AnimationSettings.timePerFrame) timer = 0;
}

} // namespace Game::Metro
