#pragma once
// The metro's map panel: while it is open the game is paused, the stations' icons grow, the current station
// shows yellow, and the chosen destination blinks green until the player taps it again to ride.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

namespace Game::UI {
class MenuPanelManager;
}

namespace Game::Character {
class Player;
}

namespace Game::Metro {

class Metro;
class MetroManager;

class MetroPanel : public Engine::Component {
public:
    struct AnimationSetup {
        float Scale = 2; ///< the destination's icon grows to this many times the panel's scale
        Engine::Color StartColor{0, 1, 0, 1};
        Engine::Color EndColor{1, 1, 1, 1};
        float timePerFrame = 2; ///< seconds of one blink
        static void Describe(Engine::Fields& fields);
    };

    static constexpr float ColorBlend = 8; ///< per fixed step length, of the blink's colour
    static constexpr float ScaleBlend = 2; ///< per fixed step length, of the blink's size

    static void Describe(Engine::Fields& fields);

    float MetroMapMarkDefaultScale = 20; ///< station icons while the panel is closed
    float MetroMapMarkScale = 30;        ///< station icons while it is open
    Engine::Color m_DefaultColor{1, 1, 1, 1};
    Engine::Ref<Engine::Animator> MetroPaneleAnimator;
    Engine::Ref<UI::MenuPanelManager> MenuManager;
    AnimationSetup AnimationSettings;

    static MetroPanel* Instance();
    void Open();
    void CheckSelected();

private:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void SetStationScale(float scale);

    Engine::Ref<MetroManager> manager;
    Engine::Ref<Metro> animatedMetro;
    float timer = 0;
    Engine::Ref<Character::Player> player;
};

} // namespace Game::Metro
