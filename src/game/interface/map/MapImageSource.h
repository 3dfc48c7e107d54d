#pragma once
// Feeds an interface image a picture of the map: what the map camera draws (the corner map and the full map
// show the same picture), or one of the map's icon pictures, so that the interface's player arrow matches the
// one on the full map.

#include "engine/scene/Component.h"

#include <string>

namespace Game {

class MapImageSource : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("Picture", &MapImageSource::Picture); }

    std::string Picture; ///< a map icon picture; empty shows what the map camera draws

private:
    void OnLateUpdate() override;
};

} // namespace Game
