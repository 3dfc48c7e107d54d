#include "game/interface/map/MiniMap.h"

#include "art/city/CityBake.h"
#include "art/city/MapPicture.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Registered.h"
#include "game/interface/map/MarkButton.h"
#include "game/interface/map/MarkForMiniMap.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace Game {

static const bool miniMapRegistered = Engine::Register<MiniMap>({.WakeOrder = -60});

namespace {

constexpr float PlaneMeshSize = 10;        ///< metres across the engine's plane mesh
constexpr float PlaneColliderDepth = 0.1f; ///< metres: the slab that taps land on
constexpr float PlaneScaleY = 0.1f;        ///< the plane's own height scale; only its collider feels it
constexpr int PictureSize = 1024;          ///< pixels across what the map camera draws, at most
constexpr int PictureStep = 128;           ///< and in whole steps of this, so that a map easing in remakes it seldom

int& LayerNumber() {
    static Engine::RunStatic<int> layer{-1};
    return *layer;
}

// The baked city's picture, with rows bottom first as the GPU takes them, so that the picture's top row (the
// north edge) ends up at +z. Read once per run; the pixels are let go once they are on the device and read
// again from the bake for a new one.
std::vector<uint8_t> BottomRowFirst(Art::City::MapImage image) {
    size_t row = size_t(image.Size) * 4;
    for (int y = 0; y < image.Size / 2; ++y)
        std::swap_ranges(&image.Pixels[size_t(y) * row], &image.Pixels[size_t(y + 1) * row],
                         &image.Pixels[size_t(image.Size - 1 - y) * row]);
    return std::move(image.Pixels);
}

std::shared_ptr<Engine::Texture> BakedMapPicture() {
    static Engine::RunStatic<std::shared_ptr<Engine::Texture>> picture;
    if (*picture) return *picture;
    auto read = [] { return Art::City::MapImage::ReadPng(Art::City::CityCacheFolder() / Art::City::MapPictureFile); };
    auto first = std::make_shared<std::optional<Art::City::MapImage>>(read());
    if (!*first) {
        Engine::Log::Error("map: no baked picture of the city in {}", Art::City::CityCacheFolder().string());
        return nullptr;
    }
    int size = (*first)->Size;
    auto make = [first, read, size] {
        std::optional<Art::City::MapImage> image = *first ? std::exchange(*first, std::nullopt) : read();
        if (!image || image->Size != size) return std::vector<uint8_t>();
        return BottomRowFirst(std::move(*image));
    };
    *picture = std::make_shared<Engine::Texture>(size, size, make, Engine::Texture::Filter::Mipmapped,
                                                 Engine::Texture::Wrap::Clamp);
    return *picture;
}

float Heading(const Engine::SceneObject& object) { return object.GetTransform().Euler().y; }

} // namespace

struct MapHit {
    Engine::RaycastHit Hit;
};

void MiniMap::Describe(Engine::Fields& fields) {
    fields.Add("Target", &MiniMap::Target)
        .Add("GameCamera", &MiniMap::GameCamera)
        .Add("MiniMapCamera", &MiniMap::MiniMapCamera)
        .Add("WorldSpace", &MiniMap::WorldSpace)
        .Add("PlayerIcon", &MiniMap::PlayerIcon)
        .Add("VisibleAreaImage", &MiniMap::VisibleAreaImage)
        .Add("MapPlaneShader", &MiniMap::MapPlaneShader)
        .Add("MiniMapOrthographicSize", &MiniMap::MiniMapOrthographicSize)
        .Add("FullMapOrthographicSize", &MiniMap::FullMapOrthographicSize)
        .Add("m_HighLightPrefab", &MiniMap::m_HighLightPrefab)
        .Add("ScrollSpeed", &MiniMap::ScrollSpeed)
        .Add("ZoomSpeed", &MiniMap::ZoomSpeed)
        .Add("MinOrthographicSize", &MiniMap::MinOrthographicSize)
        .Add("MaxOrthographicSize", &MiniMap::MaxOrthographicSize)
        .Add("UserMark", &MiniMap::UserMark)
        .Add("PlayerMark", &MiniMap::PlayerMark)
        .Add("MapTextureResolution", &MiniMap::MapTextureResolution)
        .Add("IsFullScreen", &MiniMap::IsFullScreen)
        .Add("tintColor", &MiniMap::tintColor)
        .Add("specularColor", &MiniMap::specularColor)
        .Add("emessiveColor", &MiniMap::emessiveColor);
    fields.Operation("OpenFullMap", &MiniMap::OpenFullMap).Operation("CloseFullMap", &MiniMap::CloseFullMap);
}

