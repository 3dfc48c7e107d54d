#pragma once
// A sheet of pictures of people, drawn in software into cells and written beside the test program
// (screenshots/), for looking at bodies and clips.

#include "art/kit/SoftRaster.h" // the test helper of the kit's tests

#include <gtest/gtest.h>

#include <filesystem>

namespace Testing {

namespace Framing {
constexpr float Front = 180, Side = 90, ThreeQuarter = 150; // degrees round the figure; it faces +z
} // namespace Framing

struct Sheet {
    /// Cells `step` pixels apart may be wider than that: tall figures leave room at their sides to overlap into.
    Sheet(int columns, int rows, int cell, int step = 0)
        : raster((columns - 1) * (step ? step : cell) + cell, rows * cell), cell(cell), step(step ? step : cell),
          columns(columns) {
        raster.Clear();
    }
    /// Draws into cell `index` with the framing given. The figure is turned rather than the camera, so that the
    /// sun always falls on the side in view.
    void DrawOnly(int index, const Engine::MeshData& mesh, float yaw, float pitch, Engine::Vec3 centre, float extent) {
        using namespace Engine;
        int left = (index % columns) * step, top = (index / columns) * cell;
        constexpr float LitYaw = 35; // degrees: the raster's camera direction that the sun lights best
        Mat4 turn = Math::TRS(Math::Zero, Math::Euler(0, yaw - LitYaw, 0), Vec3(1));
        MeshData turned;
        turned.Append(mesh, turn);
        raster.DrawFramed(turned, left, top, cell, LitYaw, pitch, Vec3(turn * Vec4(centre, 1)), extent);
    }
    /// The same, checking that no face in view is turned the wrong way and that the figure fills its cell.
    void Draw(int index, const Engine::MeshData& mesh, float yaw, float pitch, Engine::Vec3 centre, float extent,
              const char* what) {
        DrawOnly(index, mesh, yaw, pitch, centre, extent);
        int left = (index % columns) * step, top = (index / columns) * cell;
        EXPECT_LT(raster.BackFaceShare(left, top, cell), 0.002f) << what;
        EXPECT_GT(raster.CoveredShare(left, top, cell), 0.02f) << what;
    }
    void Write(const std::string& name) {
        auto folder = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        auto file = (folder / name).string();
        ASSERT_TRUE(raster.WritePng(file));
    }
    Testing::SoftRaster raster;
    int cell, step, columns;
};

} // namespace Testing
