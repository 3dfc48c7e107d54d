// meridian-pictures: draws the views of the baked city that the game's screens show (the promotions) into PNG
// files, so that a screen shows the island itself and not a plain page.
//   meridian-pictures bake --out DIR   draws every picture that the pictures' list names into DIR

#include "art/city/CityDescription.h"
#include "art/city/CityModel.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Quality.h"
#include "engine/render/Sun.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Frames drawn before a picture is taken: the sectors near the eye are laid out and their detail swapped in.
constexpr int SettleFrames = 4;

int Bake(const std::string& list, const std::filesystem::path& out) {
    Art::City::CityPictures pictures;
    if (!Art::City::CityPictures::Load(list, pictures)) return 1;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Drawing needs no sound: the sound library's silent output, so that a build on a machine without a sound
    // card prints no complaints about it.
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("meridian-pictures-" + std::to_string(::getpid()));
    Engine::RuntimeOptions options;
    options.DataDir = data;
    options.Size = Engine::IVec2(pictures.Size);
    options.Driven = true;
    auto runtime = Engine::Runtime::Start(options);
    if (!runtime) {
        fmt::print(stderr, "meridian-pictures: {}\n", runtime.Error);
        return 1;
    }
    // As the best quality draws the city: fog out to half the view distance, a low afternoon sun.
    Engine::Quality::SetLevel(Engine::Quality::Highest);
    Engine::Atmosphere& air = Engine::Atmosphere::Current();
    air.Fog = true;
    air.FogStart = 0;
    air.FogEnd = Engine::Quality::Describe(Engine::Quality::Highest).FarClip * 0.5f;
    Engine::SceneObject::Create("RootCity").Add<Art::City::CityModel>();
    Engine::SceneObject& sun = Engine::SceneObject::Create("Sun");
    sun.GetTransform().SetForward(Engine::Math::Normalize(Engine::Vec3{0.55f, -0.5f, 0.65f}));
    sun.Add<Engine::Sun>();
    Engine::SceneObject& eye = Engine::SceneObject::Create("Camera");
    eye.SetTag("MainCamera");
    eye.Add<Engine::Camera>();
    std::filesystem::create_directories(out);
    int failed = 0;
    for (const auto& picture : pictures.Pictures) {
        eye.GetTransform().SetPose(picture.Eye, Engine::Math::LookRotation(picture.LookAt - picture.Eye));
        for (int frame = 0; frame < SettleFrames; ++frame) runtime->Frame(Engine::Time::FixedStep);
        const std::filesystem::path file = out / (picture.Name + ".png");
        if (!runtime->GetGraphics()->Capture(1).WritePng(file.string())) {
            fmt::print(stderr, "meridian-pictures: cannot write {}\n", file.string());
            ++failed;
        }
    }
    runtime.Value.reset();
    std::filesystem::remove_all(data);
    if (!failed) fmt::print("drew {} pictures of the city into {}\n", pictures.Pictures.size(), out.string());
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the pictures of the city that the game's screens show"};
    app.require_subcommand(1);
    std::string out, list = "city/Pictures";
    CLI::App* bake = app.add_subcommand("bake", "draw every picture of the list");
    bake->add_option("--out", out, "folder of the pictures")->required();
    bake->add_option("--list", list, "the pictures' list asset");
    CLI11_PARSE(app, argc, argv);
    return Bake(list, out);
}
