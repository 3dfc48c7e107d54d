#pragma once
// The game's four quality levels, 6 (low) to 9 (ultra), with the camera's far clip and the two traffic
// caps, kept in the profile. A change stores everything at once; the engine level, the fog and the far
// clip switch behind the waiting panel when the change is applied now, else when the world next starts.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Game {

enum class QualityLvls { Low = 0, Mid = 1, High = 2, Ultra = 3 };

class QualityManager : public Engine::Component {
public:
    static constexpr int LowQualityLevelIndex = 6, MidQualityLevelIndex = 7, HighQualityLevelIndex = 8,
                         UltraQualityLevelIndex = 9;
    static constexpr int LowQualityClipPlane = 180, MidQualityClipPlane = 250, HighQualityClipPlane = 450,
                         UltraQualityClipPlane = 650;
    static constexpr int MinFarClipPlane = 180, MaxFarClipPlane = 650;
    static constexpr int MinCountVehicles = 3, MaxCountVehicles = 10;
    static constexpr int MinCountPedestrians = 3, MaxCountPedestrians = 10;

    /// The registered manager; throws "QualityManager is not initialized" when none has woken.
    static QualityManager& Instance();
    /// Raised after every level change, before the engine level switches behind the panel.
    static Engine::Event<>& updateQuality();
    /// The global shader level of detail: 600 (low) to 900 (ultra).
    static int ShaderLod();

    // Stored settings.
    static int QualityLevel();
    static int FarClipPlane();
    static void SetFarClipPlane(int farClip);
    static int CountVehicles();
    static int CountPedestrians();
    /// The settings screen's view of the level; anything but 7..9 reads as Low.
    static QualityLvls QualityLvl();

    /// Levels other than 7..9 mean 6; the far clip follows the level.
    static void ChangeQuality(int level, bool setNow);
    static void ChangeQuality(QualityLvls level, bool setNow);
    static void SetQuality(int level, int farClip, bool change);
    /// Off at level 6 or when asked; else linear from the camera to half the far clip.
    static void ChangeFog(bool disable);
    /// Level 6 holds both caps at 3; other levels put the stored caps back.
    static void ChangeTrafficDensity(int qualityLevel);
    static void SetCountPedestrians(int value);
    static void SetCountVehicles(int value);
    static void ApplyShaderLOD();

    void ChangeCameraCliping(float farClip);

private:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace Game
