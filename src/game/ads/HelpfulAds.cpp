/*
 * Offers the player a grant in exchange for watching a rewarded advertisement. OfferAssistance
 * checks the cooldown and the advertisement, remembers the help and the caller's callback, and
 * opens the yes/no panel; the answer arrives in Answered, which restarts the cooldown and on a yes
 * plays the advertisement. Its result is passed to the main thread, where the help's HelpAccepted
 * runs before the callback. The HelpfulAds subclasses supply the question and the grant, while the
 * free-money buttons poll the manager and start the same path with an empty callback.
 */
#include "game/ads/HelpfulAds.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/framework/MainThreadExecuter.h"
#include "game/framework/Registered.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/menus/UniversalYesNoPanel.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/QwestTimerManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Game {

static const bool helpfulAdsRegistered = Engine::Register<HealingAds>() && Engine::Register<TimeAds>() &&
                                         Engine::Register<SecondBreathAds>() && Engine::Register<RepairAds>() &&
                                         Engine::Register<MoneyAds>() && Engine::Register<AmmoAds>() &&
                                         Engine::Register<RessurectAds>() && Engine::Register<HelpfullAdsManager>() &&
                                         Engine::Register<FreeMoneyManager>({.PlacedBy = Engine::Placement::Base}) &&
                                         Engine::Register<FreeMoneyManagerImproved>();

namespace {
Character::Player* ThePlayer() {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    return players ? players->DefaulPlayer() : nullptr;
}
void Feed(MessageType type, const std::string& text) {
    if (InGameLogManager* feed = InGameLogManager::Instance()) feed->RegisterNewMessage(type, text);
}
} // namespace

void HelpfulAds::Describe(Engine::Fields& fields) { fields.Add("Message", &HelpfulAds::Message); }

void HealingAds::Describe(Engine::Fields& fields) {
    HelpfulAds::Describe(fields);
    fields.Add("HealProcent", &HealingAds::HealProcent);
}

void HealingAds::HelpAccepted() {
    Character::Player* player = ThePlayer();
    if (!player) return;
    // A negative health is lifted to 1 first, so that the heal is not used up by the deficit. With
    // Max 100, Current -30 and HealProcent 0.25, health becomes 1 and AddHealth receives 25.
    if (player->Health.Current < 0) player->Health.Current = 1;
    player->AddHealth(player->Health.Max * HealProcent);
    Feed(MessageType::HealthPack, std::to_string(static_cast<int>(HealProcent * 100)) + "% ");
}

void TimeAds::Describe(Engine::Fields& fields) {
    HelpfulAds::Describe(fields);
    fields.Add("ProcentTime", &TimeAds::ProcentTime);
}

void TimeAds::HelpAccepted() {
    if (QwestTimerManager* timer = QwestTimerManager::Find()) timer->AddAdditionalTimeOfProcentMaxTime(ProcentTime);
}

void SecondBreathAds::Describe(Engine::Fields& fields) {
    HelpfulAds::Describe(fields);
    fields.Add("RecoveryProcent", &SecondBreathAds::RecoveryProcent);
}

// The gain is a share of the full stamina, not of what is left: RecoveryProcent 0.5 gives half of
// Max.
void SecondBreathAds::HelpAccepted() {
    if (Character::Player* player = ThePlayer())
        player->stats.stamina.Change(player->stats.stamina.Max * RecoveryProcent);
}

void RepairAds::Describe(Engine::Fields& fields) {
    HelpfulAds::Describe(fields);
    fields.Add("RepairProcent", &RepairAds::RepairProcent);
}

// The repair goes to LastDrivableVehicle and is a share of its full health. Without the
// interactions manager, a vehicle or a status, nothing is repaired.
void RepairAds::HelpAccepted() {
    auto* interactions = Engine::World::Current().Find<Character::PlayerInteractionsManager>();
    Vehicle::DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
    if (Vehicle::VehicleStatus* status = vehicle ? vehicle->GetVehicleStatus() : nullptr)
        status->Repair(status->Health.Max * RepairProcent);
}

void MoneyAds::Describe(Engine::Fields& fields) {
    HelpfulAds::Describe(fields);
    // AdsType decides which offer finds this help, ByGems which currency it pays; the two are set
    // independently, so a FreeGems entry needs ByGems as well.
    fields.Add("AdsType", &MoneyAds::AdsType).Add("AddedMoney", &MoneyAds::AddedMoney).Add("ByGems", &MoneyAds::ByGems);
}

