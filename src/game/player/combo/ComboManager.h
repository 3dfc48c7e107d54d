#pragma once
// Counts the player's kills in quick succession: an overall streak over every kill and a weapon streak of
// kills with one weapon, each ended when the next kill does not come within the window. Shows the combo
// meter and tells the weapons' combo controllers of every counted kill.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/combat/weapons/WeaponTypes.h"

#include <string>

namespace Engine {
class Transform;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {
class HitEntity;
}

namespace Game::Character {

class ComboManager : public Engine::Component {
public:
    struct ComboInfo {
        WeaponNameList WeaponNameInList = WeaponNameList::None;
        int ComboMultiplier = 0; ///< the streak's length
        Engine::Ref<HitEntity> LastVictim;
    };

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    float MaxTimeBetweenKills = 3;    ///< seconds: the streak window when it is not computed
    bool AutoCalculateMaxTime = true; ///< the window follows the pedestrian count of the quality level
    float AutoCalculateMult = 1;
    Engine::Ref<Engine::Transform> ComboPanel;
    Engine::Ref<Engine::Ui::Text> ComboMeterText;
    Engine::Ref<Engine::Ui::Image> ComboMeterSlider; ///< filled by the share of the window left
    float ComboMeterUpdateCooldown = 0.01f;          ///< seconds between two meter refreshes

    Engine::Event<const ComboInfo&> OverallComboEvent;
    /// Kills on foot only.
    Engine::Event<const ComboInfo&> WeaponComboEvent;

    /// The registered manager, else the scene's one; null when there is none.
    static ComboManager* Instance();

    const ComboInfo& WeaponComboInfo() const { return weaponComboInfo; }
    const ComboInfo& OverallComboInfo() const { return overallComboInfo; }
    float MaxTimeBetweenKillsInForce() const { return maxTimeBetweenKills; }

    void ComboCount(HitEntity* enemy);
    void OnPlayerDie(float deathTime);
    void ResetWeaponCombo();
    void ResetOverallCombo();
    void ResetAllCombos();
    /// Shows "X<mult> COMBO with <weapon>", or hides the meter. Hiding leaves the next showing free to come at
    /// once, so that one controller letting go of the meter never swallows another's streak of the same kill.
    void UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff);
    /// The weapon named on the meter, empty while it is hidden.
    const std::string& ShownWeaponName() const { return shownWeaponName; }
    /// Seconds left for the next kill to count, never below 0.
    float TimeLeft() const;
    float KillingDellay() const;

private:
    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    bool MeterIsSet() const;
    void ShowMeter(bool on);
    /// The player in use now, asked at each kill.
    static HitEntity* Player();

    WeaponNameList previousWeapon = WeaponNameList::None;
    float maxTimeBetweenKills = 3;
    double previousKillTime = 0; ///< game time of the previous kill, 0 while the meter is idle
    double previousComboMeterUpdateTime = -1;
    std::string shownWeaponName;
    int overallComboMultiplier = 0;
    ComboInfo weaponComboInfo;
    ComboInfo overallComboInfo;
};

/// Carries the combo effect components; it moves under the combo manager when it starts.
class CombosPlaceholder : public Engine::Component {
    void OnStart() override;
};

} // namespace Game::Character
