/*
 * Keeps one time stamp of the player's latest contact, shared by all the trigger volumes, and
 * tells from it whether he is inside; a slider component sets the traffic caps. Contacts write the
 * stamp and the static PlayerInArea reads it, so a caller needs no particular volume. The slider
 * stores itself in a function-local reference on waking, which lets the static UpdteValue reach
 * it.
 */
#include "game/traffic/FastSpawnArea.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"
#include "game/framework/Registered.h"
#include "game/framework/quality/QualityManager.h"

namespace Game {

static const bool fastSpawnAreaRegistered = Engine::Register<FastSpawnArea>() && Engine::Register<TrafficSlider>();

namespace {
Engine::Ref<Engine::Ui::Slider>& DensitySlider() {
    static Engine::Ref<Engine::Ui::Slider> slider;
    return slider;
}
} // namespace

void FastSpawnArea::Describe(Engine::Fields& fields) { fields.Add("DebugLog", &FastSpawnArea::DebugLog); }

// Zero means no contact yet. With a stamp of 40 the answer is true at 40.9 and false at 41, as the
// comparison is strict.
bool FastSpawnArea::PlayerInArea() {
    return lastTimeTriggerStay != 0 && float(Engine::Time::LevelTime()) - lastTimeTriggerStay < dt;
}

void FastSpawnArea::OnTriggerStay(Engine::Collider& other) {
    if (DebugLog) Engine::Log::Info("{}", other.Owner().Name());
    if (other.Owner().Tag() != "Player") return;
    if (DebugLog) Engine::Log::Info("Игрок в зоне.");
    lastTimeTriggerStay = float(Engine::Time::LevelTime());
}

void TrafficSlider::UpdteValue() {
    if (Engine::Ui::Slider* slider = DensitySlider().Get()) slider->Set(float(QualityManager::CountPedestrians()));
}

// The fraction is cut off: 12.7 sets both caps to 12.
void TrafficSlider::ChangeDensity(float density) {
    const int n = int(density);
    QualityManager::SetCountPedestrians(n);
    QualityManager::SetCountVehicles(n);
}

void TrafficSlider::OnWake() {
    Engine::Ui::Slider* slider = Owner().Get<Engine::Ui::Slider>();
    DensitySlider() = slider;
    if (slider) slider->Changed.Add(this, &TrafficSlider::ChangeDensity);
}

void TrafficSlider::OnDestroy() {
    if (DensitySlider().Get() == Owner().Get<Engine::Ui::Slider>()) DensitySlider().Reset();
}

} // namespace Game