MiniMap* MiniMap::Instance() { return RegisteredOrFound<MiniMap>(); }

int MiniMap::MiniMapLayerNumber() {
    int& layer = LayerNumber();
    if (layer < 0) layer = Engine::Layers::FromName(LayerName);
    return layer;
}

void MiniMap::OnWake() {
    MiniMapLayerNumber();
    if (!Registered<MiniMap>()) Registered<MiniMap>() = this;
    if (MiniMapCamera) {
        MiniMapCamera->OrthographicSize = MiniMapOrthographicSize;
        // Square, so that the full map's square image shows the camera's whole view undistorted.
        if (!MiniMapCamera->TargetTexture)
            MiniMapCamera->TargetTexture = Engine::RenderTexture::Make(PictureSize, PictureSize);
    }
    if (PlayerMark) PlayerMark->SetActive(false);
    BuildPlane();
}

void MiniMap::OnDestroy() {
    if (Registered<MiniMap>().Get() == this) Registered<MiniMap>() = nullptr;
}

float MiniMap::HalfWidth() const { return WorldSpace ? WorldSpace->Size.x / 2 : 0; }

Engine::Vec3 MiniMap::WorldSpaceCentre() const {
    return WorldSpace ? WorldSpace->GetTransform().Position() : Engine::Vec3(0);
}

float MiniMap::PlaneHeight() const { return WorldSpaceCentre().y; }

void MiniMap::ShowsPictureAt(float side) {
    if (!MiniMapCamera || !MiniMapCamera->TargetTexture) return;
    Engine::RenderTexture& target = *MiniMapCamera->TargetTexture;
    uint64_t frame = Engine::Time::FrameCount();
    if (frame != pictureFrame_) {
        // The last frame's pictures are all known now: when the largest was smaller, so is the target.
        if (pictureSide_ > 0 && pictureSide_ < target.Width()) target.Resize(pictureSide_, pictureSide_);
        pictureFrame_ = frame;
        pictureSide_ = 0;
    }
    int wanted =
        std::clamp((int(std::ceil(side)) + PictureStep - 1) / PictureStep * PictureStep, PictureStep, PictureSize);
    pictureSide_ = std::max(pictureSide_, wanted);
    if (wanted > target.Width()) target.Resize(wanted, wanted);
}

void MiniMap::BuildPlane() {
    // A world without the layer table (a bare test world) finds no name: the table's number stands for it.
    int layer = MiniMapLayerNumber() >= 0 ? MiniMapLayerNumber() : MapLayer;
    if (MiniMapCamera) MiniMapCamera->CullingMask = Engine::LayerMask{}.With(layer);
    if (!WorldSpace) return;
    if (!MapTexture) MapTexture = BakedMapPicture();
    // The engine's plane already runs its texture east along +x and north along +z, so it lies unturned.
    Engine::SceneObject& plane = Engine::SceneObject::Create("MapPlane", &WorldSpace->GetTransform());
    plane.SetLayer(layer);
    Engine::Vec2 size = WorldSpace->Size;
    plane.GetTransform().SetLocalScale({size.x / PlaneMeshSize, PlaneScaleY, size.y / PlaneMeshSize});
    auto& renderer = plane.Add<Engine::MeshRenderer>();
    renderer.SharedMesh = Engine::MeshLibrary::Get("Plane");
    renderer.CastShadows = false;
    planeMaterial_ = Engine::Material::Make(tintColor, MapPlaneShader);
    planeMaterial_->Name = "MapPlane";
    planeMaterial_->MainTexture = MapTexture;
    planeMaterial_->Blend = Engine::BlendMode::Opaque;
    planeMaterial_->MainColor.a = 1; // the picture is the floor of the map: never see-through
    planeMaterial_->VertexColors = false;
    planeMaterial_->ReceiveShadows = false;
    planeMaterial_->SetProperty("SpecColor", specularColor);
    planeMaterial_->SetProperty("Emission", emessiveColor);
    renderer.SetMaterial(planeMaterial_);
    auto& collider = plane.Add<Engine::BoxCollider>();
    collider.SetSize({PlaneMeshSize, PlaneColliderDepth / PlaneScaleY, PlaneMeshSize});
    collider.SetCenter({0, -PlaneColliderDepth / PlaneScaleY / 2, 0});
    plane_ = &plane;
}

