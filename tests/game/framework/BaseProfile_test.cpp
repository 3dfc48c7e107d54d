/*
 * Stores and reads profile values through a real key-value file and checks both the answers and
 * the raw text left behind. Each value is kept under a prefixed key as a small JSON object with
 * its content and type name, and arrays add a separate length entry. The fixture opens a fresh
 * store for each test and points the global preferences at it, so the static profile calls work on
 * that file. Many tests write raw text first, to see how damaged or foreign entries are treated.
 */
#include "support/TestSupport.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "game/framework/profile/BaseProfile.h"

#include <filesystem>
#include <unistd.h>

using namespace Game;

namespace {

// Stands in for a game record. Describe lists the fields by name, and the profile uses that list
// both to write and to read them back.
struct QuestState {
    int Task = 0;
    std::string Name;
    static void Describe(Engine::Fields& fields) {
        fields.Add("Task", &QuestState::Task).Add("Name", &QuestState::Name);
    }
};

class ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side off each other's file. A file
        // left by an earlier run is removed before opening.
        path = std::filesystem::temp_directory_path() / ("meridian-profile-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(path);
        store = Engine::KeyValueStore::Open(path);
        Engine::Prefs::Use(store.get());
    }
    void TearDown() override {
        // The preferences hold a plain pointer, so they must let go of the store before it is
        // destroyed. The file is deleted only after the store has closed it.
        Engine::Prefs::Use(nullptr);
        store.reset();
        std::filesystem::remove(path);
        Testing::CheckLoggedErrors();
    }
    // Reads past the profile layer, so a test sees the exact stored text; an absent key shows up
    // as a readable marker in the failure message.
    std::string Raw(const std::string& key) { return store->GetText(key).value_or("<missing>"); }
    std::filesystem::path path;
    std::unique_ptr<Engine::KeyValueStore> store;
};

// Reading is not free of side effects: a missing key is filled with the default at once, in the
// same form as a stored value.
TEST_F(ProfileTest, AMissingValueAnswersWithTheDefaultAndStoresIt) {
    EXPECT_TRUE(BaseProfile::ResolveValue("AutoAim", true));
    EXPECT_EQ(Raw("v1_3_AutoAim"), R"({"$content":true,"$type":"System.Boolean"})");
}

TEST_F(ProfileTest, AnUnreadableValueIsReplacedByTheDefault) {
    // Three ways to be unreadable: the wrong type, a bare number without the wrapping object, and
    // text that is not JSON at all.
    std::pair<const char*, const char*> stored[] = {
        {"v1_3_MaxCountVehicles", R"({"$content":"abc","$type":"System.String"})"},
        {"v1_3_MaxCountVehicles", "5"},
        {"v1_3_MaxCountVehicles", "{ not json"},
    };
    for (auto [key, text] : stored) {
        store->SetText(key, text);
        EXPECT_EQ(BaseProfile::ResolveValue("MaxCountVehicles", 5), 5) << text;
        // The default is also written over the bad text, so the next read finds a proper value.
        EXPECT_EQ(Raw(key), R"({"$content":5,"$type":"System.Int32"})");
    }
}

// Finite values are pulled to the nearer end, 7.5 to 1 and -3 to 0. Values that are not finite
// give full volume, so even -Infinity becomes 1 and not 0.
TEST_F(ProfileTest, AStoredVolumeOutsideSilenceAndFullIsReadAsTheNearestOrAsFull) {
    std::pair<const char*, float> stored[] = {
        {R"({"$content":7.5,"$type":"System.Double"})", 1.0f},
        {R"({"$content":-3,"$type":"System.Double"})", 0.0f},
        {R"({"$content":"NaN","$type":"System.Double"})", 1.0f},
        {R"({"$content":"-Infinity","$type":"System.Double"})", 1.0f},
        {R"({"$content":0.25,"$type":"System.Double"})", 0.25f},
    };
    for (auto [text, volume] : stored) {
        store->SetText("v1_3_SoundVolume", text);
        store->SetText("v1_3_MusicVolume", text);
        EXPECT_EQ(BaseProfile::SoundVolume(), volume) << text;
        EXPECT_EQ(BaseProfile::MusicVolume(), volume) << text;
    }
}

