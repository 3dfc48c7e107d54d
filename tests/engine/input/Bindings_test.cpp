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
    input->Attach(*world);
    Push(PlatformEvent::Button(MouseButton::Left, true));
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

TEST_F(BindingsTest, WrongEntriesAreErrorsNamingTheirPlaceAndTheRestStillWorks) {
    Json document = Json::parse(R"({
        "buttons": { "Jump": ["Space", "NoSuchKey"], "Fire": "Mouse Left" },
        "axes": { "Horizontal": { "positive": ["D"] }, "Spin": { "mouse": "z" }, "Odd": 3 },
        "extra": {}
    })");
    std::string errors;
    Log::SetSink(
        [](LogLevel level, std::string_view line, void* into) {
            if (level == LogLevel::Error) *static_cast<std::string*>(into) += std::string(line) + "\n";
        },
        &errors);
    size_t count = Testing::ErrorsLoggedBy([&] {
        input = std::make_unique<InputFrame>(queue, nullptr, Bindings::FromJson(document, "Config/Bindings.json"));
    });
    Log::SetSink(nullptr, nullptr);
    EXPECT_EQ(count, 5u) << errors;
    for (const char* place : {"buttons.Jump", "buttons.Fire", "axes.Spin", "axes.Odd", "extra"})
        EXPECT_NE(errors.find(place), std::string::npos) << place << " in\n" << errors;
    EXPECT_NE(errors.find("Config/Bindings.json"), std::string::npos);

    input->Attach(*world);
    Key("Space", true);
    Key("D", true);
    Frames(1);
    EXPECT_TRUE(Registry().Button("Jump"));
    EXPECT_EQ(Registry().Axis("Horizontal"), 1.0f);
}

TEST_F(BindingsTest, LosingFocusLetsGoOfEverythingHeld) {
    Key("Space", true);
    Key("D", true);
    Push(PlatformEvent::FingerDown(1, {10, 10}));
    Frames(1);
    std::vector<PlatformEventKind> told;
    input->WindowEvent.Add([&](const PlatformEvent& event) { told.push_back(event.Kind); });
    Push(PlatformEvent::Of(PlatformEventKind::FocusLost));
    Frames(1);
    EXPECT_FALSE(Registry().Button("Jump"));
    EXPECT_TRUE(Registry().ButtonUp("Jump"));
    EXPECT_EQ(Registry().Axis("Horizontal"), 0.0f);
    ASSERT_NE(Fingers().Find(1), nullptr);
    EXPECT_EQ(Fingers().Find(1)->Phase, FingerPhase::Cancelled);
    EXPECT_EQ(told, std::vector<PlatformEventKind>{PlatformEventKind::FocusLost});
}

} // namespace

namespace {

TEST_F(BindingsTest, TypedTextIsTheFramesAndKeysStillCount) {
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
