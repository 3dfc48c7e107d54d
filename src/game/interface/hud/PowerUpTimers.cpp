/*
 * Shows running power-ups as timed icons and explains one when it is tapped. The panel compares
 * its icons with StuffManager's active list when enabled and every two seconds after, destroys
 * those whose power-up has ended and instantiates the prefab for new ones. Between checks each
 * icon counts down by itself, corrected against its item's RemainingDuration. A tap passes from
 * the icon to the registered descriptor, which places its box beside the icon and hides it after a
 * set time.
 */
#include "game/interface/hud/PowerUpTimers.h"

#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/framework/Registered.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/StuffManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Game {

static const bool powerUpTimersRegistered = Engine::Register<PowerUpTimeStatusItem>() &&
                                            Engine::Register<PowerUpTimeStatusPanel>() &&
                                            Engine::Register<UIDescriptor>();

void PowerUpTimeStatusItem::Describe(Engine::Fields& fields) {
    fields.Add("ShowedImage", &PowerUpTimeStatusItem::ShowedImage)
        .Add("Filler", &PowerUpTimeStatusItem::Filler)
        .Add("TimerText", &PowerUpTimeStatusItem::TimerText)
        .Add("ShowDescriptionOnClick", &PowerUpTimeStatusItem::ShowDescriptionOnClick);
    fields.Operation("ShowDescription", &PowerUpTimeStatusItem::ShowDescription);
}

GameItemPowerUp* PowerUpTimeStatusItem::CurrentPowerUp() const { return currentPowerUp.Get(); }

void PowerUpTimeStatusItem::OnWake() {
    if (auto* button = Owner().Get<Engine::Ui::Button>()) button->Clicked.Add(*this, [this] { ShowDescription(); });
}

void PowerUpTimeStatusItem::Init(GameItemPowerUp& powerUp) {
    currentPowerUp = &powerUp;
    if (auto* image = ShowedImage.Get()) image->Icon = powerUp.Icon();
    remainingTime = float(powerUp.RemainingDuration);
    // Neither count is ever written as -1, so the next frame sets the text for the new power-up
    // whatever stood there before.
    lastRemMin = lastRemSec = -1;
}

void PowerUpTimeStatusItem::OnFrame() {
    GameItemPowerUp* powerUp = currentPowerUp.Get();
    if (!powerUp) return;
    remainingTime -= Engine::Time::Delta();
    // The local count moves the ring smoothly, and small differences are left alone to avoid
    // visible jumps. With 57 here and 54 on the item nothing happens; with 52 on the item the gap
    // of 5 exceeds the limit and the count becomes 52.
    if (std::abs(remainingTime - float(powerUp->RemainingDuration)) > MaxTimeDiff)
        remainingTime = float(powerUp->RemainingDuration);
    int minutes = int(std::floor(remainingTime / 60));
    // The time can run below zero before the panel's next check removes the icon. The max then
    // gives 0 seconds, and minutes, at -1, still leads to the seconds form. Above zero, 125.5
    // gives 2 minutes and shows "2m", while 59.9 gives 0 minutes and shows "59".
    int seconds = std::clamp(int(std::floor(std::fmod(std::max(remainingTime, 0.0f), 60.0f))), 0, 60);
    // Each form forgets the other's last value, so that a snap from minutes straight to the same seconds count
    // still rewrites the text.
    if (minutes >= 1) {
        if (auto* text = TimerText.Get(); text && minutes != lastRemMin) text->SetText(std::to_string(minutes) + "m");
        lastRemMin = minutes;
        lastRemSec = -1;
    } else {
        if (auto* text = TimerText.Get(); text && seconds != lastRemSec) text->SetText(fmt::format("{:02}", seconds));
        lastRemSec = seconds;
        lastRemMin = -1;
    }
    // With 30 of 120 seconds left the ring is at 0.75. Raising the duration to at least 1 keeps a
    // zero from being divided by.
    if (auto* ring = Filler.Get())
        ring->FillAmount = 1 - std::clamp(remainingTime / float(std::max(powerUp->Duration, 1)), 0.0f, 1.0f);
}

void PowerUpTimeStatusItem::ShowDescription() {
    GameItemPowerUp* powerUp = currentPowerUp.Get();
    UIDescriptor* descriptor = UIDescriptor::Instance();
    if (!ShowDescriptionOnClick || !powerUp || !descriptor) return;
    // Whole seconds, never negative: 125.5 is written as 02:05.
    int left = std::max(0, int(remainingTime));
    descriptor->ShowInfo(*this,
                         fmt::format("{} ({:02}:{:02})", powerUp->ShopVariables.Description, left / 60, left % 60),
                         DescriptionShowedTime);
}

void PowerUpTimeStatusPanel::Describe(Engine::Fields& fields) {
    fields.Add("ContentContainer", &PowerUpTimeStatusPanel::ContentContainer)
        .Add("StatusItemPrefab", &PowerUpTimeStatusPanel::StatusItemPrefab)
        .Add("MaxShowedItemsCount", &PowerUpTimeStatusPanel::MaxShowedItemsCount)
        .Add("MinRemainingDurationToShow", &PowerUpTimeStatusPanel::MinRemainingDurationToShow);
}

void PowerUpTimeStatusPanel::OnFrame() {
    if (Engine::Time::Now() < nextCheck) return;
    nextCheck = Engine::Time::Now() + CheckActualPowerUpPeriod;
    Check();
}

