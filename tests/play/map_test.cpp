// The city map in the running game: the corner map follows the hero and shows far marks as arrows at its
// rim; the full map opens on the corner map's tap, zooms between its limits and drops a waypoint on the
// street that a second tap takes away; the metro takes the hero from one station to another.

#include "WorldPlaytest.h"

#include "art/city/CityDescription.h"
#include "art/city/Geometry2D.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/combat/FactionsManager.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/map/DistrictNames.h"
#include "game/interface/map/MapTouch.h"
#include "game/interface/map/MarkForMiniMap.h"
#include "game/interface/map/MetroMarkForMiniMap.h"
#include "game/interface/map/MiniMap.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/missions/MissionManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/traffic/metro/MetroPanel.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>
#include <set>
#include <string>

using namespace Engine;
using namespace Testing;
using Game::MarkForMiniMap;
using Game::MiniMap;

namespace {

class MapPlaytest : public WorldPlaytest {
protected:
    MiniMap& Map() {
        MiniMap* map = MiniMap::Instance();
        EXPECT_NE(map, nullptr);
        return *map;
    }
    float HalfHeight() { return Map().MiniMapCamera->OrthographicSize; }

    /// The district names over the map panel now open.
    Game::DistrictNames* ShownNames() {
        for (Game::DistrictNames* names : World::Current().FindAll<Game::DistrictNames>())
            if (names->Owner().ActiveInHierarchy()) return names;
        return nullptr;
    }
    /// Every district's name (or only `only`'s) is on the open map, its words inside the map and their middle
    /// inside the district, covering no drawn mark's icon and no other name.
    void ExpectEveryDistrictNamed(const char* where, const std::string& only = {}) {
        Art::City::CityDescription city;
        ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", city));
        ASSERT_EQ(city.Districts.size(), 6u);
        Game::DistrictNames* names = ShownNames();
        ASSERT_NE(names, nullptr) << where << ": no names";
        const PixelRect view = OpenMap()->Owner().Get<Ui::Widget>()->ScreenRect();
        Camera& camera = *Map().MiniMapCamera;
        const float across = 2 * camera.OrthographicSize;
        std::vector<PixelRect> taken;
        for (MarkForMiniMap* mark : World::Current().FindAll<MarkForMiniMap>())
            if (SceneObject* icon = mark->Icon(); icon && icon->ActiveInHierarchy() && mark->IconColor().a > 0) {
                const float half = 0.5f * 0.85f * MarkForMiniMap::IconPictureSize *
                                   icon->GetTransform().LocalScale().x / across * view.Size().x;
                const Vec2 at = MapPointOf(icon->GetTransform().Position());
                taken.push_back({at - Vec2(half), at + Vec2(half)});
            }
        const size_t icons = taken.size();
        for (const Art::City::DistrictDescription& district : city.Districts) {
            if (!only.empty() && district.Name != only) continue;
            const auto& all = names->Names();
            auto name =
                std::find_if(all.begin(), all.end(), [&](const auto& n) { return n.District == district.Name; });
            ASSERT_NE(name, all.end()) << district.Name;
            const std::string shown = Game::DistrictNames::Shown(district.Name);
            ASSERT_TRUE(name->Label && name->Label->ActiveInHierarchy()) << where << ": " << shown << " is not shown";
            EXPECT_TRUE(ScreenShows(shown)) << where << ": " << shown;
            const auto* text = name->Label->GetInChildren<Ui::Text>();
            const Vec2 centre = text->ScreenRect().Center(), half = text->Layout().Extent() * 0.5f;
            const PixelRect words{centre - half, centre + half};
            EXPECT_GT(words.Size().x, 30) << where << ": " << shown << " is drawn too small to read";
            const Vec3 eye = camera.GetTransform().Position();
            const Vec2 ground = Vec2(eye.x, eye.z) + (centre - view.Center()) / view.Size() * across;
            EXPECT_TRUE(Art::City::PointInPolygon(ground, district.Area)) << where << ": " << shown << " lies outside";
            EXPECT_TRUE(view.Contains(words.Min) && view.Contains(words.Max)) << where << ": " << shown << " runs off";
            for (size_t i = 0; i < taken.size(); ++i)
                EXPECT_FALSE(words.Overlaps(taken[i]))
                    << where << ": " << shown << " covers " << (i < icons ? "a mark's icon" : "another name");
            taken.push_back(words);
        }
    }
    static Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

    /// A quest-like mark `metres` due east of the hero.
    MarkForMiniMap& MarkAt(float metres, bool fullMapArrow = true, float notFullMapRange = 0) {
        SceneObject& object = SceneObject::Create("FarMark");
        object.SetActive(false); // set up before it wakes, as a template's mark is
        auto& mark = object.Add<MarkForMiniMap>();
        mark.IconImage = "Quest";
        mark.ArrowImage = "Arrow";
        mark.FullMapArrow = fullMapArrow;
        mark.NotFullMapVisibleRange = notFullMapRange;
        mark.Color = {1, 0.8f, 0.1f, 1};
        object.GetTransform().SetPosition(player->GetTransform().Position() + Vec3(metres, 0, 0));
        object.SetActive(true);
        return mark;
    }
    /// Two fingers on the map's middle, from `fromGap` pixels apart to `toGap`, over `frames` frames.
    void Pinch(float fromGap, float toGap, int frames) {
        auto* pad = OpenMap();
        Vec2 centre = pad->Owner().Get<Ui::Widget>()->ScreenRect().Center();
        auto at = [&](float gap, float side) { return centre + Vec2(side * gap / 2, 0); };
        FingerDown(1, at(fromGap, -1));
        FingerDown(2, at(fromGap, 1));
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            float gap = fromGap + (toGap - fromGap) * float(i) / float(frames);
            FingerMove(1, at(gap, -1));
            FingerMove(2, at(gap, 1));
            Frames(1);
        }
        FingerUp(1, at(toGap, -1));
        FingerUp(2, at(toGap, 1));
        Frames(2);
    }
};

