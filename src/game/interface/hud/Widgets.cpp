/*
 * Drives small moving or coloured pieces of the interface. The picture animators reset their
 * counters when enabled and advance them each frame by unscaled time, so a stopped time scale does
 * not freeze them. The ring highlight works its progress out from the clock and keeps no state,
 * while the particle helper steps its systems by hand only when the time scale is close to zero.
 * The standing view does its work once per enabling, and the log helper is a static function that
 * any code can call.
 */
#include "game/interface/hud/Widgets.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace Game {

static const bool widgetsRegistered = Engine::Register<CurrentRelationsView>() && Engine::Register<GifAnimator>() &&
                                      Engine::Register<WaitingGifAnimator>() && Engine::Register<CircleHighlight>() &&
                                      Engine::Register<UnscaledTimeParticle>();

void CurrentRelationsView::RelationImage::Describe(Engine::Fields& fields) {
    fields.Add("image", &RelationImage::image)
        .Add("relation", &RelationImage::relation)
        .Add("color", &RelationImage::color);
}

void CurrentRelationsView::Describe(Engine::Fields& fields) {
    fields.Add("m_RelationManager", &CurrentRelationsView::m_RelationManager)
        .Add("m_ObservedFaction", &CurrentRelationsView::m_ObservedFaction)
        .Add("m_NormalColor", &CurrentRelationsView::m_NormalColor)
        .Add("m_RelationViews", &CurrentRelationsView::m_RelationViews);
}

void CurrentRelationsView::OnEnable() {
    RelationManager* relations = m_RelationManager.Get();
    if (!relations) return;
    float standing = relations->GetPlayerRelations(m_ObservedFaction).RelationValue;
    // The comparison is strict. At a standing of -3, a picture with threshold -2 takes its own
    // colour, while those with -3 or -5 keep the normal one. Colours are worked out only on
    // enabling, so later changes appear the next time the object is enabled.
    for (const RelationImage& view : m_RelationViews)
        if (auto* image = view.image.Get()) image->Colour = standing < view.relation ? view.color : m_NormalColor;
}

void GifAnimator::GifImage::Describe(Engine::Fields& fields) {
    fields.Add("Frame", &GifImage::Frame).Add("Delay", &GifImage::Delay);
}

void GifAnimator::Describe(Engine::Fields& fields) {
    fields.Add("m_TargetImage", &GifAnimator::m_TargetImage).Add("m_Images", &GifAnimator::m_Images);
}

void GifAnimator::OnEnable() {
    current = 0;
    shownFor = 0;
    Show();
}

void GifAnimator::OnFrame() {
    // Also protects the indexing and the remainder below, which need at least one frame.
    if (m_Images.empty()) return;
    shownFor += Engine::Time::UnscaledDelta();
    // A long frame (a hitch, a load) may pass several short frames at once; a round of frames without delays
    // must not hold the loop, so at most one round is stepped a frame.
    for (size_t step = 0; step < m_Images.size() && shownFor >= m_Images[current].Delay; ++step) {
        // Subtracted, not reset, so the excess counts toward the next frame: after 0.25 seconds
        // with delays of 0.1, two frames are passed and 0.05 is carried over.
        shownFor -= m_Images[current].Delay;
        current = (current + 1) % int(m_Images.size());
    }
    Show();
}

void GifAnimator::Show() {
    auto* image = m_TargetImage.Get();
    if (image && !m_Images.empty()) image->Sprite = m_Images[current].Frame;
}

void WaitingGifAnimator::Describe(Engine::Fields& fields) {
    fields.Add("targetImage", &WaitingGifAnimator::targetImage)
        .Add("sprites", &WaitingGifAnimator::sprites)
        .Add("waitingPanel", &WaitingGifAnimator::waitingPanel);
}

void WaitingGifAnimator::OnEnable() {
    currentTime = Timer;
    // Makes the first step wrap to the last sprite: with four sprites the order is 3, 2, 1, 0,
    // then 3 again.
    count = -1;
    timeToGo = Engine::Time::Unscaled() + UpdateTime;
}

void WaitingGifAnimator::OnFrame() {
    currentTime -= Engine::Time::UnscaledDelta();
    // Comes before the early return below, so the panel is hidden on time even when there are no
    // sprites to step through.
    if (currentTime <= 0)
        if (auto* panel = waitingPanel.Get()) panel->SetActive(false);
    if (Engine::Time::Unscaled() < timeToGo || sprites.empty()) return;
    // Moves on from the planned time, not from now, which keeps the average pace. After a hitch
    // the missed steps are made up one per frame.
    timeToGo += UpdateTime;
    if (--count < 0) count = int(sprites.size()) - 1;
    if (auto* image = targetImage.Get()) image->Sprite = sprites[count];
}

void CircleHighlight::Describe(Engine::Fields& fields) {
    fields.Add("m_Renderer", &CircleHighlight::m_Renderer)
        .Add("m_ControlSpriteRender", &CircleHighlight::m_ControlSpriteRender)
        .Add("m_Speed", &CircleHighlight::m_Speed);
}

float CircleHighlight::Progress(double seconds, float speed) {
    // In double: a float of a long run's seconds times the speed loses the fraction that is the whole point.
    double turns = seconds * speed;
    // Floor rounds toward minus infinity, so a negative speed works too: -0.25 turns gives 0.75,
    // where cutting off the fraction would leave -0.25.
    return float(turns - std::floor(turns));
}

void CircleHighlight::OnLateUpdate() {
    Engine::Renderer* renderer = m_Renderer.Get();
    if (!renderer) return;
    renderer->SetProperty("_Progress", {Progress(Engine::Time::Unscaled(), m_Speed), 0, 0, 0});
    // Without a marked sprite the colour property is left as it is and only the progress moves.
    if (auto* control = m_ControlSpriteRender.Get()) renderer->SetProperty("_Color", control->Tint.ToVec4());
}

void UnscaledTimeParticle::Describe(Engine::Fields& fields) {
    fields.Add("m_ParticleSystem", &UnscaledTimeParticle::m_ParticleSystem);
}

void UnscaledTimeParticle::OnFrame() {
    // At the usual time scale the systems run themselves; paused, their own step is zero.
    if (Engine::Time::Scale() >= 0.01f) return;
    Engine::ParticleSystem* root = m_ParticleSystem.Get();
    if (!root) return;
    float seconds = Engine::Time::UnscaledDelta();
    for (Engine::ParticleSystem* system : root->Owner().GetAllInChildren<Engine::ParticleSystem>())
        system->Simulate(seconds);
}

void Debug::LogMessage(const std::string& message) {
    // The message is an argument and not the format itself, so braces inside it are printed as
    // they are.
    Engine::Log::Info("{}", message);
    if (auto* text = logText.Get()) text->SetText(text->Content + "\n" + message);
}

} // namespace Game
