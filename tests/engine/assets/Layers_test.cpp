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

} // namespace
