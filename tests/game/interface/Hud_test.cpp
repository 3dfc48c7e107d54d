#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/interface/hud/PlayerInfoDisplays.h"
#include "game/player/values/PlayerInfoManager.h"

using namespace Engine;
using namespace Game;
using Character::PlayerInfoManager;

namespace {

class HudTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject::Create("Managers").Add<PlayerInfoManager>();
    }
    PlayerIntInfoDisplay& Display(const char* prefix) {
        SceneObject& object = SceneObject::Create("Money");
        auto& text = object.Add<Ui::Text>();
        auto& display = object.Add<PlayerIntInfoDisplay>();
        display.InfoType = Character::PlayerInfoType::Money;
        display.TextLink = &text;
        display.m_Prefix = prefix;
        return display;
    }
    Testing::TemporaryProfile profile;
};

TEST_F(HudTest, AMoneyDisplayFollowsTheMoneyInTheShortFormatAndADestroyedOneIsLeftAlone) {
    PlayerInfoManager::SetMoney(500);
    PlayerIntInfoDisplay& display = Display("$");
    Frames(1);
    auto* text = display.TextLink.Get();
    EXPECT_EQ(text->Content, "$500") << "the value at the start";
    PlayerInfoManager::SetMoney(12'300);
    EXPECT_EQ(text->Content, "$12.3k");

    Destroy(display.Owner());
    Frames(1);
    PlayerInfoManager::SetMoney(40); // a destroyed display must not be called
    EXPECT_EQ(PlayerInfoManager::Money(), 40);
}

} // namespace
