#pragma once
// A developer button that wipes the whole profile: settings, progress, purchases and the consent given, so that
// the next start is a first start.

#include "engine/scene/Component.h"

namespace Game {

class ClearPrefsButton : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    void Click();
};

} // namespace Game
