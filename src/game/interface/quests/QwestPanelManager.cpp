/*
 * Lists the active quests and lets the player mark, cancel or expand them. Init throws away rows
 * and records and CreateView builds both from the hub's list, binding each button to a row index
 * that the click methods look up in m_Records. Marking and expanding only change state: OnFrame
 * eases every row towards the look for that state, so no rebuild is needed. Cancelling does
 * rebuild, since the list behind the indices may have changed. QwestArrowToggle ties a switch to
 * the stored arrow setting.
 */
#include "game/interface/quests/QwestPanelManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/quests/BaseTask.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestTimerManager.h"

#include <algorithm>
#include <cctype>

namespace Game::UI {

static const bool qwestPanelManagerRegistered =
    Engine::Register<QwestUIRecord>() && Engine::Register<QwestPanelManager>() && Engine::Register<QwestArrowToggle>();

namespace {
std::string Upper(std::string text) {
    // The cast matters: passing a negative char to std::toupper is undefined behaviour, and char
    // may be signed.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

void QwestUIRecord::Describe(Engine::Fields& fields) {
    fields.Add("m_Title", &QwestUIRecord::m_Title)
        .Add("m_Info", &QwestUIRecord::m_Info)
        .Add("m_LayoutElement", &QwestUIRecord::m_LayoutElement)
        .Add("m_CanvasGroup", &QwestUIRecord::m_CanvasGroup)
        .Add("m_TitleImage", &QwestUIRecord::m_TitleImage)
        .Add("m_CancelButton", &QwestUIRecord::m_CancelButton)
        .Add("m_SelectButton", &QwestUIRecord::m_SelectButton)
        .Add("m_ShowFullInfoButton", &QwestUIRecord::m_ShowFullInfoButton)
        .Add("m_FullInfoArrow", &QwestUIRecord::m_FullInfoArrow);
}

void QwestPanelManager::Describe(Engine::Fields& fields) {
    fields.Add("m_AnimationSpeed", &QwestPanelManager::m_AnimationSpeed)
        .Add("m_NormalTextColor", &QwestPanelManager::m_NormalTextColor)
        .Add("m_ActiveTextColor", &QwestPanelManager::m_ActiveTextColor)
        .Add("m_NormalColor", &QwestPanelManager::m_NormalColor)
        .Add("m_ActiveColor", &QwestPanelManager::m_ActiveColor)
        .Add("m_NormalSize", &QwestPanelManager::m_NormalSize)
        .Add("m_ActiveSize", &QwestPanelManager::m_ActiveSize)
        .Add("m_NoDataMessage", &QwestPanelManager::m_NoDataMessage)
        .Add("m_ContentHolder", &QwestPanelManager::m_ContentHolder)
        .Add("m_QwestViewObject", &QwestPanelManager::m_QwestViewObject);
}

void QwestPanelManager::OnEnable() { Init(); }

void QwestPanelManager::Init() {
    // Records go together with their rows, so OnFrame and late clicks find nothing from the old
    // list. This also forgets which rows were open; a rebuilt list starts closed.
    m_Records.clear();
    if (Engine::Transform* content = m_ContentHolder.Get())
        for (size_t i = 0; i < content->Owner().ChildCount(); ++i) Engine::Destroy(content->Owner().ChildObject(i));
    GameEventManager* hub = GameEventManager::Instance();
    bool none = !hub || hub->ActiveQwests.empty();
    if (m_NoDataMessage) m_NoDataMessage->SetActive(none);
    if (!none) CreateView();
}

// Takes a snapshot: title and task text are written once here and stay as they are until the next
// Init.
void QwestPanelManager::CreateView() {
    GameEventManager* hub = GameEventManager::Instance();
    QwestUIRecord* prefab = m_QwestViewObject.Get();
    if (!hub || !prefab || !m_ContentHolder) return;
    for (size_t i = 0; i < hub->ActiveQwests.size(); ++i) {
        Qwest* qwest = hub->ActiveQwests[i];
        Engine::SceneObject& row = Engine::Instantiate(prefab->Owner(), m_ContentHolder.Get());
        row.SetActive(true);
        QwestUIRecord* view = row.Get<QwestUIRecord>();
        if (!view) continue;
        // The index is a position in ActiveQwests, but the click methods use it in m_Records, so
        // the two have to be filled in the same order.
        int index = int(i);
        // The handlers hold a reference they can test rather than a bare pointer, so a click does
        // nothing once the panel is gone.
        Engine::Ref<QwestPanelManager> self(this);
        auto bind = [&](Engine::Ref<Engine::Ui::Button>& button, void (QwestPanelManager::*operation)(int)) {
            // The inner lambda copies what it needs because it runs on a later click, when the
            // locals of this iteration no longer exist.
            if (button)
                button->Clicked.Add(*this, [self, operation, index] {
                    if (QwestPanelManager* panel = self.Get()) (panel->*operation)(index);
                });
        };
        bind(view->m_CancelButton, &QwestPanelManager::CancelQwest);
        bind(view->m_SelectButton, &QwestPanelManager::ActivateQwest);
        bind(view->m_ShowFullInfoButton, &QwestPanelManager::ToggleFullInfo);
        if (view->m_Title) view->m_Title->SetText(Upper(qwest->QwestTitle));
        BaseTask* task = qwest->GetCurrentTask();
        // A quest without a current task gets an empty text, which replaces the template's
        // placeholder.
        if (view->m_Info) view->m_Info->SetText(Upper(task ? task->TaskStatus() : std::string()));
        m_Records.push_back({view, qwest, false});
    }
}

// Moves each property a fraction t of the way that remains, so the motion starts fast and slows
// near its end. Opening a row with t = 0.05 takes its height from 150 to 157.5, then to about
// 164.6, towards 300.
void QwestPanelManager::Animate(QwestUIStruct& record, float t) {
    QwestUIRecord* view = record.QwestView.Get();
    if (!view) return;
    GameEventManager* hub = GameEventManager::Instance();
    bool selected = hub && hub->MarkedQwest == record.qwest;
    // Only the marked quest offers its cancel button, so another quest has to be selected before
    // it can be cancelled.
    if (view->m_CancelButton) view->m_CancelButton->Owner().SetActive(selected);
    if (Engine::Ui::Image* image = view->m_TitleImage.Get())
        image->Colour =
            Engine::Lerp(image->Colour.value_or(m_NormalColor), selected ? m_ActiveColor : m_NormalColor, t);
    if (Engine::Ui::Text* title = view->m_Title.Get())
        title->Colour = Engine::Lerp(title->Colour.value_or(m_NormalTextColor),
                                     selected ? m_ActiveTextColor : m_NormalTextColor, t);
    bool open = record.showFullInfo;
    if (Engine::Ui::CanvasGroup* group = view->m_CanvasGroup.Get())
        group->Alpha = Engine::Math::Lerp(group->Alpha, open ? 1.0f : 0.0f, t);
    if (Engine::Ui::RectTransform* rect = view->m_LayoutElement.Get())
        rect->Size.y = Engine::Math::Lerp(rect->Size.y, open ? m_ActiveSize : m_NormalSize, t);
    if (Engine::Ui::RectTransform* arrow = view->m_FullInfoArrow.Get())
        arrow->Rotation = Engine::Math::Lerp(arrow->Rotation, open ? 0.0f : 180.0f, t);
}

void QwestPanelManager::OnFrame() {
    // Unscaled time keeps the rows moving while the game's time is stopped. At speed 3 a frame of
    // 1/60 s gives t = 0.05; a half-second hitch would give 1.5, and the clamp to 1 lands on the
    // target instead of overshooting.
    float t = Engine::Math::Clamp01(Engine::Time::UnscaledDelta() * m_AnimationSpeed);
    for (QwestUIStruct& record : m_Records) Animate(record, t);
}

void QwestPanelManager::CancelQwest(int index) {
    if (index < 0 || size_t(index) >= m_Records.size()) return;
    Qwest* qwest = m_Records[size_t(index)].qwest;
    GameEventManager* hub = GameEventManager::Instance();
    // Rows can be older than the hub's list, so a quest that has since ended is not failed a
    // second time.
    if (!qwest || !hub || !hub->IsActive(*qwest)) return;
    // The timer is told while the hub still counts the quest as active, before QwestFailed changes
    // its state.
    if (QwestTimerManager* timer = QwestTimerManager::Find()) timer->QwestCanceled(*qwest);
    hub->QwestFailed(*qwest);
    // Rebuilding binds the buttons to fresh indices. If the first of three quests has left the
    // list, the former rows 1 and 2 become 0 and 1.
    Init();
}

// The click is ignored while the hub does not allow choosing a task.
void QwestPanelManager::ActivateQwest(int index) {
    GameEventManager* hub = GameEventManager::Instance();
    if (!hub || !hub->TaskSelectionAvailable() || index < 0 || size_t(index) >= m_Records.size()) return;
    // The mark is set before the refresh so that the arrow is updated for the new quest. Animate
    // compares against the same field, so the row highlight and cancel button follow on the next
    // frame.
    hub->MarkedQwest = m_Records[size_t(index)].qwest;
    hub->RefreshQwestArrow();
}

// Flips only the goal state; Animate then eases the height, text opacity and arrow towards it.
void QwestPanelManager::ToggleFullInfo(int index) {
    if (index >= 0 && size_t(index) < m_Records.size()) m_Records[size_t(index)].showFullInfo ^= true;
}

void QwestArrowToggle::Describe(Engine::Fields& fields) { fields.Add("Switch", &QwestArrowToggle::Switch); }

void QwestArrowToggle::OnWake() {
    if (Engine::Ui::Toggle* toggle = Switch.Get()) {
        // The stored setting goes in before the handler is attached, so loading it cannot come
        // back through Toggle as if the player had changed it.
        toggle->Set(QwestProfile::QwestArrow());
        toggle->Changed.Add(*this, [this](bool on) { Toggle(on); });
    }
}

void QwestArrowToggle::Toggle(bool on) {
    // The setting is stored before the refresh and also when there is no hub, so a change made
    // without one is still kept.
    QwestProfile::SetQwestArrow(on);
    if (GameEventManager* hub = GameEventManager::Instance()) hub->RefreshQwestArrow();
}

} // namespace Game::UI
