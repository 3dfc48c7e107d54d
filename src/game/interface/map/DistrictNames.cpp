/*
 * Writes the district names over the map and moves them off icons and one another. OnWake loads
 * the city description once, copies the label template for each district and keeps the copy with
 * its anchor point and outline in names_. OnLateUpdate then projects each point through the map's
 * camera, looks for a freer place if the name would be covered, and switches the label on or off.
 * Places and sizes are compared as shares of the view, from 0 to 1, and go into the label's
 * anchors in that form.
 */
#include "game/interface/map/DistrictNames.h"

#include "art/city/CityDescription.h"
#include "art/city/Geometry2D.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interface/map/MarkForMiniMap.h"
#include "game/interface/map/MiniMap.h"

#include <algorithm>
#include <cctype>

namespace Game {

static const bool districtNamesRegistered = Engine::Register<DistrictNames>();

void DistrictNames::Describe(Engine::Fields& fields) {
    fields.Add("Label", &DistrictNames::Label)
        .Add("View", &DistrictNames::View)
        .Add("City", &DistrictNames::City)
        .Add("EdgeMargin", &DistrictNames::EdgeMargin);
}

// A space goes only between a small letter and a capital after it, so "OldTown" becomes "OLD
// TOWN", while a run of capitals stays together.
std::string DistrictNames::Shown(std::string_view name) {
    std::string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char can hold.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) shown += ' ';
        shown += char(std::toupper(c));
    }
    return shown;
}

// Finds the inner point farthest from the outline's nearest edge, which leaves a name the most
// room and, unlike an average of the corners, does not fall outside a bent district. If no sample
// lies inside, the middle of the box is returned.
Engine::Vec2 DistrictNames::RoomiestPoint(const std::vector<Engine::Vec2>& area) {
    if (area.empty()) return Engine::Vec2(0);
    Engine::Vec2 low = area.front(), high = area.front();
    for (Engine::Vec2 p : area) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // A coarse search over the outline's box, then a finer one round the best point found.
    Engine::Vec2 best = (low + high) * 0.5f;
    // Below any distance, so the first sample inside is accepted even if it lies on the edge.
    float room = -1;
    Engine::Vec2 step = (high - low) / 24.0f;
    for (int pass = 0; pass < 2; ++pass) {
        const Engine::Vec2 from = pass == 0 ? low : best - step, to = pass == 0 ? high : best + step;
        // For a box 240 wide the first pass steps by 10; the second searches 10 to either side of
        // the best point in steps of about 0.83.
        const Engine::Vec2 stride = pass == 0 ? step : step / 12.0f;
        for (float x = from.x; x <= to.x; x += stride.x)
            for (float z = from.y; z <= to.y; z += stride.y) {
                const Engine::Vec2 p{x, z};
                if (!Art::City::PointInPolygon(p, area)) continue;
                const float d = Art::City::DistanceToPolygonEdge(p, area);
                if (d > room) room = d, best = p;
            }
    }
    return best;
}

void DistrictNames::OnWake() {
    if (!Label) return;
    // The template only serves to be copied. The copies are switched on by OnLateUpdate once they
    // have a place.
    Label->SetActive(false);
    Art::City::CityDescription city;
    // On failure names_ stays empty, and the frame step has no labels to handle.
    if (!Art::City::CityDescription::Load(City, city)) {
        Engine::Log::Error("map: no city description '{}' to name the districts from", City);
        return;
    }
    for (const Art::City::DistrictDescription& district : city.Districts) {
        Engine::SceneObject& label = Engine::Instantiate(*Label, &GetTransform());
        label.SetName(district.Name);
        if (auto* text = label.GetInChildren<Engine::Ui::Text>(true)) text->SetText(Shown(district.Name));
        names_.push_back({district.Name, RoomiestPoint(district.Area), district.Area, &label});
    }
}

std::vector<std::pair<Engine::Vec2, Engine::Vec2>> DistrictNames::IconBoxes(const Engine::Camera& camera) const {
    std::vector<std::pair<Engine::Vec2, Engine::Vec2>> boxes;
    const float across = 2 * camera.OrthographicSize;
    for (MarkForMiniMap* mark : Engine::World::Current().FindAll<MarkForMiniMap>()) {
        const Engine::SceneObject* icon = mark->Icon();
        // Icons that are off or fully transparent take up no room, so they must not push names
        // aside.
        if (!icon || !icon->ActiveInHierarchy() || mark->IconColor().a <= 0) continue;
        // The icons' shapes fill about 0.85 of their square picture.
        const float half = 0.5f * 0.85f * MarkForMiniMap::IconPictureSize * icon->GetTransform().LocalScale().x;
        const Engine::Vec3 at = camera.WorldToViewportPoint(icon->GetTransform().Position());
        // Dividing world units by the view's span gives a share of the view: a half size of 5
        // across 200 units is 0.025. The same span serves both axes, which fits a square view.
        boxes.push_back({{at.x, at.y}, Engine::Vec2(half / across)});
    }
    return boxes;
}

