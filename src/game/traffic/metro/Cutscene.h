#pragma once
// A cutscene takes the player out of play for a short scripted sequence: the screen switches to the cutscene
// panel and a list of frames plays, each a set of parts (a fade, a walk, a camera) that run together. A frame
// ends when all its parts have ended, or as soon as its main action has when it says so; every frame has a
// time limit, and running past it, or the player's death, aborts the whole cutscene. The owner hears one
// callback when it completes and another when it is aborted.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}

namespace Game::UI {
class MenuPanelManager;
}

namespace Game::Character {
class Player;
class PlayerDieManager;
} // namespace Game::Character

namespace Game::Metro {

class CutsceneManager;

/// One part of a frame. Parts that end by themselves call EndScene(true), which tells their manager.
class Cutscene : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::string Name;
    bool IsMainAction = false; ///< the frame may end as soon as this part does
    bool IsPlaying = false;

    virtual void Init(CutsceneManager& manager) { mainManager = &manager; }
    virtual void StartScene() { IsPlaying = true; }
    virtual void EndScene(bool isCheck);

protected:
    Engine::Ref<CutsceneManager> mainManager;
};

struct Frame {
    std::string Name;
    std::vector<Engine::Ref<Cutscene>> Scenes; ///< started together
    float Time = 10;                           ///< seconds before the whole cutscene is aborted
    bool EndMainAction = false;                ///< the end of a main-action part ends the frame

    static void Describe(Engine::Fields& fields);
};

class CutsceneManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<Frame> Scenes;

    bool Inited() const { return init; }
    int CurrentIndex() const { return sceneIndex; }

    /// Starts the cutscene; `callback` runs when it completes, `forcedCallback` when it is aborted.
    void Init(std::function<void()> callback, std::function<void()> forcedCallback);
    void CheckFrame(Cutscene& part);
    void StartMove();
    void StopFrame();
    void StopScene();
    /// Aborts: only a running cutscene hears its forced callback.
    void StopAllFrame();

private:
    void OnFrame() override;
    void OnDestroy() override;
    bool FramePlaying(int index) const;
    void ListenForDeath(bool listen);

    std::function<void()> callback, fCallback;
    int sceneIndex = 0;
    bool init = false;
    Engine::Ref<Character::Player> player;
    float timer = 0;
    bool starting_ = false;                              ///< inside StartMove
    std::vector<Engine::Ref<Cutscene>> endedEarly_;      ///< parts that ended while their frame was starting
    Engine::Ref<Character::PlayerDieManager> listening_; ///< whose death notice aborts the cutscene
};

/// The panel shown while a cutscene plays; its object carries the full-screen image that fades colour.
class CutscenePanel : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Animator> CutsceneAnimator;
    Engine::Ref<Engine::Animator> mainAnimator; ///< the in-game panel to go back to
    Engine::Ref<UI::MenuPanelManager> MenuManager;

    static CutscenePanel* Instance();
    void Open();
    void Close();

private:
    void OnWake() override;
    void OnDestroy() override;
};

} // namespace Game::Metro
