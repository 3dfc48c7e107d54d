#pragma once
// The panel beside the selected shop entry that describes its item: name and description, and per kind of
// item its icon, bars for damage and rate of fire, speed and acceleration, ammunition
// held and power-up time, with a detailed part that folds out. One panel per kind is authored; the manager
// shows the one that fits. The requirement panel says which VIP or player level the entry still needs and
// jumps to the panels that sell them.

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/interface/shop/GameItem.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
namespace Ui {
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class ShopInfoPanel : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    ItemsTypes Type = ItemsTypes::None;
    Engine::Ref<Engine::Ui::Text> ItemName, Description;

    virtual void ShowInfo(GameItem& incItem);
};

/// The fold-out part shared by most panels: an arrow turns and the detailed part fades and slides in.
class ShopInfoPanelDefault : public ShopInfoPanel {
public:
    static void Describe(Engine::Fields& fields);
    bool m_ExpandFullInfo = false;
    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::CanvasGroup> m_FullInfoPanel;
    Engine::Ref<Engine::Transform> m_Arrow;
    Engine::Vec3 m_ArrowRotationNormal{0, 0, 0}, m_ArrowRotationExpanded{0, 0, 180};
    Engine::Curve m_AlphaCurve;
    float m_AnimationSpeed = 1;
    float m_SliderFillSpeed = 2;

    void ShowInfo(GameItem& incItem) override;
    void ShowFullInfoToggle() { m_ExpandFullInfo = !m_ExpandFullInfo; }
    float Progress() const { return m_AnimaitonProgress; }

protected:
    void OnEnable() override;
    void OnFrame() override;
    /// Moves a bar toward its target.
    void FillSlider(const Engine::Ref<Engine::Ui::Slider>& slider, float target) const;
    void SetIcon(const GameItem& item);

private:
    float m_AnimaitonProgress = 0;
    Engine::Vec2 fullInfoHome{0, 0};
    bool homeKnown = false;
};

class ShopInfoPanelAmmo : public ShopInfoPanelDefault {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Text> AmmoTypeText, CurrAmmoAmountText;
    void ShowInfo(GameItem& incItem) override;
};

class ShopInfoPanelWeapons : public ShopInfoPanelDefault {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Slider> DamageSlider, AttackSpeedSlider;
    Engine::Ref<Engine::Ui::Text> DefenceIgnorenceText, DamageTypeText, AmmoTypeText, m_AmmoCountLabel;
    Engine::Ref<Engine::SceneObject> AmmoTypeContainer, m_AmmoCount;
    Engine::Ref<Engine::Ui::Image> m_AmmoIcon;
    float damage = 0, attackSpeed = 0; ///< where the bars are heading

    void ShowInfo(GameItem& incItem) override;

private:
    void OnFrame() override;
};

class ShopInfoPanelVehicle : public ShopInfoPanelDefault {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Slider> m_MaxSpeedSlider, m_AccelerationSlider;
    float speed = 0, acceleration = 0;

    void ShowInfo(GameItem& incItem) override;

private:
    void OnFrame() override;
};

/// One stat bar of a worn item: the stat's icon and name, and a bar that fills toward the item's bonus.
class StatView : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Image> m_Icon;
    Engine::Ref<Engine::Ui::Text> m_StatName;
    Engine::Ref<Engine::Ui::Slider> m_Slider;
    float m_SliderFillSpeed = 2;

    void SetIcon(Engine::IconCode icon);
    void SetName(const std::string& name);
    /// The bar's range; it starts empty, at the minimum.
    void SetSlider(float min, float max);
    void SetValue(float value) { sliderValue = value; }

private:
    void OnFrame() override;
    float sliderValue = 0;
};

/// What a garment or accessory adds to the hero's stats, a bar for each.
class ShopInfoPanelSkin : public ShopInfoPanelDefault {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> m_StatViewPrefab; ///< a template with a StatView
    Engine::Ref<Engine::Ui::RectTransform> m_StatViewHolder;
    Engine::Ref<Character::Stats::StatIconList> m_StatDefenitions;

    void ShowInfo(GameItem& incItem) override;
};

class ShopInfoPanelPowerUp : public ShopInfoPanel {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::Ui::Slider> RemainingTimeSlider, RemainingCooldownSlider;
    void ShowInfo(GameItem& incItem) override;
};

class ShopInfoPanelManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<ShopInfoPanel> DefaultInfoPanelPrefab;
    std::vector<Engine::Ref<ShopInfoPanel>> InfoPanelsPrefabs;

    void Init();
    void ShowItemInfo(GameItem& item, bool isAvailable);
    ShopInfoPanel* GetPanelByType(ItemsTypes type) const;
    ShopInfoPanel* Current() const { return currInfoPanel.Get(); }
    void FixPanelRect();

private:
    Engine::Ref<ShopInfoPanel> currInfoPanel;
    bool inited = false;
};

class ShopInfoRequirementPanel : public Engine::Component {
public:
    enum class AnimationState { HIDE = 0, SHOW = 1 };
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> m_Panel, m_SeparatorObject, m_VIPObject, m_LvlObject;
    Engine::Ref<Engine::Ui::CanvasGroup> m_CanvasPanel;
    Engine::Ref<Engine::Ui::Text> m_VIPText, m_LvlText;
    Engine::Curve m_AlphaCurve;
    float m_AnimationSpeed = 4;

    /// `isAvailable`: the item is owned, and then nothing is asked.
    void ShowItemRequirement(const GameItem& item, bool isAvailable);
    void Hide() { m_State = AnimationState::HIDE; }
    void JumpToVIP();
    void JumpToExp();
    AnimationState State() const { return m_State; }

private:
    void OnEnable() override { m_AnimaitonProgress = 0; }
    void OnFrame() override;
    AnimationState m_State = AnimationState::HIDE;
    float m_AnimaitonProgress = 0;
    bool vipLow = false, levelLow = false;
    Engine::Vec2 panelHome{0, 0};
    bool homeKnown = false;
};

} // namespace Game

template <>
struct Engine::EnumRange<Game::ShopInfoRequirementPanel::AnimationState> {
    static constexpr int First = 0;
    static constexpr int Last = 1;
};
