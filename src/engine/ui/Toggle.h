#pragma once
// An on/off switch with a label. Changed is raised on every real change, from the pointer or from code,
// and never when the value set is the one it has.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::Ui {

class Toggle : public Selectable {
public:
    static void Describe(Fields& fields) {
        DescribeSelectable(fields);
        fields.Add("Label", &Toggle::Label).Add("On", &Toggle::on_).Add("Exclusive", &Toggle::Exclusive);
        fields.Operation("Set", &Toggle::Set);
    }
    Toggle() { Style = "Toggle"; }

    std::string Label;
    /// Turning it on turns off its exclusive siblings: tabs, one choice of several.
    bool Exclusive = false;
    Event<bool> Changed;

    bool IsOn() const { return on_; }
    void Set(bool on);

    void Populate(DrawContext& context) override;
    /// Flips it; an exclusive toggle that is on stays on, as one of its group must be.
    void OnClick(const PointerEvent&) override { Activate(); }
    void Activate() override;

private:
    bool on_ = false;
};

} // namespace Engine::Ui
