/*
 * Renders six views of a template, a clip or a city spot through a headless runtime and tiles them
 * into one PNG. RunView starts the runtime on a throwaway data folder, finds or spawns the
 * subject, lights it and steps one frame before it measures anything. Each pass of the loop then
 * poses the camera, steps a frame, captures it and copies the pixels into its cell. The runtime is
 * shut down before its data folder is deleted, and failures are printed to stderr with exit status
 * 1.
 */
#include "devtool/View.h"

#include "art/city/CityDescription.h"
#include "art/city/CityLayout.h"
#include "art/city/CityModel.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sun.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace DevTool {

namespace {

// Yaw and pitch of each view, degrees: three-quarter views round the subject, one side on, one from above.
constexpr float Views[][2] = {{35, 18}, {125, 18}, {215, 18}, {305, 18}, {90, 0}, {35, 60}};
// With six views this makes a sheet of two rows.
constexpr int Columns = 3;

// Grows one box over the world bounds of the renderers under the subject. With no renderer the box
// stays as constructed, so RunView tests Empty() before it uses the size.
Engine::Bounds BoundsOf(Engine::SceneObject& subject) {
    Engine::Bounds bounds;
    for (Engine::Renderer* renderer : subject.GetAllInChildren<Engine::Renderer>())
        bounds.Encapsulate(renderer->WorldBounds());
    return bounds;
}

/// "X,Z": a spot on the island in metres, for a view from a street that no named place marks.
std::optional<Engine::Vec2> GroundSpot(const std::string& subject) {
    // Reading to the end of the text refuses trailing characters: "20,75" gives x 20 and z 75,
    // while "20,75m" is no spot. The z value travels in the Vec2's y.
    float x = 0, z = 0;
    char comma = 0;
    std::istringstream text(subject);
    if (text >> x >> comma >> z && comma == ',' && text.peek() == EOF) return Engine::Vec2{x, z};
    return std::nullopt;
}

} // namespace