TEST_F(MapPlaytest, AFarMarkShowsAsAnArrowAtTheCornerMapsRimAndAsAnIconOnTheFullMap) {
    StartInWorld();
    ASSERT_EQ(Layers::FromName("MiniMap"), MiniMap::MapLayer);
    EXPECT_FALSE(Camera::Main()->CullingMask.Contains(MiniMap::MapLayer)) << "the game camera leaves the map out";
    struct Case {
        float Metres;
        bool FullMapArrow;
        float NotFullMapRange;
        bool Arrow;
    };
    // 120 half-height less the 13 of the rim: arrows stand 107 out.
    const Case cases[] = {
        {200, true, 0, true}, {60, true, 0, false}, {200, false, 300, true}, {400, false, 300, false}};
    for (const Case& c : cases) {
        MarkForMiniMap& mark = MarkAt(c.Metres, c.FullMapArrow, c.NotFullMapRange);
        Frames(3);
        SCOPED_TRACE(testing::Message() << c.Metres << " m, full-map arrow " << c.FullMapArrow);
        ASSERT_NE(mark.Icon(), nullptr);
        EXPECT_EQ(mark.ArrowShown(), c.Arrow);
        EXPECT_EQ(mark.Icon()->ActiveSelf(), !c.Arrow);
        if (c.Arrow) {
            Vec2 from = Flat(player->GetTransform().Position());
            Vec2 arrow = Flat(mark.Arrow()->GetTransform().Position());
            EXPECT_NEAR(glm::length(arrow - from), 107, 0.5f);
            EXPECT_GT(arrow.x - from.x, 106) << "the arrow lies towards the mark, due east";
            if (c.Metres == 200 && c.FullMapArrow) Screenshot("map_corner_arrow");
        }
        Map().ChangeMapSize(true);
        Frames(3);
        EXPECT_FALSE(mark.ArrowShown()) << "no arrows on the full map";
        EXPECT_TRUE(mark.Icon()->ActiveSelf());
        Map().ChangeMapSize(false);
        Destroy(mark.Owner());
        Frames(2);
    }
}

TEST_F(MapPlaytest, AHighlightedMarksRingHugsItsIconAndItsRimArrowAlike) {
    StartInWorld();
    // Across a whole pulse, the widest the ring grows against the picture it lies under.
    auto widest = [&](SceneObject& picture) {
        auto* pictureSprite = picture.Get<SpriteRenderer>();
        SpriteRenderer* ringSprite = nullptr;
        for (SpriteRenderer* sprite : picture.GetAllInChildren<SpriteRenderer>())
            if (sprite != pictureSprite) ringSprite = sprite;
        EXPECT_NE(ringSprite, nullptr) << picture.Name() << " has a ring";
        if (!pictureSprite || !ringSprite) return 0.0f;
        float most = 0;
        for (int frame = 0; frame < 90; ++frame) {
            Frames(1);
            float ring = ringSprite->Size.x * ringSprite->GetTransform().LossyScale().x;
            float under = pictureSprite->Size.x * picture.GetTransform().LossyScale().x;
            most = std::max(most, ring / under);
        }
        return most;
    };
    SceneObject& object = SceneObject::Create("Boss");
    object.SetActive(false);
    auto& boss = object.Add<MarkForMiniMap>();
    boss.IconImage = "Mission";
    boss.ArrowImage = "Arrow";
    boss.highLight = true;
    boss.IconScale = 24;
    object.GetTransform().SetPosition(player->GetTransform().Position() + Vec3(60, 0, 0));
    object.SetActive(true);
    Frames(3);
    ASSERT_NE(boss.Icon(), nullptr);
    float icon = widest(*boss.Icon());
    object.GetTransform().SetPosition(player->GetTransform().Position() + Vec3(300, 0, 0));
    Frames(3);
    ASSERT_TRUE(boss.ArrowShown());
    Screenshot("map_highlighted_arrow");
    float arrow = widest(*boss.Arrow());
    EXPECT_GT(icon, 1.2f) << "the ring shows beyond its icon";
    EXPECT_LT(icon, 2.5f) << "the ring stays about its icon";
    EXPECT_NEAR(arrow, icon, 0.1f) << "a rim arrow's ring keeps the proportion of an icon's";
}

