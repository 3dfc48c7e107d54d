#pragma once
// The districts' names over the city map, so that a player told to go to the Seafront or the Depot can find it.
// They are read from the city's own description, each put at the roomiest point of its district, and placed
// over the map camera's view every frame at one size whatever the zoom; a name whose place is off the view, or
// too near its edge to show whole, is hidden, and one that would cover a mark's icon steps aside from it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
}
namespace Engine::Ui {
class Image;
}

namespace Game {

class DistrictNames : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> Label; ///< a name's look, copied for each district with its words set
    Engine::Ref<Engine::Ui::Image> View;    ///< the map's picture the names lie over
    std::string City = "city/Island";       ///< the city description the districts are read from
    Engine::Vec2 EdgeMargin{0.09f, 0.04f};  ///< of the view: a name placed nearer its edge than this is hidden

    /// A district's name as the map prints it: "OldTown" becomes "OLD TOWN".
    static std::string Shown(std::string_view name);
    /// The point of `area` (x, z) farthest from all its edges, where its name sits.
    static Engine::Vec2 RoomiestPoint(const std::vector<Engine::Vec2>& area);

    struct Name {
        std::string District;
        Engine::Vec2 At{0}; ///< metres, x and z
        std::vector<Engine::Vec2> Area;
        Engine::Ref<Engine::SceneObject> Label;
    };
    const std::vector<Name>& Names() const { return names_; }

private:
    void OnWake() override;
    void OnLateUpdate() override;
    /// Viewport boxes (centre, half size) of the marks' icons now drawn on the map.
    std::vector<std::pair<Engine::Vec2, Engine::Vec2>> IconBoxes(const Engine::Camera& camera) const;

    std::vector<Name> names_;
};

} // namespace Game
