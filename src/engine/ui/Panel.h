#pragma once
// Eases its subtree in each time it is shown: it fades in and rises into place over the theme's time, in
// unscaled time so that menus over a paused game still move.

#include "engine/scene/Component.h"
#include "engine/scene/Time.h"

namespace Engine::Ui {

class Panel : public Component {
public:
    static void Describe(Fields& fields) { fields.Add("EaseIn", &Panel::EaseIn); }
    bool EaseIn = true;

    /// 0 when just shown, 1 once settled, eased; `duration` in seconds.
    float Progress(float duration) const {
        if (!EaseIn || duration <= 0) return 1;
        float t = Math::Clamp01(float(Time::Unscaled() - shownAt_) / duration);
        float rest = 1 - t;
        return 1 - rest * rest * rest;
    }

private:
    void OnEnable() override { shownAt_ = Time::Unscaled(); }
    double shownAt_ = 0;
};

} // namespace Engine::Ui
