/*
 * Checks which control panel is on screen as the player changes between walking and vehicles. A
 * HUD is built while inactive, with the panels as its children, then switched on so that the
 * manager registers them and opens the menu's first panel. From there the tests act through the
 * static Controls functions and look at the manager's active panel, at object visibility and at
 * open and close counts. The vehicle panels add a timed button, which is tested by stepping the
 * world frame by frame.
 */
#include "support/TestSupport.h"

#include "engine/animation/Animator.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/ControlPanel.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/controls/panels/VehiclePanels.h"
#include "game/interface/MenuPanelManager.h"
#include "game/vehicles/VehicleType.h"

using namespace Game::UI;
using Game::Vehicle::VehicleType;

namespace {

/// Counts what the manager tells it.
template <class Base>
class Counting : public Base {
public:
    int Opened = 0, Closed = 0;
    // Neither override calls the base, so the counts record the calls alone and the visibility the
    // tests see is not produced by these methods.
    void OnOpen() override { ++Opened; }
    void OnClose() override { ++Closed; }
};
using CountingPanel = Counting<ControlPanel>;
using CountingPage = Counting<SubPanel>;

class ControlPanelsTest : public Testing::WorldTest {
protected:
    // The HUD stays inactive until the panels, the first panel and the manager are all in place,
    // because the manager does its set-up when the HUD is switched on.
    void SetUp() override {
        WorldTest::SetUp();
        hud = &Engine::SceneObject::Create("Controls");
        hud->SetActive(false);
        character = &Panel<SubPanelsController>("Character", ControlsType::Character);
        for (const char* name : {"OnGroundControls", "FlyControls"}) {
            Engine::SceneObject& page = Engine::SceneObject::Create(name, &character->GetTransform());
            pages.push_back(&page.Add<CountingPage>());
            // Pages carry a type of their own, OnFoot, so a test can ask for that type and show
            // that pages are not registered as panels.
            pages.back()->ControlsType = ControlsType::OnFoot;
            character->ControlPanels.emplace_back(&page);
        }
        // Only the first page is left on, which makes page 0 the one shown when the character
        // panel opens.
        pages[1]->Owner().SetActive(false);
        car = &Panel<CountingPanel>("Car", ControlsType::Car);
        tank = &Panel<CountingPanel>("Tank", ControlsType::Tank);
        auto& menu = hud->Add<MenuPanelManager>();
        // The menu refers to its first panel by Animator, which is why Panel adds one to every
        // object and why the manager has to find the panel from it.
        menu.FirstOpen = character->Owner().Get<Engine::Animator>();
        manager = &hud->Add<ControlsPanelManager>();
        hud->SetActive(true);
    }
    // Makes a panel under the HUD and leaves it switched off, so whatever is visible later was
    // opened by the manager.
    template <class T>
    T& Panel(const char* name, ControlsType type) {
        Engine::SceneObject& object = Engine::SceneObject::Create(name, &hud->GetTransform());
        object.Add<Engine::Animator>();
        T& panel = object.Add<T>();
        panel.ControlsType = type;
        object.SetActive(false);
        return panel;
    }
    // Looks at the whole hierarchy, so a page that is itself on still counts as hidden while its
    // panel is closed.
    bool Shown(const ControlPanel& panel) { return panel.Owner().ActiveInHierarchy(); }

    Engine::SceneObject* hud = nullptr;
    SubPanelsController* character = nullptr;
    std::vector<CountingPage*> pages;
    CountingPanel *car = nullptr, *tank = nullptr;
    ControlsPanelManager* manager = nullptr;
};

TEST_F(ControlPanelsTest, TheGameStartsOnThePanelTheMenuOpensFirst) {
    EXPECT_EQ(manager->ActivePanel(), character);
    EXPECT_TRUE(Shown(*character));
    EXPECT_FALSE(Shown(*car));
    EXPECT_EQ(ControlsPanelManager::Instance(), manager);
    EXPECT_EQ(manager->GetControlPanel(ControlsType::Tank), &tank->GetTransform());
    EXPECT_EQ(manager->GetControlPanel(ControlsType::OnFoot), nullptr) << "pages are never registered";
}

TEST_F(ControlPanelsTest, EachVehicleKindShowsItsPanelAndBoatsKeepTheCurrentOne) {
    Controls::SetControlsByVehicle(VehicleType::Car);
    EXPECT_EQ(manager->ActivePanel(), car);
    EXPECT_TRUE(Shown(*car));
    EXPECT_FALSE(Shown(*character));
    EXPECT_EQ(car->Opened, 1);

    // These four kinds have no panel of their own to switch to, so the car panel opened above must
    // survive all of them.
    for (VehicleType kept : {VehicleType::Boat, VehicleType::Plane, VehicleType::None, VehicleType::Any})
        Controls::SetControlsByVehicle(kept);
    EXPECT_EQ(manager->ActivePanel(), car);
    Controls::SetControlsByVehicle(VehicleType::Car);
    EXPECT_EQ(car->Opened, 1) << "switching to the open panel neither closes nor opens it";
    EXPECT_EQ(car->Closed, 0);

    Controls::SetControlsByVehicle(VehicleType::Tank);
    EXPECT_EQ(car->Closed, 1);
    EXPECT_FALSE(Shown(*car));
    EXPECT_TRUE(Shown(*tank));
    // A mech does ask for its own panel, and a missing one throws. The exception must come before
    // the tank panel is closed, as the next check finds it still active.
    EXPECT_THROW(Controls::SetControlsByVehicle(VehicleType::Mech), std::out_of_range) << "no mech panel here";
    EXPECT_EQ(manager->ActivePanel(), tank);
}

TEST_F(ControlPanelsTest, SubPanelsOpenByIndexAndKeepTheirPageAcrossCloses) {
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    // Adding both counts covers a close followed by an open as well as either call alone.
    EXPECT_EQ(pages[0]->Opened + pages[0]->Closed, 0) << "the page shown already is left alone";
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_EQ(pages[0]->Closed, 1);
    EXPECT_EQ(pages[1]->Opened, 1);
    EXPECT_TRUE(Shown(*pages[1]));
    EXPECT_FALSE(Shown(*pages[0]));
    // There are two pages, 0 and 1, so 5 is out of range and page 1 stays open.
    Controls::SetControlsSubPanel(ControlsType::Character, 5);
    EXPECT_EQ(character->CurrentPanelIndex(), 1) << "an index beyond the pages is ignored";

    // Going to the car and back closes and reopens the character panel, which must return to page
    // 1 and not to its first page.
    Controls::SetControlsByType(ControlsType::Car);
    Controls::SetControlsByType(ControlsType::Character);
    EXPECT_EQ(character->CurrentPanelIndex(), 1);
    EXPECT_TRUE(Shown(*pages[1]));
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_TRUE(Shown(*pages[0]));
}

TEST(ControlPanelsSetUp, TwoPanelsOfOneKindOrNoFirstPanelAreSetUpFaults) {
    Engine::World world;
    Engine::SceneObject& hud = Engine::SceneObject::Create("Controls");
    hud.SetActive(false);
    for (const char* name : {"A", "B"}) {
        Engine::SceneObject& panel = Engine::SceneObject::Create(name, &hud.GetTransform());
        panel.Add<ControlPanel>().ControlsType = ControlsType::Car;
    }
    auto& manager = hud.Add<ControlsPanelManager>();
    // The HUD is never switched on here, so set-up is called by hand and its exception reaches the
    // test directly.
    EXPECT_THROW(manager.SetUpPanels(), std::invalid_argument);

    auto& menu = hud.Add<MenuPanelManager>();
    // The menu has no FirstOpen, so the lookup both throws and logs one error. The inner check
    // catches the exception, so the count can still be returned and compared.
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { EXPECT_THROW(manager.GetControlPanel(menu), std::invalid_argument); }), 1u);
    Testing::CheckLoggedErrors();
}

