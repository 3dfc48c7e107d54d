#include "game/interface/hud/WantedStars.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/combat/FactionsManager.h"
#include "game/traffic/TrafficManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace Game {

static const bool wantedStarsRegistered = Engine::Register<WantedStars>();

void WantedStars::Describe(Engine::Fields& fields) {
    fields.Add("Panel", &WantedStars::Panel)
        .Add("StarsText", &WantedStars::StarsText)
        .Add("FullStar", &WantedStars::FullStar)
        .Add("HalfStar", &WantedStars::HalfStar)
        .Add("EmptyStar", &WantedStars::EmptyStar);
}

void WantedStars::OnFrame() {
    // Whole stars are the traffic's, which sends a patrol car for each. A grudge short of the next star shows as
    // half a star: the officers who saw a crime turn on the hero from the first one, long before a car is sent.
    TrafficManager* traffic = TrafficManager::Instance();
    int stars = std::clamp(traffic ? traffic->currStarsCount : 0, 0, MaxStars);
    float grudge =
        FactionsManager::Exists() ? -FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police) : 0;
    bool half = stars < MaxStars && grudge > float(stars) * PlayerRelations::OneStarWeight;
    int halves = stars * 2 + (half ? 1 : 0);
    if (halves == shownHalves_) return;
    shownHalves_ = halves;
    if (Engine::SceneObject* panel = Panel.Get()) panel->SetActive(halves > 0);
    if (Engine::Ui::Text* text = StarsText.Get()) {
        std::string row;
        for (int i = 0; i < MaxStars; ++i) {
            Engine::IconCode icon = i < stars ? FullStar : (i == stars && half ? HalfStar : EmptyStar);
            row += fmt::format("<icon={:X}>", icon.Value);
        }
        text->SetText(row);
    }
}

} // namespace Game
