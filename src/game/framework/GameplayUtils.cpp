#include "game/framework/GameplayUtils.h"

#include "engine/core/RunState.h"
#include "engine/scene/Time.h"
#include "game/framework/sound/SoundManager.h"

namespace Game {

namespace {
float& KeptTimeScale() {
    static Engine::RunStatic<float> scale(1.0f);
    return *scale;
}
} // namespace

bool GameplayUtils::OnPause() { return Engine::Time::Scale() == 0; }

void GameplayUtils::PauseGame() {
    if (Engine::Time::Scale() > 0) KeptTimeScale() = Engine::Time::Scale();
    Engine::Time::SetScale(0);
    SoundManager::instance().SetGameSoundMuted(true);
}

void GameplayUtils::ResumeGame() {
    SoundManager::instance().SetGameSoundMuted(false);
    Engine::Time::SetScale(KeptTimeScale());
}

} // namespace Game
