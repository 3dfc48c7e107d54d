#pragma once
// An on/off switch with a label. Changed is raised on every real change, from the pointer or from Set, and
// never when the value set is the one it has; Show only shows a value kept elsewhere.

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
    /// Shows `on` without raising Changed: for a toggle that mirrors a value while that value's own change is
    /// still being told to its listeners. Exclusive siblings are not touched.
    void Show(bool on) { on_ = on; }

    void Populate(DrawContext& context) override;
    /// Flips it; an exclusive toggle that is on stays on, as one of its group must be.
    void OnClick(const PointerEvent&) override { Activate(); }
    void Activate() override;

private:
    bool on_ = false;
};

} // namespace Engine::Ui
