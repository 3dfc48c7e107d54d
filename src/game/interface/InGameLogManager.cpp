/*
 * Keeps two queues of coloured lines, those waiting and those on screen, and moves lines from one
 * to the other at a steady pace. RegisterNewMessage formats a line at once and queues it; OnFrame
 * drops expired lines, brings up at most one waiting line, trims the feed and redraws the text if
 * something changed. The instance registers itself on waking, which is how the static Post reaches
 * it; before that, or in a scene without a feed, posted lines are lost.
 */
#include "game/interface/InGameLogManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/framework/Registered.h"

#include <fmt/format.h>

namespace Game {

static const bool inGameLogManagerRegistered = Engine::Register<InGameLogManager>({.WakeOrder = -60});

namespace {

/// The kinds' own texts and colours.
const InGameLogManager::MessagePreset BuiltIn[] = {
    {MessageType::Money, "{0} money", {0.8f, 1, 0.8f}},
    {MessageType::HealthPack, "+{0}HP", {1, 0.8f, 0.8f}},
    {MessageType::Item, "{0}", {0.7f, 0.4f, 0.7f}},
    {MessageType::Bullets, "{0} ammo", {0.8f, 0.8f, 0.8f}},
    {MessageType::QuestItem, "{0}", {0.8f, 0.8f, 1}},
    {MessageType::QuestStart, "'{0}' starting.", {1, 1, 0.8f}},
    {MessageType::QuestFinished, "'{0}' complete!", {1, 1, 0.8f}},
    {MessageType::QuestFailed, "'{0}' failed!", {1, 0, 0}},
    {MessageType::SitInCar, "{0}", {1, 0.8f, 0.1f}},
    {MessageType::AddQuestTime, "+{0} seconds", {1, 0.5f, 0.5f}},
    {MessageType::RadioName, "{0}", {0, 0.5f, 1}},
    {MessageType::Enegry, "+{0} enegry", {1, 0.5f, 1}},
    {MessageType::Experience, "+{0} EXP", {0, 0.8f, 0}},
    {MessageType::Gems, "+{0} Gems", {1, 1, 1}},
    {MessageType::Collect, "+{0}", {1, 1, 1}},
    {MessageType::NegativeMoney, "{0} money", {1, 0, 0}},
};

// Rounds each channel to the nearest byte after clamping it to 0..1, so 0.8 gives 204.5, cut to
// 204, and {0.8, 1, 0.8} becomes "#CCFFCC". Alpha is dropped.
std::string Hex(Engine::Color c) {
    auto byte = [](float v) { return int(Engine::Math::Clamp01(v) * 255 + 0.5f); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

} // namespace

void InGameLogManager::MessagePreset::Describe(Engine::Fields& fields) {
    fields.Add("Type", &MessagePreset::Type).Add("Text", &MessagePreset::Text).Add("Color", &MessagePreset::Color);
}

void InGameLogManager::Describe(Engine::Fields& fields) {
    fields.Add("Presets", &InGameLogManager::Presets)
        .Add("Feed", &InGameLogManager::Feed)
        .Add("MaxMessageCount", &InGameLogManager::MaxMessageCount)
        .Add("StartedShowTime", &InGameLogManager::StartedShowTime)
        .Add("MessageLifeTime", &InGameLogManager::MessageLifeTime);
}

InGameLogManager* InGameLogManager::Instance() { return Registered<InGameLogManager>().Get(); }

void InGameLogManager::Post(MessageType messageType, std::string_view specificString) {
    if (InGameLogManager* feed = Instance()) feed->RegisterNewMessage(messageType, specificString);
}

void InGameLogManager::OnWake() { Registered<InGameLogManager>() = this; }

void InGameLogManager::OnDestroy() {
    // Clears the registration only while it still names this object, so that a feed which woke
    // later and took its place stays reachable.
    if (Registered<InGameLogManager>().Get() == this) Registered<InGameLogManager>().Reset();
}

// The first authored preset of a kind wins over the built-in one. The built-in table covers every
// member of MessageType, so the plain white fallback serves only a value outside the enum.
InGameLogManager::MessagePreset InGameLogManager::PresetOf(MessageType type) const {
    for (const MessagePreset& authored : Presets)
        if (authored.Type == type) return authored;
    for (const MessagePreset& own : BuiltIn)
        if (own.Type == type) return own;
    return {type, "{0}", {1, 1, 1, 1}};
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, std::string_view specificString) {
    MessagePreset preset = PresetOf(messageType);
    std::string text = preset.Text;
    // Only the first "{0}" is filled; a preset without one shows its text alone and the detail is
    // dropped.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, specificString);
    messageStack.push_back({"<color=" + Hex(preset.Color) + ">" + text + "</color>", 0});
    // A long spell with the feed hidden keeps only the newest lines.
    while (messageStack.size() > MaxWaiting) messageStack.pop_front();
}

bool InGameLogManager::LogFree() const { return Engine::Time::Now() > lastMessageShowedTime + StartedShowTime; }

bool InGameLogManager::Visible() const { return !Feed || Feed->Owner().ActiveInHierarchy(); }

void InGameLogManager::OnFrame() {
    // A hidden feed stops here, so nothing comes up or expires. Game time that passes meanwhile
    // still counts, so old lines may go on the first visible frame.
    if (!Visible()) return;
    double now = Engine::Time::Now();
    bool changed = false;
    // Lines are added in the order they come up, so the front one is the oldest and the loop can
    // stop at the first that is still young enough.
    while (!showedMessage.empty() && now - showedMessage.front().ShownAt >= MessageLifeTime) {
        showedMessage.pop_front();
        changed = true;
    }
    if (!messageStack.empty() && LogFree()) {
        Line line = std::move(messageStack.front());
        messageStack.pop_front();
        // A line's life is counted from here, not from when it was posted. Two lines posted
        // together at 10 s on a free feed come up at 10 s and just after 10.4 s, and the first
        // goes at 14 s.
        line.ShownAt = now;
        showedMessage.push_back(std::move(line));
        lastMessageShowedTime = now;
        changed = true;
    }
    // The floor of 1 keeps a count of zero or less from popping an empty queue. With the default
    // 4, the fourth line pushes out the first and three stay.
    if (int(showedMessage.size()) >= std::max(1, MaxMessageCount)) {
        showedMessage.pop_front();
        changed = true;
    }
    if (changed) Show();
}

std::vector<std::string> InGameLogManager::Lines() const {
    std::vector<std::string> lines;
    for (const Line& line : showedMessage) lines.push_back(line.Text);
    for (const Line& line : messageStack) lines.push_back(line.Text);
    return lines;
}

void InGameLogManager::Show() {
    if (!Feed) return;
    std::string text;
    for (const Line& line : showedMessage) text += (text.empty() ? "" : "\n") + line.Text;
    Feed->SetText(text);
}

} // namespace Game
