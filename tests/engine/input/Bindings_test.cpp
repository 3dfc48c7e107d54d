/*
 * Drives the input frame with platform events and reads the result back from the registry by name.
 * Pushed events only wait in the queue until a frame runs, so the tests push, run a frame and then
 * read. Most of the behaviour is checked with the shipped bindings; where a test writes its own,
 * it replaces the fixture's input frame. One test also limits the keys by the reach of the
 * on-screen control that shares their name.
 */
#include "InputFixture.h"

using namespace Engine;

namespace {

using BindingsTest = Testing::InputTest;

TEST_F(BindingsTest, TheShippedBindingsMoveLookJumpAndFireFromKeysAndMouse) {
    Key("W", true);
    Key("A", true);
    Push(PlatformEvent::Button(MouseButton::Left, true));
    Push(PlatformEvent::Motion({30, -10}));
    Push(PlatformEvent::Motion({20, 0}));
    Push(PlatformEvent::Wheel({0, 2}));
    Frames(1);
    EXPECT_EQ(Registry().Axis("Vertical"), 1.0f);
    EXPECT_EQ(Registry().Axis("Horizontal"), -1.0f);
    EXPECT_TRUE(Registry().ButtonDown("Fire"));
    EXPECT_TRUE(Registry().Key("Mouse Left"));
    // The two motions add up to (50, -10) before scaling: 50 × 0.0005 = 0.025 and -10 × 0.0005 =
    // -0.005.
    EXPECT_FLOAT_EQ(Registry().Axis("Mouse X"), 0.025f);
    EXPECT_FLOAT_EQ(Registry().Axis("Mouse Y"), -0.005f);
    EXPECT_FLOAT_EQ(Registry().Axis("Horizontal_R"), 0.025f) << "the mouse also looks where the pad would";
    EXPECT_FLOAT_EQ(Registry().Axis("Mouse ScrollWheel"), 0.2f);

    // Motion is per frame; held keys are not.
    Key("D", true);
    Frames(1);
    EXPECT_EQ(Registry().Axis("Mouse X"), 0.0f);
    EXPECT_EQ(Registry().Axis("Vertical"), 1.0f);
    EXPECT_EQ(Registry().Axis("Horizontal"), 0.0f) << "both directions held cancel";
    Key("A", false);
    Frames(1);
    EXPECT_EQ(Registry().Axis("Horizontal"), 1.0f);
}

TEST_F(BindingsTest, AButtonOnTwoKeysStaysHeldUntilBothAreUp) {
    input = std::make_unique<InputFrame>(
        queue, nullptr, Bindings::FromJson(Json::parse(R"({"buttons": {"Fire": ["Mouse Left", "return"]}})"), "test"));
    // The fixture attached the frame that was just replaced, so the new one has to be hooked into
    // the world itself.
    input->Attach(*world);
    Push(PlatformEvent::Button(MouseButton::Left, true));
    // The binding says "return" and the event "Return"; they match although their case differs.
    Key("Return", true);
    Frames(1);
    Push(PlatformEvent::Button(MouseButton::Left, false));
    Frames(1);
    EXPECT_TRUE(Registry().Button("Fire"));
    EXPECT_FALSE(Registry().ButtonUp("Fire"));
    Key("Return", false);
    Frames(1);
    EXPECT_FALSE(Registry().Button("Fire"));
    EXPECT_TRUE(Registry().ButtonUp("Fire"));
}

// Keys work a name only as far as a tap on its control could. A press while the control is covered waits, and
// works the moment the control can be tapped, the key still down; a key already working goes on under a cover
// but lets go when the control goes away, and takes the control up again when it comes back.
TEST_F(BindingsTest, KeysWorkANameAsFarAsATapOnItsControlCouldAndTakeItUpAgainWhenItComesBack) {
    KeyReach move = KeyReach::Covered, fly = KeyReach::Covered;
    // The callback reads both variables by reference, so assigning to them below changes the reach
    // for the next frame.
    Registry().SetKeyReach([&](std::string_view name) {
        return name == "Vertical" ? move : name == "Fly" ? fly : KeyReach::Free;
    });
    Key("W", true);
    Key("V", true);
    Key("A", true);
    Frames(1);
    EXPECT_EQ(Registry().Axis("Vertical"), 0.0f) << "pressed under a cover";
    EXPECT_FALSE(Registry().Button("Fly") || Registry().ButtonDown("Fly"));
    EXPECT_EQ(Registry().Axis("Horizontal"), -1.0f) << "a name no control stands for takes every key";
    EXPECT_TRUE(Registry().Key("V")) << "screens that read keys themselves still see it";

    move = fly = KeyReach::Free;
    Frames(1);
    EXPECT_EQ(Registry().Axis("Vertical"), 1.0f) << "the control shows: the key held works it at once";
    EXPECT_TRUE(Registry().ButtonDown("Fly"));

    move = fly = KeyReach::Covered;
    Frames(1);
    // The same reach as at the start gives the opposite answer, because the key was already
    // working the control. That has to be remembered from frame to frame.
    EXPECT_EQ(Registry().Axis("Vertical"), 1.0f) << "a cover over a control already worked keeps it";
    EXPECT_TRUE(Registry().Button("Fly"));
    EXPECT_FALSE(Registry().ButtonUp("Fly"));

    move = fly = KeyReach::Gone;
    Frames(1);
    EXPECT_EQ(Registry().Axis("Vertical"), 0.0f) << "the control went away: the key lets go";
    EXPECT_TRUE(Registry().ButtonUp("Fly"));
    move = fly = KeyReach::Covered;
    Frames(1);
    EXPECT_FALSE(Registry().Button("Fly")) << "a control coming back under a cover is not yet to be tapped";
    Key("S", true);
    Frames(1);
    // If S alone worked the axis, it would read -1.
    EXPECT_EQ(Registry().Axis("Vertical"), 0.0f) << "nor does the other way of the axis work it";

    Key("V", false);
    Key("S", false);
    Frames(1);
    EXPECT_FALSE(Registry().ButtonUp("Fly")) << "the release of a press that never worked is no release";
    move = fly = KeyReach::Free;
    Frames(1);
    // S had to be released first, or it would cancel W here.
    EXPECT_EQ(Registry().Axis("Vertical"), 1.0f) << "W, held all along, works again";
    EXPECT_FALSE(Registry().Button("Fly")) << "V was let go meanwhile";
}

TEST_F(BindingsTest, WrongEntriesAreErrorsNamingTheirPlaceAndTheRestStillWorks) {
    // Five entries are wrong: a key that does not exist, a string where a list is wanted, an
    // unknown mouse axis, a number in place of an axis, and an unknown section.
    Json document = Json::parse(R"({
        "buttons": { "Jump": ["Space", "NoSuchKey"], "Fire": "Mouse Left" },
        "axes": { "Horizontal": { "positive": ["D"] }, "Spin": { "mouse": "z" }, "Odd": 3 },
        "extra": {}
    })");
    std::string errors;
    // The lambda captures nothing and gets the string to fill through the user pointer.
    Log::SetSink(
        [](LogLevel level, std::string_view line, void* into) {
            if (level == LogLevel::Error) *static_cast<std::string*>(into) += std::string(line) + "\n";
        },
        &errors);
    size_t count = Testing::ErrorsLoggedBy([&] {
        input = std::make_unique<InputFrame>(queue, nullptr, Bindings::FromJson(document, "Config/Bindings.json"));
    });
    // The sink writes to a local string, so it has to be removed before that string goes out of
    // scope.
    Log::SetSink(nullptr, nullptr);
    EXPECT_EQ(count, 5u) << errors;
    for (const char* place : {"buttons.Jump", "buttons.Fire", "axes.Spin", "axes.Odd", "extra"})
        EXPECT_NE(errors.find(place), std::string::npos) << place << " in\n" << errors;
    EXPECT_NE(errors.find("Config/Bindings.json"), std::string::npos);

