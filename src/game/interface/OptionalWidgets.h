#pragma once
// A panel's references may be left unset in its scene; these act only on what is there.

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace Game {

inline void SetText(const Engine::Ref<Engine::Ui::Text>& text, const std::string& value) {
    if (Engine::Ui::Text* label = text.Get()) label->SetText(value);
}

inline void Show(const Engine::Ref<Engine::SceneObject>& object, bool on) {
    if (Engine::SceneObject* shown = object.Get()) shown->SetActive(on);
}

} // namespace Game
