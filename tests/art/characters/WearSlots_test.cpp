// The twelve slots the wardrobe dresses are the whole body cut at the elbows and knees, each part where it
// belongs, and the hero's model is drawn slot by slot on one skeleton.

#include "PeopleFixture.h"

#include "art/characters/BodyCatalogue.h"
#include "art/characters/Garments.h"
#include "art/characters/WearSlots.h"

namespace {

using namespace Art::Characters;

/// The lowest and highest point of a mesh, metres.
std::pair<float, float> HeightRange(const Engine::MeshData& mesh) {
    // The starting values lie far outside any body's height, so the first vertex replaces both. A
    // mesh without vertices returns them unchanged, with low above high.
    float low = 1e9f, high = -1e9f;
    for (Engine::Vec3 p : mesh.Positions) low = std::min(low, p.y), high = std::max(high, p.y);
    return {low, high};
}

TEST(WearSlots, TheSlotsAddUpToTheWholeBodyEachInItsPlace) {
    for (const char* name : {"Hero", "Civilian4", "Police2", "Robot"}) {
        Look look = BodyNamed(name)->Look;
        // The height is fixed before the skeleton is made from the look, because the 0.65 m knee
        // limit below is absolute and the four bodies must be comparable with it.
        look.Height = ReferenceHeight;
        Skeleton skeleton = SkeletonFor(look);
        size_t triangles = 0;
        for (int s = 0; s < WearSlotCount; ++s) triangles += BuildWearSlot(WearSlot(s), look, skeleton).TriangleCount();
        size_t whole = BuildBody(look).Mesh.TriangleCount();
        // One percent either way leaves room for small differences along the cuts: a body of 5000
        // triangles passes with slot sums from 4950 to 5050.
        EXPECT_NEAR(double(triangles), double(whole), 0.01 * double(whole)) << name;
        // Elbows and knees divide the limbs: the upper part above, the lower part below.
        auto arms = HeightRange(BuildWearSlot(WearSlot::Arms, look, skeleton));
        auto forearms = HeightRange(BuildWearSlot(WearSlot::Forearms, look, skeleton));
        auto thighs = HeightRange(BuildWearSlot(WearSlot::Thighs, look, skeleton));
        auto shins = HeightRange(BuildWearSlot(WearSlot::Shins, look, skeleton));
        // Tops and bottoms are compared separately, so the two parts may overlap at the elbow:
        // arms from 1.1 to 1.5 m and forearms from 0.9 to 1.15 m pass.
        EXPECT_GT(arms.second, forearms.second) << name;
        EXPECT_GT(arms.first, forearms.first) << name;
        EXPECT_GT(thighs.first, shins.first + 0.2f) << name;
        EXPECT_LT(shins.second, 0.65f) << name << ": a shin reaches above the knee";
    }
}

class HeroSlotsTest : public Testing::PeopleTest {};

TEST_F(HeroSlotsTest, TheHerosModelDrawsEachWornSlotOnItsOwnRendererOnTheSameBones) {
    Engine::SceneObject& hero = Spawn("people/Hero");
    const auto& bones = hero.Find("Head")->Get<Engine::SkinnedMeshRenderer>()->Bones;
    ASSERT_EQ(bones.size(), 22u);
    for (const char* slot : {"Head", "Body", "Arms", "Forearms", "Hands", "Thighs", "Shins", "Foots", "ExternalBody"}) {
        Engine::SceneObject* child = hero.Find(slot);
        ASSERT_NE(child, nullptr) << slot;
        auto* renderer = child->Get<Engine::SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr) << slot;
        EXPECT_NE(renderer->SharedMesh, nullptr) << slot << " is worn";
        // The lists are compared entry by entry, so the same bones in another order fail too.
        EXPECT_EQ(renderer->Bones, bones) << slot;
    }
    EXPECT_EQ(hero.Get<Engine::SkinnedMeshRenderer>(), nullptr) << "no renderer draws the whole body as well";
    // The slot's object and renderer must exist even when nothing is worn there; only the mesh is
    // null.
    EXPECT_EQ(hero.Find("ExternalFoots")->Get<Engine::SkinnedMeshRenderer>()->SharedMesh, nullptr)
        << "a bare slot waits for the wardrobe";
}

TEST(Garments, EveryGarmentChangesTheSlotsItCoversAndFitsAnyBody) {
    EXPECT_GE(Garments().size(), 30u);
    for (const char* body : {"Hero", "Civilian6"}) {
        Look look = BodyNamed(body)->Look;
        look.Height = ReferenceHeight;
        Skeleton skeleton = SkeletonFor(look);
        for (const Garment& garment : Garments()) {
            // Addresses are compared, not contents: if two garments shared a name, the lookup
            // could return only one of them and the other would fail here.
            EXPECT_EQ(GarmentNamed(garment.Name), &garment) << "names are unique";
            bool changesSomething = false;
            for (WearSlot slot : garment.Covers) {
                std::optional<Engine::MeshData> worn = BuildGarment(look, garment, slot);
                ASSERT_TRUE(worn) << garment.Name;
                Engine::MeshData bare = BuildWearSlot(slot, look, skeleton);
                // One differing slot is enough for the whole garment, and a change of colour alone
                // counts. The bare slot comes from the same look, so the difference is the
                // garment's.
                changesSomething = changesSomething || worn->Positions != bare.Positions || worn->Colors != bare.Colors;
                // All four bone indices of each vertex are checked whatever their weights; an
                // index equal to the skeleton's count is already out of range.
                for (auto& bones : worn->Bones)
                    for (int k = 0; k < 4; ++k) ASSERT_LT(int(bones[k]), skeleton.Count()) << garment.Name;
            }
            // A garment that the body already wears (the hero's jacket) changes nothing, which is right.
            if (std::string_view(body) != "Hero") {
                EXPECT_TRUE(changesSomething) << body << " " << garment.Name;
            }
        }
        EXPECT_FALSE(BuildGarment(look, *GarmentNamed("RedCap"), WearSlot::Foots)) << "a cap is not worn on the feet";
    }
}

} // namespace
