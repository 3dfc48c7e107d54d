/*
 * Supplies the sticks with a live finger position and with the arithmetic for moving their knob
 * and ring. Remember must come first, recording the rest places in reference pixels. NoteRest then
 * measures the ring's rest centre in screen pixels during idle frames, and Place adds the scaled
 * difference between the wanted centre and that one to the remembered place.
 */
#include "game/controls/sticks/StickParts.h"

#include "engine/input/Pointers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"

#include <cmath>

namespace Game::UI {

std::optional<Engine::Vec2> TrackedFinger::Position() const {
    if (id_ < 0) return std::nullopt;
    const Engine::Finger* finger = Engine::Pointers::Current().Find(id_);
    if (!finger || !finger->Down()) return std::nullopt;
    return finger->Position;
}

namespace {
Engine::Ui::RectTransform* Rect(Engine::SceneObject* object) {
    return object ? object->Get<Engine::Ui::RectTransform>() : nullptr;
}
} // namespace

void ThumbAndBase::Remember(Engine::SceneObject* thumb, Engine::SceneObject* base) {
    thumb_ = Rect(thumb);
    base_ = Rect(base);
    if (thumb_) thumbStart_ = thumb_->Position;
    if (base_) baseStart_ = base_->Position;
}

void ThumbAndBase::Rest() {
    if (thumb_) thumb_->Position = thumbStart_;
    if (base_) base_->Position = baseStart_;
}

void ThumbAndBase::NoteRest(const Engine::Component& control) {
    const Engine::SceneObject& at = base_ ? base_->Owner() : control.Owner();
    auto* widget = at.Get<Engine::Ui::Widget>();
    if (!widget) widget = control.Owner().Get<Engine::Ui::Widget>();
    if (++restFrames_ >= 2 && widget && !widget->ScreenRect().Empty()) restCentre_ = widget->ScreenRect().Center();
}

void ThumbAndBase::Place(const Engine::Component& control, Engine::Vec2 baseCentre, Engine::Vec2 thumbOffset) {
    float scale = PixelsPerUnit(control);
    restFrames_ = 0;
    // At a scale of 2, a centre wanted 50 pixels right of rest moves the ring 25 units.
    if (base_) base_->Position = baseStart_ + (baseCentre - restCentre_) / scale;
    if (thumb_) thumb_->Position = thumbStart_ + thumbOffset / scale;
}

float PixelsPerUnit(const Engine::Component& control) {
    float scale = Engine::Ui::PixelsPerUnit(control.Owner());
    return scale > 0 ? scale : 1;
}

float DeadZone(float v, float range, float limit) {
    // Written as negated tests so that NaN is turned away too; a limit of 1 would divide by zero
    // below.
    if (!(limit >= 0 && limit < 1) || !(range > 0)) return 0;
    // With range 100 and limit 0.2, v = 60 gives (60 - 20) / 0.8 = 50, v = 100 gives 100 and v =
    // 10 gives 0.
    float magnitude = Engine::Math::Clamp(std::abs(v) - range * limit, 0.0f, (1 - limit) * range) / (1 - limit);
    return v < 0 ? -magnitude : magnitude;
}

} // namespace Game::UI