void MiniMap::ChangeMapSize(bool fullScreen) {
    IsFullScreen = fullScreen;
    // The hero's arrow lies over every other mark, so that he finds himself at a quest's start. Down in the
    // metro he is at the station coloured as the current one, and the arrow would hide its letter.
    const bool underground = Metro::MetroManager::InstanceExists() && Metro::MetroManager::Instance().InMetro;
    if (fullScreen) {
        if (MiniMapCamera) MiniMapCamera->OrthographicSize = FullMapOrthographicSize;
        KeepViewInsideMap();
        // Shown first, so that a mark waking now has its icon to turn.
        if (PlayerMark) PlayerMark->SetActive(!underground);
        if (PlayerMark && Target) {
            PlayerMark->GetTransform().SetPosition(Target->GetTransform().Position());
            if (auto* mark = PlayerMark->Get<MarkForMiniMap>()) mark->RotateIcon(Target->GetTransform().Euler());
        }
    } else if (MiniMapCamera) {
        MiniMapCamera->OrthographicSize = MiniMapOrthographicSize;
    }
    if (PlayerMark) PlayerMark->SetActive(IsFullScreen && !underground);
    // Down in the metro the map is for choosing a station, and a waypoint dropped on one would hide whether it
    // is the current or the chosen station: on that map it lies under every mark, elsewhere over them.
    if (auto* waypoint = UserMark ? UserMark->Get<MarkForMiniMap>() : nullptr) {
        if (!waypointLayer_) waypointLayer_ = waypoint->SortLayer;
        waypoint->SetSortLayer(IsFullScreen && underground ? 0 : *waypointLayer_);
    }
}

void MiniMap::ResetTarget() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    if (players && players->Player) Target = &players->Player->Owner();
}

void MiniMap::OnLateUpdate() {
    if (!Target) return;
    if (IsFullScreen)
        PanAndZoom();
    else
        FollowTarget();
}

void MiniMap::FollowTarget() {
    Engine::Vec3 at = Target->GetTransform().Position();
    GetTransform().SetPosition({at.x, 0, at.z});
    // Interface rotations turn counter-clockwise; a heading turns clockwise seen from above.
    if (PlayerIcon) PlayerIcon->Get<Engine::Ui::RectTransform>()->Rotation = -Heading(*Target);
    if (VisibleAreaImage && GameCamera)
        VisibleAreaImage->Get<Engine::Ui::RectTransform>()->Rotation = -Heading(*GameCamera);
}

void MiniMap::KeepViewInsideMap() {
    // The map opens where the corner map looked, over the hero; from near the coast that view would show
    // mostly sea beyond the map's edge and could not be panned, since every pan is kept inside the map.
    if (!MiniMapCamera) return;
    float m = HalfWidth();
    float reach = std::max(0.0f, m - std::clamp(MiniMapCamera->OrthographicSize, MinOrthographicSize, m));
    Engine::Vec3 centre = WorldSpaceCentre();
    centre.y = 0;
    Engine::Vec3 position = GetTransform().Position();
    if (Engine::Math::Distance(position, centre) > reach)
        GetTransform().SetPosition(centre + Engine::Math::Normalize(position - centre) * reach);
}

