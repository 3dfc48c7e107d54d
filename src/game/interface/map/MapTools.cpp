/*
 * Registers the map's authoring components and gives tools the rectangle's box, a snapshot's file
 * name and a place to store its size.
 */
#include "game/interface/map/MapTools.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace Game {

static const bool mapToolsRegistered = Engine::Register<MapLegendManager>() &&
                                       Engine::Register<WorldSpaceForMiniMap>() &&
                                       Engine::Register<SnapShotForMiniMap>();

Engine::Bounds WorldSpaceForMiniMap::GizmoBounds() const {
    Engine::Vec2 size{0};
    // The rectangle's width runs along x and its height along z; without a RectTransform both stay
    // 0.
    if (auto* rect = Get<Engine::Ui::RectTransform>()) size = rect->Size;
    return Engine::Bounds::FromCenter(GetTransform().Position(), {size.x, GizmoHeight, size.y});
}

std::string SnapShotForMiniMap::SnapshotName(const std::string& scene, int width, int height, const std::string& time) {
    return fmt::format("MapSnapshot_{}_{}x{}_{}.png", scene, width, height, time);
}

std::string SnapShotForMiniMap::CreateNewMinimapSnapshot(Engine::IVec2 size) {
    if (!Engine::World::Current().Find<WorldSpaceForMiniMap>()) {
        Engine::Log::Error("Not find world space!");
        return {};
    }
    // The size is stored only once the rectangle is found, so a failed call leaves the earlier one
    // in place.
    ResWidth = size.x;
    ResHeight = size.y;
    return {};
}

} // namespace Game
