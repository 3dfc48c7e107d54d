// The developer check for screens: every component names a known widget type, every style a screen
// asks for is in the theme and every sprite is in its sheet, so that a typo shows in the check rather than as a plain
// grey box.

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/JsonFull.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/Theme.h"

#include <fmt/format.h>

namespace Engine::Ui {

namespace {

// A sprite named in a sheet that does not have it would draw nothing.
void CheckSprite(const Json& fields, const std::string& place, std::vector<std::string>& faults) {
    if (!fields.is_object() || !fields.contains("Sprite") || !fields["Sprite"].is_string()) return;
    const Json& sheet = fields.contains("Sheet") ? fields["Sheet"] : Json();
    if (!sheet.is_object() || !sheet.contains("asset") || !sheet["asset"].is_string()) return;
    const auto* loaded = Assets::Load<SpriteSheet>(sheet["asset"].get<std::string>());
    std::string sprite = fields["Sprite"].get<std::string>();
    if (loaded && !loaded->Find(sprite))
        faults.push_back(place + "/Sprite: " + sheet["asset"].get<std::string>() + " has no sprite " + sprite);
}

void CheckObject(const Json& definition, const std::string& where, const Theme* theme,
                 std::vector<std::string>& faults) {
    if (!definition.is_object()) return;
    if (auto components = definition.find("components"); components != definition.end() && components->is_object())
        for (auto& [type, fields] : components->items()) {
            std::string place = where + "/components/" + type;
            if (!ComponentTypes::Find(type)) faults.push_back(place + ": no widget type " + type);
            auto style = fields.is_object() ? fields.find("Style") : fields.end();
            if (theme && fields.is_object() && style != fields.end() && style->is_string() &&
                !style->get<std::string>().empty() && !theme->HasStyle(style->get<std::string>()))
                faults.push_back(place + "/Style: the theme has no style " + style->get<std::string>());
            CheckSprite(fields, place, faults);
        }
    if (auto children = definition.find("children"); children != definition.end() && children->is_object())
        for (auto& [name, child] : children->items()) CheckObject(child, where + "/children/" + name, theme, faults);
}

std::vector<std::string> CheckScreens() {
    std::vector<std::string> faults;
    const Theme* theme = Assets::Load<Theme>(Theme::AssetPath);
    if (!theme) faults.push_back(fmt::format("{}.json: the interface has no theme", Theme::AssetPath));
    for (const std::string& name : Templates::Names()) {
        if (name.rfind("screens/", 0) != 0) continue;
        std::string error;
        const Json* resolved = Templates::Resolved(name, &error);
        if (!resolved) {
            faults.push_back(error);
            continue;
        }
        CheckObject(*resolved, "templates/" + name + ".json: ", theme, faults);
    }
    return faults;
}

const bool screenChecksAdded = (Assets::AddChecker("screens", CheckScreens), true);

} // namespace
} // namespace Engine::Ui
