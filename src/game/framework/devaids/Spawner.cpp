/*
 * Puts steady load on the scene and the interface. Spawner makes its copies once at the start and
 * then flips random ones between active and inactive each frame. TestUI sends feed lines and turns
 * two widgets, each behind a switch of its own.
 */
#include "game/framework/devaids/Spawner.h"

#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "game/interface/InGameLogManager.h"

namespace Game {

static const bool spawnerRegistered = Engine::Register<Spawner>() && Engine::Register<TestUI>();

void Spawner::Describe(Engine::Fields& fields) {
    fields.Add("count", &Spawner::count).Add("m_Prefab", &Spawner::m_Prefab);
}

void Spawner::OnStart() {
    if (!m_Prefab) return;
    // A negative count would become a huge size without the clamp; the loop below then makes
    // nothing.
    m_Objects.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) m_Objects.push_back(&Engine::Instantiate(*m_Prefab));
}

void Spawner::OnFrame() {
    if (m_Objects.empty()) return;
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Tools);
    // Picks may repeat, and an object picked twice in a frame ends as it began.
    for (int i = 0; i < FlipsPerFrame; ++i)
        if (Engine::SceneObject* object = m_Objects[size_t(random.Range(0, int(m_Objects.size())))].Get())
            object->SetActive(!object->ActiveSelf());
}

void TestUI::Describe(Engine::Fields& fields) {
    fields.Add("UIObject", &TestUI::UIObject)
        .Add("UIObjectOnCanvas", &TestUI::UIObjectOnCanvas)
        .Add("work", &TestUI::work)
        .Add("rotate", &TestUI::rotate)
        .Add("rotateCanvas", &TestUI::rotateCanvas);
    fields.Operation("Work", &TestUI::Work)
        .Operation("Rotate", &TestUI::Rotate)
        .Operation("RotateCanvas", &TestUI::RotateCanvas);
}

void TestUI::OnFrame() {
    // The timer also runs down while work is off, so switching it on after a second's pause sends
    // a line at once.
    if (timer_ <= 0 && work) {
        if (InGameLogManager* feed = InGameLogManager::Instance())
            feed->RegisterNewMessage(MessageType::Gems, "geeeeems");
        timer_ = LinePeriod;
    } else {
        timer_ -= Engine::Time::Delta();
    }
    // Turned per frame, not per second: 15 degrees make a full turn in 24 frames.
    if (rotate && UIObject) UIObject->Rotate({0, 0, DegreesPerFrame});
    if (rotateCanvas && UIObjectOnCanvas) UIObjectOnCanvas->Rotate({0, 0, CanvasDegreesPerFrame});
}

} // namespace Game
