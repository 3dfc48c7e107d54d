#pragma once
// The game's one yes/no question: a header, a message and two buttons over everything else. Asking pauses
// the game unless something else already holds it paused; answering runs the chosen action and lets the
// game go on again only when this panel was the one that stopped it. Every question reads the same way: its
// yes, the answer that does what the question offers, is the green button, and its no the grey one.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/framework/GameplayUtils.h"

#include <functional>
#include <string>

namespace Engine::Ui {
class Button;
class Image;
class Text;
} // namespace Engine::Ui

namespace Game::UI {

class UniversalYesNoPanel : public Engine::Component {
public:
    using Action = std::function<void()>;

    Engine::Color m_MasterColor{0.24f, 0.65f, 0.36f, 1}; ///< behind yes
    Engine::Color m_SlaveColor{0.29f, 0.33f, 0.39f, 1};  ///< behind no
    Engine::Ref<Engine::Ui::Image> m_MasterBackground;   ///< behind the yes button
    Engine::Ref<Engine::Ui::Image> m_SlaveBackground;    ///< behind the no button
    Engine::Ref<Engine::SceneObject> Content;            ///< the whole panel, shown while a question is open
    Engine::Ref<Engine::SceneObject> HeaderContent;
    Engine::Ref<Engine::Ui::Text> HeaderText;
    Engine::Ref<Engine::Ui::Text> MessageText;
    Engine::Ref<Engine::Ui::Button> YesButton;
    Engine::Ref<Engine::Ui::Button> NoButton;

    static void Describe(Engine::Fields& fields);
    /// The panel of the loaded scenes; null when none is loaded.
    static UniversalYesNoPanel* Instance();

    /// Asks; a second question while one is open replaces its texts and actions.
    void DisplayOffer(const std::string& header, const std::string& message, Action onYesAction, Action onNoAction = {},
                      bool disableYesBitton = false);
    void DisplayOffer(const std::string& message, Action onYesAction);
    /// Words the two buttons say what each answer does, for the question now open; the next question and
    /// its buttons read as authored again.
    void NameAnswers(const std::string& yes, const std::string& no);

    void YesClick();
    void NoClick();
    void HidePanel();

    bool IsShown() const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void Answer(bool yes);

    Action currentYesAction, currentNoAction;
    std::string authoredYes, authoredNo; ///< the buttons' own labels
    ScreenPause timeWasFrozen;
};

} // namespace Game::UI