TEST_F(MapPlaytest, TheFullMapOpensByTheCornerMapZoomsWithinItsLimitsAndDropsAWaypointOnTheStreet) {
    StartInWorld({1280, 720}, 3);
    Screenshot("map_corner");
    Tap("MiniMapButton");
    Frames(3);
    ASSERT_TRUE(Map().IsFullScreen) << "the corner map's tap opens the full map";
    EXPECT_FLOAT_EQ(HalfHeight(), 550);
    EXPECT_TRUE(Map().PlayerMark->ActiveSelf());
    auto* you = Map().PlayerMark->Get<MarkForMiniMap>();
    ASSERT_NE(you->Icon(), nullptr);
    EXPECT_NEAR(you->Icon()->GetTransform().Euler().y, player->GetTransform().Euler().y, 0.5f)
        << "the hero's mark points his way";
    Screenshot("map_full");

    // Pinching in zooms out, and stops at half the map's width; spreading zooms in, and stops at 250.
    Pinch(500, 60, 20);
    EXPECT_FLOAT_EQ(HalfHeight(), Map().HalfWidth());
    EXPECT_GT(Map().HalfWidth(), 550);
    EXPECT_FALSE(Map().UserMark->ActiveSelf()) << "lifting a pinch's fingers drops no waypoint";
    Screenshot("map_full_zoomed_out");
    Pinch(60, 560, 20);
    EXPECT_FLOAT_EQ(HalfHeight(), 250);
    EXPECT_FALSE(Map().UserMark->ActiveSelf());

    // A tap beside the middle of the view drops the waypoint on the nearest road or pavement point.
    Vec3 centre = Map().MiniMapCamera->GetTransform().Position();
    Vec3 street = Vec3(centre.x + 100, 0, centre.z + 30);
    TapAt(MapPointOf(street));
    ASSERT_TRUE(Map().UserMark->ActiveSelf()) << "the tap dropped a waypoint";
    Vec3 waypoint = Map().UserMark->GetTransform().Position();
    Vec3 snapped = MiniMap::FindClosestTrafficPoint({street.x, 0, street.z});
    EXPECT_NEAR(waypoint.x, snapped.x, 0.5f);
    EXPECT_NEAR(waypoint.z, snapped.z, 0.5f);
    Screenshot("map_full_waypoint");
    // A second tap near it takes it away; a far one moves it.
    TapAt(MapPointOf({waypoint.x + 20, 0, waypoint.z}));
    EXPECT_FALSE(Map().UserMark->ActiveSelf()) << "a tap within 64 m removes the waypoint";
    TapAt(MapPointOf(street));
    ASSERT_TRUE(Map().UserMark->ActiveSelf());
    TapAt(MapPointOf(street + Vec3(-200, 0, 0)));
    ASSERT_TRUE(Map().UserMark->ActiveSelf());
    EXPECT_LT(Map().UserMark->GetTransform().Position().x, waypoint.x - 100) << "a far tap moves it";

    Tap("Close");
    Frames(3);
    EXPECT_FALSE(Map().PlayerMark->ActiveSelf());
    EXPECT_FALSE(Map().IsFullScreen);
    EXPECT_FLOAT_EQ(HalfHeight(), 120);
}

// The full map's key tells a newcomer what every mark drawn on it means: with the first quest under way and a
// waypoint dropped, the hero, the quests on offer, the missions, the stations, the ring where the quest leads
// and the waypoint are all on the map, and each kind is named beside it.
TEST_F(MapPlaytest, TheFullMapsKeyNamesEveryKindOfMarkItDraws) {
    StartInWorld({1280, 720}, 3);
    EnterStart(Quest("FirstSteps"));
    TapThroughDialogue();
    Tap("MiniMapButton");
    Frames(3);
    ASSERT_TRUE(Map().IsFullScreen);
    TapAt(MapPointOf(player->GetTransform().Position() + Vec3(150, 0, 0)));
    ASSERT_TRUE(Map().UserMark->ActiveSelf());
    Frames(2);
    Screenshot("map_full_key");

    const std::pair<std::string_view, const char*> names[] = {
        {"Player", "White arrow: you"},  {"Quest", "Yellow !: a quest"},     {"Mission", "Red star: a mission"},
        {"Metro", "M: a metro station"}, {"Ring", "Blue ring: where to go"}, {"Waypoint", "Pink pin: a waypoint"}};
    std::set<std::string> drawn;
    for (MarkForMiniMap* mark : World::Current().FindAll<MarkForMiniMap>())
        if (mark->Icon() && mark->Icon()->ActiveInHierarchy() && mark->IconColor().a > 0) drawn.insert(mark->IconImage);
    EXPECT_TRUE(drawn.contains("Ring") && drawn.contains("Waypoint"))
        << "the quest's ring or the waypoint is not drawn";
    for (const std::string& kind : drawn) {
        auto named = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == kind; });
        ASSERT_NE(named, std::end(names)) << "a mark drawn as \"" << kind << "\" that the key has no words for";
        EXPECT_TRUE(ScreenShows(named->second)) << "the key does not say \"" << named->second << "\"";
    }
}