    input->Attach(*world);
    Key("Space", true);
    Key("D", true);
    Frames(1);
    // Only NoSuchKey is lost from Jump's list; Space beside it still works.
    EXPECT_TRUE(Registry().Button("Jump"));
    EXPECT_EQ(Registry().Axis("Horizontal"), 1.0f);
}

TEST_F(BindingsTest, LosingFocusLetsGoOfEverythingHeld) {
    Key("Space", true);
    Key("D", true);
    Push(PlatformEvent::FingerDown(1, {10, 10}));
    Frames(1);
    std::vector<PlatformEventKind> told;
    // Listening starts after the first frame, so the list holds only what arrives from here on.
    input->WindowEvent.Add([&](const PlatformEvent& event) { told.push_back(event.Kind); });
    Push(PlatformEvent::Of(PlatformEventKind::FocusLost));
    Frames(1);
    EXPECT_FALSE(Registry().Button("Jump"));
    EXPECT_TRUE(Registry().ButtonUp("Jump"));
    EXPECT_EQ(Registry().Axis("Horizontal"), 0.0f);
    // Asserted because the next line follows the pointer. A cancelled finger is still listed in
    // the frame that cancels it, so its end can be seen.
    ASSERT_NE(Fingers().Find(1), nullptr);
    EXPECT_EQ(Fingers().Find(1)->Phase, FingerPhase::Cancelled);
    EXPECT_EQ(told, std::vector<PlatformEventKind>{PlatformEventKind::FocusLost});
}

} // namespace

namespace {

TEST_F(BindingsTest, TypedTextIsTheFramesAndKeysStillCount) {
    // The two escaped bytes are é in UTF-8. The key event between the two pieces of text does not
    // keep them from being joined in order.
    Push(PlatformEvent::Text("h\xC3\xA9"));
    Key("H", true);
    Push(PlatformEvent::Text("!"));
    Frames(1);
    EXPECT_EQ(input->TypedText(), "h\xC3\xA9!");
    EXPECT_TRUE(Registry().KeyDown("H"));
    Frames(1);
    EXPECT_EQ(input->TypedText(), "");
}

} // namespace
