#pragma once
// A world with the game's theme and a 1920 × 1080 screen, and short ways to make widgets in code.

#include "support/OffscreenGl.h"
#include "support/TestSupport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace Testing {

/// One context for every drawing test of the program.
inline OffscreenGl& SharedGl() {
    static OffscreenGl gl(640, 360);
    return gl;
}

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::Ui::SetScreenSize({1920, 1080});
        Engine::Ui::SetKeyboardInUse(false);
        canvas = &Engine::SceneObject::Create("Canvas");
        canvas->Add<Engine::Ui::Canvas>();
    }

    /// A child of the canvas pinned at its bottom-left corner: `at` and `size` in reference pixels.
    template <class T>
    T& Place(const char* name, Engine::Vec2 at, Engine::Vec2 size, Engine::SceneObject* parent = nullptr) {
        auto& object = Engine::SceneObject::Create(name, &(parent ? parent : canvas)->GetTransform());
        object.Add<Engine::Ui::RectTransform>().Pin({0, 0}, at, size);
        return object.Add<T>();
    }

    void Press(int finger, Engine::Vec2 at) { Engine::Ui::Pointer(finger, Engine::Ui::PointerPhase::Down, at); }
    void Move(int finger, Engine::Vec2 at) { Engine::Ui::Pointer(finger, Engine::Ui::PointerPhase::Move, at); }
    void Lift(int finger, Engine::Vec2 at) { Engine::Ui::Pointer(finger, Engine::Ui::PointerPhase::Up, at); }

    Engine::SceneObject* canvas = nullptr;
};

} // namespace Testing
