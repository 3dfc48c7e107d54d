// A profile damaged one entry at a time: each entry the game reads, in turn missing, cut short, of another
// type, or beyond the range of its values. The game must start and play each time, keep every other entry,
// and read the damaged one as its default or the nearest value in range.
//
// Every entry starts from the same first game. When MERIDIAN_FIRST_GAME names a folder (the test run sets it),
// FirstGame.IsPlayedAndKept plays it once and keeps its data folder there, and each entry's test starts from a
// copy; without it, each entry's test plays the first game itself.

#include "WorldPlaytest.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Time.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Testing;

namespace {

constexpr int Revolver = 109;

enum class Kind { Int32, Int64, Boolean, Single, Double, Text, IntArray, FloatArray, BoolArray, Record, Status, Plain };

struct Entry {
    const char* Key; ///< as its owner names it; Plain entries are stored without the profile's prefix
    Kind Type;
};

// Every entry the game reads at a start or in the first moments of play. Entries kept per item, quest or
// achievement are represented by one of each.
const Entry Entries[] = {
    {"QualityLevel", Kind::Int32},
    {"FarClipPlane", Kind::Int32},
    {"MaxCountVehicles", Kind::Int32},
    {"MaxCountPedestrians", Kind::Int32},
    {"SoundVolume", Kind::Double},
    {"MusicVolume", Kind::Single},
    {"SkipTraining", Kind::Boolean},
    {"PerformanceDetected", Kind::Boolean},
    {"QwestStatus", Kind::Status},
    {"QwestArrow", Kind::Boolean},
    {"Collections", Kind::BoolArray},
    {"PlayerRelationsFactions", Kind::IntArray},
    {"PlayerRelationsValues", Kind::FloatArray},
    {"BoughtItemsKeys", Kind::IntArray},
    {"BoughtItemsValues", Kind::IntArray},
    {"MainVehicle", Kind::Int32},
    {"Loadout", Kind::Text},
    {"CurrentSales", Kind::Text},
    {"SalesUpdateTime", Kind::Int64},
    {"BonusIndex", Kind::Int32},
    {"BonusReceiving", Kind::Int64},
    {"SocialBonus", Kind::Boolean},
    {"cdStart109", Kind::Int64},
    {"duration109", Kind::Int32},
    {"AutoAim", Kind::Boolean},
    {"MoneyPlayerInfo", Kind::Int32},
    {"GemsPlayerInfo", Kind::Int32},
    {"LvLPlayerInfo", Kind::Int32},
    {"VipLvLPlayerInfo", Kind::Int32},
    {"ExperiencePlayerInfo", Kind::Int32},
    {"UpgradePointsPlayerInfo", Kind::Int32},
    {"AllReceivedGemsPlayerInfo", Kind::Int32},
    {"TotalReceivedMoneyPlayerInfo", Kind::Int32},
    {"TotalSpentMoneyPlayerInfo", Kind::Int32},
    {"TotalTimeInGamePlayerInfo", Kind::Int32},
    {"Health", Kind::Int32},
    {"SpecialStat1", Kind::Int32},
    {"GemsBoughtItemsKeys", Kind::IntArray},
    {"Local Legend", Kind::Record},
    {"Grand CollectionCarsList", Kind::IntArray},
    {"AdsEnabled", Kind::Boolean},
    {"AdsNoFillBanner", Kind::Boolean},
    {"RetentionDateOfTheFirstGame", Kind::Int64},
    {"PrivacyPolicyAcceptedKey", Kind::Plain},
};

void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.Key; }

enum class Damage { Missing, Truncated, WrongType, Low, High };
const Damage Damages[] = {Damage::Missing, Damage::Truncated, Damage::WrongType, Damage::Low, Damage::High};
const char* const DamageNames[] = {"missing", "truncated", "of the wrong type", "below its range", "above its range"};

std::string Wrapped(const std::string& content, const std::string& type) {
    return "{\"$content\":" + content + ",\"$type\":\"" + type + "\"}";
}

const char* TypeName(Kind kind) {
    switch (kind) {
    case Kind::Int32:
        return "System.Int32";
    case Kind::Int64:
        return "System.Int64";
    case Kind::Boolean:
        return "System.Boolean";
    case Kind::Single:
        return "System.Single";
    case Kind::Double:
        return "System.Double";
    default:
        return "System.String";
    }
}

/// An achievement's progress is kept as one record of its own type.
constexpr const char* RecordType = "Game.SaveLoadAchievmentStruct";

