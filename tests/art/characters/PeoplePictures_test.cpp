// Pictures of people to look at: a line-up of the hero and every faction from the front and the side, a street
// of civilians, a close-up of the hero, and a body bent at elbow and knee. Each also checks that no face in
// view is turned the wrong way and that the figure fills its cell.

#include "PictureSheet.h"
#include "art/characters/Body.h"
#include "art/characters/Crowd.h"
#include "art/characters/Posing.h"

namespace {

using namespace Art;
using namespace Art::Characters;
using Testing::Sheet;
using namespace Testing::Framing;

MeshData Standing(const Look& look) {
    Body body = BuildBody(look);
    return Posed(body.Mesh, body.Skeleton, StandingPose(body.Skeleton));
}

// Full figures share one framing so heights compare.
const Vec3 FigureCentre = {0, 0.98f, 0};
constexpr float FigureExtent = 1.04f; // metres

TEST(PeoplePictures, LineUpOfTheHeroAndEveryFaction) {
    Sheet sheet(FactionCount, 2, 340, 130);
    for (int f = 0; f < FactionCount; ++f) {
        MeshData figure = Standing(LookFor(Faction(f), 7));
        std::string name(FactionName(Faction(f)));
        sheet.Draw(f, figure, Front, 4, FigureCentre, FigureExtent, name.c_str());
        sheet.Draw(FactionCount + f, figure, Side, 4, FigureCentre, FigureExtent, name.c_str());
    }
    sheet.Write("people-lineup.png");
}

TEST(PeoplePictures, AStreetOfTwentyCivilians) {
    Sheet sheet(10, 2, 300, 120);
    std::vector<Look> crowd = Crowd(Faction::Civilian, 2026, 20);
    for (int i = 0; i < 20; ++i)
        sheet.Draw(i, Standing(crowd[size_t(i)]), ThreeQuarter + float(i % 3) * 15, 8, FigureCentre, FigureExtent,
                   "civilian");
    sheet.Write("people-crowd.png");
}

TEST(PeoplePictures, CloseUpOfTheHero) {
    Sheet sheet(5, 1, 420, 330);
    Look look = LookFor(Faction::Player, 1);
    MeshData hero = Standing(look);
    sheet.Draw(0, hero, Front, 6, {0, 1.6f, 0}, 0.3f, "face");
    sheet.Draw(1, hero, ThreeQuarter, 10, {0, 1.45f, 0}, 0.5f, "head and shoulders");
    sheet.Draw(2, hero, 20, 12, FigureCentre, FigureExtent, "figure from behind");
    look.Back = BackItem::Cape;
    look.BackColor = HeroOrange;
    sheet.Draw(3, Standing(look), 50, 12, FigureCentre, FigureExtent, "with a cape");
    look.Back = BackItem::Wings;
    look.BackColor = Color::Hex(0xF4F1E8);
    sheet.Draw(4, Standing(look), 35, 12, FigureCentre, FigureExtent, "with wings");
    sheet.Write("people-hero.png");
}

TEST(PeoplePictures, ABodyBentAtElbowAndKnee) {
    Look look = LookFor(Faction::Civilian, 11);
    look.Top = Top::TShirt; // bare forearms show how the elbow folds
    look.Bottom = Bottom::Shorts;
    Body body = BuildBody(look);
    Pose pose = StandingPose(body.Skeleton);
    Turn(pose, body.Skeleton, "forearm.L", BendAxis(body.Skeleton, "forearm.L"), 95);
    Turn(pose, body.Skeleton, "thigh.L", BendAxis(body.Skeleton, "thigh.L"), 55);
    Turn(pose, body.Skeleton, "shin.L", BendAxis(body.Skeleton, "shin.L"), -95);
    Turn(pose, body.Skeleton, "upper_arm.R", BendAxis(body.Skeleton, "upper_arm.R"), 40);
    Turn(pose, body.Skeleton, "forearm.R", BendAxis(body.Skeleton, "forearm.R"), 120);
    MeshData bent = Posed(body.Mesh, body.Skeleton, pose);
    Sheet sheet(4, 1, 360);
    sheet.Draw(0, bent, -Side, 6, FigureCentre, FigureExtent, "left side");
    sheet.Draw(1, bent, ThreeQuarter, 14, FigureCentre, FigureExtent, "three-quarter");
    const Bone& knee = body.Skeleton[*body.Skeleton.Find("shin.L")];
    const Bone& elbow = body.Skeleton[*body.Skeleton.Find("forearm.R")];
    Vec3 kneeAt = Vec3(SkinMatrices(body.Skeleton, pose)[size_t(*body.Skeleton.Find("shin.L"))] * Vec4(knee.Head, 1));
    Vec3 elbowAt =
        Vec3(SkinMatrices(body.Skeleton, pose)[size_t(*body.Skeleton.Find("forearm.R"))] * Vec4(elbow.Head, 1));
    sheet.Draw(2, bent, -Side + 20, 10, kneeAt, 0.25f, "knee");
    sheet.Draw(3, bent, Side - 30, 10, elbowAt, 0.3f, "elbow");
    sheet.Write("people-bend.png");
}

} // namespace
