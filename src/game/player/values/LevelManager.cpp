/*
 * Turns gained experience into levels and upgrade points. The player's totals live in
 * PlayerInfoManager; this class keeps only the threshold for the next level, which must be
 * recalculated after each change of level. One large gain can pass several levels in a single
 * call.
 */
#include "game/player/values/LevelManager.h"

#include "engine/core/Log.h"
#include "game/framework/GameManager.h"
#include "game/framework/Registered.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/GameEventManager.h"

#include <cmath>

namespace Game::Character::Stats {

static const bool levelManagerRegistered = Engine::Register<LevelManager>({.WakeOrder = -75});

LevelManager* LevelManager::Instance() { return Registered<LevelManager>().Get(); }

void LevelManager::OnWake() {
    // The first instance to wake stays registered, and OnDestroy clears the entry only for that
    // one.
    if (!Registered<LevelManager>()) Registered<LevelManager>() = this;
    ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
}

void LevelManager::OnDestroy() {
    if (Registered<LevelManager>().Get() == this) Registered<LevelManager>().Reset();
}

int LevelManager::CalculateExpForLvl(int lvl, int exp) const {
    if (lvl == 0) return exp;
    // Each product and sum is rounded to single precision before truncating.
    auto grow = [this](int value) {
        float product = PercenOfExpForNextLevel * float(value);
        float sum = product + float(value);
        return int(std::trunc(sum));
    };
    int threshold = grow(exp);
    // Growth is applied once per level: a base of 100 and a factor of 0.5 give 150, 225, then 337
    // from 337.5.
    for (int i = 1; i < lvl; ++i) threshold = grow(threshold);
    return threshold;
}

void LevelManager::AddExperience(int exp, bool useVIPmult) {
    PlayerInfoManager& info = PlayerInfoManager::Instance();
    int64_t amount = exp;
    bool vip = useVIPmult;
    for (;;) {
        info.ChangeInfoValue(PlayerInfoType::Experience, amount, vip);
        int held = PlayerInfoManager::Experience();
        if (held < ExpForNextLevel || ExpForNextLevel <= 0) return; // a zero threshold would never end
        LevelUp();
        // Saved before recalculation, since the remainder is measured against the threshold just
        // passed: 250 held against 100 carries 150 into the next pass.
        int oldThreshold = ExpForNextLevel;
        ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
        // Zeroed because the next pass adds the remainder back.
        PlayerInfoManager::SetExperience(0);
        amount = int64_t(held) - oldThreshold;
        // The bonus flag goes with the original gain only, not with the carried remainder.
        vip = false;
    }
}

void LevelManager::LevelUp() {
    // Widened before adding one, so the sum cannot overflow an int.
    PlayerInfoManager::SetUpgradePoints(int64_t(PlayerInfoManager::UpgradePoints()) + 1);
    PlayerInfoManager::SetLevel(int64_t(PlayerInfoManager::Level()) + 1);
    int level = PlayerInfoManager::Level();
    if (GameEventManager* events = GameEventManager::Instance()) events->Event.GetLevelEvent(level);
    OnLevelUpAction();
    if (GameManager::ShowDebugs()) Engine::Log::Info("new lvl: {}", level);
}

} // namespace Game::Character::Stats
