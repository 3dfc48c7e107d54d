#pragma once
// Help for a watched promotion: the player short of health, time, stamina, repairs, money or ammunition is
// asked on the yes/no panel; a yes plays a rewarded promotion, and watching it to the end grants the help.
// The manager keeps one help of each kind under its object and waits a cooldown between offers.

#include "engine/scene/Component.h"
#include "game/framework/SlowUpdateProc.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::Ui {
class Button;
}

namespace Game {

enum class HelpfullAdsType {
    None = 0,
    Heal = 1,
    Time = 2,
    Stamina = 3,
    VehicleRepair = 4,
    Money = 5,
    Ammo = 6,
    FreeMoney = 7,
    FreeGems = 8,
    Ressurect = 9
};

/// One kind of help: the question asked and what a yes grants.
class HelpfulAds : public Engine::Component {
public:
    std::string Message;
    static void Describe(Engine::Fields& fields);
    virtual HelpfullAdsType HelpType() const { return HelpfullAdsType::None; }
    virtual void HelpAccepted() {}
    /// What the offer asks: the authored message, with what a help puts into it.
    virtual std::string Question() const { return Message; }
    /// Whether this offer waits out the spacing between offers, which keeps the game from asking again and again.
    virtual bool WaitsBetweenOffers() const { return true; }
};

class HealingAds : public HelpfulAds {
public:
    float HealProcent = 0.25f;
    static void Describe(Engine::Fields& fields);
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Heal; }
    void HelpAccepted() override;
};

/// Quest time; the quest timer grants it.
class TimeAds : public HelpfulAds {
public:
    float ProcentTime = 0.25f;
    static void Describe(Engine::Fields& fields);
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Time; }
    /// The running quest countdown gains ProcentTime of its full time.
    void HelpAccepted() override;
};

class SecondBreathAds : public HelpfulAds {
public:
    float RecoveryProcent = 0.5f;
    static void Describe(Engine::Fields& fields);
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Stamina; }
    void HelpAccepted() override;
};

class RepairAds : public HelpfulAds {
public:
    float RepairProcent = 0.5f;
    static void Describe(Engine::Fields& fields);
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::VehicleRepair; }
    void HelpAccepted() override;
};

class MoneyAds : public HelpfulAds {
public:
    HelpfullAdsType AdsType = HelpfullAdsType::Money;
    int AddedMoney = 300;
    bool ByGems = false;
    static void Describe(Engine::Fields& fields);
    HelpfullAdsType HelpType() const override { return AdsType; }
    void HelpAccepted() override;
};

class AmmoAds : public HelpfulAds {
public:
    static void Describe(Engine::Fields& fields);
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Ammo; }
    void HelpAccepted() override;
};

/// A second life; the death routine acts on the answer.
class RessurectAds : public HelpfulAds {
public:
    /// The fee the answer settles, set by whoever asks; "{fee}" in the message stands for it.
    int Fee = 0;
    static void Describe(Engine::Fields& fields);
    HelpfullAdsType HelpType() const override { return HelpfullAdsType::Ressurect; }
    std::string Question() const override;
    /// The question is the player's only say in a fee taken from him, and it comes once a death: a stamina
    /// offer declined a minute before must not let the fee go unasked.
    bool WaitsBetweenOffers() const override { return false; }
};

class HelpfullAdsManager : public Engine::Component {
public:
    using HelpCallback = std::function<void(bool granted)>;

    float HelpTimerLength = 0; ///< seconds of game time between offers

    static void Describe(Engine::Fields& fields);
    /// The scene's manager; logs and gives null when there is none.
    static HelpfullAdsManager* Instance();

    /// The cooldown is over and a rewarded promotion is ready.
    bool IsReady() const;
    /// Asks the player; the callback (may be empty) learns whether the help was granted. Refused at once
    /// with false while not ready (a help that does not wait between offers needs only the promotion).
    void OfferAssistance(HelpfullAdsType kind, HelpCallback callback);
    HelpfulAds* GetAdsByType(HelpfullAdsType kind) const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void Answered(bool yes);
    bool OffersSpaced() const;

    std::vector<Engine::Ref<HelpfulAds>> helps;
    double lastHelpTime = 0;
    HelpCallback lastCallback;
    Engine::Ref<HelpfulAds> lastHelpfulAds;
};

/// A free-money (or free-gems) button shown only while an offer can be made.
class FreeMoneyManager : public Engine::Component {
public:
    bool ByGems = false;
    Engine::Ref<Engine::SceneObject> MoneyButton;

    static void Describe(Engine::Fields& fields);
    /// The manager's cooldown.
    float UpdateTime() const;
    virtual void ButtonClick();

protected:
    virtual void SetUp();
    virtual void SlowUpdate();
    SlowUpdateProc slowUpdateProc;

private:
    void OnWake() override { SetUp(); }
    void OnFixedStep() override { slowUpdateProc.ProceedOnFixedUpdate(); }
};

/// The same button, greyed out instead of hidden unless `HideOnDeactivate`, and off at once after a tap.
class FreeMoneyManagerImproved : public FreeMoneyManager {
public:
    bool HideOnDeactivate = false;
    static void Describe(Engine::Fields& fields);
    void ButtonClick() override;

protected:
    void SetUp() override;
    void SlowUpdate() override;

private:
    void Show(bool available);
    Engine::Ref<Engine::Ui::Button> button;
};

} // namespace Game
