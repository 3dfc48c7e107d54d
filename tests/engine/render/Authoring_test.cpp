/*
 * Checks that materials and templates written as JSON load into shared render objects, and that
 * faulty ones give null and a logged error. Each test writes its files under a temporary asset
 * root, then asks Templates or MaterialLibrary for them by bare name. Sharing is proved by
 * comparing pointers, so an equal copy would fail.
 */
#include "engine/render/RenderTest.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/render/MeshLibrary.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;

namespace {

class AuthoringTest : public Testing::RenderTest {
protected:
    // The process id keeps parallel runs apart, and clearing the directory first drops what an
    // interrupted run with the same id left. The old root is saved before SetRoot replaces it, as
    // that setting outlives the test.
    void SetUp() override {
        RenderTest::SetUp();
        previous = Assets::Root();
        root = std::filesystem::temp_directory_path() / ("meridian-render-assets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "materials");
        Assets::SetRoot(root);
    }
    // The root is restored before the directory is deleted, so it does not point at a directory
    // that is gone.
    void TearDown() override {
        RenderTest::TearDown();
        Assets::SetRoot(previous);
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next load. It creates no directories: the path must lie in one that SetUp made.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    std::filesystem::path root, previous;
};

TEST_F(AuthoringTest, ATemplateNamesItsMeshAndItsMaterialsAndCopiesShareThem) {
    Write("materials/Coral.json", R"({ "Color": "#E8836B", "VertexColors": false })");
    Write("templates/Crate.json", R"({ "components": { "MeshRenderer": {
        "Mesh": { "asset": "meshes/Box" }, "Materials": [ { "asset": "materials/Coral" } ] } } })");
    SceneObject* crate = Templates::Spawn("Crate");
    ASSERT_NE(crate, nullptr);
    MeshRenderer* renderer = crate->Get<MeshRenderer>();
    ASSERT_TRUE(renderer->SharedMesh);
    EXPECT_EQ(renderer->SharedMesh, MeshLibrary::Get("Box"));
    ASSERT_EQ(renderer->Materials.size(), 1u);
    EXPECT_EQ(renderer->Materials[0], MaterialLibrary::Get("Coral")) << "shared, not copied";
    EXPECT_TRUE(Testing::Near(renderer->Materials[0]->MainColor, Color::Hex(0xE8836B)));
    SceneObject* second = Templates::Spawn("Crate");
    EXPECT_EQ(second->Get<MeshRenderer>()->Materials[0], renderer->Materials[0]);
}

TEST_F(AuthoringTest, AMissingMeshOrABadMaterialIsAnErrorNamingTheFile) {
    Write("materials/Broken.json", R"({ "Colour": "#FFFFFF" })");
    Write("templates/Bad.json", R"({ "components": { "MeshRenderer": { "Mesh": { "asset": "meshes/Teapot" } } } })");
    EXPECT_GE(Testing::ErrorsLoggedBy([] { EXPECT_EQ(Templates::Get("Bad"), nullptr); }), 1u);
    EXPECT_GE(Testing::ErrorsLoggedBy([] { EXPECT_EQ(MaterialLibrary::Get("Broken"), nullptr); }), 1u);
    EXPECT_NE(Log::LastError().find("materials/Broken.json: /Colour: unknown field"), std::string::npos)
        << Log::LastError();
}

TEST_F(AuthoringTest, AMaterialAskingForAPatternGetsItsSharedPictureAndANamelessOneIsAnError) {
    // Spark and Ember differ in Blend yet name the same pattern, so their equal MainTexture shows
    // that the picture is shared by pattern, not by material.
    Write("materials/Spark.json", R"({ "Shader": "Unlit", "Blend": "Additive", "Pattern": "SoftDot" })");
    Write("materials/Ember.json", R"({ "Shader": "Unlit", "Pattern": "SoftDot" })");
    Write("materials/Steam.json", R"({ "Shader": "Unlit", "Pattern": "Puff" })");
    Write("materials/Plain.json", R"({ "Shader": "Unlit" })");
    Write("materials/Odd.json", R"({ "Pattern": "Checker" })");
    auto spark = MaterialLibrary::Get("Spark");
    ASSERT_TRUE(spark && spark->MainTexture);
    EXPECT_EQ(spark->MainTexture, MaterialLibrary::Get("Ember")->MainTexture) << "made once";
    EXPECT_NE(spark->MainTexture, MaterialLibrary::Get("Steam")->MainTexture);
    EXPECT_FALSE(MaterialLibrary::Get("Plain")->MainTexture);
    EXPECT_GE(Testing::ErrorsLoggedBy([] { EXPECT_EQ(MaterialLibrary::Get("Odd"), nullptr); }), 1u);
}

} // namespace