void MoneyAds::HelpAccepted() {
    if (ByGems) {
        // The sum is formed in 64 bits, as 2147483600 + 300 would overflow a 32-bit int. Unlike
        // money, gems are added without a feed message.
        Character::PlayerInfoManager::SetGems(int64_t(Character::PlayerInfoManager::Gems()) + AddedMoney);
        return;
    }
    Character::PlayerInfoManager::SetMoney(int64_t(Character::PlayerInfoManager::Money()) + AddedMoney);
    Feed(MessageType::Money, std::to_string(AddedMoney));
}

void AmmoAds::Describe(Engine::Fields& fields) { HelpfulAds::Describe(fields); }

void AmmoAds::HelpAccepted() {
    if (Character::Player* player = ThePlayer()) player->AddAmmoForCurrentWeapon();
}

void RessurectAds::Describe(Engine::Fields& fields) { HelpfulAds::Describe(fields); }

// Works on a copy, so Message keeps its mark and a later offer can show a different Fee. Only the
// first {fee} is replaced; a message without one is asked as it stands.
std::string RessurectAds::Question() const {
    // The hospital and the police charge different fees; the player is asked about the one he would pay.
    std::string text = Message;
    const std::string mark = "{fee}";
    if (size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), "$" + StringsUtility::FormatNumber(Fee));
    return text;
}

void HelpfullAdsManager::Describe(Engine::Fields& fields) {
    fields.Add("HelpTimerLength", &HelpfullAdsManager::HelpTimerLength);
}

HelpfullAdsManager* HelpfullAdsManager::Instance() {
    HelpfullAdsManager* manager = Registered<HelpfullAdsManager>().Get();
    if (!manager) Engine::Log::Info("HelpfullAdsManager is not initialized");
    return manager;
}

void HelpfullAdsManager::OnWake() {
    Registered<HelpfullAdsManager>() = this;
    helps.clear();
    for (HelpfulAds* help : Owner().GetAllInChildren<HelpfulAds>(true)) helps.emplace_back(help);
    // Backdated by a whole cooldown, so the first offer need not wait: woken at 10 s with a length
    // of 60, the manager stores -50 and the spacing is over once the clock passes 10.
    lastHelpTime = Engine::Time::Now() - HelpTimerLength;
}

void HelpfullAdsManager::OnDestroy() {
    // Cleared only while it still points here; another manager may have registered itself before
    // this one is destroyed.
    if (Registered<HelpfullAdsManager>().Get() == this) Registered<HelpfullAdsManager>() = nullptr;
}

bool HelpfullAdsManager::OffersSpaced() const { return Engine::Time::Now() > lastHelpTime + HelpTimerLength; }

bool HelpfullAdsManager::IsReady() const { return OffersSpaced() && AdsManager::IsRewardReady(); }

// The first live help of the kind wins, so a second one of the same kind under the manager is not
// reached.
HelpfulAds* HelpfullAdsManager::GetAdsByType(HelpfullAdsType kind) const {
    for (const auto& help : helps)
        if (help && help->HelpType() == kind) return help.Get();
    return nullptr;
}

// A refusal reaches the callback before this returns and leaves an open question untouched. A kind
// with no help counts as one that waits, and the throw is reached only when an offer could
// otherwise be made.
void HelpfullAdsManager::OfferAssistance(HelpfullAdsType kind, HelpCallback callback) {
    HelpfulAds* help = GetAdsByType(kind);
    const bool spaced = OffersSpaced() || (help && !help->WaitsBetweenOffers());
    if (!spaced || !AdsManager::IsRewardReady()) {
        if (callback) callback(false);
        return;
    }
    if (!help) throw std::runtime_error("HelpfullAds for " + std::string(Engine::EnumName(kind)) + " type not found!");
    // A new question takes the open one's place on the panel: its caller hears "no", once, so that a
    // resurrection fee waiting on it is still settled.
    if (HelpCallback replaced = std::exchange(lastCallback, {})) replaced(false);
    lastHelpfulAds = help;
    lastCallback = std::move(callback);
    UI::UniversalYesNoPanel* panel = UI::UniversalYesNoPanel::Instance();
    if (!panel) return;
    // The panel may answer after the manager has gone; the Ref lets the two lambdas notice.
    Engine::Ref<HelpfullAdsManager> self = this;
    panel->DisplayOffer(
        "", help->Question(),
        [self] {
            if (self) self->Answered(true);
        },
        [self] {
            if (self) self->Answered(false);
        },
        false);
}

