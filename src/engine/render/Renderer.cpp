/*
 * Keeps the list of enabled renderers and decides whether a renderer draws see-through. Each one
 * remembers its own index, so leaving the list needs no search.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

void Renderer::Describe(Fields& fields) {
    fields.Add("CastShadows", &Renderer::CastShadows)
        .Add("Materials", &Renderer::Materials)
        .Add("DrawDistance", &Renderer::DrawDistance);
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return List(); }

bool Renderer::SeenThrough(const Material& material) const {
    if (material.Blend != BlendMode::Opaque) return true;
    // The tint's alpha replaces the material's: a tint with alpha 1 makes a material colour of
    // alpha 0.5 count as solid.
    return (overrides_.Tint ? overrides_.Tint->a : material.MainColor.a) < 1.0f;
}

bool Renderer::Transparent() const {
    return std::any_of(Materials.begin(), Materials.end(),
                       [this](const auto& material) { return material && SeenThrough(*material); });
}

void Renderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = int(List().size());
    List().push_back(this);
}

void Renderer::OnDisable() {
    if (slot_ < 0) return;
    std::vector<Renderer*>& list = List();
    // The last entry fills the gap and takes its index. slot_ is reset afterwards because this
    // renderer may itself be the last.
    list[size_t(slot_)] = list.back();
    list[size_t(slot_)]->slot_ = slot_;
    list.pop_back();
    slot_ = -1;
}

Renderer::~Renderer() { Renderer::OnDisable(); }

} // namespace Engine
