/*
 * Checks the asset check itself, by giving it a small asset folder of its own. SetUp points Assets
 * at a temporary root holding a theme with two styles and a sheet with one sprite; a test then
 * writes a screen called Pause and reads what CheckAll says about it. TearDown puts the former
 * root back and deletes the folder.
 */
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace {

class ScreenCheckTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        previous = Assets::Root();
        // The process id keeps test programs that run at the same time out of each other's folder;
        // the removal below clears what an earlier process with the same id left.
        root = std::filesystem::temp_directory_path() / ("meridian-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        Assets::SetRoot(root);
        Write("Config/Theme.json", R"({ "type": "Theme", "Styles": { "Panel": {}, "Button": {} } })");
        Write("Ui/Hud.json", R"({ "type": "SpriteSheet", "Image": "Ui/Hud.png", "Size": [64, 64],
            "Sprites": { "Frame": { "Rect": [0, 0, 64, 64] } } })");
    }
    void TearDown() override {
        // The world goes first, while the assets it was set up with are still in place.
        WorldTest::TearDown();
        Assets::SetRoot(previous);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of the statement
        // and can be read at once.
        std::ofstream(root / path) << text;
    }
    // Keeps only faults that name Pause, so whatever else the check says of this sparse folder
    // cannot upset a test.
    std::vector<std::string> ScreenFaults() {
        std::vector<std::string> faults;
        for (auto& fault : Assets::CheckAll().Faults)
            if (fault.find("Pause") != std::string::npos) faults.push_back(fault);
        return faults;
    }
    std::filesystem::path root, previous;
};

bool Mentions(const std::vector<std::string>& faults, const std::string& words) {
    for (auto& fault : faults)
        if (fault.find(words) != std::string::npos) return true;
    return false;
}

TEST_F(ScreenCheckTest, AScreenWithAMissingStyleOrWidgetTypeFailsTheCheck) {
    // Each child carries one mistake of a different kind, so a fault can be traced to its path.
    // Back also uses the style Panel, which exists, to show that a good reference beside a bad one
    // is not reported.
    Write("templates/screens/Pause.json", R"({ "components": { "Canvas": {} }, "children": {
        "Back": { "components": { "Image": { "Style": "Panel" }, "Button": { "Style": "Fancy" } } },
        "Spinner": { "components": { "Blinker": {} } },
        "Badge": { "components": { "Image": { "Icon": "star" } } },
        "Frame": { "components": { "Image": { "Sheet": { "asset": "Ui/Hud" }, "Sprite": "Fram" } } } } })");
    Testing::ExpectErrors(2); // building the template reports the unknown type and the bad icon too
    auto faults = ScreenFaults();
    EXPECT_TRUE(Mentions(faults, "/children/Back/components/Button/Style: the theme has no style Fancy"));
    EXPECT_TRUE(Mentions(faults, "/children/Spinner/components/Blinker: no widget type Blinker"));
    EXPECT_TRUE(Mentions(faults, "an icon is the icon font's hex code"));
    EXPECT_TRUE(Mentions(faults, "/children/Frame/components/Image/Sprite: Ui/Hud has no sprite Fram"));
    EXPECT_FALSE(Mentions(faults, "no style Panel"));
}

TEST_F(ScreenCheckTest, AScreenThatUsesOnlyTheThemesStylesPasses) {
    // The button names no style at all, and RectTransform is not a drawn widget; neither may count
    // as a fault.
    Write("templates/screens/Pause.json", R"({ "components": { "Canvas": {} }, "children": {
        "Back": { "components": { "RectTransform": { "Size": [300, 120] }, "Button": { "Label": "Back" } } } } })");
    EXPECT_TRUE(ScreenFaults().empty());
}

} // namespace
