#pragma once
// Authoring helpers of the city map. The map's rectangle carries WorldSpaceForMiniMap, so that tools can find
// it and show it; the snapshot tool is how a map picture is taken from the scene by hand, which the running
// game never does (the build bakes the city's picture from the city's own plan instead). The legend has no
// behaviour yet: it only marks where a legend panel belongs.

#include "engine/core/Bounds.h"
#include "engine/scene/Component.h"

#include <string>

namespace Game {

class MapLegendManager : public Engine::Component {};

class WorldSpaceForMiniMap : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("GizmoColor", &WorldSpaceForMiniMap::GizmoColor); }

    static constexpr float GizmoHeight = 2; ///< metres: the box that shows the rectangle in tools

    Engine::Color GizmoColor{1, 1, 1, 0.75f};

    /// The box that tools draw for the rectangle: its place, its size in metres, GizmoHeight tall.
    Engine::Bounds GizmoBounds() const;
};

class SnapShotForMiniMap : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("ResWidth", &SnapShotForMiniMap::ResWidth).Add("ResHeight", &SnapShotForMiniMap::ResHeight);
    }

    static inline int msaa = 1;
    int ResWidth = 1024, ResHeight = 1024; ///< pixels of a snapshot

    /// "MapSnapshot_{scene}_{width}x{height}_{yyyy-MM-dd_HH-mm-ss}.png"
    static std::string SnapshotName(const std::string& scene, int width, int height, const std::string& time);
    /// Takes a snapshot of the map's rectangle for a tool and gives its file name. The game itself renders
    /// nothing here and gives an empty name; without the rectangle it fails with "Not find world space!".
    std::string CreateNewMinimapSnapshot(Engine::IVec2 size);
};

} // namespace Game
