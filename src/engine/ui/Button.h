#pragma once
// A pressable control: a rounded background in its style's colours, an optional icon and label, and on a
// click the named operations it lists (on objects of the screen) and its Clicked event.

#include "engine/core/Event.h"
#include "engine/ui/IconCode.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine::Ui {

/// A named operation on an object, with an optional constant ("true", "3", "0.5" or any text).
struct OperationCall {
    static void Describe(Fields& fields) {
        fields.Add("Target", &OperationCall::Target)
            .Add("Operation", &OperationCall::Operation)
            .Add("Argument", &OperationCall::Argument);
    }
    Ref<SceneObject> Target;
    std::string Operation;
    std::string Argument;

    /// False, with a logged error, when the target is gone or has no such operation. `own` is what the
    /// calling control hands over (a slider its value) and goes in place of an empty `Argument`.
    bool Call(const OperationArgument& own = {}) const;
};

class Button : public Selectable {
public:
    static void Describe(Fields& fields) {
        DescribeSelectable(fields);
        fields.Add("Label", &Button::Label)
            .Add("Icon", &Button::Icon)
            .Add("Align", &Button::Align)
            .Add("OnClick", &Button::OnClickCalls);
        fields.Operation("Click", &Button::Click);
    }

    std::string Label;
    IconCode Icon;                       ///< a code point of the icon font, drawn left of the label (or alone)
    TextAlign Align = TextAlign::Center; ///< of the icon and label together
    std::vector<OperationCall> OnClickCalls;
    Event<> Clicked;

    /// What a click does; also for keys and play-tests. A click that comes back to this button while its own
    /// calls run (it names "Click" on its own object, or on a button that clicks it) is dropped.
    void Click();

    void Populate(DrawContext& context) override;
    void OnClick(const PointerEvent&) override { Click(); }
    void Activate() override { Click(); }

private:
    bool clicking_ = false;
};

} // namespace Engine::Ui
