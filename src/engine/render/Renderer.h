#pragma once
// Base of everything that draws in the world: meshes, skinned meshes, particles, lines, trails, sprites,
// water and blob shadows. Holds the shared materials and the per-renderer overrides (a tint and a
// texture offset that leave the shared material alone), and keeps the list of renderers that can draw.

#include "engine/core/Bounds.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

class Renderer : public Component {
public:
    static void Describe(Fields& fields);

    std::vector<std::shared_ptr<Material>> Materials;
    bool CastShadows = true;
    /// Drawn only while the camera is at least x and less than y metres from its bounds: a near and a far
    /// version of one thing split the distances between them.
    Vec2 DrawDistance{0, Math::Infinity};

    bool InDrawDistance(float metres) const { return metres >= DrawDistance.x && metres < DrawDistance.y; }

    /// The material a sub-mesh's slot names: the last one for a slot past the end; null when there is none.
    const Material* SlotMaterial(int slot) const {
        if (Materials.empty()) return nullptr;
        return Materials[std::min(size_t(std::max(slot, 0)), Materials.size() - 1)].get();
    }
    /// The first material, shared with every renderer that uses it; null when there is none.
    Material* SharedMaterial() const { return Materials.empty() ? nullptr : Materials.front().get(); }
    void SetMaterial(std::shared_ptr<Material> material) { Materials = {std::move(material)}; }

    /// This renderer only: a colour drawn instead of the materials', and the part of the texture it shows.
    void SetColor(Color color) { overrides_.Tint = color; }
    void SetTextureOffset(Vec2 offset) { overrides_.TextureOffset = offset; }
    void SetTextureScale(Vec2 scale) { overrides_.TextureScale = scale; }
    /// A shader value for this renderer only, laid over the material's property of that name.
    void SetProperty(std::string_view name, Vec4 value) {
        overrides_.Properties.insert_or_assign(std::string(name), value);
    }
    const MaterialOverrides& Overrides() const { return overrides_; }

    /// The world-space box that holds what it draws; empty when it draws nothing.
    virtual Bounds WorldBounds() const = 0;
    /// Left out of a view from `eye` although that view sees its box (a body the camera stands beside).
    virtual bool HiddenFrom(Vec3 /*eye*/) const { return false; }
    /// Drawn in the transparent pass (blended, far to near) rather than the opaque one.
    virtual bool Transparent() const;
    /// Orders the transparent pass before distance; lower first (blob shadows, then water, then the rest).
    virtual int Queue() const { return 0; }
    /// Reads the opaque scene's depth (water, for its shore); the pass then makes a copy of it.
    virtual bool NeedsSceneDepth() const { return false; }
    /// Draws everything it has for the pass (it may draw nothing, in the shadow pass for instance).
    virtual void Draw(DrawContext& context) = 0;

    /// Every renderer that is active and enabled, in no particular order.
    static const std::vector<Renderer*>& AllEnabled();
    ~Renderer() override;

protected:
    /// Whether a material draws see-through here: blended, or faded by its colour or this renderer's tint.
    bool SeenThrough(const Material& material) const;
    /// Derived classes that need the hooks call these first.
    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialOverrides overrides_;
    int slot_ = -1;
};

} // namespace Engine
