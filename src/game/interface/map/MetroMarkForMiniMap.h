#pragma once
// A metro station's mark: its icon can be tapped on the full map, and while the player is down in the metro a
// tap picks the station as the destination, and a second tap on it rides there. The metro's panel colours the
// stations: the current one yellow, the chosen one green, the rest white.

#include "game/interface/map/MarkForMiniMap.h"

namespace Game::Metro {
class Metro;
}

namespace Game {

class MetroMarkForMiniMap : public MarkForMiniMap {
public:
    static constexpr float ColliderScaleRate = 2; ///< the tap area is this many times the icon's picture

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Metro::Metro> MainMetro;

    void DrawIcon() override;
    void MarckOnClick() override;

    void Select();
    void SetCurrent();
    void DisableSelected();
    /// Back to the mark's own picture and scale, uncoloured; the argument is not used.
    void SetNormalSprite(const std::string& picture);
    void SetMetroSprite(const std::string& picture);
};

} // namespace Game