// An array whose stored count runs far beyond its elements reads up to the first missing one as unreadable,
// without first making room for the count it claims.
TEST_F(ProfileTest, AnArrayCountFarBeyondItsElementsIsUnreadableAndCostsNothing) {
    BaseProfile::StoreArray(std::vector<int>{4, 5}, "Relations");
    // Only elements 0 and 1 exist, so reading must fail at element 2. Reserving room for the
    // claimed count would ask for about 8 GB of integers first.
    store->SetText("v1_3_RelationsLength", R"({"$content":2147483647,"$type":"System.Int32"})");
    EXPECT_THROW(BaseProfile::ResolveArray<int>("Relations"), ProfileReadError);
}

// Values kept together reach the device in one save when the outermost scope ends, and not before.
TEST_F(ProfileTest, ValuesSavedTogetherReachTheDeviceInOneSave) {
    {
        // The save happens when this object goes out of scope, which is why the braces matter.
        BaseProfile::SaveTogether outer;
        BaseProfile::StoreValue(900, "MoneyPlayerInfo");
        {
            BaseProfile::SaveTogether inner;
            BaseProfile::StoreArray(std::vector<int>{109}, "BoughtItemsKeys");
        }
        EXPECT_TRUE(store->HasUnsavedChanges()) << "the inner scope saves nothing";
    }
    EXPECT_FALSE(store->HasUnsavedChanges());
    BaseProfile::StoreValue(800, "MoneyPlayerInfo");
    EXPECT_FALSE(store->HasUnsavedChanges()) << "outside a scope every store saves at once";
}

TEST_F(ProfileTest, ValuesSurviveReopeningTheStore) {
    BaseProfile::StoreValue(42, "Money");
    BaseProfile::StoreValue(QuestState{3, "Harbour run"}, "QwestStatus");
    BaseProfile::SetSoundVolume(0.7f);
    // Closing and reopening proves that the values come from the file and not from memory. The
    // preferences still point at the old store until Use is called again, so nothing may read them
    // in between.
    store.reset();
    store = Engine::KeyValueStore::Open(path);
    Engine::Prefs::Use(store.get());
    EXPECT_EQ(BaseProfile::ResolveValue("Money", 0), 42);
    auto quest = BaseProfile::ResolveValueWitoutDefault<QuestState>("QwestStatus");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->Task, 3);
    EXPECT_EQ(quest->Name, "Harbour run");
    // The float 0.7 is stored as a double with 15 digits, which shows its rounding but converts
    // back to the same float.
    EXPECT_EQ(Raw("v1_3_SoundVolume"), R"({"$content":0.699999988079071,"$type":"System.Double"})");
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.7f);
}