void MiniMap::PanAndZoom() {
    if (!MiniMapCamera) return;
    Engine::InputRegistry& input = Engine::InputRegistry::Current();
    float h = input.Axis(HorizontalAxis, Engine::InputSource::OnScreen);
    float v = input.Axis(VerticalAxis, Engine::InputSource::OnScreen);
    float zoom = input.Axis(ZoomAxis, Engine::InputSource::OnScreen) * ZoomSpeed;
    float s = MiniMapCamera->OrthographicSize;
    float m = HalfWidth();
    float n = std::clamp(s + zoom, MinOrthographicSize, m);
    Engine::Vec3 position = GetTransform().Position();
    Engine::Vec3 proposed{position.x - h * ScrollSpeed * s, 0, position.z - v * ScrollSpeed * s};
    Engine::Vec3 centre = WorldSpaceCentre();
    centre.y = 0;
    if (Engine::Math::Distance(proposed, centre) > m - n) {
        // Refused near the edge; zooming out there draws the view back towards the middle.
        if (zoom > 0 && n < m) position = Engine::Math::MoveTowards(position, centre, zoom);
    } else {
        position = proposed;
    }
    GetTransform().SetPosition(position);
    MiniMapCamera->OrthographicSize = n;
}

bool MiniMap::CastDown(Engine::Vec3 from, MapHit& hit) const {
    if (!MiniMapCamera) return false;
    return Engine::Physics::Raycast(from, Engine::Math::Down, hit.Hit, MiniMapCamera->FarClip,
                                    MiniMapCamera->CullingMask);
}

void MiniMap::LocateUserMark(Engine::Vec3 offset) {
    auto* interactions = Character::PlayerInteractionsManager::Instance();
    if ((interactions && interactions->IsPlayerInMetro()) || !MiniMapCamera || !UserMark) return;
    Engine::Vec3 at = FindClosestTrafficPoint(MiniMapCamera->GetTransform().Position() + offset);
    MapHit hit;
    if (!CastDown(at, hit)) return;
    bool near = Engine::Math::LengthSquared(hit.Hit.Point - UserMark->GetTransform().Position()) <
                WaypointRemoveDistance * WaypointRemoveDistance;
    if (UserMark->ActiveSelf() && near) {
        UserMark->SetActive(false);
        return;
    }
    UserMark->GetTransform().SetPosition(hit.Hit.Point);
    UserMark->SetActive(true);
}

void MiniMap::MarkOnClick(Engine::Vec3 offset) {
    if (!MiniMapCamera) return;
    MapHit hit;
    if (!CastDown(MiniMapCamera->GetTransform().Position() + offset, hit)) return;
    if (Engine::SceneObject* object = hit.Hit.Object())
        if (auto* button = object->Get<MarkButton>()) button->OnMarkClick();
}

Engine::Vec3 MiniMap::FindClosestTrafficPoint(Engine::Vec3 position) {
    TrafficManager* traffic = TrafficManager::Instance();
    if (!traffic || !traffic->Awaked()) return position;
    int road = traffic->m_RoadMapCars ? traffic->FindClosestRoadPointFullSearch(position) : -1;
    int walk = traffic->m_RoadMapPedestrian ? traffic->FindClosestPedestrianPointFullSearch(position) : -1;
    std::optional<Engine::Vec3> roadPoint, walkPoint;
    if (road >= 0) roadPoint = (*traffic->m_RoadMapCars)[road].Point;
    if (walk >= 0) walkPoint = (*traffic->m_RoadMapPedestrian)[walk].Point;
    if (roadPoint && walkPoint)
        return Engine::Math::LengthSquared(*roadPoint - position) < Engine::Math::LengthSquared(*walkPoint - position)
                   ? *roadPoint
                   : *walkPoint;
    if (roadPoint) return *roadPoint;
    if (walkPoint) return *walkPoint;
    return position;
}

} // namespace Game