// The full map names every district, inside the district, at both of its zoom limits: over the whole island
// and over each district close up. No name covers another or a mark's icon, and none runs off the map.
TEST_F(MapPlaytest, TheFullMapNamesEveryDistrictInsideItAtBothZoomLimits) {
    StartInWorld({1280, 720}, 3);
    Tap("MiniMapButton");
    Frames(3);
    ASSERT_TRUE(Map().IsFullScreen);
    Camera& camera = *Map().MiniMapCamera;
    camera.OrthographicSize = Map().HalfWidth();
    Map().GetTransform().SetPosition(Map().WorldSpaceCentre() * Vec3(1, 0, 1));
    Frames(3);
    Screenshot("map_full_district_names");
    ExpectEveryDistrictNamed("zoomed out");
    // Zoomed in, the view over each district in turn, as a drag would put it.
    camera.OrthographicSize = Map().MinOrthographicSize;
    for (const auto& name : ShownNames()->Names()) {
        Map().GetTransform().SetPosition({name.At.x, 0, name.At.y});
        Frames(3);
        ExpectEveryDistrictNamed("zoomed in", name.District);
    }
    Screenshot("map_full_district_name_close");
}

// On a new game the map shows one start mark for each quest a player can take, on its golden light, and
// nothing else: the spare marks of the quest list stay out of sight until a quest takes one.
TEST_F(MapPlaytest, ANewGameShowsAStartMarkOnlyForEachQuestThatCanBeTaken) {
    StartInWorld();
    Game::GameEventManager* hub = Game::GameEventManager::Instance();
    ASSERT_TRUE(hub && hub->MapMarksListTransform);
    ASSERT_FALSE(hub->availableQwests.empty());
    std::vector<MarkForMiniMap*> expected;
    for (Game::Qwest* qwest : hub->availableQwests) {
        ASSERT_TRUE(qwest->MarkForMiniMap) << qwest->Name;
        expected.push_back(qwest->MarkForMiniMap.Get());
        EXPECT_LT(glm::distance(Flat(qwest->MarkForMiniMap->GetTransform().Position()), Flat(qwest->StartPosition)), 1)
            << qwest->Name;
    }
    Map().ChangeMapSize(true);
    Frames(3);
    int seen = 0;
    for (MarkForMiniMap* mark : hub->MapMarksListTransform->Owner().GetAllInChildren<MarkForMiniMap>(true)) {
        // The icon lies on the map itself, so what counts is the icon, whatever the mark's own object does.
        const bool shown = mark->Icon() && mark->Icon()->ActiveInHierarchy() && mark->IconColor().a > 0;
        const bool wanted = std::find(expected.begin(), expected.end(), mark) != expected.end();
        EXPECT_EQ(shown, wanted) << mark->Owner().Name() << " at " << mark->GetTransform().Position().x << ", "
                                 << mark->GetTransform().Position().z;
        seen += shown;
    }
    EXPECT_EQ(seen, int(expected.size()));
}

// A station's M never hides where the player is sent, nor is hidden by it. A quest's or a mission's start beside
// a station: its "!", or its star and the ring pulsing round it, lies over the station's "M" but only touches
// it, so the letter still reads, on the full map, where the icons grow as it zooms out, and on the corner map,
// where they are small. A waypoint dropped on the station is drawn over it.
TEST_F(MapPlaytest, AQuestsOrAMissionsStartBesideAStationLiesOverItAndLeavesItsLetterClear) {
    StartInWorld({1280, 720}, 3);
    Game::GameEventManager* hub = Game::GameEventManager::Instance();
    ASSERT_TRUE(hub);
    const auto& stations = Game::Metro::MetroManager::Instance().Metros;
    // The quests' starts on offer, and the missions' stars.
    std::vector<std::pair<std::string, MarkForMiniMap*>> starts;
    for (Game::Qwest* qwest : hub->availableQwests) starts.emplace_back(qwest->Name, qwest->MarkForMiniMap.Get());
    auto* missions = World::Current().Find<Game::MissionManager>();
    ASSERT_TRUE(missions && missions->m_Variables);
    for (int i = 0; i < missions->m_Variables->Count(); ++i)
        starts.emplace_back("mission " + std::to_string(i), (*missions->m_Variables)[i].markStartPoint.Get());
    // Each start whose own point lies within the station's icon as drawn now: its icon beside the letter, on the
    // same bearing from it.
    auto besideStations = [&](const char* map, bool mission) {
        int beside = 0;
        for (const auto& [name, mark] : starts) {
            if (name.starts_with("mission") != mission) continue;
            for (const auto& station : stations) {
                MarkForMiniMap& letter = *station->MetroMark;
                if (!mark || !mark->Icon() || !letter.Icon()) {
                    ADD_FAILURE() << map << ": " << name << " or " << station->Owner().Name() << " undrawn";
                    continue;
                }
                const Vec2 at = Flat(letter.Icon()->GetTransform().Position());
                const Vec2 own = Flat(mark->GetTransform().Position()) - at;
                const Vec2 way = glm::length(own) > 0.01f ? glm::normalize(own) : Vec2(0, -1);
                const float touching =
                    MarkForMiniMap::TouchingDistance(mark->DrawnScale(), letter.DrawnScale(), way, mark->Reach());
                if (glm::length(own) >= touching) continue;
                ++beside;
                const Vec2 drawn = Flat(mark->Icon()->GetTransform().Position()) - at;
                const float apart = glm::length(drawn);
                EXPECT_GT(apart, touching - 0.5f)
                    << map << ": " << name << "'s mark covers " << station->Owner().Name() << "'s letter";
                EXPECT_LT(apart, touching + 0.5f) << map << ": " << name << "'s mark strays from its point";
                EXPECT_GT(glm::dot(drawn, way), 0.99f * apart) << map << ": " << name << "'s mark left its bearing";
                EXPECT_GT(mark->Icon()->GetTransform().Position().y, letter.Icon()->GetTransform().Position().y)
                    << map << ": " << name << " lies under " << station->Owner().Name();
            }
        }
        return beside;
    };
    Tap("MiniMapButton");
    Frames(3);
    EXPECT_GT(besideStations("full map", false), 0) << "some quest starts beside a station";
    EXPECT_GT(besideStations("full map", true), 0) << "some mission starts beside a station";
    Screenshot("map_full_quest_by_station");
    Game::Metro::Metro& station = *stations[0];
    TapAt(MapPointOf(station.GetTransform().Position()));
    ASSERT_TRUE(Map().UserMark->ActiveSelf());
    SceneObject* waypoint = Map().UserMark->Get<MarkForMiniMap>()->Icon();
    ASSERT_TRUE(waypoint);
    SceneObject& letter = *station.MetroMark->Icon();
    EXPECT_LT(
        glm::distance(Flat(waypoint->GetTransform().Position()), Flat(letter.GetTransform().Position())),
        MarkForMiniMap::TouchingDistance(waypoint->GetTransform().LocalScale().x, letter.GetTransform().LocalScale().x))
        << "the waypoint lies on the station";
    EXPECT_GT(waypoint->GetTransform().Position().y, letter.GetTransform().Position().y);
    Tap("Close");
    Frames(3);
    ASSERT_FALSE(Map().IsFullScreen);
    // On the corner map the icons are small: the island's starts keep clear of the stations, so one is laid
    // on a station's stairs for the while.
    Game::Qwest& near = *hub->availableQwests.front();
    const Vec3 stairs = stations[0]->MetroMark->GetTransform().Position() + Vec3(4, 0, -3);
    near.MarkForMiniMap->GetTransform().SetPosition(stairs);
    Map().UserMark->SetActive(false);
    PutHeroAt(stairs + Vec3(40, 0, 0));
    Frames(3);
    EXPECT_EQ(besideStations("corner map", false), 1);
    Screenshot("map_corner_quest_by_station");
}

