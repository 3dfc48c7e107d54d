#include "game/interface/hud/WantedStars.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/traffic/TrafficManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace Game {

static const bool wantedStarsRegistered = Engine::Register<WantedStars>();

void WantedStars::Describe(Engine::Fields& fields) {
    fields.Add("Panel", &WantedStars::Panel)
        .Add("StarsText", &WantedStars::StarsText)
        .Add("FullStar", &WantedStars::FullStar)
        .Add("EmptyStar", &WantedStars::EmptyStar);
}

void WantedStars::OnFrame() {
    // The traffic turns the police standing into stars; without traffic no police come, so none are shown.
    TrafficManager* traffic = TrafficManager::Instance();
    int stars = std::clamp(traffic ? traffic->currStarsCount : 0, 0, MaxStars);
    if (stars == shown_) return;
    shown_ = stars;
    if (Engine::SceneObject* panel = Panel.Get()) panel->SetActive(stars > 0);
    if (Engine::Ui::Text* text = StarsText.Get()) {
        std::string row;
        for (int i = 0; i < MaxStars; ++i) row += fmt::format("<icon={:X}>", (i < stars ? FullStar : EmptyStar).Value);
        text->SetText(row);
    }
}

} // namespace Game
