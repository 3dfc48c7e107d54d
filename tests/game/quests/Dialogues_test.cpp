/*
 * Checks that a dialogue's typing ends with the dialogue. The manager types a line into its text
 * over several frames, so a line cut short must not go on into the closed panel or mix with the
 * next one. The test therefore ends a dialogue midway, lets time pass, and starts a second on the
 * same texts.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/framework/GameplayUtils.h"
#include "game/quests/DialogManager.h"

using namespace Game;

namespace {

/// A dialogue manager with its two texts and no menu around it.
class DialogueTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::SceneObject& panel = Engine::SceneObject::Create("Dialogue");
        dialogs = &panel.Add<DialogManager>();
        Engine::SceneObject& line = Engine::SceneObject::Create("Line", &panel.GetTransform());
        Engine::SceneObject& actor = Engine::SceneObject::Create("Actor", &panel.GetTransform());
        dialogs->DialogText = &line.Add<Engine::Ui::Text>();
        dialogs->ActorText = &actor.Add<Engine::Ui::Text>();
    }
    static Dialog Said(const char* name, const char* actor, const char* line) {
        Dialog dialog;
        dialog.DialogName = name;
        dialog.Replics.push_back({actor, line});
        return dialog;
    }
    const std::string& Shown() const { return dialogs->DialogText->Content; }
    Testing::TemporaryProfile profile; // pausing mutes the game's sound, a stored setting
    DialogManager* dialogs = nullptr;
};

TEST_F(DialogueTest, ADialogueEndedFromOutsideTypesNoFurtherAndTheNextOneTypesFromItsStart) {
    dialogs->StartDialog(Said("Greeting", "Nell", "Good evening, stranger"));
    Frames(3);
    // A copy, because the accessor returns a reference to the live text, which would later be
    // compared with itself.
    const std::string typed = Shown();
    ASSERT_FALSE(typed.empty());
    // Three frames must leave the line partly typed, as otherwise nothing would be left to cut
    // short.
    ASSERT_LT(typed.size(), std::string("Good evening, stranger").size());
    dialogs->ExitFromDialog();
    EXPECT_FALSE(dialogs->Showing());
    EXPECT_FALSE(GameplayUtils::OnPause()) << "the game runs again";
    Frames(30);
    EXPECT_EQ(Shown(), typed) << "nothing goes on typing the ended line";

    dialogs->StartDialog(Said("Warning", "Rook", "Mind the docks"));
    // Enough frames to type all 14 characters. If the first line were still being typed, its
    // letters would show up here.
    Frames(30);
    EXPECT_EQ(dialogs->ActorText->Content, "Rook");
    EXPECT_EQ(Shown(), "Mind the docks") << "the next dialogue is typed whole, by itself";
    dialogs->Continue();
    Frames(2);
    EXPECT_FALSE(dialogs->Showing()) << "one tap on its complete last line ends it";
}

} // namespace
