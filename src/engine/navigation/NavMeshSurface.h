#pragma once
// Brings a baked navigation mesh into play while its object is active: the city's mesh, or the one an
// added scene brings for its own floors. The mesh leaves play when the object is disabled or destroyed,
// so unloading the scene takes its mesh with it. Main thread only.

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace Engine {

class NavMeshSurface : public Component {
public:
    static void Describe(Fields& fields);

    /// A mesh file written by NavMeshData::Save, read when the surface is first enabled; a relative path
    /// is under the folder that the build bakes into ("city/Island.navmesh").
    std::string File;

    /// Uses a mesh baked or loaded in code instead of File; takes effect at once when enabled.
    void SetData(std::shared_ptr<const NavMeshData> data);
    NavMeshId Mesh() const { return mesh_; }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<const NavMeshData> data_;
    NavMeshId mesh_ = 0;
};

} // namespace Engine
