#include "game/interface/shop/preview/ShopPictures.h"

#include "art/characters/WearSlots.h"
#include "engine/core/TypeName.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/framework/Registered.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerStoreProfile.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/StuffManager.h"
#include "game/interface/shop/preview/PreviewManager.h"
#include "game/interface/shop/preview/PreviewParts.h"

#include <algorithm>
#include <cmath>

namespace Game {

static const bool shopPicturesRegistered = Engine::Register<ShopPictures>();

namespace {

constexpr float FieldOfView = 30; ///< degrees, up and down alike: the pictures are square

// From the subject toward the camera, per kind of picture. Models on the stand face -z, as in the preview
// room; the mannequin faces +z.
const Engine::Vec3 WeaponView{-1, 0.28f, -0.3f};    ///< side on, a little from the front: a gun reads by outline
const Engine::Vec3 StandView{-0.75f, 0.5f, -1};     ///< three-quarter on from the front, above
const Engine::Vec3 WearableView{-0.3f, 0.12f, 1};   ///< the garment from the front, a little turned
const Engine::Vec3 MannequinView{-0.25f, 0.08f, 1}; ///< the whole figure
constexpr int PoseFrames = 30;                      ///< frames a new pose is given before its picture is taken
constexpr int PicturesPerFrame = 12;                ///< at most, while nothing waits for a pose
constexpr float WeaponRoll = 28; ///< degrees the view turns about its axis, so that a long gun lies across the square

/// Where each wear slot sits on the mannequin, in its own metres: low and high y, half the width. A skinned
/// mesh's bounds hold any pose, far more than the garment, so pictures are framed on these instead.
struct Region {
    float Low, High, HalfWidth;
};
constexpr Region WholeFigure{0, 1.86f, 0.45f};
constexpr Region SlotRegions[] = {
    {1.48f, 1.86f, 0.17f}, // head
    {1.52f, 1.78f, 0.13f}, // face
    {0.92f, 1.52f, 0.27f}, // body
    {1.05f, 1.52f, 0.33f}, // arms
    {0.78f, 1.2f, 0.37f},  // forearms
    {0.68f, 0.96f, 0.39f}, // hands
    {0.45f, 1.0f, 0.21f},  // thighs
    {0.08f, 0.56f, 0.21f}, // shins
    {0, 0.15f, 0.21f},     // feet
    {0.8f, 1.56f, 0.5f},   // over the body: jackets, capes, wings
    {0, 0.22f, 0.22f},     // over the feet
    {0.76f, 1.2f, 0.38f},  // over the forearms
};
static_assert(std::size(SlotRegions) == size_t(Art::Characters::WearSlotCount));
constexpr float RegionDepth = 0.2f; ///< half the depth of every region

bool Listed(const GameItem& item) { return !item.ShopVariables.isDivision && !item.ShopVariables.HideInShop; }

bool Wearable(const GameItem& item) { return dynamic_cast<const GameItemSkin*>(&item) != nullptr; }

void AddRenderers(Engine::Bounds& bounds, const Engine::SceneObject& root) {
    for (Engine::Renderer* renderer : root.GetAllInChildren<Engine::Renderer>())
        bounds.Encapsulate(renderer->WorldBounds());
}

} // namespace

void ShopPictures::Describe(Engine::Fields& fields) {
    fields.Add("StageCamera", &ShopPictures::StageCamera)
        .Add("Mannequin", &ShopPictures::Mannequin)
        .Add("Stand", &ShopPictures::Stand)
        .Add("CellSize", &ShopPictures::CellSize)
        .Add("Margin", &ShopPictures::Margin)
        .Add("Tint", &ShopPictures::Tint);
}

ShopPictures* ShopPictures::Instance() { return RegisteredOrFound<ShopPictures>(); }

void ShopPictures::OnStart() {
    Registered<ShopPictures>() = this;
    Begin();
}

void ShopPictures::OnDestroy() {
    if (Registered<ShopPictures>().Get() == this) Registered<ShopPictures>().Reset();
}

void ShopPictures::Begin() {
    queue.clear();
    cells.clear();
    next = 0;
    ClearStage();
    if (ItemsManager* items = ItemsManager::Instance())
        for (const auto& item : items->Ordered())
            if (item && Listed(*item)) queue.emplace_back(item);
    // Powers wait for their poses: they come last, so that the other tabs fill within a few frames.
    std::stable_partition(queue.begin(), queue.end(), [](const Engine::Ref<GameItem>& item) {
        return !dynamic_cast<GameItemAbility*>(item.Get());
    });
    columns = std::max(1, int(std::ceil(std::sqrt(double(queue.size())))));
    int side = columns * CellSize;
    if (!sheet) sheet = Engine::RenderTexture::Make(side, side);
    sheet->Resize(side, side);
    sheetGeneration = Engine::GlContext::Generation();
    if (Engine::Camera* camera = StageCamera.Get()) {
        camera->TargetTexture = sheet;
        camera->SetEnabled(false);
    }
    if (auto* poser = Mannequin ? Mannequin->Get<PrevewAnimationController>() : nullptr)
        poser->SetPreviewAnimation(PreviewAnimType::Idle);
    // A hat sits on the stage's mannequin where it sits on the preview room's.
    PreviewManager* room = PreviewManager::Instance();
    if (room) room->Init();
    if (room && room->PreviewDummy && Mannequin)
        for (const char* point :
             {"LeftBracelet", "RightBracelet", "LeftHuckle", "RightHuckle", "Glasses", "Hat", "Mask"}) {
            Engine::Transform* from = room->PreviewDummy->GetTransform().Find(point);
            Engine::Transform* to = Mannequin->GetTransform().Find(point);
            if (from && to) {
                to->SetLocalPosition(from->LocalPosition());
                to->SetLocalRotation(from->LocalRotation());
                to->SetLocalScale(from->LocalScale());
            }
        }
}

void ShopPictures::OnLateUpdate() {
    if (sheet && sheetGeneration != Engine::GlContext::Generation()) Begin(); // the device lost the sheet
    // Several pictures a frame; a mannequin that has just come out, or taken a new pose, is drawn only once
    // its animator has moved it.
    for (int taken = 0; taken < PicturesPerFrame;) {
        if (GameItem* item = staged.Get()) {
            if (settling > 0) {
                --settling;
                return;
            }
            Take(*item, int(next - 1));
            staged.Reset();
            ++taken;
            continue;
        }
        if (next >= queue.size()) {
            ClearStage();
            // Every picture is taken: the sheet is only shown from now on, and its depth, as large as its
            // colour, is not needed until a new device has them all taken again.
            if (sheet) sheet->Target().LetDepthGo();
            return;
        }
        GameItem* item = queue[next++].Get();
        if (item && Stage(*item)) staged = item;
    }
}

void ShopPictures::ClearStage() {
    // Hidden at once, so that the next picture of this frame does not show them; gone at the frame's end.
    auto clear = [](Engine::Transform& holder) {
        for (size_t i = holder.ChildCount(); i-- > 0;) {
            holder.Child(i).Owner().SetActive(false);
            Engine::Destroy(holder.Child(i).Owner());
        }
    };
    if (Engine::Transform* stand = Stand.Get()) clear(*stand);
    if (Mannequin)
        for (SkinSlot slot : Loadout::SkinSlotsInOrder())
            if (int(slot) >= Art::Characters::WearSlotCount)
                if (Engine::Transform* point =
                        StuffManager::FindBelow(Mannequin->GetTransform(), Engine::EnumName(slot)))
                    clear(*point);
}

bool ShopPictures::Stage(GameItem& item) {
    ClearStage();
    const Engine::SceneObject* model = nullptr;
    if (auto* weapon = dynamic_cast<GameItemWeapon*>(&item))
        model = PreviewManager::WeaponModel(*weapon);
    else if (!Wearable(item))
        model = item.PreviewVariables.PreviewModel.Get();
    std::vector<const GameItemSkin*> worn;
    if (auto* skin = dynamic_cast<GameItemSkin*>(&item)) worn.push_back(skin);
    if (auto* ability = dynamic_cast<GameItemAbility*>(&item)) {
        for (const auto& skin : ability->RelatedSkins)
            if (skin) worn.push_back(skin.Get());
        // A power without a model of its own is shown by the hero who has it.
        if (!model && ability->RelatedSkins.empty()) worn.push_back(nullptr);
    }
    bool mannequin = !worn.empty();
    if (!model && !mannequin) return false;
    settling = 0;
    if (Mannequin) {
        if (mannequin && !Mannequin->ActiveSelf()) settling = 1; // the animator poses it in the next frame
        Mannequin->SetActive(mannequin);
        if (mannequin) Dress(worn);
        // A power is shown in its own pose, which the mannequin takes over a few frames.
        PreviewAnimType pose =
            dynamic_cast<GameItemAbility*>(&item) ? item.PreviewVariables.PreviewAnimation : PreviewAnimType::Idle;
        auto* poser = Mannequin->Get<PrevewAnimationController>();
        if (mannequin && poser && poser->Current() != pose) {
            poser->SetPreviewAnimation(pose);
            settling = PoseFrames;
        }
    }
    if (model && Stand) {
        Engine::SceneObject& copy = Engine::Instantiate(*model, Stand.Get());
        copy.GetTransform().SetLocalPosition(
            dynamic_cast<GameItemWeapon*>(&item) ? Engine::Vec3{} : item.PreviewVariables.PositionOffset);
        copy.GetTransform().SetLocalRotation(
            dynamic_cast<GameItemWeapon*>(&item) ? model->GetTransform().LocalRotation() : Engine::Math::Identity);
        copy.SetActive(true);
        // A shown vehicle is painted as it starts.
        if (!dynamic_cast<GameItemWeapon*>(&item)) settling = std::max(settling, 1);
    }
    return true;
}

void ShopPictures::Dress(const std::vector<const GameItemSkin*>& skins) {
    Loadout dressed = Loadout::New();
    for (const GameItemSkin* skin : skins)
        if (skin)
            for (SkinSlot slot : StuffManager::OccupiedSlotsOf(*skin))
                dressed.Skin[Loadout::KeyFromSkinSlot(slot)] = skin->ID;
    if (StuffManager* stuff = StuffManager::Instance()) {
        stuff->UpdateAllAccesories(Mannequin.Get(), &dressed);
        stuff->UpdateClothes(Mannequin.Get(), &dressed);
    }
}

Engine::Bounds ShopPictures::Subject(const GameItem& item) const {
    Engine::Bounds bounds;
    if (Stand) AddRenderers(bounds, Stand->Owner());
    if (!Mannequin || !Mannequin->ActiveSelf()) return bounds;
    const Engine::Transform& figure = Mannequin->GetTransform();
    auto add = [&](const Region& region) {
        for (float y : {region.Low, region.High})
            for (float x : {-region.HalfWidth, region.HalfWidth})
                for (float z : {-RegionDepth, RegionDepth}) bounds.Encapsulate(figure.TransformPoint({x, y, z}));
    };
    auto* skin = dynamic_cast<const GameItemSkin*>(&item);
    if (!skin) {
        add(WholeFigure); // a power shows the whole hero
        return bounds;
    }
    for (SkinSlot slot : StuffManager::OccupiedSlotsOf(*skin)) {
        if (int(slot) < Art::Characters::WearSlotCount) {
            add(SlotRegions[int(slot)]);
            continue;
        }
        // An accessory is framed with the part of the body it hangs on.
        if (Engine::Transform* point = StuffManager::FindBelow(Mannequin->GetTransform(), Engine::EnumName(slot))) {
            Engine::Bounds hanging;
            AddRenderers(hanging, point->Owner());
            bounds.Encapsulate(hanging);
        }
        if (slot == SkinSlot::Hat || slot == SkinSlot::Glass || slot == SkinSlot::Mask) add(SlotRegions[0]);
    }
    if (bounds.Empty()) add(WholeFigure);
    return bounds;
}

void ShopPictures::Take(const GameItem& item, int cell) {
    Engine::Camera* camera = StageCamera.Get();
    Engine::Graphics* graphics = Engine::Graphics::Current();
    Engine::Bounds subject = Subject(item);
    if (!camera || !graphics || !sheet || subject.Empty()) return;
    Engine::Vec3 view = dynamic_cast<const GameItemWeapon*>(&item) ? WeaponView
                        : Wearable(item)                           ? WearableView
                        : Mannequin && Mannequin->ActiveSelf()     ? MannequinView
                                                                   : StandView;
    Aim(subject, view, dynamic_cast<const GameItemWeapon*>(&item) ? WeaponRoll : 0);
    camera->Viewport = CellRect(cell);
    graphics->DrawPicture(*camera);
    cells[item.ID] = cell;
    if (ShopManager* shop = ShopManager::Instance())
        if (ShopElement* row = shop->EntryView(&item); row && row->Icon) Paint(*row->Icon.Get(), item);
}

void ShopPictures::Aim(const Engine::Bounds& subject, Engine::Vec3 towardCamera, float roll) {
    Engine::Transform& camera = StageCamera->GetTransform();
    Engine::Vec3 forward = -Engine::Math::Normalize(towardCamera);
    camera.SetRotation(Engine::Math::AngleAxis(roll, forward) * Engine::Math::LookRotation(forward));
    Engine::Vec3 right = camera.Right(), up = camera.Up(), centre = subject.Center();
    // The nearest distance at which every corner of the box lies inside the square view.
    float slope = std::tan(FieldOfView * 0.5f * Engine::Math::Deg2Rad) / Margin;
    float distance = 0, nearest = Engine::Math::Infinity, farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        Engine::Vec3 p{corner & 1 ? subject.Max.x : subject.Min.x, corner & 2 ? subject.Max.y : subject.Min.y,
                       corner & 4 ? subject.Max.z : subject.Min.z};
        Engine::Vec3 offset = p - centre;
        float x = std::abs(Engine::Math::Dot(offset, right)), y = std::abs(Engine::Math::Dot(offset, up));
        distance = std::max(distance, std::max(x, y) / slope - Engine::Math::Dot(offset, forward));
    }
    for (int corner = 0; corner < 8; ++corner) {
        Engine::Vec3 p{corner & 1 ? subject.Max.x : subject.Min.x, corner & 2 ? subject.Max.y : subject.Min.y,
                       corner & 4 ? subject.Max.z : subject.Min.z};
        float depth = distance + Engine::Math::Dot(p - centre, forward);
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    camera.SetPosition(centre - forward * distance);
    StageCamera->FieldOfView = FieldOfView;
    StageCamera->NearClip = std::max(0.02f, nearest * 0.5f);
    StageCamera->FarClip = farthest + 1;
}

Engine::Vec4 ShopPictures::CellRect(int cell) const {
    float side = 1.0f / float(columns);
    return {float(cell % columns) * side, float(cell / columns) * side, side, side};
}

std::optional<Engine::Vec4> ShopPictures::UvOf(const GameItem& item) const {
    auto it = cells.find(item.ID);
    if (it == cells.end() || !sheet || sheetGeneration != Engine::GlContext::Generation()) return std::nullopt;
    Engine::Vec4 rect = CellRect(it->second);
    return Engine::Vec4{rect.x, rect.y, rect.x + rect.z, rect.y + rect.w};
}

bool ShopPictures::Paint(Engine::Ui::Image& image, const GameItem& item) const {
    std::optional<Engine::Vec4> uv = UvOf(item);
    if (!uv) return false;
    image.Texture = sheet->ColorTexture()->Id();
    image.Uv = *uv;
    image.Icon = {};
    image.Colour = Tint;
    return true;
}

} // namespace Game
