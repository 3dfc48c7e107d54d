/*
 * Takes the player from death to a second life in one routine, and separately dresses corpses in a
 * special look. OnPlayerDie starts DeadSequence, which calls ChangeRessurectInfo, RessurectPlayer
 * and PayRessurectCost in that order; they pass the place, the fee and the weapon loss through
 * currentRessurectInfo, so the choice has to be made before the other two run. deadEventTriggered
 * keeps a second sequence from starting until the fee has been taken or put to the offer. After
 * that sequences may overlap, and sequenceCount tells an older one to leave the screen to the
 * newest.
 */
#include "game/player/PlayerDieManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/HelpfulAds.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/DontGoThroughThings.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/GameEventManager.h"

#include <algorithm>

namespace Game::Character {

static const bool playerDieManagerRegistered = Engine::Register<PlayerDieManager>({.WakeOrder = -40});

void PlayerDieManager::UILinks::Describe(Engine::Fields& fields) {
    fields.Add("MenuManager", &UILinks::MenuManager)
        .Add("DeadPanel", &UILinks::DeadPanel)
        .Add("BlackScreen", &UILinks::BlackScreen)
        .Add("DeadMessageText", &UILinks::DeadMessageText);
}

void PlayerDieManager::RagdolChanger::Describe(Engine::Fields& fields) {
    fields.Add("LastHitDamageType", &RagdolChanger::LastHitDamageType)
        .Add("ChangedRagdoll", &RagdolChanger::ChangedRagdoll);
}

void PlayerDieManager::Describe(Engine::Fields& fields) {
    using M = PlayerDieManager;
    fields.Add("Links", &M::Links)
        .Add("BlackScreenLevel", &M::BlackScreenLevel)
        .Add("FadeSpeed", &M::FadeSpeed)
        .Add("DeadMessage", &M::DeadMessage)
        .Add("TextTypingDelay", &M::TextTypingDelay)
        .Add("WaitingTime", &M::WaitingTime)
        .Add("LostWeaponAfterDead", &M::LostWeaponAfterDead)
        .Add("HospitalRessurectCost", &M::HospitalRessurectCost)
        .Add("HospitalRessurectPoint", &M::HospitalRessurectPoint)
        .Add("PoliceRessurectCost", &M::PoliceRessurectCost)
        .Add("PoliceRessurectPoint", &M::PoliceRessurectPoint)
        .Add("Ports", &M::Ports)
        .Add("RagdolChangers", &M::RagdolChangers);
}

PlayerDieManager* PlayerDieManager::Instance() { return RegisteredOrFound<PlayerDieManager>(); }

void PlayerDieManager::OnWake() { Registered<PlayerDieManager>() = this; }

// Clears the registration only while it still points here, so a manager that woke later and took
// it over stays registered.
void PlayerDieManager::OnDestroy() {
    if (Registered<PlayerDieManager>().Get() == this) Registered<PlayerDieManager>() = {};
}

// The first entry with the type decides: a later duplicate is never reached, and a matching entry
// with no ragdoll set gives null without a look further down.
Engine::SceneObject* PlayerDieManager::GetSpecificRagdoll(DamageType lastDamageType) const {
    for (const RagdolChanger& changer : RagdolChangers)
        if (changer.LastHitDamageType == lastDamageType) return changer.ChangedRagdoll.Get();
    return nullptr;
}

std::function<void()> PlayerDieManager::WearDeathLook(Engine::SceneObject& corpse, const Engine::SceneObject& look) {
    // What the undo needs, held by a shared pointer because two holders can call it: the pool's
    // return event and the caller. The undone flag makes the first call count and later ones do
    // nothing, so a late pool return cannot put old materials over newer ones.
    struct Worn {
        std::vector<std::pair<Engine::Ref<Engine::Renderer>, std::vector<std::shared_ptr<Engine::Material>>>> materials;
        std::vector<Engine::Ref<Engine::SceneObject>> extras;
        bool undone = false;
    };
    auto worn = std::make_shared<Worn>();
    const auto* skin = look.Get<Engine::Renderer>();
    // A look without materials leaves the corpse's own in place, and only its extras are added.
    // The renderers are gathered before the extras exist, so the extras keep their own materials.
    if (skin && !skin->Materials.empty())
        for (Engine::Renderer* renderer : corpse.GetAllInChildren<Engine::Renderer>(true)) {
            // The whole list is saved before it is overwritten; then each slot takes the look's
            // first material, so a renderer with three slots shows that one three times and keeps
            // its slot count.
            worn->materials.emplace_back(renderer, renderer->Materials);
            for (auto& slot : renderer->Materials) slot = skin->Materials.front();
        }
    Engine::SceneObject* hips = corpse.Find("metarig/hips");
    Engine::Transform& holder = hips ? hips->GetTransform() : corpse.GetTransform();
    const Engine::Transform& from = look.GetTransform();
    for (size_t i = 0; i < from.ChildCount(); ++i) {
        const Engine::Transform& extra = from.Child(i);
        if (corpse.GetTransform().Find(extra.Owner().Name())) continue; // a part of the body itself
        Engine::SceneObject& copy = Engine::Instantiate(extra.Owner(), &holder);
        copy.GetTransform().SetLocalPose(extra.LocalPosition(), extra.LocalRotation());
        worn->extras.emplace_back(&copy);
    }
    auto undo = [worn] {
        if (worn->undone) return;
        worn->undone = true;
        for (auto& [renderer, materials] : worn->materials)
            if (renderer) renderer->Materials = materials;
        for (auto& extra : worn->extras)
            if (extra) Engine::Destroy(*extra);
    };
    if (PoolManager::Exists())
        PoolManager::Instance().AddBeforeReturnEvent(&corpse, corpse, [undo](Engine::SceneObject&) { undo(); });
    return undo;
}

void PlayerDieManager::ResetPanel() {
    SetBlackAlpha(0);
    if (Links.DeadMessageText) Links.DeadMessageText->SetText("");
}

// A missing image or colour reads as 0, which ends the fade-out at once but would never end the
// fade-in; that loop therefore tests the image itself as well.
float PlayerDieManager::BlackAlpha() const {
    return Links.BlackScreen && Links.BlackScreen->Colour ? Links.BlackScreen->Colour->a : 0;
}

void PlayerDieManager::SetBlackAlpha(float alpha) {
    if (Links.BlackScreen) Links.BlackScreen->Colour = Engine::Color(0, 0, 0, alpha);
}

void PlayerDieManager::OnPlayerDie() {
    // A death during a running sequence is not lost: the sequence looks at the player's Dead flag
    // once the fee is dealt with.
    if (deadEventTriggered) return;
    deadEventTriggered = true;
    ResetPanel();
    PlayerDiedEvent(float(Engine::Time::Now()));
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
        interactions->SwitchInOutVehicleButtons(false, false, false);
    // A shop opened in the moment of the death would stay over the dead screen and the hospital's question.
    if (ShopManager* shop = ShopManager::Instance(); shop && shop->IsOpen()) shop->Close();
    if (FactionsManager::Exists()) {
        FactionsManager::Instance().ChangePlayerRelations(Faction::Police, Relations::Neutral);
        FactionsManager::Instance().ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
    }
    StartRoutine(DeadSequence());
}

void PlayerDieManager::OpenPanel(Engine::Animator* panel) {
    if (!panel) return;
    if (Links.MenuManager)
        Links.MenuManager->OpenPanel(panel);
    else
        panel->Owner().SetActive(true);
}

Engine::Routine PlayerDieManager::DeadSequence() {
    const int sequence = ++sequenceCount;
    Engine::Animator* open = Links.MenuManager ? Links.MenuManager->CurrentPanel() : nullptr;
    // A death straight after the last one finds the dead panel still open: the panel to go back to stays.
    if (open != Links.DeadPanel.Get()) rememberedPanel = open;
    OpenPanel(Links.DeadPanel.Get());
    // One step a frame, so the length depends on the frame rate: with 0.1 a frame up to 1 it takes
    // about ten frames.
    while (BlackAlpha() < BlackScreenLevel && Links.BlackScreen) {
        SetBlackAlpha(BlackAlpha() + FadeSpeed);
        co_await Engine::NextFrame();
    }
    Player* player = PlayerManager::Instance() ? PlayerManager::Instance()->Player.Get() : nullptr;
    // Done while the body still lies where it fell; after RessurectPlayer the circle would be
    // drawn around the new place.
    if (player)
        EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(player->GetTransform().Position(),
                                                                    ClearAroundRadius);
    // The choice reads the last damage, the last attacker and the place of death, so it comes
    // before the revival, which moves the body.
    ChangeRessurectInfo();
    RessurectPlayer();
    // The player is alive again from here on, so he can die while the text is typed. At the
    // default delay ten characters take 2 seconds to appear and 1 to vanish.
    for (char c : DeadMessage) {
        if (Links.DeadMessageText) Links.DeadMessageText->Content.push_back(c);
        co_await Engine::WaitReal(TextTypingDelay);
    }
    co_await Engine::WaitReal(WaitingTime);
    while (Links.DeadMessageText && !Links.DeadMessageText->Content.empty()) {
        Links.DeadMessageText->Content.pop_back();
        co_await Engine::WaitReal(TextTypingDelay * 0.5f);
    }
    // The fee: a watched promotion waives it. A player short of half of it is charged whatever is left, and
    // so is one who cannot be asked now; the offer settles the fee when answered, even after this routine.
    const int cost = currentRessurectInfo.RessurectCost;
    // With a fee of 500 the offer is made from 250 upwards; at 249 the money is taken straight
    // away.
    HelpfullAdsManager* helps =
        cost > 0 && int64_t(PlayerInfoManager::Money()) >= cost / 2 ? HelpfullAdsManager::Instance() : nullptr;
    if (helps) {
        if (auto* fee = dynamic_cast<RessurectAds*>(helps->GetAdsByType(HelpfullAdsType::Ressurect))) fee->Fee = cost;
        // The answer may come after the manager is gone, so the callback holds a checked reference
        // instead of a bare this.
        Engine::Ref<PlayerDieManager> self = this;
        helps->OfferAssistance(HelpfullAdsType::Ressurect, [self](bool answer) {
            if (self) self->PayRessurectCost(answer);
        });
    } else {
        PayRessurectCost(false);
    }
    deadEventTriggered = false;
    // A death while the message was on screen found the sequence busy; it runs its own now, from the black
    // screen this one leaves up.
    if (player && player->Dead) {
        OnPlayerDie();
        co_return;
    }
    // A death during the fade-out starts a newer sequence, which takes the screen over; this one only reports.
    while (BlackAlpha() > 0 && sequence == sequenceCount) {
        SetBlackAlpha(std::max(0.0f, BlackAlpha() - 2 * FadeSpeed));
        co_await Engine::NextFrame();
    }
    if (sequence == sequenceCount) {
        if (rememberedPanel)
            OpenPanel(rememberedPanel.Get());
        else if (Links.DeadPanel)
            Links.DeadPanel->Owner().SetActive(false);
        rememberedPanel = {};
        if (UI::ControlsPanelManager::Instance()) UI::Controls::SetControlsSubPanel(UI::ControlsType::Character, 0);
    }
    co_await Engine::Wait(DeadEventDelay);
    if (GameEventManager* events = GameEventManager::Instance()) {
        DethType cause = DethType::None;
        // A death in the car outranks the damage type: with the flag set, even a bullet is
        // reported as a car accident.
        if (dieInCar)
            cause = DethType::CarAccident;
        else if (player) {
            // A hard landing hits with Collision, which is why that type reports a fall. A type
            // with no case here, such as Instant, is reported as None.
            switch (player->LastDamageType) {
            case DamageType::Water:
                cause = DethType::Drowing;
                break;
            case DamageType::Explosion:
                cause = DethType::Explosion;
                break;
            case DamageType::Collision:
                cause = DethType::Falling;
                break;
            case DamageType::Bullet:
                cause = DethType::Shooting;
                break;
            default:
                break;
            }
        }
        events->Event.PlayerDeadEvent(cause);
    }
    dieInCar = false;
}

void PlayerDieManager::ChangeRessurectInfo() {
    RessurectInfo& info = currentRessurectInfo;
    info.RessurectCost = HospitalRessurectCost;
    Player* player = PlayerManager::Instance() ? PlayerManager::Instance()->Player.Get() : nullptr;
    if (!player) return;
    // Water is tested first, so a player the police shot who then drowned goes to a port, not to
    // the station.
    if (player->LastDamageType == DamageType::Water) {
        if (LostWeaponAfterDead) info.WeaponLost = true;
        Engine::Vec3 at = player->GetTransform().Position();
        // Emptied so that the first port found is taken whatever its distance, as best starts at
        // 0. Ports at 300, 120 and 200 metres give 300, then 120, and 200 changes nothing; of two
        // equally near the earlier stays.
        info.RessurectTransform = {};
        float best = 0;
        for (const auto& port : Ports) {
            if (!port) continue;
            float distance = Engine::Math::Distance(at, port->GetTransform().Position());
            if (!info.RessurectTransform || distance < best) {
                info.RessurectTransform = port;
                best = distance;
            }
        }
        // With no port the hospital takes the swimmer in.
        if (!info.RessurectTransform) info.RessurectTransform = HospitalRessurectPoint;
    } else if (player->LastHitOwner && player->LastHitOwner->Faction == Faction::Police) {
        if (LostWeaponAfterDead) info.WeaponLost = true;
        info.RessurectTransform = PoliceRessurectPoint;
        info.RessurectCost = PoliceRessurectCost;
    } else {
        info.RessurectTransform = HospitalRessurectPoint;
    }
}

void PlayerDieManager::RessurectPlayer() {
    Player* player = PlayerManager::Instance() ? PlayerManager::Instance()->Player.Get() : nullptr;
    if (!player) return;
    RessurectInfo& info = currentRessurectInfo;
    // Comes first because it detaches the body from any parent and stops its velocity; the pose
    // set below is then the body's own.
    player->Resurrect(true);
    // The flag is used up here, so a later death that ends at the hospital does not cost a weapon
    // too.
    if (info.WeaponLost) {
        player->LostCurrentWeapon();
        info.WeaponLost = false;
    }
    if (!info.RessurectTransform) {
        Engine::Log::Error("Variable RessurectTransform is not assigned.");
        info.RessurectTransform = HospitalRessurectPoint;
    }
    if (info.RessurectTransform) {
        const Engine::Transform& point = info.RessurectTransform->GetTransform();
        if (auto* guard = player->Get<DontGoThroughThings>()) guard->SetPrevPostion(point.Position());
        player->GetTransform().SetPose(point.Position(), point.Rotation());
        if (SectorManager::Exists()) SectorManager::Instance().CentreJumpedTo(point.Position());
    }
    info.RessurectTransform = {};
    if (PlayerResurrectEvent) PlayerResurrectEvent(float(Engine::Time::Now()));
}

void PlayerDieManager::PayRessurectCost(bool answer) {
    const int cost = currentRessurectInfo.RessurectCost;
    // Zeroed before anything else, so a second answer finds no fee and takes nothing.
    currentRessurectInfo.RessurectCost = 0;
    if (answer || cost == 0) return;
    // The feed tells what was taken: a player with less than the fee pays all he has, one with none pays nothing.
    const int64_t taken = std::min<int64_t>(cost, std::max<int64_t>(0, int64_t(PlayerInfoManager::Money())));
    // A fee of 500 with 320 in hand takes 320 and logs -320; an empty or negative balance gives 0
    // and no message.
    if (taken == 0) return;
    PlayerInfoManager::SetMoney(int64_t(PlayerInfoManager::Money()) - taken);
    if (InGameLogManager* log = InGameLogManager::Instance())
        log->RegisterNewMessage(MessageType::NegativeMoney, std::to_string(-taken));
}

} // namespace Game::Character
