#pragma once
// Turns experience into levels: each level needs a share more experience than the one before, and each
// level-up grants an upgrade point, also past the top level.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Game::Character::Stats {

class LevelManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("ExpForFirstLevel", &LevelManager::ExpForFirstLevel)
            .Add("PercenOfExpForNextLevel", &LevelManager::PercenOfExpForNextLevel);
    }

    int ExpForFirstLevel = 1000;
    float PercenOfExpForNextLevel = 0.1f; ///< share added per level
    int ExpForNextLevel = 0;              ///< the threshold of the current level
    Engine::Event<> OnLevelUpAction;

    /// The registered manager, or null.
    static LevelManager* Instance();

    /// Adds experience and levels up as often as it reaches the threshold; the surplus carries over.
    void AddExperience(int exp, bool useVIPmult);
    void LevelUp();
    int CalculateExpForLvl(int lvl, int exp) const;

private:
    void OnWake() override;
    void OnDestroy() override;
};

} // namespace Game::Character::Stats
