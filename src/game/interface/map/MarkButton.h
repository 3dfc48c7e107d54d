#pragma once
// Makes a map icon tappable: a tap on the full map that lands on the icon's collider reaches its mark.

#include "engine/scene/Component.h"

namespace Game {

class MarkForMiniMap;

class MarkButton : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<MarkForMiniMap> mark;

    void Init(MarkForMiniMap& forMark) { mark = &forMark; }
    void OnMarkClick();
};

} // namespace Game
