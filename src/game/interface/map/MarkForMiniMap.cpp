/*
 * Keeps one mark's icon on the city map, with a rim arrow that takes its place when the mark lies
 * beyond the corner map's view. Attach ties the mark to the MiniMap, DrawIcon makes the sprite
 * under the map's rectangle, and OnLateUpdate copies the mark's place and scale to it. A routine
 * started in OnEnable decides at the end of each frame whether icon or arrow shows. Drawing needs
 * miniMap, parent and iconY, so Attach must succeed first; OnLateUpdate keeps trying until it
 * does.
 */
#include "game/interface/map/MarkForMiniMap.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/map/HighlightRing.h"
#include "game/interface/map/MapIcons.h"
#include "game/interface/map/MetroMarkForMiniMap.h"
#include "game/interface/map/MiniMap.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"

#include <cmath>

namespace Game {

static const bool markForMiniMapRegistered = Engine::Register<MarkForMiniMap>();

void MarkMiniMapConfig::Describe(Engine::Fields& fields) {
    fields.Add("icon", &MarkMiniMapConfig::icon)
        .Add("arrowIcon", &MarkMiniMapConfig::arrowIcon)
        .Add("rotateArrow", &MarkMiniMapConfig::rotateArrow)
        .Add("fullMapArrow", &MarkMiniMapConfig::fullMapArrow)
        .Add("notFullMapVisibleRange", &MarkMiniMapConfig::notFullMapVisibleRange)
        .Add("iconColor", &MarkMiniMapConfig::iconColor)
        .Add("iconScale", &MarkMiniMapConfig::iconScale)
        .Add("arrowScale", &MarkMiniMapConfig::arrowScale)
        .Add("sortLayer", &MarkMiniMapConfig::sortLayer)
        .Add("highLight", &MarkMiniMapConfig::highLight)
        .Add("highLightScale", &MarkMiniMapConfig::highLightScale)
        .Add("scaleCounterReduction", &MarkMiniMapConfig::scaleCounterReduction);
}

void MarkForMiniMap::Describe(Engine::Fields& fields) {
    fields.Add("IconImage", &MarkForMiniMap::IconImage)
        .Add("ArrowImage", &MarkForMiniMap::ArrowImage)
        .Add("RotateArrow", &MarkForMiniMap::RotateArrow)
        .Add("FullMapArrow", &MarkForMiniMap::FullMapArrow)
        .Add("NotFullMapVisibleRange", &MarkForMiniMap::NotFullMapVisibleRange)
        .Add("Color", &MarkForMiniMap::Color)
        .Add("IconScale", &MarkForMiniMap::IconScale)
        .Add("ArrowScale", &MarkForMiniMap::ArrowScale)
        .Add("SortLayer", &MarkForMiniMap::SortLayer)
        .Add("highLight", &MarkForMiniMap::highLight)
        .Add("highLightScale", &MarkForMiniMap::highLightScale)
        .Add("ScaleCounterReduction", &MarkForMiniMap::ScaleCounterReduction)
        .Add("ClearOfStations", &MarkForMiniMap::ClearOfStations);
}

// Only copies values. The icon's scale is read again each frame, but the pictures, the ring and
// the arrow's scale are used when the sprites are made, and SortLayer when the mark attaches, so
// call this before then. ClearOfStations is not in the config and keeps its value.
void MarkForMiniMap::Setup(const MarkMiniMapConfig& config) {
    IconImage = config.icon;
    ArrowImage = config.arrowIcon;
    RotateArrow = config.rotateArrow;
    FullMapArrow = config.fullMapArrow;
    NotFullMapVisibleRange = config.notFullMapVisibleRange;
    Color = config.iconColor;
    IconScale = config.iconScale;
    ArrowScale = config.arrowScale;
    SortLayer = config.sortLayer;
    highLight = config.highLight;
    highLightScale = config.highLightScale;
    ScaleCounterReduction = config.scaleCounterReduction;
}

void MarkForMiniMap::OnWake() {
    if (Attach()) DrawIcon();
}

// A repeat call returns at once, so visibleRange is taken from the map a single time and a later
// zoom does not move the arrow's rim.
bool MarkForMiniMap::Attach() {
    if (miniMap) return true;
    MiniMap* map = MiniMap::Instance();
    if (!map || !map->WorldSpace) return false;
    miniMap = map;
    parent = &map->WorldSpace->Owner();
    visibleRange = map->MiniMapOrthographicSize - MarkVisibleOffset;
    iconY = map->PlaneHeight() + 1 + SortLayer;
    return true;
}

void MarkForMiniMap::OnEnable() {
    if (!ArrowImage.empty()) arrowCheck_ = StartRoutine(ArrowCheck());
    ShowIcon();
}

void MarkForMiniMap::OnDisable() {
    HideIcon();
    StopRoutine(arrowCheck_);
}

void MarkForMiniMap::OnDestroy() {
    // The arrow stays with the map's rectangle, as a child of it.
    if (drawedIcon) Engine::Destroy(*drawedIcon);
}

void MarkForMiniMap::ShowIcon() {
    drawing = true;
    ApplyAlpha(1);
}

void MarkForMiniMap::HideIcon() {
    drawing = false;
    ApplyAlpha(0);
}

void MarkForMiniMap::SetSortLayer(float layer) {
    SortLayer = layer;
    if (miniMap) iconY = miniMap->PlaneHeight() + 1 + SortLayer;
}

// Built from Color each time, so a tint given by SetIconColor lasts only until the next ShowIcon
// or HideIcon. The objects stay in place at alpha 0, and a ring fades with them because it
// multiplies the alpha of the sprite it lies under.
void MarkForMiniMap::ApplyAlpha(float alpha) {
    Engine::Color tint = Color;
    tint.a = alpha;
    if (drawedIconSprite) drawedIconSprite->Tint = tint;
    if (drawedArrowSprite) drawedArrowSprite->Tint = tint;
}

void MarkForMiniMap::SetIconColor(Engine::Color color) {
    if (drawedIconSprite) drawedIconSprite->Tint = color;
}

Engine::Color MarkForMiniMap::IconColor() const { return drawedIconSprite ? drawedIconSprite->Tint : Color; }

bool MarkForMiniMap::ArrowShown() const { return drawedArrow && drawedArrow->ActiveSelf(); }

void MarkForMiniMap::ShowPicture(const std::string& picture) {
    if (drawedIconSprite) drawedIconSprite->SetMaterial(MapIconMaterial(picture));
}

// The sprite hangs under the map's rectangle, not under the mark, so it does not follow the mark
// by itself: OnLateUpdate moves the icon and DrawArrow the arrow. It needs parent, so Attach comes
// first.
Engine::SceneObject& MarkForMiniMap::MakeSprite(const char* name, const std::string& picture, float pictureSize,
                                                float scale, Engine::Vec3 euler,
                                                Engine::Ref<Engine::SpriteRenderer>& sprite) {
    Engine::SceneObject& object = Engine::SceneObject::Create(name, &parent->GetTransform());
    Engine::Vec3 own = GetTransform().Position();
    object.GetTransform().SetPosition({own.x, iconY, own.z});
    object.GetTransform().SetEuler(euler);
    object.GetTransform().SetLocalScale(Engine::Vec3(scale));
    object.SetLayer(MiniMap::MapLayer);
    auto& renderer = object.Add<Engine::SpriteRenderer>();
    renderer.Billboard = false;
    renderer.Size = Engine::Vec2(pictureSize);
    renderer.CastShadows = false;
    renderer.SetMaterial(MapIconMaterial(picture));
    renderer.Tint = Color;
    sprite = &renderer;
    return object;
}

HighlightRing* MarkForMiniMap::AddHighlight(Engine::SceneObject& under, Engine::SpriteRenderer& colourFrom) {
    if (!miniMap || !miniMap->m_HighLightPrefab) return nullptr;
    Engine::SceneObject& ring = Engine::Instantiate(*miniMap->m_HighLightPrefab, &under.GetTransform());
    ring.GetTransform().SetLocalPosition(Engine::Vec3(0, 0, 0.01f)); // just beneath the picture
    ring.GetTransform().SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    // The ring's size is authored against an icon's picture; a rim arrow's picture is far smaller under a
    // far larger scale, so the ring keeps to the proportion of the picture it lies under, or it would pulse
    // across most of the corner map.
    float picture = colourFrom.Size.x / IconPictureSize;
    // A picture a quarter as wide as an icon's gets a ring at a quarter of highLightScale.
    ring.GetTransform().SetLocalScale(Engine::Vec3(highLightScale * picture));
    ring.SetLayer(MiniMap::MapLayer);
    auto* highlight = ring.Get<HighlightRing>();
    if (highlight) highlight->ColourFrom = &colourFrom;
    return highlight;
}

void MarkForMiniMap::DrawIcon() {
    if (drawedIcon || !Attach()) return;
    Engine::SceneObject& icon =
        MakeSprite("MapIcon", IconImage, IconPictureSize, IconScale, {90, 0, 0}, drawedIconSprite);
    drawedIcon = &icon;
    drawing = true;
    if (highLight) iconRing_ = AddHighlight(icon, *drawedIconSprite);
}

void MarkForMiniMap::OnLateUpdate() {
    if (!drawedIcon) {
        // A mark that woke before the map draws itself once the map is there.
        if (!Attach()) return;
        DrawIcon();
        if (!drawedIcon) return;
        if (!drawing) ApplyAlpha(0);
    }
    Engine::Transform& icon = drawedIcon->GetTransform();
    const float scale = DrawnScale();
    if (drawing) {
        Engine::Vec3 own = GetTransform().Position();
        own.y = iconY;
        icon.SetPosition(ClearOfStations ? ClearedOfStations(own, scale) : own);
    }
    icon.SetLocalScale(Engine::Vec3(scale));
}

float MarkForMiniMap::DrawnScale() const {
    float scale = IconScale;
    // On the full map the icon grows with the view: IconScale 10, an orthographic size of 300 and
    // a reduction of 30 give 10 + 10 = 20. A reduction of 0 switches this off, which also avoids
    // dividing by it.
    if (miniMap && miniMap->IsFullScreen && miniMap->MiniMapCamera && ScaleCounterReduction != 0)
        scale += miniMap->MiniMapCamera->OrthographicSize / float(ScaleCounterReduction);
    return scale;
}

// Gives how far the icon's middle lies from the station's, along the unit vector `way`, when the
// two just touch. Shares are of a picture's half-size, hence each 0.5. With both scales 1 and a
// reach of 0.85, half is 0.34 and radius 0.51: along an axis the answer is 0.85, on the diagonal
// about 0.99.
float MarkForMiniMap::TouchingDistance(float scale, float stationScale, Engine::Vec2 way, float reach) {
    // The station's rounded square is a square of `half` grown by its rounding: the round icon touches it when
    // its middle is its own radius and the rounding away from that square.
    const float half = MapIconShapes::StationHalf * 0.5f * stationScale;
    const float radius = reach * 0.5f * scale + MapIconShapes::StationRounding * 0.5f * stationScale;
    const float along = std::max(std::abs(way.x), std::abs(way.y)), across = std::min(std::abs(way.x), std::abs(way.y));
    // Against the square's side.
    const float onSide = (half + radius) / std::max(along, 1e-4f);
    // The side's answer holds while the icon's middle stays level with the flat side; on the
    // diagonal it would sit 0.85 across, past the half side of 0.34, so the corner decides.
    if (onSide * across <= half) return onSide;
    // Against its corner: the middle lies `radius` from the corner.
    const float sum = along + across;
    // This is the farther of the two points on the line that lie `radius` from the corner, so the
    // icon ends up outside the square; the max keeps a negative value out of the square root.
    return half * sum + std::sqrt(std::max(half * half * (sum * sum - 2) + radius * radius, 0.0f));
}

float MarkForMiniMap::Reach() const {
    const HighlightRing* ring = iconRing_.Get();
    if (!ring) return MapIconShapes::DiscRadius;
    // The ring's picture against the icon's, both under the icon's scale.
    const float ringPicture = ring->Size * ring->GetTransform().LocalScale().x / IconPictureSize;
    // A ring picture 1.5 times as wide as the icon's reaches 1.5 * 0.92 = 1.38. Size is the ring's
    // at the start of a pulse, so the gap holds steady while the ring grows.
    return std::max(MapIconShapes::DiscRadius,
                    ringPicture * (MapIconShapes::RingRadius + MapIconShapes::RingHalfWidth));
}

Engine::Vec3 MarkForMiniMap::ClearedOfStations(Engine::Vec3 own, float scale) const {
    // A quest's "!" drawn over a station's "M" hid the letter; beside it both read, and as the full map zooms in
    // the icons shrink and the "!" comes back to its own point.
    if (!Metro::MetroManager::InstanceExists()) return own;
    // Each push starts from where the last one left the mark, so with stations close together the
    // order of Metros matters. The height is untouched.
    Engine::Vec3 at = own;
    for (const Engine::Ref<Metro::Metro>& station : Metro::MetroManager::Instance().Metros) {
        const MetroMarkForMiniMap* mark = station ? station->MetroMark.Get() : nullptr;
        if (!mark || !mark->Drawing() || !mark->Owner().ActiveInHierarchy()) continue;
        const Engine::Vec3 letter = mark->GetTransform().Position();
        Engine::Vec2 away(at.x - letter.x, at.z - letter.z);
        const float apart = std::hypot(away.x, away.y);
        // Straight on the station, the mark goes below it on the map.
        away = apart > 0.01f ? away / apart : Engine::Vec2(0, -1);
        const float clear = TouchingDistance(scale, mark->DrawnScale(), away, Reach());
        if (apart >= clear) continue;
        at.x = letter.x + away.x * clear;
        at.z = letter.z + away.y * clear;
    }
    return at;
}

Engine::Routine MarkForMiniMap::ArrowCheck() {
    while (true) {
        // Waiting for the frame's end lets this frame's movement finish first; the loop has no end
        // of its own and is stopped by OnDisable.
        co_await Engine::EndOfFrame();
        CheckArrow();
    }
}

void MarkForMiniMap::CheckArrow() {
    if (!miniMap || !miniMap->Target || ArrowImage.empty()) return;
    target = miniMap->Target;
    Engine::Vec3 p = target->GetTransform().Position();
    p.y = iconY;
    Engine::Vec3 own = GetTransform().Position();
    own.y = iconY;
    float d2 = Engine::Math::LengthSquared(own - p);
    // With visibleRange 80 and NotFullMapVisibleRange 200, a mark 150 away gets an arrow, one 250
    // away only with FullMapArrow, and one 60 away shows its icon.
    bool draw = d2 > visibleRange * visibleRange && !miniMap->IsFullScreen &&
                (FullMapArrow || d2 < NotFullMapVisibleRange * NotFullMapVisibleRange);
    // Puts the arrow on a circle of visibleRange round the target, towards the mark. DrawArrow
    // ignores the position when draw is false, as it is for a mark right on the target.
    DrawArrow(p + visibleRange * Engine::Math::Normalize(own - p), draw);
}

void MarkForMiniMap::DrawArrow(Engine::Vec3 position, bool draw) {
    if (!drawing || !parent) return;
    if (!drawedArrow) {
        Engine::SceneObject& arrow =
            MakeSprite("ArrowIcon", ArrowImage, ArrowPictureSize, ArrowScale, {-90, 0, 0}, drawedArrowSprite);
        drawedArrow = &arrow;
        if (highLight) AddHighlight(arrow, *drawedArrowSprite);
    }
    Engine::Transform& arrow = drawedArrow->GetTransform();
    if (draw) {
        arrow.SetPosition({position.x, iconY, position.z});
        if (RotateArrow) {
            Engine::Vec3 own = GetTransform().Position();
            arrow.LookAt({own.x, iconY, own.z});
        }
        // LookAt supplies the heading; setting x to 90 lays the picture flat again.
        Engine::Vec3 euler = arrow.Euler();
        arrow.SetEuler({90, euler.y, euler.z});
    }
    drawedArrow->SetActive(draw);
    // Icon and arrow trade places: one is switched off as the other comes on.
    if (drawedIcon) drawedIcon->SetActive(!draw);
}

// Only the heading is used. OnLateUpdate sets no rotation, so the turn lasts until the next call;
// before the icon is drawn the call does nothing.
void MarkForMiniMap::RotateIcon(Engine::Vec3 eulerDegrees) {
    if (!drawedIcon) return;
    drawedIcon->GetTransform().SetLocalEuler({90, eulerDegrees.y, 0});
}

} // namespace Game
