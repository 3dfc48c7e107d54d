/*
 * Makes a station's icon tappable and recolours it on request. DrawIcon puts a collider and a
 * MarkButton on the icon; the map's downward ray hits the collider, and the button passes the tap
 * to MarckOnClick, which sets the metro manager's terminus or starts the ride. The colour and
 * picture methods change the drawn icon, so they matter only once it exists.
 */
#include "game/interface/map/MetroMarkForMiniMap.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "game/interface/map/MarkButton.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/traffic/metro/MetroPanel.h"

namespace Game {

namespace {
const Engine::Color Selected{0, 1, 0, 1};
// The engine's yellow and red added together, as the station colour has always been.
const Engine::Color Current{1 + 1, 0.92156863f, 0.015686275f, 1 + 1};
const Engine::Color Plain{1, 1, 1, 1};
} // namespace

static const bool metroMarkForMiniMapRegistered =
    Engine::Register<MetroMarkForMiniMap>() && Engine::Register<MarkButton>({.PlacedBy = Engine::Placement::Code});

void MarkButton::Describe(Engine::Fields& fields) { fields.Add("mark", &MarkButton::mark); }

void MarkButton::OnMarkClick() {
    if (mark) mark->MarckOnClick();
}

void MetroMarkForMiniMap::Describe(Engine::Fields& fields) {
    MarkForMiniMap::Describe(fields);
    fields.Add("MainMetro", &MetroMarkForMiniMap::MainMetro);
}

void MetroMarkForMiniMap::DrawIcon() {
    bool had = Icon() != nullptr;
    MarkForMiniMap::DrawIcon();
    // Only the call that first creates the icon goes on; a repeated draw would otherwise add a
    // second collider and button.
    if (had || !Icon()) return;
    auto& collider = Icon()->Add<Engine::BoxCollider>();
    // Local size 1.2 * 2 = 2.4, so at an icon scale of 20 the tap area is 48 metres across.
    collider.SetSize({IconPictureSize * ColliderScaleRate, IconPictureSize * ColliderScaleRate, 0.01f});
    Icon()->Add<MarkButton>().Init(*this);
}

void MetroMarkForMiniMap::MarckOnClick() {
    Metro::MetroManager& manager = Metro::MetroManager::Instance();
    if (!manager.InMetro || !MainMetro) return;
    if (manager.TerminusMetro.Get() == MainMetro.Get())
        manager.TakeTheSubway();
    else
        manager.SetTerminus(*MainMetro);
    // Comes after the terminus is set, so the panel checks the new choice.
    if (Metro::MetroPanel* panel = Metro::MetroPanel::Instance()) panel->CheckSelected();
}

void MetroMarkForMiniMap::Select() { SetIconColor(Selected); }
void MetroMarkForMiniMap::SetCurrent() { SetIconColor(Current); }
void MetroMarkForMiniMap::DisableSelected() { SetIconColor(Plain); }

void MetroMarkForMiniMap::SetNormalSprite(const std::string&) {
    ShowPicture(IconImage);
    if (Icon()) Icon()->GetTransform().SetLocalScale(Engine::Vec3(IconScale));
    // Ends in plain white, whatever the mark's own Color is.
    DisableSelected();
}

void MetroMarkForMiniMap::SetMetroSprite(const std::string& picture) { ShowPicture(picture); }

} // namespace Game
