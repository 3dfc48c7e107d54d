/*
 * Tracks the grid sector of a moving centre and tells listeners which sectors to switch on or off.
 * OnWake claims the shared slot and computes the first set. After that OnFixedStep drives a timer
 * whose callback, SectorStatusUpdate, measures the centre's speed, derives the next period from it
 * and, on a change of sector, compares the old and new sets. A sector is a single index, x + z *
 * SectorLineCount, with -1 for outside the grid; height plays no part in it.
 */
#include "game/framework/sectors/SectorManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"

#include <algorithm>
#include <stdexcept>

namespace Game {

namespace {
Engine::Transform* MainCameraTransform() {
    auto cameras = Engine::World::Current().FindWithTag("MainCamera");
    return cameras.empty() ? nullptr : &cameras.front()->GetTransform();
}
// Applies until the first SectorStatusUpdate, which replaces it with a period taken from
// SectorUpdateTime and the speed.
constexpr float InitialPeriod = 1;     ///< seconds until the first measured update
constexpr float DirectionShare = 0.3f; ///< share of the heading along an axis that looks one sector ahead
} // namespace

static const bool sectorManagerRegistered = Engine::Register<SectorManager>({.WakeOrder = -90});

void SectorManager::Describe(Engine::Fields& fields) {
    fields.Add("SectorUpdateTime", &SectorManager::SectorUpdateTime)
        .Add("SectorUpdateTimeSpeedFactor", &SectorManager::SectorUpdateTimeSpeedFactor)
        .Add("SectorSize", &SectorManager::SectorSize)
        .Add("SectorLineCount", &SectorManager::SectorLineCount)
        .Add("IsDebug", &SectorManager::IsDebug);
}

SectorManager& SectorManager::Instance() {
    SectorManager* manager = Registered<SectorManager>().Get();
    if (!manager) throw std::runtime_error("SectorManager is not initialized");
    return *manager;
}

bool SectorManager::Exists() { return bool(Registered<SectorManager>()); }

void SectorManager::OnWake() {
    // A second manager leaves here with registered_ false, so OnFixedStep does nothing for it and
    // the first keeps the slot.
    if (Registered<SectorManager>()) return;
    Registered<SectorManager>() = this;
    registered_ = true;
    sectorUpdateProc_ = SlowUpdateProc([this] { SectorStatusUpdate(); }, InitialPeriod);
    viewerSector_ = GetSector(DynamicWorldCenter());
    activeSectors_ = GetAroundSectors(viewerSector_);
    if (IsDebug) {
        AddOnActivateListener(*this, [this](const std::vector<int>& s) { debugActiveSectors_ = s; });
        AddOnDeactivateListener(*this, [this](const std::vector<int>& s) { debugDeactiveSectors_ = s; });
    }
}

void SectorManager::OnDestroy() {
    if (Registered<SectorManager>().Get() == this) Registered<SectorManager>().Reset();
}

void SectorManager::OnFixedStep() {
    if (registered_) sectorUpdateProc_.ProceedOnFixedUpdate();
}

Engine::Vec3 SectorManager::StartPoint() const {
    Engine::Vec3 p = GetTransform().Position();
    // With the defaults half is 100 * 10 / 2 = 500, so a manager at the origin covers -500 to 500
    // on x and z.
    float half = SectorSize * float(SectorLineCount) / 2;
    return {p.x - half, p.y, p.z - half};
}

Engine::Vec3 SectorManager::EndPoint() const {
    Engine::Vec3 p = GetTransform().Position();
    float half = SectorSize * float(SectorLineCount) / 2;
    return {p.x + half, p.y, p.z + half};
}

int SectorManager::GetSector(Engine::Vec3 position) const {
    Engine::Vec3 start = StartPoint(), end = EndPoint();
    if (!Engine::Math::IsFinite(position)) return -1; // not a number passes every bounds test below
    if (position.z > end.z || position.x < start.x || position.z < start.z || position.x > end.x) {
        Engine::Log::Error("Out of sector net for Position: ({:.2f}, {:.2f}, {:.2f})", position.x, position.y,
                           position.z);
        return -1;
    }
    // With the manager at the origin and the default sizes, x = -300 and z = 100 give column 2 and
    // row 6, sector 62. Exactly at x = 500 the column is 10, which SectorByCoords turns into -1.
    int x = Engine::Math::ToInt((position.x - start.x) / SectorSize);
    int z = Engine::Math::ToInt((position.z - start.z) / SectorSize);
    return SectorByCoords(x, z);
}

bool SectorManager::IsInActiveSector(Engine::Vec3 position) const {
    int sector = GetSector(position);
    return sector == viewerSector_ ||
           std::find(activeSectors_.begin(), activeSectors_.end(), sector) != activeSectors_.end();
}

int SectorManager::SectorByCoords(int x, int z) const {
    // Each coordinate is tested by itself, because column 10 of row 0 would otherwise give index
    // 10, the first sector of row 1.
    if (x < 0 || z < 0 || x >= SectorLineCount || z >= SectorLineCount) return -1;
    return x + z * SectorLineCount;
}

void SectorManager::GetSectorCoords(int index, int& x, int& z) const {
    // Reverses SectorByCoords: 62 gives x = 2 and z = 6. The index is not checked here and is
    // expected to lie in the grid.
    x = index % SectorLineCount;
    z = index / SectorLineCount;
}

std::vector<int> SectorManager::GetAroundSectors(int center) const {
    std::vector<int> around;
    int n = SectorLineCount;
    if (center < 0 || center > n * n - 1) return around;
    int cx, cz;
    GetSectorCoords(center, cx, cz);
    around.reserve(9);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0) continue;
            int neighbour = SectorByCoords(cx + dx, cz + dz);
            // Sector 0 of the default grid has three neighbours inside it, so the result is 10, 1,
            // 11 and then 0 itself.
            if (neighbour >= 0) around.push_back(neighbour);
        }
    around.push_back(center);
    return around;
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
    std::vector<int> all = activeSectors_;
    all.push_back(viewerSector_);
    return all;
}

