#pragma once
// Search marks: a fixed set of dynamic marks kept on the nearest pooled objects of one kind that pass a
// condition (the enemies to kill, the quest items to take, the vehicles to steal), refreshed every 0.3 s.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/PoolManager.h"
#include "game/interface/quests/UIMarkManager.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game {

/// Where the player stands, or the camera's centre of view when there is no player.
Engine::Vec3 MarksPlayerPosition();

class ISeachProcess {
public:
    virtual ~ISeachProcess() = default;
    virtual void Initialize() = 0;
    virtual void Processing() = 0;
    virtual void Release() = 0;
};

template <class T>
class DistanceComparer {
public:
    Engine::Vec3 playerPosition{0};
    bool operator()(const T* a, const T* b) const {
        Engine::Vec3 toA = a->GetTransform().Position() - playerPosition;
        Engine::Vec3 toB = b->GetTransform().Position() - playerPosition;
        return glm::dot(toA, toA) < glm::dot(toB, toB);
    }
};

template <class T>
class SearchProcess : public ISeachProcess {
public:
    static constexpr int C_ARRAY_SIZE = 200;

    SearchProcess() = default;
    explicit SearchProcess(std::function<bool(T&)> condition) : Condition(std::move(condition)) {}

    int countMarks = 10;
    std::string markType = "Kill";
    std::function<bool(T&)> Condition = [](T&) { return true; };

    void Initialize() override {
        comparer = {};
        m_Founded.fill(nullptr);
        containersMarks.clear();
        if (UIMarkManager* marks = UIMarkManager::Instance())
            for (int i = 0; i < countMarks; ++i) containersMarks.push_back(marks->AddDinamicMark(nullptr, markType));
    }

    void Processing() override {
        int n = PoolManager::Exists() ? PoolManager::Instance().GetItemInUse<T>(std::span<T*>(m_Founded)) : 0;
        size_t filled = 0;
        if (n > 0) {
            comparer.playerPosition = MarksPlayerPosition();
            std::sort(m_Founded.begin(), m_Founded.begin() + n, comparer);
            // A copy switched off while still in use, as a knocked-down man whose ragdoll lies in his place,
            // could only hold a hidden mark: the mark goes to the next nearest that can show it.
            for (int i = 0; i < n && filled < containersMarks.size(); ++i)
                if (T* found = m_Founded[size_t(i)]; found && found->Owner().ActiveInHierarchy() && Condition(*found))
                    containersMarks[filled++]->SetTarget(&found->GetTransform());
        }
        for (size_t i = filled; i < containersMarks.size(); ++i) containersMarks[i]->SetTarget(nullptr);
    }

    void Release() override {
        if (UIMarkManager* marks = UIMarkManager::Instance())
            for (auto& container : containersMarks) marks->RemoveDinamicMarks(container);
        containersMarks.clear();
    }

    const std::vector<std::shared_ptr<MarkContainer>>& Marks() const { return containersMarks; }

private:
    std::array<T*, C_ARRAY_SIZE> m_Founded{};
    std::vector<std::shared_ptr<MarkContainer>> containersMarks;
    DistanceComparer<T> comparer;
};

class SearchProcessing : public Engine::Component {
public:
    static constexpr float RefreshPeriod = 0.3f; ///< seconds
    static void Describe(Engine::Fields&) {}

    std::unique_ptr<ISeachProcess> process;

    /// Adds a search to the object: `count` marks of `markType` on objects of T passing `condition`.
    template <class T>
    static SearchProcessing& Start(
        Engine::SceneObject& on, int count, const std::string& markType,
        std::function<bool(T&)> condition = [](T&) { return true; }) {
        auto search = std::make_unique<SearchProcess<T>>(std::move(condition));
        search->countMarks = count;
        search->markType = markType;
        SearchProcessing& processing = on.Add<SearchProcessing>();
        processing.process = std::move(search);
        processing.Init();
        return processing;
    }

    void Init();

private:
    void OnFixedStep() override;
    void OnDestroy() override;
    SlowUpdateProc updateProcess;
    bool isInit = false;
};

/// Floats above the player, or above the driven vehicle, swings gently and points at the marked quest's target.
class DirectionArrow : public Engine::Component {
public:
    static constexpr float AmpValue = 0.3f; ///< metres of swing
    Engine::Vec3 Shift{0, 2.4f, 0};         ///< above the player
    float AnimSpeed = 0.4f;                 ///< swing phase in radians per physics step
    /// Half the height of the view, in metres where the arrow floats, below which the arrow shrinks to keep
    /// the share of the view it has there: a camera closing in over the hero's shoulder, or narrowing its view
    /// to aim, sees a mark rather than a wall.
    float FullSizeView = 1.8f;
    /// Degrees: the least angle between the arrow and the line of sight. Pointing straight along it, the arrow
    /// shows the camera its tip or its tail, a shapeless lump, so it tips up or down until it shows its length.
    float MinSlant = 40;
    /// Metres, along the ground: a point ahead nearer than this has the arrow dip its tip to the spot rather
    /// than tip it up, as the spot by then stands below the arrow on the screen.
    float DipWithin = 8;
    /// Radians a second the arrow turns towards where it should point.
    float TurnSpeed = 8;

    static void Describe(Engine::Fields& fields);
    void RefreshShift(Engine::Vec3 offset) { currShift = Shift + offset; }
    /// The arrow's place and look for this step; false when there is nothing to point at.
    bool Follow();

private:
    void OnStart() override;
    void OnFixedStep() override;
    /// `look` turned, about its heading, to lie at least `MinSlant` off the line of sight `sight` (from the lens
    /// to the arrow), its tip raised when it points away from the lens and lowered when it points back, or
    /// lowered either way when the point is `near`.
    Engine::Vec3 SlantedFromSight(Engine::Vec3 look, Engine::Vec3 sight, bool near) const;
    float animValue = 0;
    Engine::Vec3 currShift{0};
    Engine::Vec3 pointing{0};            ///< where the arrow points now, eased towards the target; zero while hidden
    Engine::Ref<Engine::Transform> body; ///< the visible arrow, a child kept active while this one looks
    Engine::Vec3 bodyScale{1};
    float halfLength = 0; ///< from the arrow's middle to its tip, in the visible arrow's own scale
};

} // namespace Game
