/*
 * Passes an icon and a text on to the row's two elements; either reference may be unset, and its
 * setter then does nothing.
 */
#include "game/interface/BonusInfoPrimitive.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game {

static const bool bonusInfoPrimitiveRegistered = Engine::Register<BonusInfoPrimitive>();

void BonusInfoPrimitive::Describe(Engine::Fields& fields) {
    fields.Add("Icon", &BonusInfoPrimitive::Icon).Add("Label", &BonusInfoPrimitive::Label);
}

void BonusInfoPrimitive::SetIcon(Engine::IconCode icon) {
    if (Icon) Icon->Icon = icon;
}

void BonusInfoPrimitive::SetLabel(std::string_view text) {
    if (Label) Label->SetText(text);
}

} // namespace Game
