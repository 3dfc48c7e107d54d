#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/scene/Layers.h"

using namespace Engine;

namespace {

class LayerNamesTest : public Testing::WorldTest {};

TEST_F(LayerNamesTest, TheLayersAreNamedFromTheirConfigurationInOrder) {
    for (int layer = 0; layer < Layers::Count; ++layer) Layers::SetName(layer, "");
    Assets::LoadLayerNames();
    EXPECT_EQ(Layers::FromName("Default"), 0);
    EXPECT_EQ(Layers::FromName("Character"), 6);
    EXPECT_EQ(Layers::Name(12), "Ragdoll");
    EXPECT_EQ(Layers::Mask({"Character", "Vehicle"}).Bits, (1u << 6) | (1u << 13));
}

// Code that keeps a layer's number may first ask for it before the names are loaded: it must not keep that
// miss for the rest of the run.
TEST_F(LayerNamesTest, ALayerAskedForBeforeTheNamesAreLoadedIsFoundOnceTheyAre) {
    for (int layer = 0; layer < Layers::Count; ++layer) Layers::SetName(layer, "");
    const Layers::Named character{"Character"};
    EXPECT_EQ(character.Number(), -1);
    Assets::LoadLayerNames();
    EXPECT_EQ(character.Number(), 6);
    Layers::SetName(6, "");
    EXPECT_EQ(character.Number(), 6) << "kept once found";
    Assets::LoadLayerNames();
}

} // namespace
