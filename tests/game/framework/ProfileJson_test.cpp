/*
 * Pins the exact text of the profile's JSON format and how it reads back. Plain values are wrapped
 * in an object holding $content and a $type name, while records write their fields directly with
 * $type at the end. Reading converts between plain types where the value fits, and reports
 * everything else as ProfileReadError. The strings are compared character by character, so a
 * change in number formatting or field order shows up here.
 */
#include "support/TestSupport.h"

#include "game/framework/profile/ProfileJson.h"
#include "game/quests/QwestProfileTypes.h"

#include <fmt/format.h>

#include <map>

using namespace Game;

namespace {

struct LevelRecord {
    int StarsCount = 0;
    bool IsAvailable = false;
    // The order of the Add calls is the order of the fields in the text, and the names given here
    // are the stored keys.
    static void Describe(Engine::Fields& fields) {
        fields.Add("StarsCount", &LevelRecord::StarsCount).Add("IsAvailable", &LevelRecord::IsAvailable);
    }
};

TEST(ProfileJson, PlainValuesAreWrappedWithTheirType) {
    EXPECT_EQ(KorlaSerializier::JSONSerialize(5), R"({"$content":5,"$type":"System.Int32"})");
    EXPECT_EQ(KorlaSerializier::JSONSerialize(true), R"({"$content":true,"$type":"System.Boolean"})");
    EXPECT_EQ(KorlaSerializier::JSONSerialize(0.5f), R"({"$content":0.5,"$type":"System.Single"})");
    // A whole number in a floating type keeps its ".0", so the text still differs from that of an
    // integer.
    EXPECT_EQ(KorlaSerializier::JSONSerialize(1.0f), R"({"$content":1.0,"$type":"System.Single"})");
    EXPECT_EQ(KorlaSerializier::JSONSerialize(1.0), R"({"$content":1.0,"$type":"System.Double"})");
    EXPECT_EQ(KorlaSerializier::JSONSerialize(std::string("abc")), R"({"$content":"abc","$type":"System.String"})");
    EXPECT_EQ(KorlaSerializier::JSONSerialize(std::vector<int>{1, 2, 3}),
              R"({"$content":[1,2,3],"$type":"System.Int32[]"})");
}

TEST(ProfileJson, FloatsAreWrittenAsTheirShortDecimalAndWidenedFloatsKeepTheirError) {
    EXPECT_EQ(KorlaSerializier::JSONSerialize(0.7f), R"({"$content":0.7,"$type":"System.Single"})");
    // Widening exposes the error that a float carries for 0.7. The double is written with 15
    // significant digits, so it no longer comes out as the short 0.7.
    EXPECT_EQ(KorlaSerializier::JSONSerialize(double(0.7f)),
              R"({"$content":0.699999988079071,"$type":"System.Double"})");
    EXPECT_EQ(KorlaSerializier::JSONSerialize(1e20), R"({"$content":1E+20,"$type":"System.Double"})");
}

TEST(ProfileJson, TextsEscapeControlsAndEverythingAboveAscii) {
    EXPECT_EQ(ProfileJson::Text("a\"b\\c\n\t"), R"("a\"b\\c\n\t")");
    EXPECT_EQ(ProfileJson::Text("Привет"), R"("\u041f\u0440\u0438\u0432\u0435\u0442")");
    EXPECT_EQ(ProfileJson::Text("€"), R"("\u20ac")");
    // The explicit length is needed because the text contains a zero byte, at which a plain
    // literal would end. The zero and the bell become two-character escapes, while the control
    // character 1 goes through unchanged, giving nine characters with the quotes.
    EXPECT_EQ(ProfileJson::Text(std::string("n\0b\a\x01", 5)), std::string("\"n\\0b\\a\x01\"", 9));
    for (std::string text : {std::string("Привет, мир"), std::string("tab\there"), std::string("nul\0!", 5)})
        EXPECT_EQ(KorlaSerializier::JSONDeserialize<std::string>(KorlaSerializier::JSONSerialize(text)), text);
    // In the raw literal \a is a backslash and a letter. Standard JSON has no such escape, so the
    // reader must accept it in addition to the usual ones.
    EXPECT_EQ(KorlaSerializier::JSONDeserialize<std::string>(R"({"$content":"bel\a","$type":"System.String"})"),
              "bel\a")
        << "the short escapes read back";
}

TEST(ProfileJson, RecordsCarryTheirTypeLastAndReadBack) {
    LevelRecord level{3, true};
    std::string text = KorlaSerializier::JSONSerialize(level);
    EXPECT_EQ(text, R"({"StarsCount":3,"IsAvailable":true,"$type":"Game.LevelRecord"})");
    LevelRecord back = KorlaSerializier::JSONDeserialize<LevelRecord>(text);
    EXPECT_EQ(back.StarsCount, 3);
    EXPECT_TRUE(back.IsAvailable);
}

TEST(ProfileJson, PlainValuesConvertButUnwrappedNullAndForeignValuesDoNot) {
    EXPECT_EQ(KorlaSerializier::JSONDeserialize<double>(R"({"$content":5,"$type":"System.Int32"})"), 5.0);
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4; -1.7 goes to the
    // nearest whole number, -2, and is not cut to -1.
    for (auto [stored, whole] : {std::pair{"2.0", 2}, {"2.5", 2}, {"3.5", 4}, {"-1.7", -2}})
        EXPECT_EQ(
            KorlaSerializier::JSONDeserialize<int>(fmt::format(R"({{"$content":{},"$type":"System.Double"}})", stored)),
            whole)
            << stored;
    EXPECT_EQ(KorlaSerializier::JSONDeserialize<int>(R"({"$content":"7","$type":"System.String"})"), 7);
    // Each entry fails for its own reason: no wrapper, empty text, broken JSON, text that is no
    // number, null, an array, and 5000000000, which exceeds the 32-bit limit of 2147483647.
    const char* unreadable[] = {"5",
                                "",
                                "{",
                                R"({"$content":"abc","$type":"System.String"})",
                                R"({"$content":null,"$type":"System.Int32"})",
                                R"({"$content":[1],"$type":"System.Int32[]"})",
                                R"({"$content":5000000000,"$type":"System.Int64"})"};
    for (const char* text : unreadable)
        EXPECT_THROW(KorlaSerializier::JSONDeserialize<int>(text), ProfileReadError) << text;
}

// Damaged entries: a number beyond the type asked for, and quest states that are not key-value pairs, read as
// unreadable (and so as the caller's default), never as a cast value or another kind of exception.
TEST(ProfileJson, NumbersBeyondTheirTypeAndMalformedPairsAreUnreadable) {
    // The largest float is about 3.4e38, so 1e300 would turn into infinity if it were simply cast.
    EXPECT_THROW(KorlaSerializier::JSONDeserialize<float>(R"({"$content":1e300,"$type":"System.Single"})"),
                 ProfileReadError);
    EXPECT_THROW(
        KorlaSerializier::JSONDeserialize<int64_t>(R"({"$content":"99999999999999999999","$type":"System.String"})"),
        ProfileReadError);
    // An ordinary negative value must pass, so the lower bound has to be the negative of the
    // largest float and not the smallest positive one.
    EXPECT_EQ(KorlaSerializier::JSONDeserialize<float>(R"({"$content":-2.5,"$type":"System.Single"})"), -2.5f);
    using Status = std::map<std::string, bool>;
    const char* type = "System.Collections.Generic.Dictionary<System.String,System.Boolean>";
    // In turn: an element that is no object, a pair without Value, a pair without Key, and an
    // array in place of a pair.
    for (const char* pairs : {R"([5])", R"([{"Key":"FirstSteps"}])", R"([{"Value":true}])", R"([[1,2]])"}) {
        // Doubled braces are fmt's way of writing a literal brace; the single pairs are the places
        // filled in.
        std::string text = fmt::format(R"({{"$content":{},"$type":"{}"}})", pairs, type);
        EXPECT_THROW(KorlaSerializier::JSONDeserialize<Status>(text), ProfileReadError) << pairs;
    }
    std::string good = fmt::format(R"({{"$content":[{{"Key":"FirstSteps","Value":true}}],"$type":"{}"}})", type);
    EXPECT_EQ(KorlaSerializier::JSONDeserialize<Status>(good), (Status{{"FirstSteps", true}}));
}

} // namespace
