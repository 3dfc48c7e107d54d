#pragma once
// The list of active quests: a row per quest with its title and current task, a button to mark it for the
// arrow, one to cancel it and one to open its full text. Also the toggle of the quest-target mark.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine::Ui {
class Text;
class Image;
class Button;
class CanvasGroup;
class RectTransform;
class Toggle;
} // namespace Engine::Ui

namespace Game {

class Qwest;
class GameEventManager;
class QwestTimerManager;

namespace UI {

class QwestUIRecord : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Text> m_Title, m_Info;
    Engine::Ref<Engine::Ui::RectTransform> m_LayoutElement;
    Engine::Ref<Engine::Ui::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::Ui::Image> m_TitleImage;
    Engine::Ref<Engine::Ui::Button> m_CancelButton, m_SelectButton, m_ShowFullInfoButton;
    Engine::Ref<Engine::Ui::RectTransform> m_FullInfoArrow;

    static void Describe(Engine::Fields& fields);
};

class QwestPanelManager : public Engine::Component {
public:
    struct QwestUIStruct {
        Engine::Ref<QwestUIRecord> QwestView;
        Game::Qwest* qwest = nullptr;
        bool showFullInfo = false;
    };

    float m_AnimationSpeed = 3;
    Engine::Color m_NormalTextColor{0, 0, 0, 1}, m_ActiveTextColor{1, 1, 1, 1};
    Engine::Color m_NormalColor{1, 1, 1, 1}, m_ActiveColor{1, 1, 1, 1};
    float m_NormalSize = 150, m_ActiveSize = 300; ///< reference pixels of a closed and an open row
    Engine::Ref<Engine::SceneObject> m_NoDataMessage;
    Engine::Ref<Engine::Transform> m_ContentHolder;
    Engine::Ref<QwestUIRecord> m_QwestViewObject;
    std::vector<QwestUIStruct> m_Records;

    static void Describe(Engine::Fields& fields);

    void Init();
    void CreateView();
    void CancelQwest(int index);
    void ActivateQwest(int index);
    void ToggleFullInfo(int index);
    const std::vector<QwestUIStruct>& Records() const { return m_Records; }

private:
    void OnEnable() override;
    void OnFrame() override;
    void Animate(QwestUIStruct& record, float t);
};

class QwestArrowToggle : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Toggle> Switch;
    static void Describe(Engine::Fields& fields);
    void Toggle(bool on);

private:
    void OnWake() override;
};

} // namespace UI
} // namespace Game
