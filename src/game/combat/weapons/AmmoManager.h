#pragma once
// The player's reserve ammunition: one shared container per ammunition kind, bound to the catalogue item of
// that kind, whose count is the shop's record for the item. Weapons of one kind draw from the same container.

#include "engine/scene/Component.h"
#include "game/combat/weapons/WeaponTypes.h"

#include <vector>

namespace Game {

class GameItemAmmo;
class CharacterStat;

class JointAmmoContainer : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Game::GameItemAmmo> GameItemAmmo;
    int ammoCount = 0;

    virtual int GetAmmoCount() const { return ammoCount; }
    int AmmoCount() const { return GetAmmoCount(); }
    void SetAmmoCount(int count) { ammoCount = count; }
    AmmoTypes Type() const;
    int StackAmount() const;
    /// Writes the count into the shop's record of the item.
    void SaveAmmo();
    /// Reads the count from the shop's record and refreshes the hud when the weapon in hand uses it.
    void UpdateAmmo();
};

/// A container that reports the player's stamina as its count.
class EnergyAmmoContainer : public JointAmmoContainer {
public:
    static void Describe(Engine::Fields& fields);

    bool IsPlayer = false;
    CharacterStat* stamina = nullptr;

    int GetAmmoCount() const override;

private:
    void OnWake() override;
};

class AmmoManager : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}

    /// The registered manager, else the scene's; null when there is none.
    static AmmoManager* Instance();

    void Init();
    JointAmmoContainer* GetContainer(AmmoTypes type);
    /// A container for the item's kind when there is none yet: it starts with the saved reserve of the item when
    /// the shop holds one, else with one stack.
    JointAmmoContainer* CreateContainer(GameItemAmmo& item);
    void AddContainer(GameItemAmmo& item);
    /// One stack of that kind more, kept at once.
    void AddAmmo(AmmoTypes type);
    void UpdateAmmo(AmmoTypes type);
    const std::vector<Engine::Ref<JointAmmoContainer>>& Containers() const { return ammoContainers; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void RefreshHudFor(AmmoTypes type);

    std::vector<Engine::Ref<JointAmmoContainer>> ammoContainers;
    bool inited = false;
};

} // namespace Game