// A new game starts the hero beside the first quest's light, and the full map finds him there: his arrow is
// drawn over the start's mark and over every other mark, in a colour that stands apart from the mark's.
TEST_F(MapPlaytest, TheHerosArrowShowsOverTheQuestStartHeStandsBeside) {
    StartInWorld({1280, 720}, 3);
    Game::GameEventManager* hub = Game::GameEventManager::Instance();
    ASSERT_TRUE(hub);
    Tap("MiniMapButton");
    Frames(3);
    MarkForMiniMap& you = *Map().PlayerMark->Get<MarkForMiniMap>();
    SceneObject* arrow = you.Icon();
    ASSERT_TRUE(arrow && arrow->ActiveInHierarchy());
    int under = 0;
    for (Game::Qwest* qwest : hub->availableQwests) {
        SceneObject* start = qwest->MarkForMiniMap->Icon();
        ASSERT_TRUE(start);
        if (glm::distance(Flat(arrow->GetTransform().Position()), Flat(start->GetTransform().Position())) >=
            0.4f * start->GetTransform().LocalScale().x)
            continue;
        ++under;
        // Lying on the mark, the arrow is told from it by its colour alone.
        const Color a = you.IconColor(), b = qwest->MarkForMiniMap->IconColor();
        EXPECT_GT(glm::distance(Vec3(a.r, a.g, a.b), Vec3(b.r, b.g, b.b)), 0.5f)
            << "the hero's arrow is of the colour of " << qwest->Name << "'s mark under it";
    }
    ASSERT_GT(under, 0) << "the hero starts on a quest's start mark";
    for (MarkForMiniMap* mark : Game().GetWorld().FindAll<MarkForMiniMap>()) {
        if (!mark->Icon() || mark->Icon() == arrow) continue;
        EXPECT_GT(arrow->GetTransform().Position().y, mark->Icon()->GetTransform().Position().y)
            << mark->Owner().Name() << "'s mark lies over the hero's arrow";
    }
    Screenshot("map_full_hero_at_quest_start");
}

// The map's key works both ways, as the corner map's tap opens and the close button shuts: a player who opened
// the map with M closes it with M, and it does not open again in the same press.
TEST_F(MapPlaytest, TheMapKeyOpensTheFullMapAndClosesItAgain) {
    StartInWorld({1280, 720}, 3);
    TapKey("M");
    Frames(3);
    ASSERT_TRUE(Map().IsFullScreen) << "M opens the full map";
    TapKey("M");
    Frames(5);
    EXPECT_FALSE(Map().IsFullScreen) << "M closes it";
    EXPECT_FALSE(Map().PlayerMark->ActiveSelf());
    TapKey("M");
    Frames(3);
    EXPECT_TRUE(Map().IsFullScreen) << "and opens it once more";
}