/// The value beyond the range of the kind, at its low or high end.
std::string Extreme(Kind kind, bool high) {
    switch (kind) {
    case Kind::Int32:
        return Wrapped(high ? "2147483647" : "-2147483648", TypeName(kind));
    case Kind::Int64:
        return Wrapped(high ? "9223372036854775807" : "-9223372036854775808", TypeName(kind));
    case Kind::Boolean:
        return Wrapped(high ? "2" : "-1", TypeName(kind));
    case Kind::Single:
    case Kind::Double:
        return Wrapped(high ? "1e300" : "-1e300", TypeName(kind));
    case Kind::Record:
        return high ? "{\"isDone\":2,\"achiveCounter\":2147483647,\"achiveTarget\":-1,\"$type\":\"" +
                          std::string(RecordType) + "\"}"
                    : "{\"isDone\":false,\"achiveCounter\":-1e300,\"achiveTarget\":-2147483648,\"$type\":\"" +
                          std::string(RecordType) + "\"}";
    case Kind::Status:
        return Wrapped(high ? "[{\"Key\":\"NoSuchQuest\",\"Value\":true}]" : "[{\"Key\":5}]",
                       "System.Collections.Generic.Dictionary<System.String,System.Boolean>");
    default:
        return Wrapped(high ? "\"" + std::string(1 << 16, '9') + "\"" : "\"{\\\"109\\\":-1e300}\"", "System.String");
    }
}

bool IsArray(Kind kind) { return kind == Kind::IntArray || kind == Kind::FloatArray || kind == Kind::BoolArray; }

/// Plays the first game, and damages the profile it left.
class ProfilePlaytest : public WorldPlaytest {
protected:
    std::filesystem::path ProfileFile() const { return DataFolder() / "profile.db"; }
    std::filesystem::path Pristine() const { return DataFolder() / "pristine.db"; }

    /// The folder where the first game is kept for every entry's test, if the run keeps one.
    static std::optional<std::filesystem::path> KeptFirstGame() {
        const char* folder = std::getenv("MERIDIAN_FIRST_GAME");
        if (!folder || !*folder) return std::nullopt;
        return std::filesystem::path(folder);
    }

    /// The data folder of the first game: a copy of the kept one, or played here when the run keeps none.
    void StartFromFirstGame() {
        std::optional<std::filesystem::path> kept = KeptFirstGame();
        if (!kept) {
            PlayOnce();
            return;
        }
        ASSERT_TRUE(std::filesystem::exists(*kept / Pristine().filename())) << "no first game kept in " << *kept;
        std::filesystem::create_directories(DataFolder());
        std::filesystem::copy(*kept, DataFolder(), std::filesystem::copy_options::recursive);
    }

    /// Starts the game on the profile as it lies on the device. A copy of the kept first game already holds the
    /// policy's acceptance and the day's bonus, so the first start in this process writes nothing before it.
    void Launch() {
        if (played_)
            Relaunch();
        else
            StartAsNewPlayer("Game");
        played_ = true;
    }

    /// A player who has played: money, a bought weapon, and every entry written by the game itself.
    void PlayOnce() {
        played_ = true;
        StartInWorld({1280, 720}, 2);
        ASSERT_TRUE(RunUntil([] { return Game::ShopManager::Instance() && Game::ShopManager::Instance()->Inited(); },
                             std::chrono::seconds(5)));
        Game::Character::PlayerInfoManager::SetMoney(5000);
        Game::ShopManager::Buy(*Game::ItemsManager::Instance()->GetItem(Revolver));
        HoldKey("W", 1);
        Quit();
        std::filesystem::copy_file(ProfileFile(), Pristine(), std::filesystem::copy_options::overwrite_existing);
    }

    /// Puts the damage into the profile on the device, with the game stopped; the key it damaged.
    std::string Damaged(const Entry& entry, Damage damage) {
        std::filesystem::copy_file(Pristine(), ProfileFile(), std::filesystem::copy_options::overwrite_existing);
        auto store = Engine::KeyValueStore::Open(ProfileFile());
        std::string key = entry.Type == Kind::Plain ? entry.Key : std::string("v1_3_") + entry.Key;
        if (entry.Type == Kind::Plain) {
            if (damage == Damage::Missing)
                store->Delete(key);
            else if (damage == Damage::Low || damage == Damage::High)
                store->SetInt(key, damage == Damage::High ? INT64_MAX : INT64_MIN);
            else
                store->SetText(key, damage == Damage::Truncated ? "" : "yes");
            EXPECT_TRUE(store->Save());
            return key;
        }
        if (IsArray(entry.Type)) {
            // The count and the first element carry the damage.
            std::string length = key + "Length", first = key + "0";
            if (damage == Damage::Missing)
                store->Delete(first);
            else if (damage == Damage::Truncated)
                store->SetText(first, store->GetText(first, Wrapped("1", "System.Int32")).substr(0, 12));
            else if (damage == Damage::WrongType)
                store->SetText(first, Wrapped("\"seven\"", "System.String"));
            else
                store->SetText(length, Wrapped(damage == Damage::High ? "2147483647" : "-5", "System.Int32"));
            EXPECT_TRUE(store->Save());
            return first;
        }
        std::string stored = store->GetText(key, Wrapped("0", TypeName(entry.Type)));
        if (damage == Damage::Missing)
            store->Delete(key);
        else if (damage == Damage::Truncated)
            store->SetText(key, stored.substr(0, stored.size() / 2));
        else if (damage == Damage::WrongType)
            store->SetText(key, entry.Type == Kind::Text ? Wrapped("7", "System.Int32")
                                                         : Wrapped("\"seven\"", "System.String"));
        else
            store->SetText(key, Extreme(entry.Type, damage == Damage::High));
        EXPECT_TRUE(store->Save());
        return key;
    }

