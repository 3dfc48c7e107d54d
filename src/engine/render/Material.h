#pragma once
// How a surface is shaded: the shader family, colour, texture with offset and scale, blending and the
// lighting switches. Materials are shared: changing one changes every renderer that uses it (the game
// fades shared occluder materials that way); per-renderer overrides live on the renderer.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/gl/Texture.h"
#include "engine/scene/Fields.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {

enum class BlendMode {
    Opaque,   ///< drawn near to far with depth writes; becomes Fade while its colour's alpha is below 1
    Fade,     ///< alpha blended, far to near, no depth writes
    Additive, ///< glows: muzzle flashes, sparks, lasers
    Multiply, ///< darkens what is behind: blob shadows, decals
};

/// Pictures made by code for materials that need a shape rather than a photo: particles are camera-facing
/// squares, and these turn them into round glows and soft puffs.
enum class TexturePattern {
    None,    ///< no picture; the material draws its colour
    Round,   ///< white, opaque at the centre and fading evenly to clear at the rim: blob shadows
    SoftDot, ///< white, opaque at the centre and fading smoothly to clear at the rim
    Puff,    ///< a soft round cloud with a lumpy edge, for smoke and steam
};

/// Shader families; each is one pair of files under assets/shaders.
enum class ShaderKind { Lit, Unlit, Water };

/// Shared through shared_ptr; assets name one as {"asset": "materials/Glass"}, read from
/// assets/materials/Glass.json (its fields, see Describe).
class Material : public Object, public std::enable_shared_from_this<Material> {
public:
    static void Describe(Fields& fields);
    std::string DebugName() const override { return "material " + Name; }

    static std::shared_ptr<Material> Make(Color color = {}, ShaderKind shader = ShaderKind::Lit) {
        auto material = std::make_shared<Material>();
        material->MainColor = color;
        material->Shader = shader;
        return material;
    }

    std::string Name;
    ShaderKind Shader = ShaderKind::Lit;
    Color MainColor;
    std::shared_ptr<Texture> MainTexture;          ///< null draws white
    TexturePattern Pattern = TexturePattern::None; ///< when set, the library makes MainTexture from it
    Vec2 TextureOffset{0, 0};                      ///< in texture widths; scrolled for conveyor and water effects
    Vec2 TextureScale{1, 1};
    BlendMode Blend = BlendMode::Opaque;
    bool VertexColors = true; ///< multiply by the mesh's baked light and tint
    bool ReceiveShadows = true;
    bool TwoSided = false;
    int QueueOffset = 0; ///< orders transparent materials at equal distance (higher later)

    /// Named shader values beyond the fixed ones, sent as uniforms of the same name with a "u" in front
    /// ("Emission" reaches uEmission). The lit and unlit shaders read Emission: light of its own, in rgb.
    std::map<std::string, Vec4, std::less<>> Properties;
    void SetProperty(std::string_view name, Vec4 value) { Properties.insert_or_assign(std::string(name), value); }
    void SetProperty(std::string_view name, Color value) { SetProperty(name, value.ToVec4()); }
    /// The value, or `fallback` when it was never set.
    Vec4 Property(std::string_view name, Vec4 fallback = Vec4(0)) const {
        auto found = Properties.find(name);
        return found == Properties.end() ? fallback : found->second;
    }

    /// Binds the same shader and state with the same values as `other`: surfaces of the two can go to the device
    /// in one call. Lights, rubber and trim of a car are separate materials that draw alike.
    bool DrawsLike(const Material& other) const {
        return Shader == other.Shader && MainColor == other.MainColor && MainTexture == other.MainTexture &&
               TextureOffset == other.TextureOffset && TextureScale == other.TextureScale && Blend == other.Blend &&
               VertexColors == other.VertexColors && ReceiveShadows == other.ReceiveShadows &&
               TwoSided == other.TwoSided && Properties == other.Properties;
    }
    /// Drawn in the transparent pass, with blending.
    bool Transparent() const { return Blend != BlendMode::Opaque || MainColor.a < 1.0f; }
    float Alpha() const { return MainColor.a; }
    /// Keeps red, green and blue.
    void SetAlpha(float alpha) { MainColor.a = alpha; }
};

} // namespace Engine