// Appends to `into` without clearing it, so a caller that reuses the vector empties it first.
void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int>& into) const {
    into.insert(into.end(), activeSectors_.begin(), activeSectors_.end());
    into.push_back(viewerSector_);
}

void SectorManager::AddOnActivateListener(const Engine::Object& owner,
                                          std::function<void(const std::vector<int>&)> listener) {
    activateSectors_.Add(owner, std::move(listener));
}

void SectorManager::AddOnDeactivateListener(const Engine::Object& owner,
                                            std::function<void(const std::vector<int>&)> listener) {
    deactivateSectors_.Add(owner, std::move(listener));
}

void SectorManager::AddOnLeaveListener(const Engine::Object& owner,
                                       std::function<void(const std::vector<int>&)> listener) {
    leaveSectors_.Add(owner, std::move(listener));
}

float SectorManager::DistanceInSectors(int a, int b) const {
    int x1, z1, x2, z2;
    GetSectorCoords(a, x1, z1);
    GetSectorCoords(b, x2, z2);
    float dx = float(x2 - x1), dz = float(z2 - z1);
    return std::sqrt(dx * dx + dz * dz);
}

Engine::Vec3 SectorManager::GetSectorCenter(int index) const {
    int x, z;
    GetSectorCoords(index, x, z);
    // The half moves from the sector's corner to its middle: with the defaults and the manager at
    // the origin, sector 0 is centred at x = -450, z = -450.
    return StartPoint() + Engine::Vec3((float(x) + 0.5f) * SectorSize, 0, (float(z) + 0.5f) * SectorSize);
}

