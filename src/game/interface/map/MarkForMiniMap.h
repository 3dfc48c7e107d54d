#pragma once
// A mark on the city map: a flat icon that lies over the map's picture at its owner's x and z, and, for a mark
// beyond the mini-map's range, an arrow at the rim pointing towards it. Quest starts, missions, metro stations,
// the player and the player's waypoint carry one.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class SpriteRenderer;
}

namespace Game {

class MiniMap;

/// A mark's look, shared by every mark of one kind (missions set their marks up from one of these).
struct MarkMiniMapConfig {
    std::string icon;      ///< picture of the icon
    std::string arrowIcon; ///< picture of the arrow; empty: the mark never shows an arrow
    bool rotateArrow = true;
    bool fullMapArrow = true;
    float notFullMapVisibleRange = 0;
    Engine::Color iconColor{1, 1, 1, 1};
    float iconScale = 20;
    float arrowScale = 90;
    float sortLayer = 0;
    bool highLight = false;
    float highLightScale = 1;
    int scaleCounterReduction = 8;

    static void Describe(Engine::Fields& fields);
};

class MarkForMiniMap : public Engine::Component {
public:
    static constexpr float MarkVisibleOffset = 13; ///< the arrow sits this far inside the mini-map's rim

    std::string IconImage;
    std::string ArrowImage; ///< empty: never an arrow
    bool RotateArrow = true;
    bool FullMapArrow = true;         ///< show the arrow however far the mark is
    float NotFullMapVisibleRange = 0; ///< without FullMapArrow: the arrow shows only nearer than this
    Engine::Color Color{1, 1, 1, 1};
    float IconScale = 20;
    float ArrowScale = 90;
    float SortLayer = 0; ///< height of the icon above the picture, beyond the base 1
    bool highLight = false;
    float highLightScale = 1;
    int ScaleCounterReduction = 8; ///< on the full map icons grow by the camera's half-height over this

    static void Describe(Engine::Fields& fields);

    /// Copies a configuration's look into the mark; call before the mark wakes.
    void Setup(const MarkMiniMapConfig& config);
    /// Shows or hides the mark. A hidden mark keeps its objects and is only transparent.
    void ShowIcon();
    void HideIcon();
    bool Drawing() const { return drawing; }
    /// Turns the icon about the map's vertical to the heading (degrees) of the given angles' y.
    void RotateIcon(Engine::Vec3 eulerDegrees);

    virtual void DrawIcon();
    virtual void MarckOnClick() {}

protected:
    void ApplyAlpha(float alpha);

    Engine::Ref<Engine::SceneObject> drawedIcon;
    Engine::Ref<Engine::SceneObject> drawedArrow;
    Engine::Ref<Engine::SpriteRenderer> drawedIconSprite;
    Engine::Ref<Engine::SpriteRenderer> drawedArrowSprite;
    bool drawing = false;
    float iconY = 0;
    float visibleRange = 0;
};

} // namespace Game
