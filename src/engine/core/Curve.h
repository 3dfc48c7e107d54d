#pragma once
// A keyframed float curve with cubic Hermite segments, evaluated clamped or looping.

#include <vector>

namespace Engine {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
};

class Curve {
public:
    enum class Wrap { Clamp, Loop, PingPong };

    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys, Wrap wrap = Wrap::Clamp) : keys_(std::move(keys)), wrap_(wrap) {}
    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);
    /// Keys with tangents that make the curve smooth through them.
    static Curve Smooth(std::vector<std::pair<float, float>> points, Wrap wrap = Wrap::Clamp);

    float Evaluate(float time) const;
    bool Empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& Keys() const { return keys_; }
    std::vector<Keyframe>& Keys() { return keys_; }
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().Time - keys_.front().Time; }

private:
    std::vector<Keyframe> keys_;
    Wrap wrap_ = Wrap::Clamp;
};

} // namespace Engine
