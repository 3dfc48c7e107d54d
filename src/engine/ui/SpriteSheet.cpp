/*
 * Fetches a sheet's texture on demand through one source shared by all sheets, and checks the
 * sprite rectangles against the image size on loading.
 */
#include "engine/ui/SpriteSheet.h"

namespace Engine::Ui {

static const bool spriteSheetRegistered = RegisterAsset<SpriteSheet>();

namespace {
SpriteSheet::TextureSource& Source() {
    static SpriteSheet::TextureSource source;
    return source;
}
} // namespace

void SpriteSheet::SetTextureSource(TextureSource source) { Source() = std::move(source); }

uint32_t SpriteSheet::Texture() const {
    if (!asked_ && Source()) {
        // Set before the call, so an image that failed stays 0 and is not tried again; while no
        // source is set the flag stays false, and a later call can still ask.
        asked_ = true;
        texture_ = Source()(Image);
    }
    return texture_;
}

void SpriteSheet::OnLoaded(LoadContext& context) {
    if (Size.x <= 0 || Size.y <= 0) context.Error("a sprite sheet needs the image's Size in pixels");
    for (auto& [name, frame] : Sprites) {
        bool inside = frame.Rect.x >= 0 && frame.Rect.y >= 0 && frame.Rect.x + frame.Rect.z <= Size.x &&
                      frame.Rect.y + frame.Rect.w <= Size.y && frame.Rect.z > 0 && frame.Rect.w > 0;
        if (!inside) context.Error("the sprite " + name + " does not lie inside the image");
        // Left plus right against the width, top plus bottom against the height.
        if (frame.Border.x + frame.Border.y > frame.Rect.z || frame.Border.z + frame.Border.w > frame.Rect.w)
            context.Error("the borders of the sprite " + name + " are wider than the sprite");
    }
}

} // namespace Engine::Ui
