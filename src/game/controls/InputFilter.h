#pragma once
// Weighted moving averages of 2D and 3D values: the newest sample weighs 1 and each older one weighCoef
// times the one before it. Only the newest count − 1 samples are weighed, so a filter of 10 averages 9.

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace Game::Character {

template <class V>
class WeightedFilter {
public:
    /// `samples` is at least 2.
    WeightedFilter(int samples, float weightCoef);

    void AddSample(V sample);
    V GetValue() const { return value_; }
    std::span<const V> GetSamples() const { return samples_; }

protected:
    void Fill(V sample);

private:
    V value_{0};
    std::vector<V> samples_; ///< newest first
    float weightCoef_;
};

class InputFilter : public WeightedFilter<Engine::Vec2> {
public:
    using WeightedFilter::WeightedFilter;
    /// Every sample becomes `v`; the value follows at the next sample.
    void Reset(Engine::Vec2 v) { Fill(v); }
    /// A walker's heading smoothed over the ground: takes the direction's x and z as a sample and answers
    /// the average as a unit vector on the ground plane.
    Engine::Vec3 SmoothGroundDirection(Engine::Vec3 direction) {
        AddSample({direction.x, direction.z});
        return Engine::Math::Normalize(Engine::Vec3(GetValue().x, 0, GetValue().y));
    }
};

class PositionFilter : public WeightedFilter<Engine::Vec3> {
public:
    using WeightedFilter::WeightedFilter;
    /// Every sample becomes `v`, and so does the value, at once.
    void Reset(Engine::Vec3 v) {
        Fill(v);
        AddSample(v);
    }
};

extern template class WeightedFilter<Engine::Vec2>;
extern template class WeightedFilter<Engine::Vec3>;

} // namespace Game::Character
