#pragma once
// Small pieces of the screens: a row of pictures coloured by the hero's standing with a faction, frame-by-frame
// pictures, interface particles that keep moving while the game is paused, and a developer's log on the screen.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/FactionsManager.h"

#include <string>
#include <vector>

namespace Engine {
class ParticleSystem;
class Renderer;
class SpriteRenderer;
} // namespace Engine

namespace Game {

/// Colours each of its pictures when the hero's standing with the faction is below the picture's threshold.
class CurrentRelationsView : public Engine::Component {
public:
    struct RelationImage {
        Engine::Ref<Engine::Ui::Image> image;
        float relation = 0; ///< below this standing the picture takes its own colour
        Engine::Color color{1, 0.25f, 0.2f, 1};
        static void Describe(Engine::Fields& fields);
    };
    static void Describe(Engine::Fields& fields);

    Engine::Ref<RelationManager> m_RelationManager;
    Faction m_ObservedFaction = Faction::Police;
    Engine::Color m_NormalColor{1, 1, 1, 1};
    std::vector<RelationImage> m_RelationViews;

private:
    void OnEnable() override;
};

/// Shows its frames in turn, each for its delay in real seconds, and starts again after the last.
class GifAnimator : public Engine::Component {
public:
    struct GifImage {
        std::string Frame; ///< a sprite of the image's sheet
        float Delay = 0.1f;
        static void Describe(Engine::Fields& fields);
    };
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> m_TargetImage;
    std::vector<GifImage> m_Images;

private:
    void OnEnable() override;
    void OnFrame() override;
    void Show();
    int current = 0;
    float shownFor = 0;
};

/// The spinner of a waiting panel: steps through its sprites from the last to the first every tenth of a second,
/// and hides the panel after two real seconds.
class WaitingGifAnimator : public Engine::Component {
public:
    static constexpr float Timer = 2.0f, UpdateTime = 0.1f;
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Ui::Image> targetImage;
    std::vector<std::string> sprites;
    Engine::Ref<Engine::SceneObject> waitingPanel;

    int Count() const { return count; }

private:
    void OnEnable() override;
    void OnFrame() override;
    float currentTime = Timer;
    int count = -1;
    double timeToGo = 0; ///< unscaled time of the next sprite
};

/// Runs a ring's highlight round and round: its renderer's shader gets the progress of the turn, 0..1, and the
/// colour of the sprite it marks. The values are the renderer's own, so rings sharing a material turn apart.
class CircleHighlight : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Renderer> m_Renderer;
    Engine::Ref<Engine::SpriteRenderer> m_ControlSpriteRender;
    float m_Speed = 1; ///< turns a second

    /// The share of the current turn at `seconds` of unscaled time, in 0..1 whichever way it turns.
    static float Progress(double seconds, float speed);

private:
    void OnLateUpdate() override;
};

/// Keeps an interface particle system (and those under it) moving while the game is paused.
class UnscaledTimeParticle : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::ParticleSystem> m_ParticleSystem;

private:
    void OnFrame() override;
};

/// A developer's log: each message goes to the game's log and, while a text is set, onto the screen too.
class Debug {
public:
    static inline Engine::Ref<Engine::Ui::Text> logText;
    static void LogMessage(const std::string& message);
    static void InitLog() {}
};

} // namespace Game
