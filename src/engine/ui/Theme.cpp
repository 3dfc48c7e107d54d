/*
 * Looks up the names that widgets carry in the loaded theme, with a fallback for each name that is
 * missing.
 */
#include "engine/ui/Theme.h"

namespace Engine::Ui {

static const bool themeRegistered = RegisterAsset<Theme>();

const WidgetStyle& Theme::Style(const std::string& name) const {
    static const WidgetStyle plain;
    auto found = Styles.find(name);
    return found == Styles.end() ? plain : found->second;
}

// An unlisted role comes back as the argument itself, so the caller's string must outlive the
// result.
const std::string& Theme::FontFile(const std::string& role) const {
    auto found = Fonts.find(role);
    return found == Fonts.end() ? role : found->second;
}

const Theme& Theme::Current() {
    if (auto* theme = Assets::Load<Theme>(AssetPath)) return *theme;
    static const Theme plain;
    return plain;
}

} // namespace Engine::Ui