    /// Every key of the profile on the device with its text or number.
    std::map<std::string, std::string> Stored() {
        auto store = Engine::KeyValueStore::Open(ProfileFile());
        std::map<std::string, std::string> all;
        for (const std::string& key : store->Keys())
            all[key] = store->GetText(key).value_or(std::to_string(store->GetInt(key, 0)));
        return all;
    }

private:
    bool played_ = false; ///< the game ran in this process, so a start is a relaunch of the same scene
};

class FirstGame : public ProfilePlaytest {};
class DamagedProfile : public ProfilePlaytest, public testing::WithParamInterface<Entry> {};

// The first game that every entry's test damages, played once and kept for them.
TEST_F(FirstGame, IsPlayedAndKept) {
    PlayOnce();
    ASSERT_FALSE(HasFatalFailure());
    auto store = Engine::KeyValueStore::Open(Pristine());
    // Beside the bat and the pistol that a new hero owns from the start.
    bool bought = false;
    for (int key = 0; key < 3; ++key)
        bought |= store->GetText("v1_3_BoughtItemsKeys" + std::to_string(key)) ==
                  Wrapped(std::to_string(Revolver), "System.Int32");
    EXPECT_TRUE(bought) << "the revolver was not bought";
    store.reset();
    std::optional<std::filesystem::path> kept = KeptFirstGame();
    if (!kept) GTEST_SKIP() << "MERIDIAN_FIRST_GAME names no folder to keep the first game in";
    std::filesystem::remove_all(*kept);
    std::filesystem::create_directories(kept->parent_path());
    std::filesystem::copy(DataFolder(), *kept, std::filesystem::copy_options::recursive);
}

TEST_P(DamagedProfile, TheGameStartsPlaysAndKeepsEveryOtherEntry) {
    const Entry& entry = GetParam();
    StartFromFirstGame();
    ASSERT_FALSE(HasFatalFailure());
    // The bought items are kept as two lists read as pairs; with one of them damaged the other means nothing.
    std::set<std::string> mustStay{"v1_3_MoneyPlayerInfo"};
    if (std::string(entry.Key).rfind("BoughtItems", 0) != 0)
        mustStay.insert({"v1_3_BoughtItemsKeys0", "v1_3_BoughtItemsValues0"});
    for (Damage damage : Damages) {
        SCOPED_TRACE(std::string(entry.Key) + " " + DamageNames[int(damage)]);
        std::string key = Damaged(entry, damage);
        std::map<std::string, std::string> before = Stored();
        Launch();
        WaitUntilInWorld(1);
        // The hero walks.
        Engine::Vec3 from = player->GetTransform().Position();
        HoldKey("W", 1.5);
        EXPECT_GT(Engine::Math::Distance(player->GetTransform().Position(), from), 1.0f) << "the hero walks";
        // What the game reads stays in range.
        EXPECT_GE(Game::BaseProfile::SoundVolume(), 0.0f);
        EXPECT_LE(Game::BaseProfile::SoundVolume(), 1.0f);
        EXPECT_GE(Game::BaseProfile::MusicVolume(), 0.0f);
        EXPECT_LE(Game::BaseProfile::MusicVolume(), 1.0f);
        EXPECT_GE(Game::Character::PlayerInfoManager::Money(), 0);
        Quit();
        std::map<std::string, std::string> after = Stored();
        for (const auto& [stored, text] : before) {
            if (stored.rfind(key.substr(0, key.size() - (IsArray(entry.Type) ? 1 : 0)), 0) == 0) continue;
            EXPECT_TRUE(after.contains(stored)) << stored << " was lost";
            if (mustStay.contains(stored) && after.contains(stored)) {
                EXPECT_EQ(after[stored], text) << stored << " changed";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, DamagedProfile, testing::ValuesIn(Entries),
                         [](const testing::TestParamInfo<Entry>& entry) {
                             // An achievement's key has spaces, which a test's name may not.
                             std::string name = entry.param.Key;
                             std::erase(name, ' ');
                             return name;
                         });

} // namespace