TEST_F(ProfileTest, ArraysKeepACountAndOneEntryPerElement) {
    // An array that was never stored reads as absent, and the read leaves a length of 0 behind.
    EXPECT_FALSE(BaseProfile::ResolveArray<int>("Never"));
    EXPECT_EQ(Raw("v1_3_NeverLength"), R"({"$content":0,"$type":"System.Int32"})");
    BaseProfile::StoreArray(std::vector<int>{1, 2, 3, 4, 5}, "PlayerRelationsFactions");
    // Three elements replace five: the length becomes 3 and entries 3 and 4 stay in the store,
    // unread because the length ends the loop before them.
    BaseProfile::StoreArray(std::vector<int>{7, 8, 9}, "PlayerRelationsFactions");
    EXPECT_EQ(*BaseProfile::ResolveArray<int>("PlayerRelationsFactions"), (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(store->Has("v1_3_PlayerRelationsFactions4")) << "a longer old array leaves its tail";
    BaseProfile::ClearArray("PlayerRelationsFactions");
    EXPECT_FALSE(store->Has("v1_3_PlayerRelationsFactions0"));
    EXPECT_EQ(Raw("v1_3_PlayerRelationsFactionsLength"), R"({"$content":0,"$type":"System.Int32"})");
    // The length promises two elements but only element 0 is present. Returning a shorter array
    // would hide the loss, so the read throws.
    store->SetText("v1_3_BrokenLength", R"({"$content":2,"$type":"System.Int32"})");
    store->SetText("v1_3_Broken0", R"({"$content":1,"$type":"System.Int32"})");
    EXPECT_THROW(BaseProfile::ResolveArray<int>("Broken"), ProfileReadError) << "a missing element is an error";
}

// Settings such as quality, volume and vehicle count survive a new game; progress, purchases and
// relations do not.
TEST_F(ProfileTest, ANewGameForgetsProgressAndKeepsTheSystemSettingsAndWhatOthersKeep) {
    BaseProfile::StoreValue(9, "QualityLevel");
    BaseProfile::SetMusicVolume(0.25f);
    BaseProfile::StoreValue(40, "MaxCountVehicles");
    BaseProfile::StoreValue(true, "SkipTraining"); // the game only reads it: a kept profile may hold it
    BaseProfile::StoreValue(1, "QwestArrow");
    BaseProfile::StoreValue(2, "none");
    BaseProfile::StoreValue(1, "SuperKick");
    BaseProfile::StoreValue(std::string("{}"), "Loadout");
    for (const char* array : {"BoughtItemsKeys", "GemsBoughtItemsKeys", "PlayerRelationsFactions"})
        BaseProfile::StoreArray(std::vector<int>{4, 5}, array);
    // Written straight to the store without the profile's prefix, so the partial clear must leave
    // it alone.
    store->SetInt("PrivacyPolicyAcceptedKey", 1);
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    for (const char* forgotten : {"SkipTraining", "QwestArrow", "none", "SuperKick", "Loadout"})
        EXPECT_FALSE(BaseProfile::HasKey(forgotten)) << forgotten;
    for (const char* array : {"BoughtItemsKeys", "GemsBoughtItemsKeys", "PlayerRelationsFactions"}) {
        EXPECT_FALSE(BaseProfile::HasKey(std::string(array) + "0")) << array;
        EXPECT_FALSE(BaseProfile::ResolveArray<int>(array)) << array;
    }
    // The defaults passed here differ from the stored values, so an answer of 9 or 40 can only
    // come from an entry that survived.
    EXPECT_EQ(BaseProfile::ResolveValue("QualityLevel", 6), 9);
    EXPECT_EQ(BaseProfile::ResolveValue("MaxCountVehicles", 5), 40);
    EXPECT_FLOAT_EQ(BaseProfile::MusicVolume(), 0.25f);
    EXPECT_TRUE(store->Has("PrivacyPolicyAcceptedKey"));
    BaseProfile::ClearProfile();
    EXPECT_FALSE(store->Has("PrivacyPolicyAcceptedKey")) << "a full wipe takes the unprefixed entries too";
}

TEST_F(ProfileTest, LevelRecordsAreWrittenOnFirstRead) {
    // A level without a record gives default values and writes them, one entry per field.
    LevelInfo info = LevelsProfile::GetLevelInfo(3);
    EXPECT_FALSE(info.IsAvailable);
    EXPECT_TRUE(store->Has("v1_3_LevelInfo_3_LevelInfo.StarsCount"));
    LevelsProfile::SetLevelInfo(3, {2, true});
    EXPECT_EQ(LevelsProfile::GetLevelInfo(3).StarsCount, 2);
    // A stored null is told apart from a missing or unreadable value by its own exception, here
    // through GetValue, which takes no default.
    store->SetText("v1_3_Null", R"({"$content":null,"$type":"System.Int32"})");
    EXPECT_THROW(BaseProfile::GetValue<int>("Null"), BaseProfile::NullValueStoredExeption);
}

} // namespace
