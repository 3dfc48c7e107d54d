/*
 * Holds a fixed-length history and works the average out afresh on each added sample, so rounding
 * errors do not build up.
 */
#include "game/controls/InputFilter.h"

#include <algorithm>

namespace Game::Character {

template <class V>
WeightedFilter<V>::WeightedFilter(int samples, float weightCoef)
    : samples_(size_t(std::max(samples, 2)), V(0)), weightCoef_(weightCoef) {}

template <class V>
void WeightedFilter<V>::AddSample(V sample) {
    // The oldest sample lands in front, where the next line overwrites it.
    std::rotate(samples_.rbegin(), samples_.rbegin() + 1, samples_.rend());
    samples_.front() = sample;
    V sum(0);
    float weights = 0, weight = 1;
    // With three samples, weightCoef 0.5 and newest values 4 and 2: (4 + 1) / 1.5 = 3.33.
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        sum += samples_[i] * weight;
        weights += weight;
        weight *= weightCoef_;
    }
    value_ = weights > 0 ? sum / weights : sample;
}

template <class V>
void WeightedFilter<V>::Fill(V sample) {
    std::fill(samples_.begin(), samples_.end(), sample);
}

template class WeightedFilter<Engine::Vec2>;
template class WeightedFilter<Engine::Vec3>;

} // namespace Game::Character
