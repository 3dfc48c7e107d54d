/*
 * Checks the number shortener against fixed strings and the easing curves against their end points
 * and a few exact values; each test stands alone and passes literals to static functions.
 */
#include "support/TestSupport.h"

#include "engine/core/TypeName.h"
#include "game/framework/tools/InterpolationHelper.h"
#include "game/framework/tools/StringsUtility.h"

using namespace Game;
using namespace Game::Tools;

namespace {

TEST(FormatNumber, ShortensLargeAmounts) {
    // Shortening starts at 10000, so 9999 stays whole. Five digits keep two decimals (12340 gives
    // 12.34k), six keep one, rounded (123.456 becomes 123.5k), and trailing zeros are dropped.
    std::pair<int, const char*> cases[] = {{9999, "9999"},     {10000, "10k"},   {12340, "12.34k"},
                                           {123456, "123.5k"}, {1000000, "1M"},  {123456789, "123.5M"},
                                           {-5, "-5"},         {1500000, "1.5M"}};
    for (auto [n, text] : cases) EXPECT_EQ(StringsUtility::FormatNumber(n), text) << n;
}

TEST(InterpolationHelper, EveryCurveRunsFromZeroToOne) {
    for (InterpolationMode mode : Engine::EnumValues<InterpolationMode>()) {
        EXPECT_NEAR(InterpolationHelper::Float(0, mode), 0.0f, 1e-5f) << Engine::EnumName(mode);
        EXPECT_NEAR(InterpolationHelper::Float(1, mode), 1.0f, 1e-5f) << Engine::EnumName(mode);
    }
    EXPECT_EQ(InterpolationHelper::Float(1, InterpolationMode::OutElastic), 1.0f);
    EXPECT_NEAR(InterpolationHelper::Float(0.5f, InterpolationMode::InBack), -0.0876975f, 1e-6f);
    EXPECT_NEAR(InterpolationHelper::Float(0.5f, InterpolationMode::OutBack), 1.0876975f, 1e-6f);
    EXPECT_EQ(InterpolationHelper::Float(0.5f, static_cast<InterpolationMode>(27)), 0.0f);
}

TEST(InterpolationHelper, TheTwoConventionsAgreeOnTheUnitRange) {
    // With arguments 1, 2 and 3, a result of 5 is 2 + 3 and a result of 3 is the last argument
    // itself; a start of 0 and a last argument of 1 would give 1 either way.
    EXPECT_FLOAT_EQ(InterpolationHelper::Ease(InterpolationMode::InCubic, 1, 2, 3), 5.0f) << "c is the change";
    EXPECT_FLOAT_EQ(InterpolationHelper::Ease(InterpolationMode::InSine, 1, 2, 3), 3.0f) << "c is the end";
    EXPECT_FLOAT_EQ(InterpolationHelper::Ease(InterpolationMode::OutElastic, 0, 2, 3), 2.0f);
}

} // namespace
