/*
 * Shows speed lines according to the squared speed of the player's main body. OnStart squares the
 * two threshold speeds; OnFrame compares against them and hides everything through Show when no
 * active player moves fast enough. Otherwise it sets the root's depth and gives the root and its
 * lines fresh random offsets.
 */
#include "game/camera/effects/SpeedEffect.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"

namespace EM = Engine::Math;

static const bool speedEffectRegistered = Engine::Register<SpeedEffect>();

void SpeedEffect::Describe(Engine::Fields& fields) {
    fields.Add("m_SpeedEffectCamera", &SpeedEffect::m_SpeedEffectCamera)
        .Add("m_RootLines", &SpeedEffect::m_RootLines)
        .Add("lines", &SpeedEffect::lines)
        .Add("minZPos", &SpeedEffect::minZPos)
        .Add("maxZPos", &SpeedEffect::maxZPos)
        .Add("lineLocalZPos", &SpeedEffect::lineLocalZPos)
        .Add("deltaZ", &SpeedEffect::deltaZ)
        .Add("deltaRot", &SpeedEffect::deltaRot)
        .Add("velocityForMaxEffect", &SpeedEffect::velocityForMaxEffect)
        .Add("velocityForEnableEffect", &SpeedEffect::velocityForEnableEffect);
}

// The squares are taken once, so a threshold changed later has no effect until OnStart runs again.
void SpeedEffect::OnStart() {
    velForMaxEffectSqr = velocityForMaxEffect * velocityForMaxEffect;
    velForEnableEffectSqr = velocityForEnableEffect * velocityForEnableEffect;
}

void SpeedEffect::Show(bool shown) {
    if (m_RootLines && m_RootLines->ActiveSelf() != shown) m_RootLines->SetActive(shown);
    if (m_SpeedEffectCamera && m_SpeedEffectCamera->Enabled() != shown) m_SpeedEffectCamera->SetEnabled(shown);
}

void SpeedEffect::OnFrame() {
    Game::Character::PlayerManager* manager = Game::Character::PlayerManager::Instance();
    Game::Character::Player* player = manager ? manager->Player.Get() : nullptr;
    Engine::RigidBody* body = player ? player->MainRigidbody() : nullptr;
    currentPlayerVelSqr = body ? EM::LengthSquared(body->Velocity()) : 0;
    if (!player || !player->Owner().ActiveInHierarchy() || currentPlayerVelSqr <= velForEnableEffectSqr) {
        Show(false);
        return;
    }
    Show(true);
    if (!m_RootLines) return;
    float c = EM::Clamp(currentPlayerVelSqr, velForEnableEffectSqr, velForMaxEffectSqr);
    float span = velForMaxEffectSqr - velForEnableEffectSqr;
    // Linear in squared speed: with thresholds 5 and 20, a speed of 10 gives (100 - 25) / (400 -
    // 25) = 0.2, and depths -8 to -4 then give -7.2. Equal thresholds leave no span, so the share
    // is 1.
    float share = span > 0 ? (c - velForEnableEffectSqr) / span : 1;
    Engine::Transform& root = m_RootLines->GetTransform();
    Engine::Vec3 at = root.LocalPosition();
    root.SetLocalPosition({at.x, at.y, EM::Lerp(minZPos, maxZPos, share)});
    Engine::Random& random = Engine::Random::Shared(Engine::RandomStream::Effects);
    root.SetLocalRotation(EM::AngleAxis(random.Range(-deltaRot, deltaRot), EM::Forward));
    for (auto& line : lines) {
        if (!line) continue;
        Engine::Vec3 local = line->LocalPosition();
        // Starts from lineLocalZPos, not from the present depth, so the jitter does not add up
        // over frames: 10 with a deltaZ of 0.5 stays between 9.5 and 10.5.
        line->SetLocalPosition({local.x, local.y, lineLocalZPos + random.Range(-deltaZ, deltaZ)});
    }
}
