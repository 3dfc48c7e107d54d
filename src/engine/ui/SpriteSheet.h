#pragma once
// Pictures cut from one image: named rectangles, each with the borders that stay unstretched when the
// picture is drawn nine-sliced (a framed panel, a tab). The image becomes a texture through the texture
// source that the render layer supplies, on first use.
//     { "type": "SpriteSheet", "Image": "Textures/Ui/Hud.png", "Size": [1024, 1024],
//       "Sprites": { "Frame": { "Rect": [0, 0, 96, 96], "Border": [24, 24, 24, 24] } } }

#include "engine/assets/Assets.h"

#include <functional>
#include <map>
#include <string>

namespace Engine::Ui {

struct SpriteFrame {
    static void Describe(Fields& fields) { fields.Add("Rect", &SpriteFrame::Rect).Add("Border", &SpriteFrame::Border); }
    Vec4 Rect{0, 0, 0, 0};   ///< x, y, width, height in image pixels, from the image's top-left corner
    Vec4 Border{0, 0, 0, 0}; ///< left, right, top, bottom image pixels kept unstretched
};

class SpriteSheet : public Asset {
public:
    static void Describe(Fields& fields) {
        fields.Add("Image", &SpriteSheet::Image).Add("Size", &SpriteSheet::Size).Add("Sprites", &SpriteSheet::Sprites);
    }

    std::string Image; ///< under the assets folder
    Vec2 Size{0, 0};   ///< the image's pixels
    std::map<std::string, SpriteFrame> Sprites;

    const SpriteFrame* Find(const std::string& name) const {
        auto found = Sprites.find(name);
        return found == Sprites.end() ? nullptr : &found->second;
    }
    /// The image's texture, asked of the texture source once; 0 while there is none.
    uint32_t Texture() const;

    /// Makes GL textures of images under the assets folder (rows uploaded top first, as files store them);
    /// 0 for an image that cannot be read. Set by the render layer.
    using TextureSource = std::function<uint32_t(const std::string& path)>;
    static void SetTextureSource(TextureSource source);

protected:
    void OnLoaded(LoadContext& context) override;

private:
    mutable uint32_t texture_ = 0;
    mutable bool asked_ = false;
};

} // namespace Engine::Ui
