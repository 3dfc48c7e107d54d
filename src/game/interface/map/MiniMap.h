#pragma once
// The city map: one orthographic camera looks straight down on a picture of the city that lies on a layer of
// its own, far below the streets, and draws into an interface image. In the corner of the screen it follows its
// target (the player, or the vehicle the player drives) and turns the player arrow and the view wedge; opened
// full screen it pans and zooms by the map axes, and a tap drops the player's waypoint or picks a mark.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>

namespace Engine {
class Camera;
class Texture;
} // namespace Engine

namespace Engine::Ui {
class Image;
class RectTransform;
} // namespace Engine::Ui

namespace Game {

class MiniMap : public Engine::Component {
public:
    static constexpr const char* ZoomAxis = "MapZoom";
    static constexpr const char* HorizontalAxis = "Horizontal_Map";
    static constexpr const char* VerticalAxis = "Vertical_Map";
    static constexpr const char* LayerName = "MiniMap";
    static constexpr int MapLayer = 21; ///< the "MiniMap" layer of the layer table, for icons and arrows
    static constexpr float WaypointRemoveDistance = 64; ///< metres: a tap this near the waypoint takes it away

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> Target;     ///< what the corner map follows
    Engine::Ref<Engine::SceneObject> GameCamera; ///< its heading turns the view wedge
    Engine::Ref<Engine::Camera> MiniMapCamera;
    Engine::Ref<Engine::Ui::RectTransform> WorldSpace; ///< the map's rectangle: its object's place, its size in metres
    Engine::Ref<Engine::Ui::Image> PlayerIcon;
    Engine::Ref<Engine::Ui::Image> VisibleAreaImage;
    Engine::ShaderKind MapPlaneShader = Engine::ShaderKind::Unlit;
    float MiniMapOrthographicSize = 120;                ///< metres: the camera's half-height in the corner
    float FullMapOrthographicSize = 550;                ///< metres: its half-height when the full map opens
    Engine::Ref<Engine::SceneObject> m_HighLightPrefab; ///< the pulsing ring put under highlighted icons
    float ScrollSpeed = 2;                              ///< pan per unit of the map axes, in half-heights
    float ZoomSpeed = 10;                               ///< metres of half-height per unit of the zoom axis
    float MinOrthographicSize = 250;                    ///< metres: the nearest the full map zooms in
    float MaxOrthographicSize = 1600; ///< kept for the tools; the farthest zoom is half the map's width
    Engine::Ref<Engine::SceneObject> UserMark;
    Engine::Ref<Engine::SceneObject> PlayerMark; ///< shown on the full map only
    std::shared_ptr<Engine::Texture> MapTexture; ///< the picture; the city's baked one when none is set
    Engine::Vec2 MapTextureResolution{1024, 1024};
    bool IsFullScreen = false;
    Engine::Color tintColor{1, 1, 1, 0.9f};
    Engine::Color specularColor{1, 1, 1, 0.9f};
    Engine::Color emessiveColor{0, 0, 0, 0.9f};

    /// The registered map, else the first in the scene; null when there is none.
    static MiniMap* Instance();
    /// The "MiniMap" layer, looked up once per run.
    static int MiniMapLayerNumber();

    void ChangeMapSize(bool fullScreen);
    /// For the interface's buttons, whose calls carry texts.
    void OpenFullMap() { ChangeMapSize(true); }
    void CloseFullMap() { ChangeMapSize(false); }
    void SetTarget(Engine::SceneObject& target) { Target = &target; }
    /// Back to the player's own body.
    void ResetTarget();
    /// A tap on the full map, `offset` metres from the map camera: drops, moves or takes away the waypoint.
    void LocateUserMark(Engine::Vec3 offset);
    /// A tap on the full map: the mark under it, if any, hears the click.
    void MarkOnClick(Engine::Vec3 offset);
    /// The nearest point of the road or the pavement maps, or `position` when there is no traffic.
    static Engine::Vec3 FindClosestTrafficPoint(Engine::Vec3 position);

    /// Metres: half the map rectangle's width, the farthest the full map zooms out.
    float HalfWidth() const;
    Engine::Vec3 WorldSpaceCentre() const;
    /// Metres: the height of the map's picture.
    float PlaneHeight() const;
    /// A picture of the map camera's view is on the screen this frame, `side` pixels across. The camera draws
    /// as many pixels as the largest one shown needs, and no more than its full size.
    void ShowsPictureAt(float side);

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void BuildPlane();
    void FollowTarget();
    void PanAndZoom();
    void KeepViewInsideMap();
    bool CastDown(Engine::Vec3 from, struct MapHit& hit) const;

    std::optional<float> waypointLayer_; ///< the waypoint's own height among the marks, above the ground
    Engine::Ref<Engine::SceneObject> plane_;
    std::shared_ptr<Engine::Material> planeMaterial_;
    uint64_t pictureFrame_ = 0; ///< the frame whose pictures pictureSide_ is the largest of
    int pictureSide_ = 0;
};

} // namespace Game