TEST(VehiclePanels, TheGetOutButtonWaitsForThePlayerToSitDown) {
    Engine::World world;
    // This has to run before any tank panel exists, since asking for the instance is an error
    // until one has registered.
    EXPECT_THROW(TankControlPanel::Instance(), std::runtime_error);
    Engine::SceneObject& hud = Engine::SceneObject::Create("Controls");
    hud.SetActive(false);
    // The pointer argument carries nothing but the panel's type, which decltype reads from it.
    // Callers pass a typed null that is never dereferenced.
    auto panel = [&](const char* name, auto* kind, ControlsType type) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        Engine::SceneObject& object = Engine::SceneObject::Create(name, &hud.GetTransform());
        Kind& made = object.Add<Kind>();
        made.ControlsType = type;
        return &made;
    };
    auto* character = panel("Character", (SubPanelsController*)nullptr, ControlsType::Character);
    character->Owner().Add<Engine::Animator>();
    auto* tank = panel("Tank", (TankControlPanel*)nullptr, ControlsType::Tank);
    auto* copter = panel("Copter", (HelicopterControlPanel*)nullptr, ControlsType::Copter);
    // The list type is spelled out because the two pointers have different classes and a plain
    // braced list could not deduce a common one.
    for (GetOutPanel* vehicle : std::initializer_list<GetOutPanel*>{tank, copter}) {
        vehicle->GetOutButton = &Engine::SceneObject::Create("GetOutButton", &vehicle->GetTransform());
        vehicle->GetOutButton->SetActive(false); // as authored: shown by the panel, not at start
        vehicle->Owner().SetActive(false);
    }
    tank->GetInAnimationLength = 2;
    hud.Add<MenuPanelManager>().FirstOpen = character->Owner().Get<Engine::Animator>();
    hud.Add<ControlsPanelManager>();
    hud.SetActive(true);
    auto step = [&](float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 1.9 s becomes 114 frames even if the float
        // product lands slightly below.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) world.Frame(1 / 60.0f);
    };
    auto shown = [](GetOutPanel* vehicle) { return vehicle->GetOutButton->ActiveInHierarchy(); };

    Controls::SetControlsByVehicle(VehicleType::Tank);
    EXPECT_EQ(&TankControlPanel::Instance(), tank) << "registered once shown, for its gun";
    EXPECT_FALSE(shown(tank)) << "hidden until the player sits";
    // The tank's get-in animation lasts 2 s, so the checks at 1.9 s and 2.1 s enclose the moment
    // the button appears.
    step(1.9f);
    EXPECT_FALSE(shown(tank));
    step(0.2f);
    EXPECT_TRUE(shown(tank));

    Controls::SetControlsByVehicle(VehicleType::Copter);
    // No length is set for the helicopter, and the checks at 4.9 s and 5.1 s enclose its fixed
    // wait.
    step(4.9f);
    EXPECT_FALSE(shown(copter)) << "the helicopter always waits five seconds";
    step(0.2f);
    EXPECT_TRUE(shown(copter));
    Controls::SetControlsByType(ControlsType::Character);
    // Checks the button's own state, because a closed panel would hide it in the hierarchy anyway.
    // It must be off by itself so that the next entry starts with it hidden.
    EXPECT_FALSE(copter->GetOutButton->ActiveSelf());
    Testing::CheckLoggedErrors();
}

} // namespace
