#include "game/interface/hud/WantedStars.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/combat/FactionsManager.h"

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
    // A star for every two points of grudge the police hold, as many as the traffic sends patrol cars for, and
    // half a star for a grudge short of the next: the officers who saw a crime turn on the hero from the first
    // one, long before a car is sent. Read from the standing itself, the row changes with the crime: counted by
    // the traffic, whose tick comes twice a second and only once the streets are running, a hero who had just
    // earned a star was shown half of one for the first ten seconds in the world.
    const float grudge = FactionsManager::Exists()
                             ? std::max(0.0f, -FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police))
                             : 0.0f;
    const int stars = int(std::min(grudge / PlayerRelations::OneStarWeight, float(MaxStars)));
    const bool half = stars < MaxStars && grudge > float(stars) * PlayerRelations::OneStarWeight;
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
