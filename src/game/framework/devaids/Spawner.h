#pragma once
// Developer components that stress one system: object churn (thousands of copies switched on and off at
// random) and the interface (lines in the message feed and widgets that spin).

#include "engine/scene/Component.h"

#include <vector>

namespace Game {

class Spawner : public Engine::Component {
public:
    static constexpr int FlipsPerFrame = 100;

    int count = 10000;
    Engine::Ref<Engine::SceneObject> m_Prefab;

    static void Describe(Engine::Fields& fields);
    size_t Made() const { return m_Objects.size(); }

private:
    void OnStart() override;
    void OnFrame() override;
    std::vector<Engine::Ref<Engine::SceneObject>> m_Objects;
};

class TestUI : public Engine::Component {
public:
    static constexpr float LinePeriod = 1;             ///< seconds between feed lines
    static constexpr float DegreesPerFrame = 15;       ///< of the free widget
    static constexpr float CanvasDegreesPerFrame = 10; ///< of the widget on the canvas

    Engine::Ref<Engine::Transform> UIObject;
    Engine::Ref<Engine::Transform> UIObjectOnCanvas;
    bool work = false, rotate = false, rotateCanvas = false;

    static void Describe(Engine::Fields& fields);

    void Work() { work = !work; }
    void Rotate() { rotate = !rotate; }
    void RotateCanvas() { rotateCanvas = !rotateCanvas; }

private:
    void OnFrame() override;
    float timer_ = 0;
};

} // namespace Game
