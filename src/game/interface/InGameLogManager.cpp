#include "game/interface/InGameLogManager.h"

#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/framework/Registered.h"

#include <fmt/format.h>

namespace Game {

static const bool registered = Engine::Register<InGameLogManager>({.WakeOrder = -60});

void InGameLogManager::MessagePreset::Describe(Engine::Fields& fields) {
    fields.Add("Type", &MessagePreset::Type).Add("Text", &MessagePreset::Text).Add("Color", &MessagePreset::Color);
}

void InGameLogManager::Describe(Engine::Fields& fields) {
    fields.Add("Presets", &InGameLogManager::Presets)
        .Add("Feed", &InGameLogManager::Feed)
        .Add("MaxLines", &InGameLogManager::MaxLines)
        .Add("LineLifetime", &InGameLogManager::LineLifetime);
}

InGameLogManager* InGameLogManager::Instance() { return Registered<InGameLogManager>().Get(); }

void InGameLogManager::OnWake() { Registered<InGameLogManager>() = this; }

void InGameLogManager::OnDestroy() {
    if (Registered<InGameLogManager>().Get() == this) Registered<InGameLogManager>().Reset();
}

namespace {
std::string Hex(Engine::Color c) {
    auto byte = [](float v) { return int(Engine::Math::Clamp01(v) * 255 + 0.5f); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}
} // namespace

void InGameLogManager::RegisterNewMessage(MessageType messageType, std::string_view specificString) {
    const MessagePreset* preset = nullptr;
    for (const MessagePreset& candidate : Presets)
        if (candidate.Type == messageType) preset = &candidate;
    std::string text = preset ? preset->Text : std::string("{0}");
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, specificString);
    Engine::Color colour = preset ? preset->Color : Engine::Color{1, 1, 1, 1};
    lines_.push_back("<color=" + Hex(colour) + ">" + text + "</color>");
    shownAt_.push_back(Engine::Time::Real());
    while (int(lines_.size()) > std::max(1, MaxLines)) {
        lines_.pop_front();
        shownAt_.pop_front();
    }
    Show();
}

void InGameLogManager::OnFrame() {
    bool changed = false;
    while (!shownAt_.empty() && Engine::Time::Real() - shownAt_.front() > LineLifetime) {
        lines_.pop_front();
        shownAt_.pop_front();
        changed = true;
    }
    if (changed) Show();
}

void InGameLogManager::Show() {
    if (!Feed) return;
    std::string text;
    for (const std::string& line : lines_) text += (text.empty() ? "" : "\n") + line;
    Feed->SetText(text);
}

} // namespace Game
