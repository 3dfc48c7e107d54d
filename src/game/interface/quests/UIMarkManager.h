#pragma once
// Marks drawn over world objects on the main screen: one static mark on the marked quest's target, with a
// blinking icon and its distance, and any number of dynamic marks that searches put on enemies, quest items
// and vehicles. A mark whose object is off screen or behind the camera sticks to the border of a view rectangle
// on the side towards the object, and no mark ever lies over a button the player has to reach, nor over the
// panels the player reads: the money, the health and stamina bars, the weapon, the hints.

#include "engine/assets/Assets.h"
#include "engine/core/Curve.h"
#include "engine/render/canvas/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/ui/IconCode.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Camera;
}
namespace Engine::Ui {
class Canvas;
class Image;
class Widget;
class Text;
class CanvasGroup;
class RectTransform;
} // namespace Engine::Ui

namespace Game {

/// One look of a mark.
struct MarkDetails {
    std::string markType;
    Engine::IconCode icon;
    Engine::Color color{1, 1, 1, 1};
    Engine::Vec3 scale{1};
    Engine::Vec2 offset{0}; ///< added as (x, y, 0) to the target's position before projection
    float hideDistance = 0; ///< metres: the mark hides nearer than this; 0 or less never

    static void Describe(Engine::Fields& fields);
};

/// The looks of marks by type.
class MarkListBase : public Engine::Asset {
public:
    std::vector<MarkDetails> m_Details;
    static void Describe(Engine::Fields& fields) { fields.Add("m_Details", &MarkListBase::m_Details); }

    const MarkDetails& operator[](int index) const { return m_Details.at(size_t(index)); }
    int Count() const { return int(m_Details.size()); }
    int GetIndexByType(const std::string& type) const;
    /// The look of the type; an unknown type logs an error and gives a plain look.
    MarkDetails GetMarkByType(const std::string& type) const;
};

class UIMarkViewBase : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::RectTransform> m_Rect;
    Engine::Ref<Engine::Ui::Image> m_Image;
    Engine::Ref<Engine::Ui::CanvasGroup> m_CanvasGroup;

    static void Describe(Engine::Fields& fields);

    Engine::Ui::RectTransform* Rect();
    Engine::Color IconColor() const;
    void SetIconColor(Engine::Color color);
    void SetIconSprite(Engine::IconCode icon);
    void Hide(bool hide);
    bool Hidden() const;
};

/// The static mark's view: it blinks between two colours and shows the distance.
class UIMarkView : public UIMarkViewBase {
public:
    Engine::Ref<Engine::Ui::Text> m_DistanceLabel;
    Engine::Color m_ColorA{1, 1, 1, 1}, m_ColorB{1, 1, 1, 1};
    Engine::Curve m_Curve;

    static void Describe(Engine::Fields& fields);
    void SetDistance(float metres);

private:
    void OnFrame() override;
    int lastDistance = -1;
};

/// One mark in use: its view and what it follows.
class MarkContainer {
public:
    MarkContainer() = default;
    MarkContainer(UIMarkViewBase* view, Engine::Transform* target, const MarkDetails& details);

    Engine::Ref<UIMarkViewBase> mark;
    Engine::Ref<Engine::Transform> target;
    float MinDistanceView = 3;
    Engine::Vec3 offset{0};

    Engine::Transform* Target() const { return target.Get(); }
    void SetTarget(Engine::Transform* to) { target = to; }
    void SetupMark(const MarkDetails& details);
    void FreeResources();
};

class UIMarkManager : public Engine::Component {
public:
    std::vector<std::shared_ptr<MarkContainer>> m_DinamicMarks;
    Engine::Ref<Engine::Camera> m_Camera; ///< none: the main camera
    MarkContainer m_StaticMark;
    Engine::Ref<UIMarkViewBase> StaticMarkView;      ///< the static mark's view, authored in the scene
    std::string StaticMarkType = "Quest";            ///< the static mark's look
    Engine::Vec4 m_RectView{0.1f, 0.1f, 0.8f, 0.8f}; ///< x, y, width, height in viewport units
    Engine::Ref<Engine::SceneObject> m_DialogWindow;
    Engine::Vec3 CenterViewPort{0.5f, 0.5f, 0};
    Engine::Ref<MarkListBase> m_MarksData;
    Engine::Ref<Engine::Transform> m_MarkParent;
    Engine::Ref<UIMarkViewBase> m_UIMarkSimplePrefab;
    std::vector<Engine::Ref<Engine::Ui::Canvas>> m_KeepClearOf;       ///< canvases whose buttons marks never cover
    std::vector<Engine::Ref<Engine::Ui::Widget>> m_KeepClearOfPanels; ///< HUD panels that marks never cover

    static void Describe(Engine::Fields& fields);
    static UIMarkManager* Instance();
    static bool InstanceExist() { return Instance() != nullptr; }

    Engine::Transform* TargetStaticMark() const { return m_StaticMark.Target(); }
    void SetTargetStaticMark(Engine::Transform* target) { m_StaticMark.SetTarget(target); }
    void ActivateStaticMark(bool active);
    std::shared_ptr<MarkContainer> AddDinamicMark(Engine::Transform* target, const std::string& markType);
    void RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& container);

    /// Where a world point's mark stands, in viewport units (z 0), following the border rules.
    Engine::Vec3 MarkViewportPoint(Engine::Vec3 targetPosition, Engine::Vec3 offset) const;
    /// A mark's screen point (pixels) moved back along the line from the screen's middle until the mark, of
    /// `halfSize` either way, covers none of the buttons on the canvases of `m_KeepClearOf` and none of the panels of
    /// `m_KeepClearOfPanels` as they were last drawn.
    Engine::Vec2 ClearOfControls(Engine::Vec2 at, Engine::Vec2 halfSize, Engine::Vec2 middle) const;
    /// The spot nearest a mark's screen point (pixels) where the mark, of `halfSize` either way, covers none of those
    /// buttons and panels and its middle stays within `within`; none when there is no such spot.
    std::optional<Engine::Vec2> NearestClear(Engine::Vec2 at, Engine::Vec2 halfSize,
                                             const Engine::PixelRect& within) const;
    /// A border mark's screen point moved to the nearest spot where the mark, of `halfSize` either way, covers
    /// none of those buttons and panels: on a side edge first at that side, between the edge and the screen's
    /// own; then along the border, within the quarter of it that runs from the middle of its edge round `corner`
    /// to the middle of the next edge (`middle` is the screen's); when there is none there, moved as
    /// `ClearOfControls` moves it.
    Engine::Vec2 ClearAlongBorder(Engine::Vec2 at, Engine::Vec2 halfSize, Engine::Vec2 corner,
                                  Engine::Vec2 middle) const;
    bool IsCanViewMark() const;
    float GetDistance(const MarkContainer& container) const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    Engine::Camera* ViewCamera() const;
    void UpdateMarkPosition(MarkContainer& container);
    template <class Visit>
    void ForEachKeptClear(Visit&& visit) const;
    bool IsClear(Engine::Vec2 at, Engine::Vec2 halfSize) const;
    void UpdateStatic();
    void UpdateDinamic(MarkContainer& container);
};

} // namespace Game
