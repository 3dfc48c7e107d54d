#pragma once
// The start that most play tests share: a returning player's launch straight into the world, run until the
// hero stands on the ground and the stored settings have applied behind their waiting panel.

#include "support/Playtest.h"

#include "engine/core/Object.h"
#include "engine/scene/Time.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"

#include <chrono>
#include <functional>

namespace Testing {

class WorldPlaytest : public Playtest {
protected:
    /// Boots into "Game" at `size` and runs until the hero stands on the ground, `settle` seconds of the level
    /// have passed and `ready` (when given) holds. Fails the test after 30 s of game time.
    void StartInWorld(Engine::IVec2 size = {1280, 720}, double settle = 1, const std::function<bool()>& ready = {}) {
        Start("Game", size);
        ASSERT_TRUE(RunUntil(
            [&] {
                Game::Character::PlayerManager* players = Game::Character::PlayerManager::Instance();
                player = players ? players->Player.Get() : nullptr;
                return player && player->AnimController() && player->AnimController()->AnimOnGround() &&
                       Engine::Time::LevelTime() > settle && (!ready || ready());
            },
            std::chrono::seconds(30)))
            << "the hero never stood in the world";
    }

    Engine::Ref<Game::Character::Player> player;
};

} // namespace Testing
