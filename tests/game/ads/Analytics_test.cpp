#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/LocalAnalyticsService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Game;

namespace {

TEST(AnalyticsNames, PartsAreTrimmedStrippedAndCut) {
    struct Case {
        const char* text;
        int max;
        const char* cleaned;
    };
    for (Case c : {Case{"  Session ", 10, "Session"}, Case{"Retentionday", 10, "Retentiond"}, Case{"30-45", 10, "3045"},
                   Case{"1 000,5", 10, "10005"}, Case{"UN", 2, "UN"}, Case{"AM", 2, "AM"}, Case{"TInGame", 2, "TI"},
                   Case{"under_score!", 22, "under_score"}, Case{"", 10, ""}})
        EXPECT_EQ(RemoteAnalyticsAdapter::FixValue(c.text, c.max), c.cleaned) << c.text;
}

TEST(LocalAnalytics, TheFileKeepsTheNewestEventsWithinItsBound) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("meridian-analytics-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    {
        LocalAnalyticsService service(file, 200);
        for (int i = 0; i < 100; ++i) service.LogEvent("T_TInGame_" + std::to_string(i));
    }
    EXPECT_LE(std::filesystem::file_size(file), 200u);
    std::ifstream in(file);
    std::string line, last;
    bool whole = true;
    while (std::getline(in, line)) {
        whole = whole && line.rfind("T_TInGame_", 0) == 0;
        last = line;
    }
    EXPECT_TRUE(whole) << "lines are dropped whole";
    EXPECT_EQ(last, "T_TInGame_99");
    std::filesystem::remove(file);
}

} // namespace