// The full map opens over the hero as far as the map's edge lets it: near the middle of the island right over
// him, from the Old Town's coast drawn in towards the middle, where the island fills the view and a drag pans it.
TEST_F(MapPlaytest, TheFullMapOpensOverTheIslandAndPansAtOnceFromTheCoast) {
    StartInWorld({1280, 720}, 3);
    struct Case {
        const char* Place;
        Vec3 At;
        bool OverTheHero;
    };
    for (const Case& c : {Case{"the middle", {30, 0, -20}, true}, Case{"the Old Town", {-300, 0, 120}, false}}) {
        player->GetTransform().SetPosition(c.At);
        Frames(2);
        Tap("MiniMapButton");
        Frames(3);
        ASSERT_TRUE(Map().IsFullScreen) << c.Place;
        Vec2 view = Flat(Map().MiniMapCamera->GetTransform().Position());
        float reach = Map().HalfWidth() - HalfHeight();
        EXPECT_LE(glm::distance(view, Flat(Map().WorldSpaceCentre())), reach + 0.5f)
            << c.Place << ": the view stays inside the map";
        EXPECT_EQ(glm::distance(view, Flat(c.At)) < 0.5f, c.OverTheHero) << c.Place;
        Screenshot(std::string("map_opens_") + (c.OverTheHero ? "middle" : "oldtown"));
        Drag("Map", {-150, 0}, 0.3);
        Frames(2);
        EXPECT_GT(glm::distance(Flat(Map().MiniMapCamera->GetTransform().Position()), view), 5)
            << c.Place << ": a drag pans the map";
        Tap("Close");
        Frames(3);
    }
}

TEST_F(MapPlaytest, TheMetroTakesTheHeroDownAtOneStationAndUpAtTheChosenOneCalmingALightPursuit) {
    StartInWorld({1280, 720}, 4);
    using Game::Metro::MetroManager;
    MetroManager& metro = MetroManager::Instance();
    ASSERT_GE(metro.Metros.size(), 4u) << "stations in several districts";
    Game::Metro::Metro* from = metro.Metros[0].Get();
    Game::Metro::Metro* to = metro.Metros[3].Get();
    Game::FactionsManager& factions = Game::FactionsManager::Instance();
    factions.ChangePlayerRelations(Game::Faction::Police, -3 - factions.GetPlayerRelationsValue(Game::Faction::Police));
    // A waypoint dropped on the station he goes down at, as a player heading for it does.
    Tap("MiniMapButton");
    Frames(3);
    TapAt(MapPointOf(from->GetTransform().Position()));
    ASSERT_TRUE(Map().UserMark->ActiveSelf());
    MarkForMiniMap& waypoint = *Map().UserMark->Get<MarkForMiniMap>();
    auto above = [](const MarkForMiniMap& mark, const MarkForMiniMap& under) {
        return mark.Icon()->GetTransform().Position().y > under.Icon()->GetTransform().Position().y;
    };
    EXPECT_TRUE(above(waypoint, *from->MetroMark)) << "on the city map the waypoint shows over the station";
    Tap("Close");
    Frames(2);

    // On the street at the head of the stairs the metro's control shows.
    Transform& station = from->GetTransform();
    player->GetTransform().SetPosition(station.TransformPoint({0, 0.1f, -2}));
    player->GetTransform().SetRotation(station.Rotation());
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return hub->GetInMetroButton->ActiveInHierarchy(); }, std::chrono::seconds(3)))
        << "no metro control at the station";
    Frames(1);
    Screenshot("metro_station");
    Tap("MetroButton");
    ASSERT_TRUE(RunUntil([&] { return metro.InMetro; }, std::chrono::seconds(1)));
    Seconds(1.5);
    Screenshot("metro_walk_down");
    ASSERT_TRUE(RunUntil([&] { return Map().IsFullScreen; }, std::chrono::seconds(10)))
        << "the walk down never ended in the map";
    EXPECT_LT(player->GetTransform().Position().y, station.Position().y - 2) << "the hero walked down the stairs";
    EXPECT_FLOAT_EQ(factions.GetPlayerRelationsValue(Game::Faction::Police), 1) << "one star shaken off by +2 twice";
    auto* panel = Game::Metro::MetroPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
    EXPECT_EQ(Time::Scale(), 0) << "the game waits while the player chooses";
    // Down in the metro the hero is at the station coloured as the current one: his arrow, which lies over every
    // other mark, is not shown, so that the station's letter stays readable.
    EXPECT_FALSE(Map().PlayerMark->ActiveInHierarchy());
    // Nor does the waypoint on it hide the current station's colour: on the metro's map it lies underneath.
    Frames(2);
    EXPECT_TRUE(waypoint.Drawing()) << "the waypoint is kept";
    for (const auto& stop : metro.Metros)
        EXPECT_TRUE(above(*stop->MetroMark, waypoint)) << stop->Owner().Name() << " lies under the waypoint";

    // The first tap on a station chooses it, the second rides there.
    Frames(3);
    ExpectEveryDistrictNamed("on the metro's map");
    Vec2 destination = MapPointOf(to->MetroMark->Icon()->GetTransform().Position());
    TapAt(destination);
    EXPECT_EQ(metro.TerminusMetro.Get(), to);
    EXPECT_TRUE(metro.InMetro);
    Seconds(0.5);
    Screenshot("metro_panel");
    TapAt(destination);
    EXPECT_EQ(metro.CurrentMetro.Get(), to);
    // A car left in front of the stairs is cleared away while the hero walks out.
    SceneObject* parked = Templates::Spawn("vehicles/Hatchback");
    ASSERT_NE(parked, nullptr);
    parked->GetTransform().SetPosition(to->GetTransform().TransformPoint(to->DeathBox.Center) - Vec3(0, 1, 0));
    Ref<SceneObject> car = parked;
    Seconds(0.5);
    EXPECT_TRUE(!car || !car->ActiveInHierarchy()) << "the car in the station's exit box is gone";
    Seconds(0.5);
    Screenshot("metro_walk_up");
    // The walk gives the hero back to the player as he tops the stairs, not a stretch along the street later:
    // there he is out, and keys that do nothing read as a hang.
    Vec3 street = to->GetTransform().Position();
    double topped = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (topped < 0 && player->GetTransform().Position().y > street.y - 0.05f) topped = Time::LevelTime();
            return !metro.InMetro;
        },
        std::chrono::seconds(12)))
        << "the hero never came up";
    ASSERT_GE(topped, 0);
    EXPECT_LT(Time::LevelTime() - topped, 0.6) << "walked on by himself after reaching the street";
    Vec3 at = player->GetTransform().Position();
    EXPECT_LT(Math::Distance(Vec3(at.x, 0, at.z), Vec3(street.x, 0, street.z)), 6) << "up at the chosen station";
    EXPECT_GT(at.y, street.y - 0.5f) << "on the street";
    EXPECT_FALSE(Map().IsFullScreen);
    EXPECT_TRUE(player->IsActiveAndEnabled()) << "the hero is the player's again";
    Frames(2);
    EXPECT_TRUE(above(waypoint, *from->MetroMark)) << "back in the street the waypoint shows over the station again";
    Screenshot("metro_arrival");
}

