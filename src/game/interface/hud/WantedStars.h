#pragma once
// The wanted level on the head-up display: a row of stars beside the foot of the corner map, one filled for each
// star the police hold against the player and a half one for a grudge short of the next, shown while the police
// hold any. Beside the map and not on it, so that a chase's marks at the map's foot stay in sight; under the map
// is the pick-up feed's.

#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"

#include <string>

namespace Engine::Ui {
class Text;
}

namespace Game {

class WantedStars : public Engine::Component {
public:
    static constexpr int MaxStars = 5; ///< a hostile police standing

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> Panel; ///< shown while wanted
    Engine::Ref<Engine::Ui::Text> StarsText;
    Engine::IconCode FullStar{0xF4CE}, HalfStar{0xF4D0}, EmptyStar{0xF4D2};

    /// The stars shown now, 0.5 for a half one; 0 while the panel is hidden.
    float Shown() const { return shownHalves_ < 0 ? 0 : float(shownHalves_) / 2; }

private:
    void OnFrame() override;
    int shownHalves_ = -1;
};

} // namespace Game
