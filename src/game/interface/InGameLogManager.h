#pragma once
// The message feed: short coloured lines ("Taxi", a station's name, gems gained) that appear one under the
// other and fade after a few seconds. Each kind of message has a preset text with a "{0}" for its detail.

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
    SitInCar = 8,
    RadioName = 10,
    Enegry = 11,
    Collect = 12,
    Gems = 13,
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

    std::vector<MessagePreset> Presets;
    Engine::Ref<Engine::Ui::Text> Feed; ///< shows the lines, newest last
    int MaxLines = 4;
    float LineLifetime = 4; ///< seconds of real time a line stays

    static void Describe(Engine::Fields& fields);

    /// The registered feed; null when the scene has none.
    static InGameLogManager* Instance();

    /// Formats the kind's preset with the detail, in the kind's colour, as a new line of the feed.
    void RegisterNewMessage(MessageType messageType, std::string_view specificString);
    const std::deque<std::string>& Lines() const { return lines_; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    void Show();

    std::deque<std::string> lines_;
    std::deque<double> shownAt_;
};

} // namespace Game