Engine::Vec3 SectorManager::DynamicWorldCenter() {
    if (!dynamicWorldCenter_) {
        Engine::Transform* camera = MainCameraTransform();
        if (!camera) return GetTransform().Position();
        // Set together with the camera, so going from the manager's own position to the camera's
        // does not count as movement.
        dynamicWorldCenterOld_ = camera->Position();
        dynamicWorldCenter_ = camera;
    }
    return dynamicWorldCenter_->Position();
}

void SectorManager::ResetDynamicWorldCenter() {
    if (Engine::Transform* camera = MainCameraTransform()) dynamicWorldCenter_ = camera;
}

void SectorManager::CentreJumpedTo(Engine::Vec3 landing) {
    jumpLanding_ = landing;
    jumped_ = true;
}

void SectorManager::SectorStatusUpdate() {
    Engine::Vec3 center = DynamicWorldCenter();
    float elapsed = sectorUpdateProc_.DeltaTime();
    Engine::Vec3 displacement = center - dynamicWorldCenterOld_;
    // The camera follows the hero to his landing in its own time; the update that finds it there takes the
    // jump as a standstill.
    if (jumped_ &&
        Engine::Math::Length(Engine::Vec3(center.x - jumpLanding_.x, 0, center.z - jumpLanding_.z)) < SectorSize) {
        displacement = Engine::Vec3(0);
        jumped_ = false;
    }
    dynamicCenterVelocity_ =
        elapsed > 0 ? Engine::Vec3(displacement.x / elapsed, 0, displacement.z / elapsed) : Engine::Vec3(0);
    float speed = Engine::Math::Length(dynamicCenterVelocity_);
    if (speed < VelocityEpsilon) {
        dynamicCenterVelocity_ = Engine::Vec3(0);
        speed = 0;
    }
    // With the defaults the divisor at rest is 1 and the period 2 s; at 20 m/s it is 20 * 0.2 + 1
    // = 5, which gives 0.4 s.
    sectorUpdateProc_.SetUpdateTime(SectorUpdateTime / (speed * SectorUpdateTimeSpeedFactor + 1));

    int sector = GetSector(center);
    if (sector != viewerSector_) {
        std::vector<int> next = GetAroundSectors(sector);
        // A fast centre also wakes the neighbourhood of the sector ahead. Moving along +x into
        // sector 62 of the default grid, the one ahead is 63, which adds 54, 64 and 74. A heading
        // can step on both axes at once; a step off the grid gives -1 and adds nothing.
        if (speed > ExtraSectorsAtVelocity && sector >= 0) {
            Engine::Vec3 heading = Engine::Math::Normalize(dynamicCenterVelocity_);
            int x, z;
            GetSectorCoords(sector, x, z);
            if (std::fabs(heading.x) > DirectionShare) x += heading.x > 0 ? 1 : -1;
            if (std::fabs(heading.z) > DirectionShare) z += heading.z > 0 ? 1 : -1;
            for (int ahead : GetAroundSectors(SectorByCoords(x, z)))
                if (std::find(next.begin(), next.end(), ahead) == next.end()) next.push_back(ahead);
        }
        // For a centre outside the grid `next` is empty, so the whole active set is deactivated.
        std::vector<int> activated, deactivated;
        for (int s : next)
            if (std::find(activeSectors_.begin(), activeSectors_.end(), s) == activeSectors_.end())
                activated.push_back(s);
        for (int s : activeSectors_)
            if (std::find(next.begin(), next.end(), s) == next.end()) deactivated.push_back(s);
        // Listeners run before the members are updated, so a query such as IsInActiveSector made
        // from one still answers for the old set. The leave event is skipped for an empty list;
        // the other two are raised even then.
        if (!deactivated.empty()) leaveSectors_(deactivated);
        activateSectors_(activated);
        deactivateSectors_(deactivated);
        activeSectors_ = std::move(next);
        viewerSector_ = sector;
    }
    dynamicWorldCenterOld_ = DynamicWorldCenter();
}

} // namespace Game
