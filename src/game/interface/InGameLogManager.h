#pragma once
// The message feed: short coloured lines ("Taxi", a station's name, gems gained) that come up one after another,
// a moment apart, and go after a while. Each kind of message has a preset text with a "{0}" for its detail and a
// colour; lines wait while the head-up display is hidden, and at most a few stay on screen.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Ui {
class Text;
}

namespace Game {

enum class MessageType {
    Money = 0,
    HealthPack = 1,
    Item = 2,
    Bullets = 3,
    QuestItem = 4,
    QuestStart = 5,
    QuestFinished = 6,
    QuestFailed = 7,
    SitInCar = 8,
    AddQuestTime = 9,
    RadioName = 10,
    Enegry = 11,
    Experience = 12,
    Gems = 13,
    Collect = 14,
    NegativeMoney = 15
};

class InGameLogManager : public Engine::Component {
public:
    struct MessagePreset {
        MessageType Type = MessageType::SitInCar;
        std::string Text = "{0}";
        Engine::Color Color{1, 1, 1, 1};
        static void Describe(Engine::Fields& fields);
    };

    /// Lines kept waiting at most; older waiting lines give way to newer ones.
    static constexpr size_t MaxWaiting = 100;

    /// Authored presets replace the built-in one of their kind. The head-up display's own put the station's icon
    /// before its line (a vehicle's line brings the icon of its kind), keep the colours to the game's palette (the
    /// plain blue of a station's name is lost against the street), and write "gems" small, as the shop and the
    /// mission cards do.
    std::vector<MessagePreset> Presets;
    Engine::Ref<Engine::Ui::Text> Feed; ///< shows the lines, newest last; hidden, the feed waits
    int MaxMessageCount = 4;            ///< on reaching it the oldest line goes, so one fewer stays
    float StartedShowTime = 0.4f;       ///< seconds of game time between two lines coming up
    float MessageLifeTime = 4;          ///< seconds of game time a line stays

    static void Describe(Engine::Fields& fields);

    /// The registered feed; null when the scene has none.
    static InGameLogManager* Instance();

    /// Queues a line in the kind's preset text and colour.
    void RegisterNewMessage(MessageType messageType, std::string_view specificString);
    /// Queues a line on the registered feed; a scene without one shows nothing.
    static void Post(MessageType messageType, std::string_view specificString);
    /// True when a line posted now would come up at once.
    bool LogFree() const;
    /// The lines held, shown ones first, then those waiting, oldest first.
    std::vector<std::string> Lines() const;
    size_t ShownCount() const { return showedMessage.size(); }
    size_t WaitingCount() const { return messageStack.size(); }

private:
    struct Line {
        std::string Text;
        double ShownAt = 0;
    };
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    bool Visible() const;
    MessagePreset PresetOf(MessageType type) const;
    void Show();

    std::deque<Line> messageStack, showedMessage;
    double lastMessageShowedTime = -1e9;
};

} // namespace Game
