/*
 * Keeps the enabled suns in the order they were enabled and hands out the front one, so the next
 * in line takes over once that one is disabled or destroyed.
 */
#include "engine/render/Sun.h"

#include <algorithm>
#include <vector>

namespace Engine {

static const bool sunRegistered = Engine::Register<Sun>();

namespace {
std::vector<Sun*>& EnabledSuns() {
    static std::vector<Sun*> suns;
    return suns;
}
} // namespace

void Sun::Describe(Fields& fields) {
    fields.Add("LightColor", &Sun::LightColor)
        .Add("Intensity", &Sun::Intensity)
        .Add("ShadowStrength", &Sun::ShadowStrength)
        .Add("ShadowDistance", &Sun::ShadowDistance);
}

Vec3 Sun::Direction() const { return GetTransform().Forward(); }
Sun* Sun::Active() { return EnabledSuns().empty() ? nullptr : EnabledSuns().front(); }
// Erasing a sun already gone from the list does nothing, so this may follow OnDisable.
Sun::~Sun() { std::erase(EnabledSuns(), this); }
void Sun::OnEnable() { EnabledSuns().push_back(this); }
void Sun::OnDisable() { std::erase(EnabledSuns(), this); }

} // namespace Engine