int RunView(const ViewOptions& options) {
    // Set before the runtime starts, so that SDL can pick it up when it initialises. A driver
    // already named in the environment wins, which lets a developer watch the run in a window.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The process id keeps two runs at the same time from sharing a data folder.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("meridian-view-" + std::to_string(::getpid()));
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.DataDir = data;
    // The picture is as large as one cell, so a capture maps onto the sheet pixel for pixel.
    runtimeOptions.Size = {options.CellSize, options.CellSize};
    runtimeOptions.Driven = true;
    auto runtime = Engine::Runtime::Start(runtimeOptions);
    if (!runtime) {
        std::fprintf(stderr, "%s\n", runtime.Error.c_str());
        return 1;
    }
    Engine::Quality::SetLevel(options.Level);
    // The air as the game keeps it at that level: clear at the lowest, else fog out to half the view distance.
    Engine::Atmosphere& air = Engine::Atmosphere::Current();
    air.Fog = options.Level > Engine::Quality::Lowest;
    air.FogStart = 0;
    air.FogEnd = Engine::Quality::Describe(options.Level).FarClip * 0.5f;
    // A subject is a template, or a named place of the city, seen from where a player would stand there.
    std::optional<Engine::Vec3> place;
    Engine::SceneObject* subject = nullptr;
    // A template file wins over a city place of the same name; the city is loaded only when there
    // is no such file.
    if (Engine::Assets::ReadText("templates/" + options.Subject + ".json")) {
        subject = Engine::Templates::Spawn(options.Subject);
    } else {
        Art::City::CityDescription description;
        if (Art::City::CityDescription::Load("city/Island", description)) {
            // A named place is tried before "X,Z" coordinates, whose height is looked up from the
            // layout's ground.
            Art::City::CityLayout layout = Art::City::BuildLayout(description);
            if (const Art::City::Place* found = layout.FindPlace(options.Subject))
                place = found->Position;
            else if (auto spot = GroundSpot(options.Subject))
                place = Engine::Vec3(spot->x, layout.GroundHeight(*spot), spot->y);
        }
        if (place) {
            subject = &Engine::SceneObject::Create("RootCity");
            subject->Add<Art::City::CityModel>();
        }
    }
    // Reached when the template does not spawn, the city description does not load, or the text is
    // neither a place nor a spot.
    if (!subject) {
        std::fprintf(stderr, "there is no usable template or city place %s\n", options.Subject.c_str());
        return 1;
    }
    Engine::SceneObject& sun = Engine::SceneObject::Create("Sun");
    // The negative y points the light downwards.
    sun.GetTransform().SetForward(Engine::Math::Normalize(Engine::Vec3{0.55f, -0.5f, 0.65f}));
    sun.Add<Engine::Sun>();
    Engine::SceneObject& cameraObject = Engine::SceneObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    Engine::Camera& camera = cameraObject.Add<Engine::Camera>();
    // The bounds and the animator's current clip are read below from the scene as this first step
    // leaves it.
    runtime->Frame(Engine::Time::FixedStep);

    // For a place this box only feeds radius and distance, which the place branch of the loop does
    // not use.
    Engine::Bounds bounds = place ? Engine::Bounds::FromCenter(*place, Engine::Vec3(1)) : BoundsOf(*subject);
    if (bounds.Empty()) bounds = Engine::Bounds::FromCenter(subject->GetTransform().Position(), Engine::Vec3(1));
    // Half the box's diagonal: a 2 x 2 x 1 box has a diagonal of 3, so a radius of 1.5. The floor
    // of 0.5 keeps the camera off tiny subjects.
    float radius = std::max(0.5f, Engine::Math::Length(bounds.Size()) * 0.5f);
    // Distance at which the radius fills half the field of view, plus 15 percent of margin. A
    // radius of 1.5 at 60 degrees gives 1.5 / 0.577 * 1.15, about 3.
    float distance = radius / std::tan(camera.FieldOfView * 0.5f * Engine::Math::Deg2Rad) * 1.15f;

    // With a clip the animator is driven by hand: six frames across one cycle, side on.
    Engine::Animator* animator = nullptr;
    Engine::AnimationClip* clip = nullptr;
    if (!options.Clip.empty()) {
        animator = subject->GetInChildren<Engine::Animator>();
        clip = Engine::Assets::Load<Engine::AnimationClip>(options.Clip);
        // The tests run in this order so that a missing animator is never asked for its clip. A
        // clip must already be playing, because the override below is keyed by that clip's name.
        if (!animator || !clip || !animator->GetCurrentClip(0)) {
            std::fprintf(stderr, "%s\n",
                         !animator ? "the template has no animator"
                         : !clip   ? "there is no usable clip of that name"
                                   : "the animator plays no clip to replace");
            return 1;
        }
        animator->SetOverride(animator->GetCurrentClip(0)->Name(), clip);
        // The camera distance was worked out once, so travel in the clip must not carry the figure
        // out of the picture.
        animator->ApplyRootMotion = false;
        // Disabled so that only the Evaluate calls here advance the pose, not the runtime's own
        // frames.
        animator->SetEnabled(false);
        animator->Evaluate(0);
    }
    int count = int(std::size(Views));
    // Rounds up, so a last row that is only partly filled still gets its space.
    int rows = (count + Columns - 1) / Columns;
    Engine::Image sheet;
    sheet.Width = options.CellSize * Columns;
    sheet.Height = options.CellSize * rows;
    // Four bytes a pixel, all 255: whatever a capture does not cover stays opaque white.
    sheet.Pixels.assign(size_t(sheet.Width * sheet.Height) * 4, 255);
    for (int v = 0; v < count; ++v) {
        Engine::Quat look = clip ? Engine::Math::Euler(6, 90, 0) : Engine::Math::Euler(Views[v][1], Views[v][0], 0);
        // The first view keeps the pose from Evaluate(0). A 1.2 s clip then moves on 0.2 s per
        // view, and the sixth view, 1.0 s on, stops short of repeating the first.
        if (clip && v > 0) animator->Evaluate(clip->Length / float(count));
        if (place) {
            // From the place at eye height, turning round; the last view from a roof's height above it.
            bool above = v == count - 1;
            // The yaw goes round in steps of 60 degrees. Positive pitch looks down, so -4 looks
            // slightly up from the street and 35 looks down on it.
            Engine::Quat around = Engine::Math::Euler(above ? 35 : -4, 60.0f * float(v), 0);
            // The high view backs off 80 m along its own line of sight from a point 60 m over the
            // place, which puts the eye about 106 m up and 66 m back.
            Engine::Vec3 eye = *place + Engine::Vec3(0, above ? 60 : 1.7f, 0) -
                               (above ? around * Engine::Math::Forward * 80.0f : Engine::Vec3(0));
            cameraObject.GetTransform().SetPose(eye, around);
        } else {
            cameraObject.GetTransform().SetPose(bounds.Center() - look * Engine::Math::Forward * distance, look);
        }
        // The frame has to run after the camera is posed and before the capture, or the cell would
        // show the previous view.
        runtime->Frame(Engine::Time::FixedStep);
        Engine::Image cell = runtime->GetGraphics()->Capture(1);
        // View 4 with cells of 512 lands in column 1, row 1, so at left 512, top 512.
        int left = (v % Columns) * options.CellSize, top = (v / Columns) * options.CellSize;
        // Limited by both sizes, so a capture of another size neither reads past its own pixels
        // nor spills into the next cell.
        for (int y = 0; y < cell.Height && y < options.CellSize; ++y)
            for (int x = 0; x < cell.Width && x < options.CellSize; ++x)
                for (int c = 0; c < 4; ++c)
                    sheet.Pixels[size_t(((top + y) * sheet.Width + left + x) * 4 + c)] =
                        cell.Pixels[size_t((y * cell.Width + x) * 4 + c)];
    }
    // The result is only tested after the clean-up, so a failed write still removes the data
    // folder.
    bool written = sheet.WritePng(options.Out);
    runtime.Value.reset();
    std::filesystem::remove_all(data);
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", options.Out.c_str());
        return 1;
    }
    std::printf("%s\n", options.Out.c_str());
    return 0;
}

} // namespace DevTool
