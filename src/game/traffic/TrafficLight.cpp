#include "game/traffic/TrafficLight.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"

#include <algorithm>
#include <cmath>

namespace Game {

static const bool trafficLightRegistered =
    Engine::Register<TrafficLight>() && Engine::Register<TrafficLightsGenerator>();

namespace {
/// Every object of the loaded scenes named `name`, in the order the scenes list them, parents before children.
std::vector<Engine::SceneObject*> ObjectsNamed(std::string_view name) {
    std::vector<Engine::SceneObject*> found;
    auto walk = [&](auto& self, Engine::SceneObject& object) -> void {
        if (object.IsDestroying()) return; // the packs of the last pass, on their way out
        if (object.Name() == name) found.push_back(&object);
        const Engine::Transform& t = object.GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i) self(self, t.Child(i).Owner());
    };
    for (const auto& scene : Engine::World::Current().Scenes())
        for (Engine::SceneObject* root : scene->Roots())
            if (root) walk(walk, *root);
    return found;
}
} // namespace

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
    // What both colours show stays as it is: the stop box, there through red and yellow, took its collider out of
    // the world and put it back at every change between them, at every light of the city at once.
    const LightObjects* lit = currentTrafficLight != TrafficLightColor::None ? Entry(currentTrafficLight) : nullptr;
    const LightObjects* next = Entry(color);
    const auto staysLit = [next](const Engine::SceneObject* object) {
        return next && std::any_of(next->Objects.begin(), next->Objects.end(),
                                   [object](const auto& other) { return other.Get() == object; });
    };
    if (lit)
        for (const auto& object : lit->Objects)
            if (object && !staysLit(object.Get())) object->SetActive(false);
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

void TrafficLightsGenerator::Describe(Engine::Fields& fields) {
    fields.Add("VehicleNodesContainer", &TrafficLightsGenerator::VehicleNodesContainer)
        .Add("FourthTrafficLights", &TrafficLightsGenerator::FourthTrafficLights)
        .Add("TripleTrafficLights", &TrafficLightsGenerator::TripleTrafficLights)
        .Add("WorkpieceName", &TrafficLightsGenerator::WorkpieceName)
        .Add("ConfigurateWorkpiecePrefab", &TrafficLightsGenerator::ConfigurateWorkpiecePrefab);
}

void TrafficLightsGenerator::PrepareContainer() {
    std::vector<Engine::SceneObject*> named = ObjectsNamed(ContainerName);
    if (named.empty()) {
        trafficLightsContainer = &Engine::SceneObject::Create(ContainerName);
        return;
    }
    Engine::SceneObject& container = *named.front();
    Engine::Transform& t = container.GetTransform();
    // Gone at once: the fresh packs go in at once too.
    while (t.ChildCount() > 0) {
        Engine::SceneObject& old = t.Child(t.ChildCount() - 1).Owner();
        old.GetTransform().SetParent(nullptr);
        old.SetActive(false);
        Engine::Destroy(old);
    }
    trafficLightsContainer = &container;
}

void TrafficLightsGenerator::GenerateTrafficLightsPacks() {
    if (!VehicleNodesContainer) {
        Engine::Log::Error("Vehicle nodes container not found!");
        return;
    }
    PrepareContainer();
}

void TrafficLightsGenerator::GenerateTrafficLightsOnWorkpiece() {
    PrepareContainer();
    if (!ConfigurateWorkpiecePrefab || WorkpieceName.empty()) return;
    bool redFirst = false;
    for (Engine::SceneObject* marker : ObjectsNamed(WorkpieceName)) {
        Engine::SceneObject& pack = Engine::Instantiate(*ConfigurateWorkpiecePrefab);
        if (auto* light = pack.Get<TrafficLight>()) light->RedFirst = redFirst;
        Engine::Transform* piece = pack.GetTransform().Find(WorkpieceName);
        if (piece) {
            // The piece carries the pack onto the marker, then goes back to its place in it.
            Engine::Transform* holder = piece->Parent();
            piece->SetParent(nullptr);
            pack.GetTransform().SetParent(piece);
            piece->SetPose(marker->GetTransform().Position(), marker->GetTransform().Rotation());
            pack.GetTransform().SetParent(&trafficLightsContainer->GetTransform());
            piece->SetParent(holder);
        } else {
            pack.GetTransform().SetParent(&trafficLightsContainer->GetTransform());
        }
        marker->SetActive(false);
        redFirst = !redFirst;
    }
}

void TrafficLightsGenerator::ClearTrafficLightsLinks() {
    for (TrafficLight* light : Engine::World::Current().FindAll<TrafficLight>(true))
        for (LightObjects& entry : light->LightAndObjects)
            std::erase_if(entry.Objects, [](const Engine::Ref<Engine::SceneObject>& object) { return !object; });
}

} // namespace Game
