/*
 * Sets its image's texture anew each frame, so it follows a map camera whose target texture is
 * replaced; with no map, camera or target yet, the image keeps what it had.
 */
#include "game/interface/map/MapImageSource.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/interface/map/MapIcons.h"
#include "game/interface/map/MiniMap.h"

#include <algorithm>

namespace Game {

static const bool mapImageSourceRegistered = Engine::Register<MapImageSource>();

void MapImageSource::OnLateUpdate() {
    auto* image = Get<Engine::Ui::Image>();
    if (!image) return;
    if (!Picture.empty()) {
        image->Texture = MapIconTexture(Picture)->Id();
        return;
    }
    MiniMap* map = MiniMap::Instance();
    Engine::Camera* camera = map ? map->MiniMapCamera.Get() : nullptr;
    if (!camera || !camera->TargetTexture) return;
    Engine::Vec2 shown = image->ScreenRect().Size();
    // The map is told the longer side, so a stretched image counts at its largest.
    map->ShowsPictureAt(std::max(shown.x, shown.y));
    image->Texture = camera->TargetTexture->ColorTexture()->Id();
}

} // namespace Game
