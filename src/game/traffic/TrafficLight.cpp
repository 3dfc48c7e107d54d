#include "game/traffic/TrafficLight.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/framework/Registered.h"

#include <cmath>

namespace Game {

static const bool trafficLightRegistered = Engine::Register<TrafficLight>();

void TrafficLight::Describe(Engine::Fields& fields) {
    fields.Add("RedFirst", &TrafficLight::RedFirst).Add("LightAndObjects", &TrafficLight::LightAndObjects);
}

void TrafficLight::OnWake() {
    if (!LightAndObjects.empty()) {
        LightAndObjects.front().ActiveTime *= 0.5f;
        LightAndObjects.back().ActiveTime *= 0.5f;
    }
    cycleTime = 0;
    for (const LightObjects& entry : LightAndObjects) {
        cycleTime += entry.ActiveTime;
        for (const auto& object : entry.Objects)
            if (object) object->SetActive(false);
    }
}

void TrafficLight::OnEnable() {
    if (cycleTime <= 0) return;
    const double t = Engine::Time::Now();
    const long long k = (long long)std::floor(t / cycleTime);
    const float phase = float(t - double(k) * cycleTime);
    float remaining = 0;
    bool up = true;
    const TrafficLightColor color = CalculateCurrentColor(phase, k % 2 == 0, remaining, up);
    redPhase = up;
    // The colour lit when the light went off is still switched on under it; it goes off here.
    ActivateLight(color);
    currentSignalLength = remaining;
}

const LightObjects* TrafficLight::Entry(TrafficLightColor color) const {
    for (const LightObjects& entry : LightAndObjects)
        if (entry.TrafficLight == color) return &entry;
    return nullptr;
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor color, bool activate, float* length) {
    const LightObjects* entry = Entry(color);
    if (length) *length = entry ? entry->ActiveTime : 0;
    if (!entry) return;
    for (const auto& object : entry->Objects)
        if (object) object->SetActive(activate);
}

void TrafficLight::ActivateLight(TrafficLightColor color) {
    if (currentTrafficLight != TrafficLightColor::None) SetLightObjectsStatus(currentTrafficLight, false);
    SetLightObjectsStatus(color, true, &currentSignalLength);
    currentTrafficLight = color;
    lastSignalChangeTime = float(Engine::Time::Now());
}

TrafficLightColor TrafficLight::CalculateCurrentColor(float phase, bool evenCycle, float& remaining,
                                                      bool& walkUp) const {
    walkUp = RedFirst == evenCycle;
    const int count = int(LightAndObjects.size());
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        const LightObjects& entry = LightAndObjects[size_t(walkUp ? i : count - 1 - i)];
        if (sum + entry.ActiveTime > phase) {
            remaining = entry.ActiveTime - (phase - sum);
            return entry.TrafficLight;
        }
        sum += entry.ActiveTime;
    }
    remaining = 0;
    return count ? LightAndObjects[size_t(walkUp ? count - 1 : 0)].TrafficLight : TrafficLightColor::None;
}

void TrafficLight::NextSignal() {
    const int next = CalculateNextLightIndex();
    if (next >= 0 && next < int(LightAndObjects.size())) {
        ActivateLight(TrafficLightColor(next));
        return;
    }
    // The end colour shows once more on the way back, for its own halved time: a light enabled part-way
    // through an end colour would otherwise run early for ever after.
    redPhase = !redPhase;
    lastSignalChangeTime = float(Engine::Time::Now());
    const LightObjects* entry = Entry(currentTrafficLight);
    currentSignalLength = entry ? entry->ActiveTime : 0;
}

void TrafficLight::OnFixedStep() {
    if (float(Engine::Time::Now()) >= lastSignalChangeTime + currentSignalLength) NextSignal();
}

} // namespace Game
