#pragma once
// Divides the city into a square grid of sectors around the manager and keeps the sectors around a moving
// centre (the main camera) active. Content that should exist only near the player asks whether a position is
// in an active sector, or listens to sectors being activated and deactivated.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/framework/SlowUpdateProc.h"

#include <vector>

namespace Game {

class SectorManager : public Engine::Component {
public:
    using SectorStatusChange = Engine::Event<const std::vector<int>&>;

    float SectorUpdateTime = 2;               ///< seconds between updates at rest
    float SectorUpdateTimeSpeedFactor = 0.2f; ///< how strongly the centre's speed shortens the period
    float SectorSize = 100;                   ///< edge of a sector, metres
    int SectorLineCount = 10;                 ///< sectors per row and per column
    bool IsDebug = false;

    static constexpr float VelocityEpsilon = 0.1f;      ///< metres per second counted as rest
    static constexpr float ExtraSectorsAtVelocity = 15; ///< above this speed the sectors ahead wake too

    static void Describe(Engine::Fields& fields);

    /// The registered manager; throws "SectorManager is not initialized" when there is none.
    static SectorManager& Instance();
    static bool Exists();

    /// The sector of a position, −1 outside the grid (logged unless exactly on the far edge).
    int GetSector(Engine::Vec3 position) const;
    bool IsInActiveSector(Engine::Vec3 position) const;
    /// The sector and its neighbours inside the grid; the sector itself comes last.
    std::vector<int> GetAroundSectors(int center) const;
    std::vector<int> GetAllActiveSectors() const;
    void GetAllActiveSectorsNonAlloc(std::vector<int>& into) const;
    void AddOnActivateListener(const Engine::Object& owner, std::function<void(const std::vector<int>&)> listener);
    void AddOnDeactivateListener(const Engine::Object& owner, std::function<void(const std::vector<int>&)> listener);
    /// Told of the sectors about to go out of reach before the newly active ones are switched on, so that what
    /// stands in the old ones can make room for what the new ones place.
    void AddOnLeaveListener(const Engine::Object& owner, std::function<void(const std::vector<int>&)> listener);
    int SectorByCoords(int x, int z) const;
    void GetSectorCoords(int index, int& x, int& z) const;
    float DistanceInSectors(int a, int b) const;
    Engine::Vec3 GetSectorCenter(int index) const;
    Engine::Vec3 StartPoint() const;
    Engine::Vec3 EndPoint() const;
    float SectorCount() const { return float(SectorLineCount * SectorLineCount); }
    Engine::Vec3 DynamicWorldCenter();
    float DynamicSectorSize() const { return IsExtraSectors() ? SectorSize * 2 : SectorSize; }
    bool IsExtraSectors() const { return Engine::Math::Length(dynamicCenterVelocity_) > ExtraSectorsAtVelocity; }
    /// Follows the main camera from now on (the scene flow calls it once the world's camera exists).
    void ResetDynamicWorldCenter();
    /// The hero was put down at `landing` in one step (a teleport, waking at the hospital). The centre's way
    /// there is no motion: the block he lands in wakes, and not the one beyond it as ahead of a fast centre.
    void CentreJumpedTo(Engine::Vec3 landing);

    int ViewerSector() const { return viewerSector_; }
    float UpdatePeriod() const { return sectorUpdateProc_.UpdateTime(); }
    const std::vector<int>& DebugActiveSectors() const { return debugActiveSectors_; }
    const std::vector<int>& DebugDeactiveSectors() const { return debugDeactiveSectors_; }

private:
    void OnWake() override;
    void OnFixedStep() override;
    void OnDestroy() override;
    void SectorStatusUpdate();

    SectorStatusChange activateSectors_;
    SectorStatusChange deactivateSectors_;
    SectorStatusChange leaveSectors_;
    SlowUpdateProc sectorUpdateProc_;
    Engine::Ref<Engine::Transform> dynamicWorldCenter_;
    int viewerSector_ = -1;
    std::vector<int> activeSectors_;
    std::vector<int> debugActiveSectors_, debugDeactiveSectors_;
    Engine::Vec3 dynamicCenterVelocity_{0};
    Engine::Vec3 dynamicWorldCenterOld_{0};
    Engine::Vec3 jumpLanding_{0};
    bool jumped_ = false;
    bool registered_ = false;
};

} // namespace Game
