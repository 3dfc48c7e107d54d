// Sheets of every shipped clip played on a real body, eight frames a row from the side, to look at: a blow's
// wind-up, contact and recovery, feet on the ground, knees and elbows bending the right way. Also the whole
// catalogue of bodies standing in a line, and bent at the joints where a mesh would gape or collapse.

#include "PeopleFixture.h"
#include "PictureSheet.h"

#include "art/characters/BodyCatalogue.h"
#include "art/characters/Garments.h"
#include "engine/render/MeshLibrary.h"

using namespace Engine;
using namespace Testing::Framing;

namespace {

class ClipSheetsTest : public Testing::PeopleTest {};

constexpr int FramesARow = 8, RowsPerSheet = 10, Cell = 150;

TEST_F(ClipSheetsTest, EveryClipDrawsARowOfFramesOnARealBody) {
    for (const char* group : {"hero", "melee", "weapons", "vehicles", "getup", "mannequin"}) {
        std::vector<std::string> clips = Assets::List(std::string("clips/") + group);
        for (size_t first = 0; first < clips.size(); first += RowsPerSheet) {
            size_t rows = std::min<size_t>(RowsPerSheet, clips.size() - first);
            Testing::Sheet sheet(FramesARow, int(rows), Cell);
            for (size_t row = 0; row < rows; ++row) {
                SceneObject& person = Spawn("people/Civilian2");
                Animator& animator = *person.Get<Animator>();
                animator.SetController(&OneClip(clips[first + row]));
                animator.ApplyRootMotion = false;
                float length = animator.GetCurrentClip(0)->Length;
                for (int f = 0; f < FramesARow; ++f) {
                    animator.Evaluate(f == 0 ? 0 : length / (FramesARow - 1));
                    sheet.DrawOnly(int(row) * FramesARow + f, Skinned(person), Side, 4, {0, 0.95f, 0}, 1.15f);
                }
                Destroy(person);
                Frames(1);
            }
            sheet.Write(std::string("clips-") + group + "-" + std::to_string(first / RowsPerSheet + 1) + ".png");
        }
    }
}

TEST_F(ClipSheetsTest, TheLineUpOfEveryBodyShowsPeopleStandingAndBent) {
    std::vector<std::string> names = Art::Characters::LineUpNames();
    constexpr int Columns = 12;
    int rows = int((names.size() + Columns - 1) / Columns);
    Testing::Sheet standing(Columns, rows, 260, 110), bent(Columns, rows, 260, 110);
    for (size_t i = 0; i < names.size(); ++i) {
        SceneObject& person = Spawn("people/" + names[i]);
        Animator& animator = *person.Get<Animator>();
        animator.SetController(&OneClip("clips/hero/Idle"));
        animator.Evaluate(0);
        standing.Draw(int(i), Skinned(person), Front - 20, 4, {0, 0.98f, 0}, 1.05f, names[i].c_str());
        // Deep bends at hips, knees, elbows and shoulders: the mesh must stay closed round each joint.
        animator.SetController(&OneClip("clips/getup/GetUpFromBack"));
        animator.Evaluate(1.1f);
        bent.Draw(int(i), Skinned(person), Side + 30, 8, {0, 0.5f, 0}, 1.05f, names[i].c_str());
        Destroy(person);
        Frames(1);
    }
    standing.Write("people-catalogue.png");
    // The hero in flight with the wings out, which its flight states show.
    SceneObject& hero = Spawn("people/Hero");
    hero.Find("Wings")->SetActive(true);
    Animator& animator = *hero.Get<Animator>();
    animator.SetController(&OneClip("clips/hero/FlyForward"));
    animator.Evaluate(0.5f);
    Testing::Sheet flying(3, 1, 360);
    for (int view = 0; view < 3; ++view)
        flying.Draw(view, Skinned(hero), Side + 60.0f * float(view), 12, {0, 1.1f, 0}, 1.2f, "the hero with wings");
    flying.Write("people-hero-wings.png");
    bent.Write("people-catalogue-bent.png");
}

TEST_F(ClipSheetsTest, TheWardrobeDressesTheHeroSlotBySlot) {
    SceneObject& hero = Spawn("people/Hero");
    hero.Get<Animator>()->SetController(&OneClip("clips/hero/Idle"));
    hero.Get<Animator>()->Evaluate(0);
    auto garments = Art::Characters::Garments();
    constexpr int Columns = 12;
    Testing::Sheet sheet(Columns, int((garments.size() + Columns - 1) / Columns), 260, 110);
    for (size_t i = 0; i < garments.size(); ++i) {
        // As the wardrobe would: the garment's mesh on each slot it covers, the old one back afterwards.
        std::vector<std::pair<SkinnedMeshRenderer*, std::shared_ptr<Mesh>>> taken;
        for (Art::Characters::WearSlot slot : garments[i].Covers) {
            std::string name(Art::Characters::WearSlotName(slot));
            auto* renderer = hero.Find(name)->Get<SkinnedMeshRenderer>();
            taken.emplace_back(renderer, renderer->SharedMesh);
            renderer->SetMesh(MeshLibrary::Get("people/Hero/" + name + "/" + std::string(garments[i].Name)));
        }
        std::string what(garments[i].Name);
        // What hangs on the back is seen from behind, the rest from the front.
        bool onTheBack = garments[i].Covers.front() == Art::Characters::WearSlot::ExternalBody;
        sheet.Draw(int(i), Skinned(hero), onTheBack ? 25 : Front - 25, 4, {0, 0.98f, 0}, 1.05f, what.c_str());
        for (auto& [renderer, mesh] : taken) renderer->SetMesh(mesh);
    }
    sheet.Write("people-wardrobe.png");
}

} // namespace
