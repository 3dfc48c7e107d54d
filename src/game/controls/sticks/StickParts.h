#pragma once
// Pieces shared by the sticks and pads: the finger that pressed a control, read afresh each frame so that
// the control follows it without waiting for a drag to begin, and a stick's knob and ring with their rest
// places. Positions handed around are screen pixels; the knob and ring are placed in reference pixels.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Engine::Ui {
class RectTransform;
}

namespace Game::UI {

class TrackedFinger {
public:
    void Take(int finger) { id_ = finger; }
    void Forget() { id_ = -1; }
    bool Held() const { return id_ >= 0; }
    int Id() const { return id_; }
    /// Where the finger is now; empty when it is not held or has left the screen.
    std::optional<Engine::Vec2> Position() const;

private:
    int id_ = -1;
};

/// The knob (Thumb, inside the ring) and the ring (Base) of a stick.
class ThumbAndBase {
public:
    void Remember(Engine::SceneObject* thumb, Engine::SceneObject* base);
    /// Both back to where they rest.
    void Rest();
    /// Notes where the ring's centre rests on the screen (as last laid out; the control's own centre when it
    /// has no ring). Called while the stick is not held.
    void NoteRest(const Engine::Component& control);
    Engine::Vec2 RestCentre() const { return restCentre_; }
    /// Puts the ring's centre at `baseCentre` and the knob at `thumbOffset` from it, both in screen pixels.
    void Place(const Engine::Component& control, Engine::Vec2 baseCentre, Engine::Vec2 thumbOffset);

private:
    Engine::Ref<Engine::Ui::RectTransform> thumb_, base_;
    Engine::Vec2 thumbStart_{0}, baseStart_{0};
    Engine::Vec2 restCentre_{0};
    int restFrames_ = 0; ///< frames noted at rest since it last moved: the layout lags one frame
};

/// Screen pixels per reference pixel for the control's canvas.
float PixelsPerUnit(const Engine::Component& control);
/// sign(v) × clamp(|v| − range × limit, 0, (1 − limit) × range) / (1 − limit): a dead zone of limit × range,
/// rescaled so that the full range still gives `range`; 0 for a limit outside [0, 1) or no range.
float DeadZone(float v, float range, float limit);

} // namespace Game::UI