// The metro's control shows wherever the hero stands near a station, beside its railing and behind its far end
// too; from each of those spots a tap walks him round to the stairs and down into the metro, rather than leaving
// him against the railing until the walk gives up.
TEST_F(MapPlaytest, TheMetroControlTakesTheHeroDownFromWhereverItShowsBesideTheStation) {
    StartInWorld({1280, 720}, 3);
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    Transform& station = metro.Metros[1]->GetTransform();
    struct Spot {
        const char* Name;
        Vec3 Local; ///< from the head of the stairs, which go down along +z
    };
    for (const Spot& spot : {Spot{"at the head", {0, 0.1f, -1.5f}}, Spot{"beside the railing", {-3, 0.1f, 6}},
                             Spot{"behind the far end", {1, 0.1f, 13.5f}}}) {
        player->GetTransform().SetPosition(station.TransformPoint(spot.Local));
        player->GetTransform().SetRotation(station.Rotation());
        ASSERT_TRUE(RunUntil([&] { return hub->GetInMetroButton->ActiveInHierarchy(); }, std::chrono::seconds(3)))
            << spot.Name << ": no metro control";
        Tap("MetroButton");
        Seconds(4);
        std::string shot = std::string("metro_walk_from_") + spot.Name;
        std::replace(shot.begin(), shot.end(), ' ', '_');
        Screenshot(shot);
        EXPECT_TRUE(RunUntil([&] { return Map().IsFullScreen; }, std::chrono::seconds(30)))
            << spot.Name << ": the walk down never ended in the map";
        if (Map().IsFullScreen) {
            EXPECT_LT(player->GetTransform().Position().y, station.Position().y - 2) << spot.Name;
            Tap("Leave");
            ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, std::chrono::seconds(15))) << spot.Name;
        }
        Seconds(1);
    }
}

TEST_F(MapPlaytest, WalkingDownAStationsStairsTakesTheHeroInOnlyOnceHeIsTwoMetresBelowTheStreet) {
    StartInWorld({1280, 720}, 3);
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    Transform& station = metro.Metros[1]->GetTransform();
    struct Case {
        float Along; ///< metres down the stairs from their head; they fall half a metre a metre
        bool In;
    };
    for (const Case& c : {Case{1.5f, false}, Case{6, true}}) {
        player->GetTransform().SetPosition(station.TransformPoint({0, -c.Along / 2 + 0.3f, c.Along}));
        player->GetTransform().SetRotation(station.Rotation());
        Seconds(0.5);
        EXPECT_EQ(metro.InMetro, c.In) << c.Along << " m down the stairs";
    }
}

