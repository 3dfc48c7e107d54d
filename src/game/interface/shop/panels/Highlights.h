#pragma once
// Pointing the player through a purchase: while a task asks for an item, the buttons that open the shop glow,
// the shop shows only the categories that lead to it, a moving ring points at its tab and then its entry, and
// the buy button glows once it is selected. Also the ease-in of interface elements as they appear.

#include "engine/assets/Assets.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class SceneObject;
namespace Ui {
class CanvasGroup;
}
} // namespace Engine

namespace Game {

class GameItem;
class ShopElement;

class UIHighlightsManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    std::vector<Engine::Ref<Engine::SceneObject>> m_ShopButtons;
    Engine::Ref<Engine::SceneObject> m_ExitShopButton, m_BuyShopButton, m_DinamicHighLights;

    static UIHighlightsManager* Instance();
    static bool InstanceExist() { return Instance() != nullptr; }
    /// The item a task asks for; none clears it and shows every category again.
    void SetTargetItem(GameItem* item);
    void ActivateShopButtonsHighlights(bool on);
    void ActivateExitShopButtonsHighlights(bool on);
    void ActivateBuyShopButtonsHighlights(bool on);
    void ActivateDinamicHighLight(bool on);
    /// Puts the moving ring over a point of the screen, in pixels.
    void SetPositionDinamicHighLight(Engine::Vec2 screenPoint);
    GameItem* TargetItem() const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void PointAt(const ShopElement* view);

    Engine::Ref<ShopElement> m_TargetShopCategory, m_TargetShopItem;
    Engine::Ref<GameItem> targetItem;
};

class PresentationConfig : public Engine::Asset {
public:
    enum class MoveAxis { X = 0, Y = 1 };
    struct Configuration {
        Engine::Curve alphaCurve;
        float animationSpeed = 4;
        MoveAxis axis = MoveAxis::Y;
        float deltaPosition = -40; ///< reference pixels it slides from
        static void Describe(Engine::Fields& fields);
    };
    static void Describe(Engine::Fields& fields);
    Configuration config;

    float IncreaseAnimationProgress(float progress, float delta) const;
    float DecreaseAnimationProgress(float progress, float delta) const;
    float EvaluateAnimation(float value) const { return config.alphaCurve.Evaluate(value); }
    float DeltaPosition() const { return config.deltaPosition; }
    MoveAxis Axis() const { return config.axis; }
};

/// Fades and slides its element in each time it is shown, after an optional delay.
class PresentationUIComponent : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::CanvasGroup> m_AnimationTarget;
    Engine::Ref<PresentationConfig> m_Config;
    void SetActivationDelay(float delay) { m_Delay = delay; }

private:
    void OnEnable() override;
    void OnFrame() override;
    float m_AnimationProgress = 0, m_Delay = 0;
    Engine::Vec2 home{0, 0};
    bool homeKnown = false;
};

} // namespace Game
