#pragma once
// One row of a list made from a template: an icon and a label (a reward, a radio station, a track).

#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"

#include <string_view>

namespace Engine::Ui {
class Image;
class Text;
} // namespace Engine::Ui

namespace Game {

class BonusInfoPrimitive : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Image> Icon;
    Engine::Ref<Engine::Ui::Text> Label;

    static void Describe(Engine::Fields& fields);

    void SetIcon(Engine::IconCode icon);
    void SetLabel(std::string_view text);
};

} // namespace Game
