#pragma once
// The directional light of the world: it shines along its transform's forward axis and casts the
// shadows. The first enabled sun lights the scene.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Sun : public Component {
public:
    static void Describe(Fields& fields);

    Color LightColor = Color::Hex(0xFFE2B8);
    float Intensity = 0.9f;
    float ShadowStrength = 0.85f; ///< 1 leaves only ambient light in the shade
    float ShadowDistance = 90;    ///< metres from the camera that get map shadows

    /// The direction the light travels in (unit).
    Vec3 Direction() const;
    static Sun* Active();
    ~Sun() override;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
