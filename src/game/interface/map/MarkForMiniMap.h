#pragma once
// A mark on the city map: a flat icon that lies over the map's picture at its owner's x and z, and, for a mark
// beyond the mini-map's range, an arrow at the rim pointing towards it. Quest starts, missions, metro stations,
// the player and the player's waypoint carry one. Pictures are named as the map's icon pictures are (MapIcons.h).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/interface/map/MapIcons.h"

#include <string>

namespace Engine {
class SpriteRenderer;
}

namespace Game {

class MiniMap;
class HighlightRing;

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
    static constexpr float MarkVisibleOffset = 13;   ///< the arrow sits this far inside the mini-map's rim
    static constexpr float IconPictureSize = 1.2f;   ///< metres across an icon's picture before IconScale
    static constexpr float ArrowPictureSize = 0.25f; ///< metres across an arrow's picture before ArrowScale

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
    /// The icon steps aside from a metro station's icon it would cover, just far enough that the two touch.
    bool ClearOfStations = false;

    static void Describe(Engine::Fields& fields);

    /// Copies a configuration's look into the mark; call before the mark wakes.
    void Setup(const MarkMiniMapConfig& config);
    /// Shows or hides the mark. A hidden mark keeps its objects and is only transparent.
    void ShowIcon();
    void HideIcon();
    bool Drawing() const { return drawing; }
    /// Lifts or lowers the icon and arrow to another height among the marks (see SortLayer).
    void SetSortLayer(float layer);
    /// Turns the icon about the map's vertical to the heading (degrees) of the given angles' y.
    void RotateIcon(Engine::Vec3 eulerDegrees);

    virtual void DrawIcon();
    virtual void MarckOnClick() {}

    /// The icon's own colour, without touching the mark's Color (the metro's panel tints its stations).
    void SetIconColor(Engine::Color color);
    Engine::Color IconColor() const;
    /// The drawn icon and arrow; empty until the mark has been drawn (or the arrow first needed).
    Engine::SceneObject* Icon() const { return drawedIcon.Get(); }
    Engine::SceneObject* Arrow() const { return drawedArrow.Get(); }
    /// The icon's scale on the map as it is now: on the full map it grows as the view zooms out.
    float DrawnScale() const;
    /// How far a round icon drawn at `scale`, reaching `reach` of its half-size, stands from a station's icon
    /// drawn at `stationScale`, middle to middle, when their shapes just touch; `way` is the unit direction from
    /// the station's middle in the map's plane: off to a slant the square's corner reaches further than its side.
    static float TouchingDistance(float scale, float stationScale, Engine::Vec2 way = {1, 0},
                                  float reach = MapIconShapes::DiscRadius);
    /// How far the drawn icon reaches, as a share of its half-size: its disc, or for a highlighted mark the ring
    /// at the start of its pulse, where it is brightest.
    float Reach() const;
    bool ArrowShown() const;

protected:
    void ApplyAlpha(float alpha);
    /// Turns an icon's picture into the named one.
    void ShowPicture(const std::string& picture);

    Engine::Ref<Engine::SceneObject> drawedIcon;
    Engine::Ref<Engine::SceneObject> drawedArrow;
    Engine::Ref<Engine::SpriteRenderer> drawedIconSprite;
    Engine::Ref<Engine::SpriteRenderer> drawedArrowSprite;
    bool drawing = false;
    float iconY = 0;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<Engine::SceneObject> parent;
    float visibleRange = 0;
    Engine::Ref<MiniMap> miniMap;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    /// Where the icon of a mark at `own` is drawn, moved out of every station's icon it would cover.
    Engine::Vec3 ClearedOfStations(Engine::Vec3 own, float scale) const;
    /// Takes the map's rectangle and heights; false while there is no map.
    bool Attach();
    Engine::Routine ArrowCheck();
    void CheckArrow();
    void DrawArrow(Engine::Vec3 position, bool draw);
    Engine::SceneObject& MakeSprite(const char* name, const std::string& picture, float pictureSize, float scale,
                                    Engine::Vec3 euler, Engine::Ref<Engine::SpriteRenderer>& sprite);
    HighlightRing* AddHighlight(Engine::SceneObject& under, Engine::SpriteRenderer& colourFrom);

    Engine::Ref<HighlightRing> iconRing_;

    Engine::RoutineHandle arrowCheck_;
};

} // namespace Game
