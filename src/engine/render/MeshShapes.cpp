/*
 * Builds grids, quads and boxes as plain MeshData centred on the origin, with triangles wound
 * clockwise as seen from the side their normals face.
 */
#include "engine/render/MeshShapes.h"

namespace Engine::MeshShapes {

MeshData Grid(Vec2 size, int cells) {
    MeshData mesh;
    mesh.Name = "Grid";
    // At least one cell, or the divisions below would be by zero.
    cells = std::max(cells, 1);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            Vec2 uv{float(x) / float(cells), float(z) / float(cells)};
            mesh.Positions.push_back({(uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y});
            mesh.Normals.push_back(Math::Up);
            mesh.UVs.push_back(uv);
        }
    uint32_t row = uint32_t(cells + 1);
    for (uint32_t z = 0; z < uint32_t(cells); ++z)
        for (uint32_t x = 0; x < uint32_t(cells); ++x) {
            // With 2 cells a row holds 3 vertices, so the square at x = 1, z = 1 has a = 4, b = 5,
            // c = 7 and d = 8.
            uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Clockwise seen from above (+y looking down).
            mesh.Indices.insert(mesh.Indices.end(), {a, c, d, a, d, b});
        }
    return mesh;
}

MeshData Quad(Vec2 size) {
    MeshData mesh;
    mesh.Name = "Quad";
    Vec2 h = size * 0.5f;
    mesh.Positions = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}};
    mesh.Normals.assign(4, Math::Back);
    mesh.UVs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

MeshData Box(Vec3 size, Color color) {
    MeshData mesh;
    mesh.Name = "Box";
    Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {Math::Right, Math::Left, Math::Up, Math::Down, Math::Forward, Math::Back};
    for (Vec3 n : normals) {
        // Two axes across the face, chosen so that the corners below run clockwise seen from outside.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Math::Cross(Math::Up, n);
        Vec3 v = Math::Cross(u, n);
        uint32_t base = uint32_t(mesh.Positions.size());
        const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (Vec2 c : corners) {
            // Each axis gets 1 or -1 before the scaling: in a box of size (2, 4, 6), (1, 1, 1)
            // becomes (1, 2, 3). Faces share no vertices, which keeps their normals flat: 24
            // vertices in all.
            mesh.Positions.push_back((n + u * c.x + v * c.y) * h);
            mesh.Normals.push_back(n);
            mesh.UVs.push_back((c + Vec2(1)) * 0.5f);
            mesh.Colors.push_back(color);
        }
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

} // namespace Engine::MeshShapes
