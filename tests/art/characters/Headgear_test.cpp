// Checks that every hat and mask is a sound mesh placed where its accessory point puts it: a hat's band at the
// brow and its crown over the hair, a mask on the face in front of the skull.

#include "art/characters/BodyParts.h"
#include "art/characters/Headgear.h"
#include "art/characters/Skeleton.h"
#include "art/kit/MeshOps.h"

#include <gtest/gtest.h>

namespace {

using namespace Art;
using namespace Art::Characters;

Vec3 Point(std::string_view name) {
    Skeleton skeleton;
    for (const AttachmentPoint& point : skeleton.AttachmentPoints())
        if (point.Name == name) return skeleton[point.Bone].Head + point.LocalPosition;
    ADD_FAILURE() << "no point " << name;
    return Vec3(0);
}

TEST(Headgear, HatsSitOnTheHeadAndMasksOnTheFace) {
    std::vector<HeadgearEntry> names = HeadgearNames();
    ASSERT_GE(names.size(), 6u);
    for (const HeadgearEntry& entry : names) {
        SCOPED_TRACE(std::string(entry.Name));
        std::optional<MeshData> mesh = BuildHeadgear(entry.Name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Validate(), "");
        EXPECT_GT(mesh->TriangleCount(), 10u);
        EXPECT_LT(mesh->TriangleCount(), 800u);
        // Back on the body: the model plus the point it hangs from.
        bool hat = entry.Point == HeadgearPoint::Hat;
        Engine::Bounds worn = Translated(*mesh, Point(hat ? "Hat" : "Mask")).ComputeBounds();
        if (hat) {
            // The band sits at the brow; a brim may slope a little below it.
            EXPECT_GT(worn.Min.y, HeadCentre.y - 0.04f);
            EXPECT_LT(worn.Min.y, HeadCentre.y + 0.07f);
            EXPECT_GT(worn.Max.y, HeadCentre.y + HeadRadii.y * 1.07f) << "the crown covers the hair";
            EXPECT_GT(worn.Max.x, HeadRadii.x * 1.07f);
            EXPECT_LT(worn.Max.x, 0.25f);
        } else {
            EXPECT_GT(worn.Min.z, HeadCentre.z) << "a mask is worn on the front of the head";
            EXPECT_GT(worn.Max.z, HeadCentre.z + HeadRadii.z) << "and stands out from the face";
            EXPECT_GT(worn.Max.y, HeadCentre.y - HeadRadii.y);
            EXPECT_LT(worn.Min.y, HeadCentre.y + HeadRadii.y);
        }
    }
    EXPECT_FALSE(BuildHeadgear("NoSuchHat"));
}

} // namespace
