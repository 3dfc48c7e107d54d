/*
 * Checks how analytics event names are cleaned and cut, how the local event log keeps within a
 * size bound, and how a label is turned into an event. The name and log tests need no world. The
 * table tests share a fixture that clears per-run state first and gathers what is sent in a
 * vector. One of them fills a helper by hand, wakes it and compares the events; the other only
 * reads the shipped templates and sends nothing.
 */
#include "support/RecordedEvents.h"
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Templates.h"
#include "engine/core/RunState.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/LocalAnalyticsService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Game;

namespace {

TEST(AnalyticsNames, PartsAreTrimmedStrippedAndCut) {
    struct Case {
        const char* text;
        int max;
        const char* cleaned;
    };
    // "Retentionday" has twelve characters and loses the last two at a limit of 10, while "1
    // 000,5" loses its space and comma and keeps five digits. The underscore must survive inside a
    // part, although the same character joins the parts of an event.
    for (Case c : {Case{"  Session ", 10, "Session"}, Case{"Retentionday", 10, "Retentiond"}, Case{"30-45", 10, "3045"},
                   Case{"1 000,5", 10, "10005"}, Case{"UN", 2, "UN"}, Case{"AM", 2, "AM"}, Case{"TInGame", 2, "TI"},
                   Case{"under_score!", 22, "under_score"}, Case{"", 10, ""}})
        EXPECT_EQ(RemoteAnalyticsAdapter::FixValue(c.text, c.max), c.cleaned) << c.text;
}

TEST(LocalAnalytics, TheFileKeepsTheNewestEventsWithinItsBound) {
    // The process id in the name keeps test processes running side by side from writing to one
    // file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("meridian-analytics-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    {
        // The inner scope destroys the service before the file is measured and read. A hundred
        // names come to at least 10 × 11 + 90 × 12 = 1190 characters, far over the 200 bytes
        // allowed, so most have to go.
        LocalAnalyticsService service(file, 200);
        for (int i = 0; i < 100; ++i) service.LogEvent("T_TInGame_" + std::to_string(i));
    }
    EXPECT_LE(std::filesystem::file_size(file), 200u);
    std::ifstream in(file);
    std::string line, last;
    bool whole = true;
    while (std::getline(in, line)) {
        // A search limited to position 0 is a prefix test, so a line that lost its front fails it.
        // With no lines at all `whole` would stay true; the check on `last` covers that case.
        whole = whole && line.rfind("T_TInGame_", 0) == 0;
        last = line;
    }
    EXPECT_TRUE(whole) << "lines are dropped whole";
    EXPECT_EQ(last, "T_TInGame_99");
    std::filesystem::remove(file);
}

} // namespace

namespace {

class AnalyticsTable : public Testing::WorldTest {
protected:
    void SetUp() override {
        Engine::RunState::ResetAll(); // the table is made once a run
        WorldTest::SetUp();
        Testing::RecordedEvents::HandIn(sent);
    }
    std::vector<std::string> sent;
};

TEST_F(AnalyticsTable, ALabelSendsItsFirstEntryAndAnUnconfiguredOneSendsNothing) {
    Engine::SceneObject& object = Engine::SceneObject::Create("Analytics");
    object.SetActive(false); // the table is read when its object wakes
    auto& helper = object.Add<AnalyticsEventHelper>();
    // The two Weapon entries differ in their texts, so a lookup that let the second one win would
    // show up in `sent`.
    helper.Events = {{"Weapon", AnalyticEventActionType::U, EventsLabels::Weapon, "Shop", "Weapon"},
                     {"Again", AnalyticEventActionType::U, EventsLabels::Weapon, "Shop", "Twice"},
                     {"Skins", AnalyticEventActionType::U, EventsLabels::Skins, "Shop", "Skins"}};
    object.SetActive(true);
    // The two labels without an entry stand between two that have one, which also shows that a
    // miss does not stop later events.
    for (EventsLabels label : {EventsLabels::Weapon, EventsLabels::Disabled, EventsLabels::Money, EventsLabels::Skins})
        AnalyticsEventHelper::SendAnalyticsEvent(AnalyticEventActionType::AS, label);
    EXPECT_EQ(sent, (std::vector<std::string>{"AS_Shop_Weapon", "AS_Shop_Skins"}))
        << "the action given, the entry's names; the first of two entries stays";
}

TEST_F(AnalyticsTable, TheShippedTableCoversEveryLabelInUseWithinTheServicesLengths) {
    Engine::SceneObject* shipped = Engine::Templates::Get("ads/Analytics");
    ASSERT_NE(shipped, nullptr);
    auto* helper = shipped->Get<AnalyticsEventHelper>();
    ASSERT_NE(helper, nullptr);
    // The shop's tabs, and every performer of the pause menu.
    std::vector<EventsLabels> inUse = {EventsLabels::Weapon,      EventsLabels::Patrons, EventsLabels::Skins,
                                       EventsLabels::Superpowers, EventsLabels::Bonuses, EventsLabels::Vehicles,
                                       EventsLabels::Money};
    Engine::SceneObject* menu = Engine::Templates::Get("screens/GameMenu");
    ASSERT_NE(menu, nullptr);
    for (AnalyticsEventPerformer* performer : menu->GetAllInChildren<AnalyticsEventPerformer>(true))
        inUse.push_back(performer->Label);
    // Seven labels are listed by hand and the menu must add three. Repeated labels are not merged,
    // so adding or removing a performer in the menu changes this count.
    EXPECT_EQ(inUse.size(), 10u) << "resume, settings and exit report too";
    for (EventsLabels label : inUse) {
        SCOPED_TRACE(Engine::EnumName(label));
        auto entry = std::find_if(helper->Events.begin(), helper->Events.end(),
                                  [&](const AnalyticsEvent& event) { return event.EventLabel == label; });
        // The assertion has to come before the entry is read, since an end iterator must not be
        // dereferenced. It ends the test, leaving the labels after it unchecked.
        ASSERT_NE(entry, helper->Events.end());
        EXPECT_LE(entry->ValueName.size(), size_t(RemoteAnalyticsAdapter::ValueNameMaxLength));
        EXPECT_LE(entry->Value.size(), size_t(RemoteAnalyticsAdapter::ValueMaxLength)) << "sent whole, never cut";
    }
}

} // namespace
