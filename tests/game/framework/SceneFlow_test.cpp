/*
 * Checks that the scene settings are one shared object holding a single loader: registering it
 * also records its owner as the loading panel, and a second loader is refused with an exception
 * that leaves the first in place.
 */
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "game/framework/scenes/AsyncSceneLoader.h"
#include "game/framework/scenes/SceneSettings.h"

#include <stdexcept>

using namespace Engine;
using namespace Game;

namespace {

TEST(SceneSettingsTest, KeepsOneLoaderAndRefusesASecond) {
    World world;
    SceneSettings* settings = SceneSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(SceneSettings::Instance(), settings) << "read once";
    auto& first = SceneObject::Create("Loader").Add<AsyncSceneLoader>();
    auto& second = SceneObject::Create("Other").Add<AsyncSceneLoader>();
    // Adding the component registers nothing; the loader stays null until RegisterLoader is
    // called.
    EXPECT_EQ(settings->Runtime().loader.Get(), nullptr);
    settings->RegisterLoader(first);
    EXPECT_EQ(settings->Runtime().loadingPanelInstance.Get(), &first.Owner());
    EXPECT_THROW(settings->RegisterLoader(second), std::runtime_error);
    EXPECT_EQ(settings->Runtime().loader.Get(), &first);
}

} // namespace
