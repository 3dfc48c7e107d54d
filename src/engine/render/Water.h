#pragma once
// A stretch of moving water (the sea, the park pond): a wave grid centred on its object, deep colour
// where the bottom is far below and a lighter colour with foam where it meets the shore.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Water : public Renderer {
public:
    static void Describe(Fields& fields);

    Vec2 Size{200, 200}; ///< metres along x and z
    int Cells = 64;      ///< grid squares along each side; more gives rounder waves
    Color Deep = Color::Hex(0x2E8FA3);
    Color Shallow = Color::Hex(0x8ED8C8);
    float ShoreDepth = 2.5f;  ///< metres of water under which the shallow colour shows
    float WaveHeight = 0.12f; ///< metres
    float WaveLength = 9;     ///< metres
    float WaveSpeed = 1.6f;   ///< metres a second

    /// Draws this surface instead of the full grid: a grid with the land cut out of it, say, so that the sea
    /// never shows in a hole dug below its level. Vertices lie on the water plane in the object's space.
    void SetSurface(std::shared_ptr<Mesh> surface) { grid_ = std::move(surface), custom_ = grid_ != nullptr; }

    Bounds WorldBounds() const override;
    bool Transparent() const override { return true; }
    int Queue() const override { return -50; }
    bool NeedsSceneDepth() const override { return true; }
    void Draw(DrawContext& context) override;

private:
    std::shared_ptr<Mesh> grid_;
    std::shared_ptr<Material> material_;
    Vec2 gridSize_{0};
    int gridCells_ = 0;
    bool custom_ = false;
};

} // namespace Engine
