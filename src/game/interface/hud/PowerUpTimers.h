#pragma once
// The head-up display's timers of running power-ups: one round icon per power-up with the time left, in
// minutes from a minute on and in seconds below, and a ring that fills as the time runs out. Tapped, it says
// what the power-up does and how long is left.

#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class GameItemPowerUp;

class PowerUpTimeStatusItem : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr float MaxTimeDiff = 4;           ///< seconds it may drift from the item before it snaps back
    static constexpr float DescriptionShowedTime = 3; ///< seconds

    Engine::Ref<Engine::Ui::Image> ShowedImage, Filler;
    Engine::Ref<Engine::Ui::Text> TimerText;
    bool ShowDescriptionOnClick = true;

    void Init(GameItemPowerUp& powerUp);
    void ShowDescription();
    GameItemPowerUp* CurrentPowerUp() const;
    float RemainingTime() const { return remainingTime; }

private:
    void OnWake() override;
    void OnFrame() override;
    Engine::Ref<GameItemPowerUp> currentPowerUp;
    float remainingTime = 0;
    int lastRemMin = -1, lastRemSec = -1;
};

class PowerUpTimeStatusPanel : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr float CheckActualPowerUpPeriod = 2; ///< seconds between checks

    Engine::Ref<Engine::Transform> ContentContainer;
    Engine::Ref<Engine::SceneObject> StatusItemPrefab;
    int MaxShowedItemsCount = 0;        ///< 0: no limit
    int MinRemainingDurationToShow = 0; ///< 0: every one; else only those with at most this many seconds left

    size_t TrackedCount() const { return trackedPowerUps.size(); }
    void Check();

private:
    void OnEnable() override { Check(); }
    void OnFrame() override;
    void FillContent();
    std::vector<Engine::Ref<GameItemPowerUp>> trackedPowerUps;
    std::map<const GameItemPowerUp*, Engine::Ref<PowerUpTimeStatusItem>> powerUpToStatus;
    double nextCheck = 0;
};

/// A pop-up description beside an element, gone after a few seconds.
class UIDescriptor : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> Container;
    Engine::Ref<Engine::Ui::Text> DescriptionText;

    static UIDescriptor* Instance();
    void ShowInfo(const Engine::Component& near, const std::string& description, float showedTime);
    void HideInfo();

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnDisable() override { HideInfo(); }
    void OnFrame() override;
    double hideAt = 0;
};

} // namespace Game
