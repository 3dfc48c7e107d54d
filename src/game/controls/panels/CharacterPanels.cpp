/*
 * Registers the on-foot and flight panels and holds the switch that their open and close handlers
 * share.
 */
#include "game/controls/panels/CharacterPanels.h"

#include "game/controls/sticks/JoyPad.h"
#include "game/controls/sticks/Joystick.h"
#include "game/controls/sticks/TouchPad.h"

namespace Game::UI {

static const bool characterPanelsRegistered = Engine::Register<CharacterControlPanel>() &&
                                              Engine::Register<CharacterFlyControlPanel>() &&
                                              Engine::Register<SubCharacterPanel>();

void SwitchBodyControls(JoyPad* aim, TouchPad* rotate, Joystick* move, bool open) {
    // Off on opening too, so an aim pad left on does not carry over. Each control may be missing.
    if (aim) aim->SetEnabled(false);
    if (rotate) rotate->SetEnabled(open);
    if (move) move->SetEnabled(open);
}

} // namespace Game::UI
