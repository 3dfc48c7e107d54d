#pragma once
// A value between a minimum and a maximum, picked along a horizontal track. Changed is raised on every real
// change, from the pointer or from code, and never when the value set is the one it has; so are the
// operations that the asset binds to it, each handed the new value.

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine::Ui {

class Slider : public Selectable {
public:
    static void Describe(Fields& fields) {
        DescribeSelectable(fields);
        fields.Add("Min", &Slider::Min)
            .Add("Max", &Slider::Max)
            .Add("WholeNumbers", &Slider::WholeNumbers)
            .Add("Value", &Slider::value_)
            .Add("OnChanged", &Slider::OnChangedCalls);
        fields.Operation("Set", &Slider::Set);
    }
    Slider() { Style = "Slider"; }

    float Min = 0;
    float Max = 1;
    bool WholeNumbers = false;
    Event<float> Changed;
    std::vector<OperationCall> OnChangedCalls;

    float Value() const { return value_; }
    /// Clamps (and rounds, for whole numbers) first; raises Changed only when the value moves.
    void Set(float value);
    /// 0..1 along the track.
    float Normalized() const { return Max > Min ? (value_ - Min) / (Max - Min) : 0; }

    void Populate(DrawContext& context) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

private:
    void SetFromPointer(Vec2 position);
    PixelRect Track() const;
    float value_ = 0;
};

} // namespace Engine::Ui