// The station at the west end of the city, whose stairs go down from a pavement by a street.
Game::Metro::Metro& WestStation() {
    auto& stations = Game::Metro::MetroManager::Instance().Metros;
    auto west = std::min_element(stations.begin(), stations.end(), [](const auto& a, const auto& b) {
        return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
    return **west;
}

// Whatever stands on a station's landing never holds the hero on its stairs: a car there is cleared away as the
// station walks him in, and a walk that still cannot get through hands him his controls back and leaves him be
// until he has been up out of the stairwell, rather than taking him in again at once, for good.
TEST_F(MapPlaytest, NothingOnAStationsLandingHoldsTheHeroOnItsStairs) {
    StartInWorld({1280, 720}, 3);
    EmptyStreets();
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    Transform& station = WestStation().GetTransform();
    struct Case {
        const char* Name;
        bool Car; ///< else a block the station cannot clear
    };
    for (const Case& c : {Case{"a car on the landing", true}, Case{"a block on the landing", false}}) {
        SCOPED_TRACE(c.Name);
        Ref<SceneObject> thing = c.Car ? Templates::Spawn("vehicles/Universal") : &SceneObject::Create("Block");
        ASSERT_TRUE(thing);
        if (!c.Car) thing->Add<BoxCollider>().SetSize({3.8f, 2.4f, 3.6f});
        thing->GetTransform().SetPose(station.TransformPoint({0, c.Car ? -3.2f : -2.8f, 10.2f}), station.Rotation());
        // Beside it on the stairs, as if just out of it: in the station's reach, two metres down and more.
        player->GetTransform().SetPose(station.TransformPoint({0.6f, -3.1f, 6.5f}), station.Rotation());
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        ASSERT_TRUE(RunUntil([&] { return metro.InMetro; }, std::chrono::seconds(2))) << "not taken in";
        if (c.Car) {
            EXPECT_TRUE(RunUntil([&] { return Map().IsFullScreen; }, std::chrono::seconds(35)))
                << "the car kept him from the way in";
            EXPECT_TRUE(!thing || !thing->ActiveInHierarchy()) << "the car is still there";
            Screenshot("metro_landing_cleared");
            if (Map().IsFullScreen) Tap("Leave");
            ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, std::chrono::seconds(15)));
        } else {
            ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, std::chrono::seconds(35))) << "the walk never ended";
            EXPECT_FALSE(Map().IsFullScreen);
            Seconds(3);
            EXPECT_FALSE(metro.InMetro) << "taken in again where he stood";
            EXPECT_TRUE(player->IsActiveAndEnabled()) << "the hero is not the player's";
            Screenshot("metro_landing_blocked");
            // Up near the street and down again, he is taken in as ever.
            if (thing) Engine::Destroy(*thing);
            player->GetTransform().SetPose(station.TransformPoint({0, -1.1f, 2.5f}), station.Rotation());
            Seconds(1);
            player->GetTransform().SetPose(station.TransformPoint({0, -3.1f, 6.5f}), station.Rotation());
            EXPECT_TRUE(RunUntil([&] { return metro.InMetro; }, std::chrono::seconds(2))) << "never taken in again";
        }
        Seconds(1);
    }
}

// A car driven at the head of a station's stairs stops there, from a standing start, at speed or at the hero's top
// speed: it cannot go down them into the stairwell. Squared to the car, two narrow posts stop it only so long as it
// moves in one step less than they reach in under its corners; faster, they shove it sideways from both sides at
// once and let it through. Their corners turned to meet it push it back whatever its speed.
TEST_F(MapPlaytest, ACarDrivenAtAStationsStairsStopsAtTheirHead) {
    StartInWorld({1280, 720}, 3);
    EmptyStreets();
    Transform& station = WestStation().GetTransform();
    SceneObject* spawned = Templates::Spawn("vehicles/Universal");
    ASSERT_NE(spawned, nullptr);
    auto* car = spawned->Get<Game::Vehicle::DrivableVehicle>();
    ASSERT_NE(car, nullptr);
    auto* body = spawned->Get<RigidBody>();
    const Vec3 start = station.TransformPoint({0, 0.6f, -7});
    spawned->GetTransform().SetPose(start, station.Rotation());
    Seconds(1);
    GetInto(*car);
    auto* controller = dynamic_cast<Game::Vehicle::CarController*>(car->Controller());
    ASSERT_NE(controller, nullptr);
    // Built to take the blow: a car wrecked on the posts would leave its wreck behind, not show where it stopped.
    Game::Vehicle::VehicleStatus& status = *car->GetVehicleStatus();
    status.Health.Max = 1e7f;
    for (float speed : {0.0f, 26.0f, controller->CalcMaxSpeed(false) / 3.6f}) {
        SCOPED_TRACE(testing::Message() << "at " << speed << " m/s");
        status.Repair(status.Health.Max);
        spawned->GetTransform().SetPose(start, station.Rotation());
        body->SetAngularVelocity(Vec3(0));
        body->SetVelocity(Vec3(0));
        Seconds(1); // down on its wheels
        body->SetVelocity(station.Forward() * speed);
        float lowest = start.y;
        PressKey("W");
        RunUntil(
            [&] {
                lowest = std::min(lowest, car->GetTransform().Position().y);
                return false;
            },
            std::chrono::seconds(5));
        ReleaseKey("W");
        Screenshot(speed > 0 ? "metro_car_at_stairs_fast" : "metro_car_at_stairs");
        EXPECT_GT(lowest, station.Position().y - 0.6f) << "the car went down the stairs";
        Vec3 local = station.InverseTransformPoint(car->GetTransform().Position());
        EXPECT_LT(local.z, 0) << "the car's middle is past the head of the stairs";
    }
}

} // namespace
