#pragma once
// An on/off switch with a label. Changed is raised on every real change, from the pointer or from code,
// and never when the value set is the one it has.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Toggle : public Selectable {
public:
    static void Describe(Fields& fields) {
        DescribeSelectable(fields);
        fields.Add("Label", &Toggle::Label).Add("On", &Toggle::on_);
        fields.Operation("Set", &Toggle::Set);
    }
    Toggle() { Style = "Toggle"; }

    std::string Label;
    Event<bool> Changed;

    bool IsOn() const { return on_; }
    void Set(bool on);

    void Populate(DrawContext& context) override;
    void OnClick(const PointerEvent&) override {
        if (Interactable) Set(!on_);
    }

private:
    bool on_ = false;
};

} // namespace Engine