void HelpfullAdsManager::Answered(bool yes) {
    // The cooldown runs from the answer, whichever it is, and not from the question: with a length
    // of 60, an answer at 100 s ends the wait after 160.
    lastHelpTime = Engine::Time::Now();
    // The answer belongs to this offer alone: a later offer finds nobody left to tell.
    HelpCallback callback = std::exchange(lastCallback, {});
    // Copied because a later offer may replace lastHelpfulAds while the advertisement is still
    // playing.
    Engine::Ref<HelpfulAds> help = lastHelpfulAds;
    // The promotion may have gone while the question was open; the controller would drop the request
    // without a word, so the caller is told here.
    if (!yes || !AdsManager::IsRewardReady()) {
        if (callback) callback(false);
        return;
    }
    Engine::Ref<HelpfullAdsManager> self = this;
    AdsManager::ShowRewardAd([self, help, callback](AdsResult result) {
        // The result may come on the advertising service's thread; the grant belongs to the main one. When
        // the world that asked has gone meanwhile, nothing is granted and nobody is told.
        auto grant = [self, help, callback, result] {
            if (!self || !help) return;
            // The grant precedes the callback, so the caller is told once HelpAccepted has run.
            // Any result but Finished grants nothing and reports false.
            const bool finished = result == AdsResult::Finished;
            if (finished) help->HelpAccepted();
            if (callback) callback(finished);
        };
        if (MainThreadExecuter* main = MainThreadExecuter::Instance()) main->Run(grant);
    });
}

void FreeMoneyManager::Describe(Engine::Fields& fields) {
    fields.Add("ByGems", &FreeMoneyManager::ByGems).Add("MoneyButton", &FreeMoneyManager::MoneyButton);
    fields.Operation("ButtonClick", &FreeMoneyManager::ButtonClick);
}

float FreeMoneyManager::UpdateTime() const {
    HelpfullAdsManager* manager = HelpfullAdsManager::Instance();
    return manager ? manager->HelpTimerLength : 0;
}

void FreeMoneyManager::SetUp() {
    // The lambda calls the virtual SlowUpdate, so a derived class's version runs without a proc of
    // its own.
    slowUpdateProc = SlowUpdateProc([this] { SlowUpdate(); }, 1);
}

void FreeMoneyManager::SlowUpdate() {
    HelpfullAdsManager* manager = HelpfullAdsManager::Instance();
    if (MoneyButton) MoneyButton->SetActive(manager && manager->IsReady());
}

void FreeMoneyManager::ButtonClick() {
    if (HelpfullAdsManager* manager = HelpfullAdsManager::Instance())
        manager->OfferAssistance(ByGems ? HelpfullAdsType::FreeGems : HelpfullAdsType::FreeMoney, {});
}

void FreeMoneyManagerImproved::Describe(Engine::Fields& fields) {
    FreeMoneyManager::Describe(fields);
    fields.Add("HideOnDeactivate", &FreeMoneyManagerImproved::HideOnDeactivate);
}

// The button may sit on MoneyButton itself or on a child; the object itself is tried first.
void FreeMoneyManagerImproved::SetUp() {
    FreeMoneyManager::SetUp();
    if (MoneyButton) {
        button = MoneyButton->Get<Engine::Ui::Button>();
        if (!button) button = MoneyButton->GetInChildren<Engine::Ui::Button>(true);
    }
}

void FreeMoneyManagerImproved::Show(bool available) {
    if (HideOnDeactivate) {
        if (MoneyButton) MoneyButton->SetActive(available);
    } else if (button) {
        button->Interactable = available;
    }
}

// Replaces the base version, which would hide the object whatever HideOnDeactivate says.
void FreeMoneyManagerImproved::SlowUpdate() {
    HelpfullAdsManager* manager = HelpfullAdsManager::Instance();
    Show(manager && manager->IsReady());
}

void FreeMoneyManagerImproved::ButtonClick() {
    FreeMoneyManager::ButtonClick();
    // Takes effect without waiting for the next SlowUpdate, which then sets the state anew from
    // IsReady.
    Show(false);
}

} // namespace Game
