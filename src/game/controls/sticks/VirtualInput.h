#pragma once
// How the on-screen controls write their named axes and buttons into the input registry. Several controls
// may feed one name (the look pad and the aim pad both turn the view): an axis belongs to the control that
// created it last, only that control's writes reach it, and only that control's removal takes it away, so a
// control switched off late cannot wipe out the one that took over. A button is held while any control
// holds it. Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace Game::UI {

class VirtualAxis {
public:
    /// Registers the axis for `owner`, which takes it over from any other control.
    void Create(std::string_view name, const Engine::Object& owner);
    /// Writes the value while this axis is created and still held by its owner; otherwise does nothing.
    void Update(float value) const;
    /// Removes the axis unless another control has taken it over since.
    void Remove();
    bool Created() const { return created_; }
    const std::string& Name() const { return name_; }

private:
    bool Held() const;
    std::string name_;
    Engine::Ref<Engine::Object> owner_;
    bool created_ = false;
};

/// The horizontal and vertical axes of a stick or pad, either of which may be left out.
class VirtualAxisPair {
public:
    void Create(bool useX, bool useY, std::string_view horizontal, std::string_view vertical,
                const Engine::Object& owner);
    void Update(Engine::Vec2 value) const {
        x_.Update(value.x);
        y_.Update(value.y);
    }
    void Remove() {
        x_.Remove();
        y_.Remove();
    }

private:
    VirtualAxis x_, y_;
};

namespace VirtualButtons {
/// One more holder of the named button; it goes down with the first.
void Hold(std::string_view name);
/// One holder less; it goes up with the last.
void Release(std::string_view name);
} // namespace VirtualButtons

} // namespace Game::UI
