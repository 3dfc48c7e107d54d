/*
 * Fills the shop's item panels and animates them. ShopInfoPanelManager picks a panel by item type,
 * switches it on and calls its ShowInfo, which runs the parent class's version first and then
 * casts the item to the kind it expects. ShowInfo mostly sets targets and bar ranges, and OnFrame
 * then eases the bars and the fold-out part toward them; the power-up panel sets its bars at once.
 * ShopInfoRequirementPanel works apart from the manager: ShowItemRequirement chooses a state, and
 * its OnFrame fades and slides the panel to match.
 */
#include "game/interface/shop/panels/ShopInfoPanels.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/combat/weapons/Weapon.h"
#include "game/framework/tools/Extensions.h"
#include "game/framework/tools/StringsUtility.h"
#include "game/interface/OptionalWidgets.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <algorithm>
#include <cctype>

namespace Game {

// Registration runs during static initialisation. The chain stops at the first call that returns
// false, leaving the types after it unregistered.
static const bool shopInfoPanelsRegistered =
    Engine::Register<ShopInfoPanel>({.PlacedBy = Engine::Placement::Base}) &&
    Engine::Register<ShopInfoPanelDefault>() && Engine::Register<ShopInfoPanelAmmo>() &&
    Engine::Register<ShopInfoPanelWeapons>() && Engine::Register<ShopInfoPanelVehicle>() &&
    Engine::Register<ShopInfoPanelPowerUp>() && Engine::Register<ShopInfoPanelSkin>() && Engine::Register<StatView>() &&
    Engine::Register<ShopInfoPanelManager>() && Engine::Register<ShopInfoRequirementPanel>();

using Character::PlayerInfoManager;

namespace {

// Changes one byte at a time. The opening bracket sets the flag before the case change and the
// closing one clears it after, so whole tags pass unchanged while the text between them, such as
// Rifle, becomes RIFLE. The cast to unsigned char is needed because toupper is undefined for
// negative values, which the bytes of non-ASCII text can be.
std::string Upper(std::string text) {
    // Only outside colour tags, so that "<color=orange>" keeps working.
    bool inTag = false;
    for (char& c : text) {
        if (c == '<') inTag = true;
        if (!inTag) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (c == '>') inTag = false;
    }
    return text;
}

std::string AmmoName(AmmoTypes type) { return std::string(Engine::EnumName(type)); }

// Rounds to the nearest whole number instead of cutting off, so a percentage that comes out as
// 28.9999 reads 29, not 28.
std::string Whole(float value) { return std::to_string(int(std::lround(value))); }

/// Moves a bar a step toward its target, faster the farther it is.
void EaseSlider(Engine::Ui::Slider* bar, float target, float speed) {
    // Each frame covers a share of the distance still left: at speed 2 and a frame of 0.016 s that
    // is 3.2 percent, so the bar slows as it nears the target. A missing bar is skipped.
    if (bar) bar->Set(Engine::Math::Lerp(bar->Value(), target, speed * Engine::Time::UnscaledDelta()));
}

} // namespace

void ShopInfoPanel::Describe(Engine::Fields& fields) {
    fields.Add("Type", &ShopInfoPanel::Type)
        .Add("ItemName", &ShopInfoPanel::ItemName)
        .Add("Description", &ShopInfoPanel::Description);
}

void ShopInfoPanel::ShowInfo(GameItem& incItem) {
    SetText(ItemName, Upper(incItem.ShopVariables.Name));
    SetText(Description, Upper(incItem.ShopVariables.Description));
}

void ShopInfoPanelDefault::Describe(Engine::Fields& fields) {
    // A derived panel has to describe its parent's fields itself, since a static Describe hides
    // the parent's one and does not extend it.
    ShopInfoPanel::Describe(fields);
    fields.Add("m_ExpandFullInfo", &ShopInfoPanelDefault::m_ExpandFullInfo)
        .Add("m_Icon", &ShopInfoPanelDefault::m_Icon)
        .Add("m_FullInfoPanel", &ShopInfoPanelDefault::m_FullInfoPanel)
        .Add("m_Arrow", &ShopInfoPanelDefault::m_Arrow)
        .Add("m_ArrowRotationNormal", &ShopInfoPanelDefault::m_ArrowRotationNormal)
        .Add("m_ArrowRotationExpanded", &ShopInfoPanelDefault::m_ArrowRotationExpanded)
        .Add("m_AlphaCurve", &ShopInfoPanelDefault::m_AlphaCurve)
        .Add("m_AnimationSpeed", &ShopInfoPanelDefault::m_AnimationSpeed)
        .Add("m_SliderFillSpeed", &ShopInfoPanelDefault::m_SliderFillSpeed);
    fields.Operation("ShowFullInfoToggle", &ShopInfoPanelDefault::ShowFullInfoToggle);
}

// Each time the panel is enabled its details start folded and transparent. The home position is
// taken only once, because OnFrame moves the same rectangle and a later reading could include part
// of the slide.
void ShopInfoPanelDefault::OnEnable() {
    m_AnimaitonProgress = 0;
    if (auto* group = m_FullInfoPanel.Get()) {
        group->Alpha = 0;
        if (auto* rect = group->Owner().Get<Engine::Ui::RectTransform>(); rect && !homeKnown) {
            fullInfoHome = rect->Position;
            homeKnown = true;
        }
    }
}

void ShopInfoPanelDefault::OnFrame() {
    float step = m_AnimationSpeed * Engine::Time::UnscaledDelta();
    // Progress may step slightly beyond 0 or 1 and then stops; the clamp below hides the excess.
    // Toggling halfway turns the motion round from where it stands instead of restarting it.
    if (m_ExpandFullInfo && m_AnimaitonProgress <= 1) m_AnimaitonProgress += step;
    if (!m_ExpandFullInfo && m_AnimaitonProgress >= 0) m_AnimaitonProgress -= step;
    float a = m_AlphaCurve.Evaluate(std::clamp(m_AnimaitonProgress, 0.0f, 1.0f));
    if (auto* group = m_FullInfoPanel.Get()) {
        // One curve value drives everything here. At 0.6 the details are 60 percent opaque, accept
        // input because that is above one half, and sit 20 units to the right of home, while the
        // arrow has made 60 percent of its turn.
        group->Alpha = a;
        group->Interactable = a > 0.5f;
        if (auto* rect = group->Owner().Get<Engine::Ui::RectTransform>(); rect && homeKnown)
            rect->Position = fullInfoHome + Engine::Vec2(50 * (1 - a), 0);
    }
    if (auto* arrow = m_Arrow.Get())
        arrow->SetLocalEuler(Engine::Math::Lerp(m_ArrowRotationNormal, m_ArrowRotationExpanded, a));
}

void ShopInfoPanelDefault::ShowInfo(GameItem& incItem) {
    // A newly shown item asks for the folded state; the details close through OnFrame rather than
    // at once.
    m_ExpandFullInfo = false;
    ShopInfoPanel::ShowInfo(incItem);
    SetIcon(incItem);
}

void ShopInfoPanelDefault::SetIcon(const GameItem& item) {
    if (auto* icon = m_Icon.Get()) icon->Icon = item.Icon();
}

void ShopInfoPanelDefault::FillSlider(const Engine::Ref<Engine::Ui::Slider>& slider, float target) const {
    EaseSlider(slider.Get(), target, m_SliderFillSpeed);
}

void ShopInfoPanelAmmo::Describe(Engine::Fields& fields) {
    ShopInfoPanelDefault::Describe(fields);
    fields.Add("AmmoTypeText", &ShopInfoPanelAmmo::AmmoTypeText)
        .Add("CurrAmmoAmountText", &ShopInfoPanelAmmo::CurrAmmoAmountText);
}

void ShopInfoPanelAmmo::ShowInfo(GameItem& incItem) {
    ShopInfoPanelDefault::ShowInfo(incItem);
    auto* ammo = dynamic_cast<GameItemAmmo*>(&incItem);
    // The shared part is already filled by now, so an item of another kind still shows its name,
    // description and icon; only the ammunition lines are left alone.
    if (!ammo) {
        Engine::Log::Warning("Пытался показать инфо о патронах для неизвестного типа предмета.");
        return;
    }
    SetText(AmmoTypeText, Upper("AmmoType: <color=orange>" + AmmoName(ammo->AmmoType) + "</color>"));
    SetText(CurrAmmoAmountText,
            Upper("Current amount: <color=orange>" +
                  std::to_string(ShopManager::GetBIValue(ammo->ID, ammo->ShopVariables.gemPrice)) + "</color>"));
}

void ShopInfoPanelWeapons::Describe(Engine::Fields& fields) {
    ShopInfoPanelDefault::Describe(fields);
    fields.Add("DamageSlider", &ShopInfoPanelWeapons::DamageSlider)
        .Add("AttackSpeedSlider", &ShopInfoPanelWeapons::AttackSpeedSlider)
        .Add("DefenceIgnorenceText", &ShopInfoPanelWeapons::DefenceIgnorenceText)
        .Add("DamageTypeText", &ShopInfoPanelWeapons::DamageTypeText)
        .Add("AmmoTypeContainer", &ShopInfoPanelWeapons::AmmoTypeContainer)
        .Add("AmmoTypeText", &ShopInfoPanelWeapons::AmmoTypeText)
        .Add("m_AmmoIcon", &ShopInfoPanelWeapons::m_AmmoIcon)
        .Add("m_AmmoCount", &ShopInfoPanelWeapons::m_AmmoCount)
        .Add("m_AmmoCountLabel", &ShopInfoPanelWeapons::m_AmmoCountLabel);
}

void ShopInfoPanelWeapons::ShowInfo(GameItem& incItem) {
    ShopInfoPanelDefault::ShowInfo(incItem);
    auto* item = dynamic_cast<GameItemWeapon*>(&incItem);
    // A weapon item whose Weapon reference is empty is handled like an item of the wrong kind.
    Weapon* weapon = item ? item->Weapon.Get() : nullptr;
    if (!weapon) {
        Engine::Log::Warning("Пытался показать инфо оружия для неизвестного типа предмета.");
        return;
    }
    // These fallbacks keep the bars usable: the damage range is at least 1, and a delay of zero or
    // less counts as 1, which avoids dividing by zero. Without a known shortest delay the weapon's
    // own is used, so its speed bar heads for full.
    float maxDamage = std::max(GameItemWeapon::maxDamage, 1.0f);
    float delay = weapon->AttackDelay > 0 ? weapon->AttackDelay : 1.0f;
    float minDelay = GameItemWeapon::minAttackDelay > 0 ? GameItemWeapon::minAttackDelay : delay;
    if (auto* bar = DamageSlider.Get()) bar->Max = maxDamage;
    // The bar shows attacks per second, the inverse of the delay. With a shortest delay of 0.25
    // the range ends at 4, and a weapon with a delay of 0.5 heads for 2, half the bar.
    if (auto* bar = AttackSpeedSlider.Get()) bar->Max = 1.0f / minDelay;
    damage = std::min(weapon->Damage, maxDamage);
    attackSpeed = 1.0f / delay;
    SetText(DefenceIgnorenceText,
            "Defence Ignorence: <color=orange>" + Whole(weapon->DefenceIgnorence * 100) + "%</color>");
    SetText(DamageTypeText,
            "Damage Type: <color=orange>" + std::string(Engine::EnumName(weapon->WeaponDamageType)) + "</color>");
    bool usesAmmo = weapon->AmmoType != AmmoTypes::None;
    Show(AmmoTypeContainer, usesAmmo);
    Show(m_AmmoCount, usesAmmo);
    // Weapons without ammunition stop here, with both ammunition parts hidden just above.
    if (!usesAmmo) return;
    SetText(AmmoTypeText, Upper("AmmoType: <color=orange>" + AmmoName(weapon->AmmoType) + "</color>"));
    // Looks for the shop item that carries this weapon's ammunition type. The loop does not stop
    // at a match, so if several items share the type the last in order is used.
    GameItem* ammo = nullptr;
    if (ItemsManager* items = ItemsManager::Instance())
        for (const auto& ref : items->Ordered())
            if (auto* held = dynamic_cast<GameItemAmmo*>(ref.Get()); held && held->AmmoType == weapon->AmmoType)
                ammo = held;
    GameItem* category = ammo ? ammo->Division() : nullptr;
    // The count was shown above on the assumption that an item would be found; without one, or
    // without its category to supply the icon, it is hidden again while the type line stays.
    if (!ammo || !category) {
        Show(m_AmmoCount, false);
        return;
    }
    if (auto* icon = m_AmmoIcon.Get()) icon->Icon = category->Icon();
    SetText(m_AmmoCountLabel,
            StringsUtility::FormatNumber(ShopManager::GetBIValue(ammo->ID, ammo->ShopVariables.gemPrice)));
}

void ShopInfoPanelWeapons::OnFrame() {
    // This override replaces the parent's frame step, so it must call it; otherwise the details
    // and arrow would stop moving.
    ShopInfoPanelDefault::OnFrame();
    FillSlider(DamageSlider, damage);
    FillSlider(AttackSpeedSlider, attackSpeed);
}

void ShopInfoPanelVehicle::Describe(Engine::Fields& fields) {
    ShopInfoPanelDefault::Describe(fields);
    fields.Add("m_MaxSpeedSlider", &ShopInfoPanelVehicle::m_MaxSpeedSlider)
        .Add("m_AccelerationSlider", &ShopInfoPanelVehicle::m_AccelerationSlider);
}

void ShopInfoPanelVehicle::ShowInfo(GameItem& incItem) {
    ShopInfoPanelDefault::ShowInfo(incItem);
    auto* vehicle = dynamic_cast<GameItemVehicle*>(&incItem);
    if (!vehicle) {
        Engine::Log::Warning("Пытался показать инфо оружия для неизвестного типа предмета.");
        return;
    }
    // The shared maxima scale the bars so that vehicles can be compared; the lower bound of 1
    // keeps the range from being empty when no maximum is set. The bars themselves move in
    // OnFrame.
    if (auto* bar = m_MaxSpeedSlider.Get()) bar->Max = std::max(GameItemVehicle::maxSpeed, 1.0f);
    if (auto* bar = m_AccelerationSlider.Get()) bar->Max = std::max(GameItemVehicle::maxAcceleration, 1.0f);
    speed = vehicle->Speed;
    acceleration = vehicle->Accelation;
}

void ShopInfoPanelVehicle::OnFrame() {
    ShopInfoPanelDefault::OnFrame();
    FillSlider(m_MaxSpeedSlider, speed);
    FillSlider(m_AccelerationSlider, acceleration);
}

void StatView::Describe(Engine::Fields& fields) {
    fields.Add("m_Icon", &StatView::m_Icon)
        .Add("m_StatName", &StatView::m_StatName)
        .Add("m_Slider", &StatView::m_Slider)
        .Add("m_SliderFillSpeed", &StatView::m_SliderFillSpeed);
}

void StatView::SetIcon(Engine::IconCode icon) {
    if (auto* image = m_Icon.Get()) image->Icon = icon;
}

void StatView::SetName(const std::string& name) { SetText(m_StatName, name); }

void StatView::SetSlider(float min, float max) {
    // The target is reset to the minimum along with the bar, so SetValue has to come after this
    // call or its value is lost.
    sliderValue = min;
    if (auto* bar = m_Slider.Get()) {
        bar->Min = min;
        bar->Max = max;
        bar->Set(min);
    }
}

void StatView::OnFrame() { EaseSlider(m_Slider.Get(), sliderValue, m_SliderFillSpeed); }

void ShopInfoPanelSkin::Describe(Engine::Fields& fields) {
    ShopInfoPanelDefault::Describe(fields);
    fields.Add("m_StatViewPrefab", &ShopInfoPanelSkin::m_StatViewPrefab)
        .Add("m_StatViewHolder", &ShopInfoPanelSkin::m_StatViewHolder)
        .Add("m_StatDefenitions", &ShopInfoPanelSkin::m_StatDefenitions);
}

void ShopInfoPanelSkin::ShowInfo(GameItem& incItem) {
    ShopInfoPanelDefault::ShowInfo(incItem);
    auto* skin = dynamic_cast<GameItemSkin*>(&incItem);
    if (!skin) {
        Engine::Log::Warning("Пытался показать инфо о скине для неизвестного типа предмета.");
        return;
    }
    Engine::Ui::RectTransform* holder = m_StatViewHolder.Get();
    if (!holder) return;
    Engine::Transform& rows = holder->GetTransform();
    // Rows of the item shown before are removed before the template is checked, so a missing
    // template leaves an empty list and not another item's stats.
    Tools::Extensions::DestroyChildrens(rows);
    if (!m_StatViewPrefab) return;
    for (const Character::Stats::StatAttribute& bonus : skin->StatAttributes) {
        Engine::SceneObject& row = Engine::Instantiate(*m_StatViewPrefab, &rows);
        // The copy is switched on explicitly, so the template itself may be kept inactive.
        row.SetActive(true);
        auto* view = row.Get<StatView>();
        if (!view) continue;
        // Without a definition list a default StatIcon supplies the icon, name and range, and the
        // row is still made.
        Character::Stats::StatIcon definition =
            m_StatDefenitions ? m_StatDefenitions->GetDefinition(bonus.StatType()) : Character::Stats::StatIcon{};
        view->SetIcon(definition.Icon());
        view->SetName(Upper(definition.ShowedName()));
        // The range comes first, then the value: the bar starts at the stat's minimum and StatView
        // eases it up to the item's bonus.
        view->SetSlider(definition.StatMinBonusValue(), definition.StatMaxBonusValue());
        view->SetValue(bonus.GetStatValue());
    }
}

void ShopInfoPanelPowerUp::Describe(Engine::Fields& fields) {
    ShopInfoPanel::Describe(fields);
    fields.Add("RemainingTimeSlider", &ShopInfoPanelPowerUp::RemainingTimeSlider)
        .Add("RemainingCooldownSlider", &ShopInfoPanelPowerUp::RemainingCooldownSlider);
}

void ShopInfoPanelPowerUp::ShowInfo(GameItem& incItem) {
    ShopInfoPanel::ShowInfo(incItem);
    auto* powerUp = dynamic_cast<GameItemPowerUp*>(&incItem);
    if (!powerUp) {
        Engine::Log::Warning("Пытался показать инфо PowerUp'а для неизвестного типа предмета.");
        return;
    }
    if (auto* bar = RemainingTimeSlider.Get()) {
        int64_t held = ShopManager::GetBIValue(powerUp->ID, powerUp->ShopVariables.gemPrice);
        bar->Min = 0;
        // The full length covers all the units held: a duration of 30 with 3 held gives a range of
        // 90. The product is taken in 64 bits before it becomes a float.
        bar->Max = float(int64_t(powerUp->Duration) * held);
        bar->Set(float(powerUp->RemainingDuration));
    }
    if (auto* bar = RemainingCooldownSlider.Get()) {
        bar->Min = 0;
        bar->Max = float(powerUp->Cooldawn);
        bar->Set(float(powerUp->RemainingCooldawn));
    }
}

void ShopInfoPanelManager::Describe(Engine::Fields& fields) {
    fields.Add("DefaultInfoPanelPrefab", &ShopInfoPanelManager::DefaultInfoPanelPrefab)
        .Add("InfoPanelsPrefabs", &ShopInfoPanelManager::InfoPanelsPrefabs);
}

// Runs its work once; ShowItemInfo calls it every time, and without the guard each call would
// return to the default panel. The listed panels are switched off before the default is switched
// on, so the default stays visible even if it is also in the list.
void ShopInfoPanelManager::Init() {
    if (inited) return;
    for (const auto& panel : InfoPanelsPrefabs)
        if (panel) panel->Owner().SetActive(false);
    currInfoPanel = DefaultInfoPanelPrefab;
    if (auto* panel = currInfoPanel.Get()) panel->Owner().SetActive(true);
    FixPanelRect();
    inited = true;
}

void ShopInfoPanelManager::FixPanelRect() {
    ShopInfoPanel* panel = currInfoPanel.Get();
    auto* rect = panel ? panel->Owner().Get<Engine::Ui::RectTransform>() : nullptr;
    if (!rect) return;
    // Scale 1, anchors on the parent's opposite corners and no offset or extra size make the panel
    // fill its holder, whatever layout it was authored with.
    panel->GetTransform().SetLocalScale(Engine::Vec3(1));
    rect->Pivot = {0.5f, 0.5f};
    rect->AnchorMin = {0, 0};
    rect->AnchorMax = {1, 1};
    rect->Position = {0, 0};
    rect->Size = {0, 0};
}

// The first listed panel of the type wins. Types without a panel of their own get the default,
// which may itself be unset, so callers must check for null.
ShopInfoPanel* ShopInfoPanelManager::GetPanelByType(ItemsTypes type) const {
    for (const auto& panel : InfoPanelsPrefabs)
        if (panel && panel->Type == type) return panel.Get();
    return DefaultInfoPanelPrefab.Get();
}

void ShopInfoPanelManager::ShowItemInfo(GameItem& item, bool) {
    Init();
    ShopInfoPanel* current = currInfoPanel.Get();
    // A panel that already fits the type stays on and is only refilled. The default panel standing
    // in for another type does enter this branch, but it is then both current and next, so it is
    // not switched off.
    if (!current || current->Type != item.Type) {
        ShopInfoPanel* next = GetPanelByType(item.Type);
        if (current && current != next) current->Owner().SetActive(false);
        currInfoPanel = next;
        if (next) next->Owner().SetActive(true);
        FixPanelRect();
    }
    if (ShopInfoPanel* panel = currInfoPanel.Get()) panel->ShowInfo(item);
}

void ShopInfoRequirementPanel::Describe(Engine::Fields& fields) {
    fields.Add("m_Panel", &ShopInfoRequirementPanel::m_Panel)
        .Add("m_CanvasPanel", &ShopInfoRequirementPanel::m_CanvasPanel)
        .Add("m_SeparatorObject", &ShopInfoRequirementPanel::m_SeparatorObject)
        .Add("m_VIPObject", &ShopInfoRequirementPanel::m_VIPObject)
        .Add("m_VIPText", &ShopInfoRequirementPanel::m_VIPText)
        .Add("m_LvlObject", &ShopInfoRequirementPanel::m_LvlObject)
        .Add("m_LvlText", &ShopInfoRequirementPanel::m_LvlText)
        .Add("m_AlphaCurve", &ShopInfoRequirementPanel::m_AlphaCurve)
        .Add("m_AnimationSpeed", &ShopInfoRequirementPanel::m_AnimationSpeed);
    fields.Operation("JumpToVIP", &ShopInfoRequirementPanel::JumpToVIP)
        .Operation("JumpToExp", &ShopInfoRequirementPanel::JumpToExp);
}

void ShopInfoRequirementPanel::ShowItemRequirement(const GameItem& item, bool isAvailable) {
    vipLow = levelLow = false;
    // Only the state changes for an owned item. The texts and icons keep their last content, so
    // the panel does not change while it fades out.
    if (isAvailable) {
        m_State = AnimationState::HIDE;
        return;
    }
    // The comparison is strict: an item asking for VIP 3 is open to a player at VIP 3 and held
    // back at VIP 2. The level works the same way.
    vipLow = item.ShopVariables.VipLvl > PlayerInfoManager::VipLevel();
    levelLow = item.ShopVariables.playerLvl > PlayerInfoManager::Level();
    Show(m_VIPObject, vipLow);
    SetText(m_VIPText, "VIP - " + std::to_string(item.ShopVariables.VipLvl));
    Show(m_LvlObject, levelLow);
    SetText(m_LvlText, "LVL - " + std::to_string(item.ShopVariables.playerLvl));
    // The separator stands between the two requirements, so it appears only when both are unmet.
    Show(m_SeparatorObject, vipLow && levelLow);
    m_State = vipLow || levelLow ? AnimationState::SHOW : AnimationState::HIDE;
}

void ShopInfoRequirementPanel::OnFrame() {
    float step = m_AnimationSpeed * Engine::Time::UnscaledDelta();
    // Only the state picks the direction, so a change halfway through a fade reverses it smoothly.
    // At speed 4 a full fade takes a quarter of a second.
    if (m_State == AnimationState::SHOW && m_AnimaitonProgress <= 1) m_AnimaitonProgress += step;
    if (m_State == AnimationState::HIDE && m_AnimaitonProgress >= 0) m_AnimaitonProgress -= step;
    float a = m_AlphaCurve.Evaluate(std::clamp(m_AnimaitonProgress, 0.0f, 1.0f));
    if (auto* group = m_CanvasPanel.Get()) {
        group->Alpha = a;
        group->Interactable = a > 0;
        // A fully faded panel stops catching the pointer, so that it does not block what lies
        // behind it.
        group->BlocksPointer = a > 0;
    }
    if (m_Panel)
        if (auto* rect = m_Panel->Get<Engine::Ui::RectTransform>()) {
            // Home is read on the first frame, before the line below first moves the panel; read
            // any later, it would include the slide's offset.
            if (!homeKnown) {
                panelHome = rect->Position;
                homeKnown = true;
            }
            // The offset shrinks as the panel appears: 50 units along the vertical axis at alpha
            // 0, 25 at one half and none at 1.
            rect->Position = panelHome + Engine::Vec2(0, 50 * (1 - a));
        }
}

// Opens the shop's VIP panel, as JumpToExp does the level panel; both do nothing when no shop
// exists. Describe offers them by name as operations.
void ShopInfoRequirementPanel::JumpToVIP() {
    if (ShopManager* shop = ShopManager::Instance()) shop->ActivateVipPanel(true);
}

void ShopInfoRequirementPanel::JumpToExp() {
    if (ShopManager* shop = ShopManager::Instance()) shop->ActivateLevelPanel(true);
}

} // namespace Game
