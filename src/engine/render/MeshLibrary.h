#pragma once
// Meshes that assets name by path, {"asset": "meshes/NAME"}: the engine's simple shapes (Box, Plane, Sphere,
// Cylinder, Quad) and whatever the generators add. A mesh is made on first use and shared for the run.
// Main thread only.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <optional>

#include <functional>
#include <string_view>

namespace Engine::MeshLibrary {

/// The mesh of that name, made on first use; null with a logged error when nothing can make it.
std::shared_ptr<Mesh> Get(std::string_view name);
/// Lets a generator answer for names that start with `prefix` ("city/", "vehicles/").
void AddMaker(std::string prefix, std::function<std::optional<MeshData>(std::string_view name)> make);

} // namespace Engine::MeshLibrary

namespace Engine::MaterialLibrary {
/// The material assets/materials/NAME.json describes, read once per run and shared.
std::shared_ptr<Material> Get(std::string_view name);
/// The picture for a pattern, made once per run and shared; null for None.
std::shared_ptr<Texture> PatternTexture(TexturePattern pattern);
} // namespace Engine::MaterialLibrary
