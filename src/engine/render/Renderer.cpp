#include "engine/render/Renderer.h"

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

bool Renderer::Transparent() const {
    for (const auto& material : Materials)
        if (material) {
            if (material->Blend != BlendMode::Opaque) return true;
            float alpha = overrides_.Tint ? overrides_.Tint->a : material->MainColor.a;
            if (alpha < 1.0f) return true;
        }
    return false;
}

void Renderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = int(List().size());
    List().push_back(this);
}

void Renderer::OnDisable() {
    if (slot_ < 0) return;
    std::vector<Renderer*>& list = List();
    list[size_t(slot_)] = list.back();
    list[size_t(slot_)]->slot_ = slot_;
    list.pop_back();
    slot_ = -1;
}

Renderer::~Renderer() { Renderer::OnDisable(); }

} // namespace Engine
