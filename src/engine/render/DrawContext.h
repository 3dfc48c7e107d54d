#pragma once
// What a renderer needs to draw itself in one pass of one camera: the view, the frame's light and fog,
// the shadow map, and the one place where a material becomes a bound shader with its state.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/gl/RenderState.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Mesh;
class Renderer;
class Shader;
class ShaderLibrary;
class DynamicGeometry;
struct FrameStats;

enum class DrawPass {
    Shadow, ///< depth from the sun; only opaque casters draw
    Color,
};

struct ShaderVariant {
    bool Skinned = false;
    bool Instanced = false;
    bool TwoSided = false; ///< not a shader change: draws back faces too (strips, billboards)
};

/// Per-renderer values laid over a shared material without changing it.
struct MaterialOverrides {
    std::optional<Color> Tint;
    std::optional<Vec2> TextureOffset;
    std::optional<Vec2> TextureScale;
    std::map<std::string, Vec4, std::less<>> Properties; ///< shader values over the material's own
    bool Empty() const { return !Tint && !TextureOffset && !TextureScale && Properties.empty(); }
};

class DrawContext {
public:
    DrawPass Pass = DrawPass::Color;
    const Camera* View = nullptr;
    Mat4 ViewMatrix{1}, Projection{1}, ViewProjection{1};
    Vec3 CameraPosition{0}, CameraRight{1, 0, 0}, CameraUp{0, 1, 0}, CameraForward{0, 0, 1};
    float NearClip = 0.3f, FarClip = 1000;
    bool Orthographic = false;
    float Time = 0;        ///< seconds, for animated surfaces
    Vec2 TargetSize{1, 1}; ///< pixels of the pass's target

    Vec3 SunDirection{0, -1, 0}; ///< the way the light travels
    Color SunColor{1, 1, 1, 1};  ///< colour times intensity; black with no sun
    float ShadowStrength = 0;

    bool ShadowMaps = false; ///< the sun's shadow map is bound for this pass
    Mat4 ShadowMatrix{1};    ///< world to shadow-map texture space
    unsigned ShadowTexture = 0;
    unsigned SceneDepth = 0; ///< a copy of the opaque scene's depth, for water; 0 when none

    ShaderLibrary* Shaders = nullptr;
    DynamicGeometry* Dynamic = nullptr;
    FrameStats* Stats = nullptr;
    unsigned InstanceBuffer = 0;

    /// Binds the material's shader and state and sets its uniforms; null when it draws nothing in this
    /// pass (a transparent material in the shadow pass, or a shader that failed).
    Shader* Bind(const Material& material, ShaderVariant variant = {}, const MaterialOverrides* overrides = nullptr);
    /// Frame uniforms are set again on each shader's next bind (after SceneDepth or the shadow map changed).
    void Refresh() { prepared_.clear(); }
    /// The sub-mesh after the run from `first` that one call can draw for `renderer`: sub-meshes that follow
    /// each other in the mesh's indices and whose materials draw alike in this pass (a car's lights, rubber and
    /// trim; in the sun's pass any that cast, since only depth is written). The same triangles in the same order
    /// with the same state leave the same picture.
    size_t SubMeshRun(const Mesh& mesh, const Renderer& renderer, size_t first,
                      const MaterialOverrides* overrides) const;
    /// Counts a draw call for the bench.
    void Counted(size_t triangles, int instances = 1) const;
    /// Draws the dynamic geometry built this pass, already in world space, two-sided in `material`.
    void DrawDynamic(const Material& material, const MaterialOverrides* overrides);

private:
    void SetFrameUniforms(Shader& shader);
    std::vector<const Shader*> prepared_; ///< shaders whose frame uniforms are set for this pass
};

} // namespace Engine
