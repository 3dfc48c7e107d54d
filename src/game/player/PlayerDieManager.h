#pragma once
// The player never stays dead. When the avatar dies this darkens the screen, brings the player back to life at
// the hospital, the police station or the nearest port behind the black screen, types the death message,
// settles the fee, fades back in and reports the cause of death.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/damage/DamageType.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}
namespace Engine::Ui {
class Image;
class Text;
} // namespace Engine::Ui
namespace Game::UI {
class MenuPanelManager;
}

namespace Game::Character {

class PlayerDieManager : public Engine::Component {
public:
    static constexpr float DeadEventDelay = 2;      ///< seconds between the fade-out and the report of the cause
    static constexpr float ClearAroundRadius = 160; ///< metres of enemies cleared around the body

    struct UILinks {
        Engine::Ref<UI::MenuPanelManager> MenuManager;
        Engine::Ref<Engine::Animator> DeadPanel;
        Engine::Ref<Engine::Ui::Image> BlackScreen;
        Engine::Ref<Engine::Ui::Text> DeadMessageText;
        static void Describe(Engine::Fields& fields);
    };
    struct RagdolChanger {
        DamageType LastHitDamageType = DamageType::Instant;
        Engine::Ref<Engine::SceneObject> ChangedRagdoll;
        static void Describe(Engine::Fields& fields);
    };
    struct RessurectInfo {
        Engine::Ref<Engine::SceneObject> RessurectTransform;
        int RessurectCost = 0;
        bool WeaponLost = false;
    };

    static void Describe(Engine::Fields& fields);

    UILinks Links;
    float BlackScreenLevel = 1; ///< alpha the black screen fades up to
    float FadeSpeed = 0.1f;     ///< alpha per frame fading in; twice as fast fading out
    std::string DeadMessage;
    float TextTypingDelay = 0.2f; ///< real seconds per typed character; half per erased one
    float WaitingTime = 1;        ///< real seconds the whole message stays
    bool LostWeaponAfterDead = true;
    int HospitalRessurectCost = 500;
    Engine::Ref<Engine::SceneObject> HospitalRessurectPoint;
    int PoliceRessurectCost = 1000;
    Engine::Ref<Engine::SceneObject> PoliceRessurectPoint;
    std::vector<Engine::Ref<Engine::SceneObject>> Ports;
    std::vector<RagdolChanger> RagdolChangers;
    bool dieInCar = false;

    /// At the start of the sequence, with the game time.
    Engine::Event<float> PlayerDiedEvent;
    /// When the player is back, with the game time; owners assign it.
    std::function<void(float)> PlayerResurrectEvent;

    static PlayerDieManager* Instance();

    void OnPlayerDie();
    /// The special ragdoll for a cause of death, or null.
    Engine::SceneObject* GetSpecificRagdoll(DamageType lastDamageType) const;
    /// Gives a corpse the look of a special ragdoll while it keeps its own body and clothes: each of its
    /// renderers takes the look's material, and the look's extras (its smoke) hang on the hips. Undone when
    /// the corpse goes back to its pool, or sooner through the undo returned, for a corpse no pool holds.
    static std::function<void()> WearDeathLook(Engine::SceneObject& corpse, const Engine::SceneObject& look);
    void PayRessurectCost(bool answer);
    void ResetPanel();
    void ChangeRessurectInfo();
    void RessurectPlayer();
    bool SequenceRunning() const { return deadEventTriggered; }
    const RessurectInfo& CurrentRessurectInfo() const { return currentRessurectInfo; }

private:
    void OnWake() override;
    void OnDestroy() override;
    Engine::Routine DeadSequence();
    void SetBlackAlpha(float alpha);
    float BlackAlpha() const;

    void OpenPanel(Engine::Animator* panel);

    RessurectInfo currentRessurectInfo;
    bool deadEventTriggered = false;
    /// The panel that was open before the first of the deaths in a row; the dead panel itself never is.
    Engine::Ref<Engine::Animator> rememberedPanel;
    int sequenceCount = 0; ///< sequences started; the latest owns the screen
};

} // namespace Game::Character