void DistrictNames::OnLateUpdate() {
    MiniMap* map = MiniMap::Instance();
    const Engine::Camera* camera = map ? map->MiniMapCamera.Get() : nullptr;
    const Engine::Vec2 viewPixels = View ? View->ScreenRect().Size() : Engine::Vec2(0);
    // Without a map, a camera or a view with some size, the placing below is skipped and shown
    // stays false, which hides the names.
    const bool drawn = camera && viewPixels.x > 0 && viewPixels.y > 0;
    using Box = std::pair<Engine::Vec2, Engine::Vec2>; // centre and half size, of the view
    std::vector<Box> taken;
    if (drawn) taken = IconBoxes(*camera);
    // How much of the view a name at `centre` would share with what is already there.
    auto covered = [&taken](Engine::Vec2 centre, Engine::Vec2 half) {
        float shared = 0;
        for (const Box& box : taken) {
            // On each axis this is the distance between centres less both half sizes, so it is
            // negative where the boxes overlap. They truly overlap only if both axes are negative,
            // and the product is then positive: -0.02 by -0.01 adds 0.0002.
            const Engine::Vec2 gap = glm::abs(centre - box.first) - half - box.second;
            if (gap.x < 0 && gap.y < 0) shared += gap.x * gap.y;
        }
        return shared;
    };
    // Where the names may step to when their own place is covered, nearest first: by half lines up and down and
    // by quarter names aside, as far as two names across and five lines up or down.
    static const std::vector<Engine::Vec2> steps = [] {
        std::vector<Engine::Vec2> all;
        for (int across = -8; across <= 8; ++across)
            for (int up = -10; up <= 10; ++up)
                if (across || up) all.push_back({float(across) * 0.25f, float(up) * 0.5f});
        // A whole name aside costs as much as two lines up or down, so a quarter name ranks with
        // half a line. The stable sort keeps equal steps in the order they were built.
        std::stable_sort(all.begin(), all.end(), [](Engine::Vec2 a, Engine::Vec2 b) {
            return std::abs(a.x) * 2 + std::abs(a.y) < std::abs(b.x) * 2 + std::abs(b.y);
        });
        return all;
    }();
    for (Name& name : names_) {
        if (!name.Label) continue;
        auto* rect = name.Label->Get<Engine::Ui::RectTransform>();
        bool shown = false;
        if (drawn && rect) {
            const Engine::Vec3 at = camera->WorldToViewportPoint({name.At.x, map->PlaneHeight(), name.At.y});
            auto inView = [this](Engine::Vec2 p) {
                return p.x > EdgeMargin.x && p.x < 1 - EdgeMargin.x && p.y > EdgeMargin.y && p.y < 1 - EdgeMargin.y;
            };
            // Decided by the district's own point and not by the place found later, so moving a
            // name cannot bring in a district whose point is outside the view.
            shown = inView({at.x, at.y});
            // Half the words' size as last drawn, with room for the halo; a line is its whole height.
            const auto* text = name.Label->GetInChildren<Engine::Ui::Text>(true);
            // For words 120 by 20 pixels in a view 600 pixels square, this gives 63 and 13 pixels,
            // or about 0.105 and 0.022 of the view.
            const Engine::Vec2 half = ((text ? text->Layout().Extent() * 0.5f : Engine::Vec2(0)) + 3.0f) / viewPixels;
            const Engine::Vec3 eye = camera->GetTransform().Position();
            auto inDistrict = [&](Engine::Vec2 p) {
                // Turns a place in the view back into ground coordinates: the middle, 0.5, is the
                // camera's position, and with an orthographic size of 100 a place at 0.75 lies 50
                // units farther on. This holds only while the view's axes run along the world's x
                // and z.
                const Engine::Vec2 ground = Engine::Vec2(eye.x, eye.z) + (p - 0.5f) * (2 * camera->OrthographicSize);
                return Art::City::PointInPolygon(ground, name.Area);
            };
            // The nearest place that covers nothing, else the one that covers least.
            Engine::Vec2 place{at.x, at.y};
            float least = covered(place, half);
            const Engine::Vec2 from = place;
            // The search ends at the first place that covers nothing, and since the steps are
            // sorted, that is the nearest one. If none is free, the strict comparison below keeps
            // the nearer of two equally covered places.
            for (auto step = steps.begin(); least > 0 && step != steps.end(); ++step) {
                const Engine::Vec2 moved = from + *step * Engine::Vec2(2 * half.x, 2 * half.y);
                if (!inView(moved) || !inDistrict(moved)) continue;
                if (const float shared = covered(moved, half); shared < least) {
                    least = shared;
                    place = moved;
                }
            }
            if (shown) {
                rect->AnchorMin = rect->AnchorMax = place;
                // Names placed later in this frame avoid this one, so earlier districts have first
                // choice. Hidden names claim no room.
                taken.push_back({place, half});
            }
        }
        // Compared first, so the label is switched only when its state changes.
        if (name.Label->ActiveSelf() != shown) name.Label->SetActive(shown);
    }
}

} // namespace Game
