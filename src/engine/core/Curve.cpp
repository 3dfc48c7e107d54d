/*
 * Builds keyframed curves and evaluates them: the time is first wrapped into the range of the
 * keys, then a binary search finds the segment, which is blended from its end values and tangents.
 * The keys must be in ascending order of time, as nothing here sorts them.
 */
#include "engine/core/Curve.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}}); }

Curve Curve::Smooth(std::vector<std::pair<float, float>> points, Wrap wrap) {
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        float tangent = 0;
        if (i > 0 && i + 1 < points.size()) {
            float dt = points[i + 1].first - points[i - 1].first;
            // The slope between the two neighbours: for (0, 0), (1, 3), (4, 6) the middle key gets
            // 6 / 4 = 1.5. The end keys stay flat.
            tangent = dt != 0 ? (points[i + 1].second - points[i - 1].second) / dt : 0.0f;
        }
        keys.push_back({points[i].first, points[i].second, tangent, tangent});
    }
    return Curve(std::move(keys), wrap);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().Value;
    float start = keys_.front().Time, end = keys_.back().Time;
    float length = end - start;
    if (length > 0) {
        switch (wrap_) {
        case Wrap::Clamp:
            time = Math::Clamp(time, start, end);
            break;
        case Wrap::Loop:
            time = start + Math::Repeat(time - start, length);
            break;
        case Wrap::PingPong:
            time = start + Math::PingPong(time - start, length);
            break;
        }
    } else {
        return keys_.front().Value;
    }
    // Finds the first key later than time, so where keys share a time the last of them begins the
    // segment.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& key) { return t < key.Time; });
    if (next == keys_.begin()) return keys_.front().Value;
    if (next == keys_.end()) return keys_.back().Value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.Time - a.Time;
    if (dt <= 0) return b.Value;
    if (!std::isfinite(a.OutTangent) || !std::isfinite(b.InTangent)) return a.Value; // stepped key
    float t = (time - a.Time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are per unit of time, hence the factor dt. Linear(0, 0, 2, 4) has slope 2 and gives
    // 0.5 + 2 - 0.5 = 2 at time 1.
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

} // namespace Engine