void PowerUpTimeStatusPanel::Check() {
    const auto& active = StuffManager::ActivePowerUps();
    auto running = [&](const GameItemPowerUp* powerUp) {
        return std::any_of(active.begin(), active.end(), [&](const auto& ref) { return ref.Get() == powerUp; });
    };
    // Walks backwards, so erasing an entry does not shift those still to be visited.
    for (size_t i = trackedPowerUps.size(); i-- > 0;) {
        GameItemPowerUp* powerUp = trackedPowerUps[i].Get();
        if (powerUp && running(powerUp)) continue;
        auto it = powerUpToStatus.find(powerUp);
        if (it != powerUpToStatus.end()) {
            if (PowerUpTimeStatusItem* item = it->second.Get()) Engine::Destroy(item->Owner());
            powerUpToStatus.erase(it);
        }
        trackedPowerUps.erase(trackedPowerUps.begin() + std::ptrdiff_t(i));
    }
    // What is left in trackedPowerUps is still active and holds no duplicates, so equal counts
    // mean there is nothing to add. Power-ups left out by the limits keep the counts apart, and
    // FillContent then looks at them again on each check.
    if (trackedPowerUps.size() < active.size()) FillContent();
}

void PowerUpTimeStatusPanel::FillContent() {
    Engine::Transform* holder = ContentContainer.Get();
    if (!holder || !StatusItemPrefab) return;
    for (const auto& ref : StuffManager::ActivePowerUps()) {
        GameItemPowerUp* powerUp = ref.Get();
        if (!powerUp) continue;
        // Leaves the whole loop, as no later power-up could fit either. A limit below 1 is no
        // limit.
        if (MaxShowedItemsCount >= 1 && int(trackedPowerUps.size()) >= MaxShowedItemsCount) return;
        if (powerUpToStatus.count(powerUp)) continue;
        // Skipped for now, not for good: with a limit of 60, a power-up with 90 seconds left gets
        // its icon at the first check that finds 60 or fewer, if there is room.
        if (MinRemainingDurationToShow >= 1 && powerUp->RemainingDuration > MinRemainingDurationToShow) continue;
        Engine::SceneObject& copy = Engine::Instantiate(*StatusItemPrefab, holder);
        copy.GetTransform().SetLocalScale(Engine::Vec3(1));
        copy.SetActive(true);
        auto* item = copy.Get<PowerUpTimeStatusItem>();
        if (!item) continue;
        item->Init(*powerUp);
        // The vector gives the count and the map leads to the icon. They must change together, or
        // Check would miss an icon to destroy or FillContent would make a second one.
        trackedPowerUps.emplace_back(powerUp);
        powerUpToStatus[powerUp] = item;
    }
}

void UIDescriptor::Describe(Engine::Fields& fields) {
    fields.Add("Container", &UIDescriptor::Container).Add("DescriptionText", &UIDescriptor::DescriptionText);
}

UIDescriptor* UIDescriptor::Instance() { return Registered<UIDescriptor>().Get(); }

void UIDescriptor::OnWake() { Registered<UIDescriptor>() = this; }

void UIDescriptor::OnDestroy() {
    // Clears the entry only while it is this one, so an old descriptor destroyed after a new one
    // has woken does not unregister the new one.
    if (Registered<UIDescriptor>().Get() == this) Registered<UIDescriptor>().Reset();
}

void UIDescriptor::ShowInfo(const Engine::Component& near, const std::string& description, float showedTime) {
    Engine::SceneObject* box = Container.Get();
    if (!box) return;
    box->SetActive(true);
    if (auto* text = DescriptionText.Get()) text->SetText(description);
    // Beside the element, on the side toward the middle of the screen.
    const auto* widget = near.Owner().Get<Engine::Ui::Widget>();
    auto* rect = box->Get<Engine::Ui::RectTransform>();
    auto* canvas = box->GetInParent<Engine::Ui::Canvas>(true);
    if (widget && rect && canvas) {
        // The widget's rectangle is in screen pixels and the box is placed in canvas units, so at
        // a scale of 2 a centre at pixel 600 becomes 300. The lower bound prevents a division by
        // zero.
        float scale = std::max(canvas->Scale(), 0.01f);
        Engine::Vec2 centre = widget->ScreenRect().Center() / scale;
        Engine::Vec2 half = widget->ScreenRect().Size() / scale * 0.5f;
        bool right = widget->ScreenRect().Center().x > float(Engine::Screen::Width()) * 0.5f;
        bool up = widget->ScreenRect().Center().y > float(Engine::Screen::Height()) * 0.5f;
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        // The box's own corner is put on the element's corner that faces the middle. For an
        // element centred at (900, 500) with half size (40, 40) in the far quarter of the screen,
        // the pivot is (1, 1) and the position (860, 460), so the box grows back toward smaller x
        // and y.
        rect->Pivot = {right ? 1.0f : 0.0f, up ? 1.0f : 0.0f};
        rect->Position = centre + Engine::Vec2(right ? -half.x : half.x, up ? -half.y : half.y);
    }
    // A further call simply replaces the deadline, so the newest description gets its full time.
    hideAt = Engine::Time::Real() + showedTime;
}

void UIDescriptor::HideInfo() {
    if (Container) Container->SetActive(false);
    hideAt = 0;
}

void UIDescriptor::OnFrame() {
    // Zero means that no hiding is due; HideInfo restores it, so the box is switched off once per
    // showing.
    if (hideAt > 0 && Engine::Time::Real() >= hideAt) HideInfo();
}

} // namespace Game
