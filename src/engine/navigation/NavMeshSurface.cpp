#include "engine/navigation/NavMeshSurface.h"

#include "engine/assets/Assets.h"

namespace Engine {

// Wakes before the rest of its scene, so that agents find their mesh when they are enabled.
static const bool navMeshSurfaceRegistered =
    Engine::Register<NavMeshSurface>({.WakeOrder = -100, .PlacedBy = Engine::Placement::Code});

void NavMeshSurface::Describe(Fields& fields) { fields.Add("File", &NavMeshSurface::File); }

void NavMeshSurface::SetData(std::shared_ptr<const NavMeshData> data) {
    data_ = std::move(data);
    if (IsActiveAndEnabled()) {
        OnDisable();
        OnEnable();
    }
}

void NavMeshSurface::OnEnable() {
    if (!data_ && !File.empty()) {
        std::filesystem::path path = File;
        if (path.is_relative()) path = Assets::BakeRoot() / path;
        auto loaded = std::make_shared<NavMeshData>();
        if (loaded->Load(path.string())) data_ = std::move(loaded);
    }
    if (data_) mesh_ = Navigation::Add(data_);
}

void NavMeshSurface::OnDisable() {
    Navigation::Remove(mesh_);
    mesh_ = 0;
}

} // namespace Engine
