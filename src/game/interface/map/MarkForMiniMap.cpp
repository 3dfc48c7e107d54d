#include "game/interface/map/MarkForMiniMap.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Game {

static const bool registered = Engine::Register<MarkForMiniMap>();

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
        .Add("ScaleCounterReduction", &MarkForMiniMap::ScaleCounterReduction);
}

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

void MarkForMiniMap::ShowIcon() {
    drawing = true;
    ApplyAlpha(1);
}

void MarkForMiniMap::HideIcon() {
    drawing = false;
    ApplyAlpha(0);
}

void MarkForMiniMap::ApplyAlpha(float alpha) {
    Engine::Color tint = Color;
    tint.a = alpha;
    if (drawedIconSprite) drawedIconSprite->Tint = tint;
    if (drawedArrowSprite) drawedArrowSprite->Tint = tint;
}

void MarkForMiniMap::RotateIcon(Engine::Vec3 eulerDegrees) {
    if (!drawedIcon) return;
    drawedIcon->GetTransform().SetLocalEuler({90, eulerDegrees.y, 0});
}

void MarkForMiniMap::DrawIcon() {}

} // namespace Game
