/*
 * Registers the button component and publishes its click under the name "Click", which hands
 * straight over to BaseProfile::ClearProfile.
 */
#include "game/framework/profile/ClearPrefsButton.h"

#include "game/framework/profile/BaseProfile.h"

namespace Game {

static const bool clearPrefsButtonRegistered = Engine::Register<ClearPrefsButton>();

void ClearPrefsButton::Describe(Engine::Fields& fields) { fields.Operation("Click", &ClearPrefsButton::Click); }

void ClearPrefsButton::Click() { BaseProfile::ClearProfile(); }

} // namespace Game
