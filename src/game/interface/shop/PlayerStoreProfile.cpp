/*
 * Holds the equipped items as a Loadout and moves it to and from one JSON text in the profile.
 * CurrentLoadout is the way in: the first call reads the profile, later calls hand out the same
 * object, and changes made through that reference reach the profile only when SaveLoadout is
 * called. Text that is missing or fails to parse gives an empty loadout. ClearLoadout is
 * registered as a new-game reset and makes the next access read the profile again.
 */
#include "game/interface/shop/PlayerStoreProfile.h"

#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "game/framework/profile/BaseProfile.h"

#include <algorithm>
#include <charconv>

namespace Game {

static const bool playerStoreProfileRegistered = Engine::Register<PlayerStoreProfile>() && [] {
    BaseProfile::AddNewGameReset(BaseProfile::NewGameReset::Loadout, &PlayerStoreProfile::ClearLoadout);
    return true;
}();

namespace {

struct SlotKey {
    SkinSlot slot;
    std::string key;
};

// One table ties each wear slot to its saved key and sets the slot order. The keys are written
// into the profile, so renaming one would leave an item saved under the old name out of its slot.
const std::vector<SlotKey>& SlotKeys() {
    static const std::vector<SlotKey> keys = {
        {SkinSlot::Head, "HeadID"},
        {SkinSlot::Face, "FaceID"},
        {SkinSlot::Body, "BodyID"},
        {SkinSlot::Arms, "ArmsID"},
        {SkinSlot::Forearms, "ForearmsID"},
        {SkinSlot::Hands, "HandsID"},
        {SkinSlot::Thighs, "UpperLegsID"},
        {SkinSlot::Shins, "LowerLegsID"},
        {SkinSlot::Foots, "FootsID"},
        {SkinSlot::Hat, "HatID"},
        {SkinSlot::Glass, "GlassID"},
        {SkinSlot::Mask, "MaskID"},
        {SkinSlot::LeftBracelet, "LeftBraceletID"},
        {SkinSlot::RightBracelet, "RightBraceletID"},
        {SkinSlot::LeftHuckle, "LeftHuckleID"},
        {SkinSlot::RightHuckle, "RightHuckleID"},
        {SkinSlot::LeftPalm, "LeftPalmID"},
        {SkinSlot::RightPalm, "RightPalmID"},
        {SkinSlot::LeftToe, "LeftToeID"},
        {SkinSlot::RightToe, "RightToeID"},
        {SkinSlot::ExternalBody, "ExternalBodyID"},
        {SkinSlot::ExternalForearms, "ExternalForearmsID"},
        {SkinSlot::ExternalFoots, "ExternalFootsID"},
    };
    return keys;
}

struct StoreState {
    Loadout current = Loadout::New();
    bool loaded = false;
};

StoreState& Loadouts() {
    static Engine::RunStatic<StoreState> state;
    return *state;
}

} // namespace

Loadout Loadout::New() {
    Loadout loadout;
    for (const SlotKey& entry : SlotKeys()) loadout.Skin[entry.key] = 0;
    return loadout;
}

int Loadout::WeaponSlotFromKey(const std::string& key) {
    // rfind with position 0 tests only the start of the key. "WeaponSlot3" gives 3, while
    // "WeaponSlot", "WeaponSlot3x" and a number too large for int give -1, since the digits must
    // parse and run to the end.
    if (key.rfind(WeaponsKeyPrefix, 0) != 0) return -1;
    int index = -1;
    const char* begin = key.data() + WeaponsKeyPrefix.size();
    auto [end, error] = std::from_chars(begin, key.data() + key.size(), index, fromBase);
    return error == std::errc() && end == key.data() + key.size() ? index : -1;
}

const std::string& Loadout::KeyFromSkinSlot(SkinSlot slot) {
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    for (const SlotKey& entry : SlotKeys())
        if (entry.slot == slot) return entry.key;
    return none;
}

const std::vector<SkinSlot>& Loadout::SkinSlotsInOrder() {
    static const std::vector<SkinSlot> slots = [] {
        std::vector<SkinSlot> list;
        for (const SlotKey& entry : SlotKeys()) list.push_back(entry.slot);
        return list;
    }();
    return slots;
}

// Wear slots come first, then weapons; zeros and repeats are kept, and super powers are left out.
std::vector<int> Loadout::AllValues() const {
    std::vector<int> values;
    for (const auto& [key, id] : Skin) values.push_back(id);
    for (const auto& [key, id] : Weapons) values.push_back(id);
    return values;
}

std::vector<int> Loadout::GetEquipedSkinIDs() const {
    std::vector<int> ids;
    for (const auto& [key, id] : Skin)
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

std::string Loadout::ToJson() const {
    Engine::Json json;
    // Set even when there are no weapons: FromJson reads this key with at(), which throws when it
    // is absent.
    json["Weapons"] = Engine::Json::object();
    for (const auto& [key, id] : Weapons) json["Weapons"][key] = id;
    json["Skin"] = Engine::Json::object();
    for (const auto& [key, id] : Skin) json["Skin"][key] = id;
    json["ActiveSuperpowers"] = ActiveSuperpowers;
    json["PasiveSuperpowers"] = PasiveSuperpowers;
    return json.dump();
}

Loadout Loadout::FromJson(const std::string& text) {
    Engine::Json json = Engine::Json::parse(text); // throws on malformed text
    if (!json.is_object()) throw std::runtime_error("a loadout is an object");
    Loadout loadout = New();
    for (const auto& [key, id] : json.at("Weapons").items()) loadout.Weapons[key] = id.get<int>();
    for (const auto& [key, id] : json.at("Skin").items()) loadout.Skin[key] = id.get<int>();
    auto powers = [&](const char* name, std::vector<int>& into) {
        std::vector<int> stored = json.at(name).get<std::vector<int>>();
        // Copies only as far as both lists reach, so the slot count stays fixed: a stored [7, 8]
        // becomes 7, 8, 0 for the active powers.
        for (size_t i = 0; i < into.size() && i < stored.size(); ++i) into[i] = stored[i];
    };
    powers("ActiveSuperpowers", loadout.ActiveSuperpowers);
    powers("PasiveSuperpowers", loadout.PasiveSuperpowers);
    return loadout;
}

Loadout& PlayerStoreProfile::CurrentLoadout() {
    if (!Loadouts().loaded) LoadLoadout();
    return Loadouts().current;
}

// Going through CurrentLoadout reads the profile first if nothing was loaded, so a loadout not yet
// read is not overwritten by an empty one.
void PlayerStoreProfile::SaveLoadout() { BaseProfile::StoreValue(CurrentLoadout().ToJson(), loadoutSavingKey); }

void PlayerStoreProfile::LoadLoadout() {
    // Set before reading, so a failed read is not tried again on every access.
    Loadouts().loaded = true;
    std::optional<std::string> text;
    try {
        text = BaseProfile::ResolveValueWitoutDefault<std::string>(loadoutSavingKey);
    } catch (const std::exception&) {
    }
    if (!text) {
        Engine::Log::Warning("Cant find saved loadout. Creating new one.");
        Loadouts().current = Loadout::New();
        return;
    }
    try {
        Loadouts().current = Loadout::FromJson(*text);
    } catch (const std::exception& error) {
        Engine::Log::Warning("The saved loadout is unreadable ({}); starting a new one.", error.what());
        Loadouts().current = Loadout::New();
    }
}

void PlayerStoreProfile::ClearLoadout() {
    BaseProfile::ClearValue(loadoutSavingKey);
    Loadouts().current = Loadout::New();
    Loadouts().loaded = false;
}

} // namespace Game
