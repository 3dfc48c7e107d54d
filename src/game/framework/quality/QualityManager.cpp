/*
 * Keeps the quality level, far clip and traffic caps in the profile and carries them to the engine
 * level, fog, camera and traffic. Level changes funnel into SetQuality: ChangeQuality picks a
 * valid level with its clip distance, and OnStart passes in what was stored. Several steps read
 * their input back from the profile instead of taking it as an argument, so a value has to be
 * stored before the step that uses it. The registered manager, the update event and the shader
 * level live in one shared state object, while the stored settings can be read without a woken
 * manager.
 */
#include "game/framework/quality/QualityManager.h"

#include "engine/core/RunState.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/scene/World.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/WaitingPanelController.h"
#include "game/traffic/FastSpawnArea.h"
#include "game/traffic/TrafficManager.h"

#include <algorithm>
#include <stdexcept>

namespace Game {

namespace {
struct QualityState {
    Engine::Ref<QualityManager> Instance;
    Engine::Event<> UpdateQuality;
    // Holds 900 until ApplyShaderLOD first runs and replaces it with the figure for the stored
    // level.
    int ShaderLod = 900;
};
QualityState& SharedQuality() {
    static Engine::RunStatic<QualityState> state;
    return *state;
}
constexpr const char* QualityLevelKey = "QualityLevel";
constexpr const char* FarClipPlaneKey = "FarClipPlane";
constexpr const char* CountVehiclesKey = "MaxCountVehicles";
constexpr const char* CountPedestriansKey = "MaxCountPedestrians";

// True for 7, 8 and 9. Level 6 and out-of-range numbers both fail, which is how callers fold bad
// values into low.
bool IsUpperLevel(int level) {
    return level >= QualityManager::MidQualityLevelIndex && level <= QualityManager::UltraQualityLevelIndex;
}
} // namespace

static const bool qualityManagerRegistered = Engine::Register<QualityManager>();

QualityManager& QualityManager::Instance() {
    if (!SharedQuality().Instance) throw std::runtime_error("QualityManager is not initialized");
    return *SharedQuality().Instance;
}

Engine::Event<>& QualityManager::updateQuality() { return SharedQuality().UpdateQuality; }
int QualityManager::ShaderLod() { return SharedQuality().ShaderLod; }

int QualityManager::QualityLevel() { return BaseProfile::ResolveValue<int>(QualityLevelKey, LowQualityLevelIndex); }
int QualityManager::FarClipPlane() { return BaseProfile::ResolveValue<int>(FarClipPlaneKey, LowQualityClipPlane); }
void QualityManager::SetFarClipPlane(int farClip) { BaseProfile::StoreValue(farClip, FarClipPlaneKey); }
// The fallback of 5 lies inside the 3 to 10 range that the setters clamp to.
int QualityManager::CountVehicles() { return BaseProfile::ResolveValue<int>(CountVehiclesKey, 5); }
int QualityManager::CountPedestrians() { return BaseProfile::ResolveValue<int>(CountPedestriansKey, 5); }

QualityLvls QualityManager::QualityLvl() {
    int level = QualityLevel();
    // Subtracting 6 maps the index onto the enum: a stored 8 gives 2, which is High.
    return IsUpperLevel(level) ? QualityLvls(level - LowQualityLevelIndex) : QualityLvls::Low;
}

void QualityManager::ChangeQuality(int level, bool setNow) {
    // The formula reproduces the clip constants of the upper levels: 7 gives 250, 8 gives 450 and
    // 9 gives 650. Changing those constants in the header means changing it too.
    if (IsUpperLevel(level))
        SetQuality(level, 200 * level - 1150, setNow);
    else
        SetQuality(LowQualityLevelIndex, LowQualityClipPlane, setNow);
}

void QualityManager::ChangeQuality(QualityLvls level, bool setNow) {
    switch (level) {
    case QualityLvls::Low:
        ChangeQuality(LowQualityLevelIndex, setNow);
        break;
    case QualityLvls::Mid:
        ChangeQuality(MidQualityLevelIndex, setNow);
        break;
    case QualityLvls::High:
        ChangeQuality(HighQualityLevelIndex, setNow);
        break;
    case QualityLvls::Ultra:
        ChangeQuality(UltraQualityLevelIndex, setNow);
        break;
    }
}

void QualityManager::SetQuality(int level, int farClip, bool change) {
    if (change) {
        // Level and clip are captured by value because the panel runs this after SetQuality has
        // returned. By then the stores below are done, so ChangeFog reads the new settings.
        auto apply = [level, farClip] {
            Engine::Quality::SetLevel(level);
            ChangeFog(false);
            if (Engine::Camera* camera = Engine::Camera::Main()) camera->FarClip = float(farClip);
        };
        if (WaitingPanelController* panel = WaitingPanelController::Instance())
            panel->StartWaiting(apply);
        else
            apply(); // a world without the panel switches at once
    }
    ChangeTrafficDensity(level);
    BaseProfile::StoreValue(level, QualityLevelKey);
    // Reads the level back from the profile, so it must follow the store above.
    ApplyShaderLOD();
    BaseProfile::StoreValue(farClip, FarClipPlaneKey);
    // Raised last, so listeners that read the profile or ShaderLod get the new values.
    SharedQuality().UpdateQuality.Raise();
}

void QualityManager::ChangeFog(bool disable) {
    Engine::Atmosphere& atmosphere = Engine::Atmosphere::Current();
    if (QualityLevel() == LowQualityLevelIndex || disable) {
        atmosphere.Fog = false;
        return;
    }
    atmosphere.Fog = true;
    atmosphere.FogStart = 0;
    // With a stored far clip of 450 the fog is complete at 225, well before geometry is cut off.
    atmosphere.FogEnd = float(FarClipPlane()) * 0.5f;
}

void QualityManager::ChangeCameraCliping(float farClip) {
    if (Engine::Camera* camera = Engine::Camera::Main()) camera->FarClip = farClip;
    // Stored before ChangeFog, which works out the fog end from the profile. The cast drops the
    // fraction, so 300.7 is kept as 300.
    SetFarClipPlane(int(farClip));
    ChangeFog(false);
}

void QualityManager::ChangeTrafficDensity(int qualityLevel) {
    if (qualityLevel == LowQualityLevelIndex) {
        SetCountPedestrians(MinCountPedestrians);
        SetCountVehicles(MinCountVehicles);
        return;
    }
    // Setting a cap to its own stored value still has an effect: it hands the number to a traffic
    // manager that is already running.
    SetCountPedestrians(CountPedestrians());
    SetCountVehicles(CountVehicles());
}

// The traffic reads its caps from here when it starts; the unclamped value goes to a running traffic
// manager once the city's traffic exists.
void QualityManager::SetCountPedestrians(int value) {
    // The profile stays within 3 to 10: a request for 12 is stored as 10, a request for 1 as 3.
    BaseProfile::StoreValue(std::clamp(value, MinCountPedestrians, MaxCountPedestrians), CountPedestriansKey);
    TrafficSlider::UpdteValue();
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->MaxCountPedestrians = value;
}

void QualityManager::SetCountVehicles(int value) {
    BaseProfile::StoreValue(std::clamp(value, MinCountVehicles, MaxCountVehicles), CountVehiclesKey);
    TrafficSlider::UpdteValue();
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->MaxCountVehicles = value;
}

void QualityManager::ApplyShaderLOD() {
    int level = QualityLevel();
    SharedQuality().ShaderLod = IsUpperLevel(level) ? 100 * level : 600;
}

void QualityManager::OnWake() { SharedQuality().Instance = this; }

// Passes the stored clip, not the level's default, so a distance set through ChangeCameraCliping
// survives a restart.
void QualityManager::OnStart() { SetQuality(QualityLevel(), FarClipPlane(), true); }

void QualityManager::OnDestroy() {
    // Clears the registration only if it is still this object's, so a manager that woke later
    // stays registered.
    if (SharedQuality().Instance.Get() == this) SharedQuality().Instance = {};
}

} // namespace Game
