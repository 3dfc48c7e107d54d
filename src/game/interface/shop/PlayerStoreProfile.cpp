#include "game/interface/shop/PlayerStoreProfile.h"

#include "game/framework/profile/BaseProfile.h"

namespace Game {

static const bool registered = Engine::Register<PlayerStoreProfile>();

Loadout& PlayerStoreProfile::CurrentLoadout() {
    if (!loaded_) {
        loaded_ = true;
        for (int slot = 0; slot < MaxWeaponSlots; ++slot) {
            std::string key = Loadout::KeyFromWeaponSlot(slot);
            if (BaseProfile::HasKey(LoadoutKey + key))
                loadout_.Weapons[key] = BaseProfile::ResolveValue(LoadoutKey + key, 0);
        }
    }
    return loadout_;
}

void PlayerStoreProfile::SaveLoadout() {
    for (const auto& [key, id] : CurrentLoadout().Weapons) BaseProfile::StoreValue(id, LoadoutKey + key);
}

} // namespace Game
