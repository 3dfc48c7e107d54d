#pragma once
// Small stateless helpers on vectors, rotations and transforms that the whole game shares.

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class Transform;
class SceneObject;
} // namespace Engine

namespace Game::Tools::Extensions {

// Vectors
Engine::Vec3 DirectionTo(Engine::Vec3 origin, Engine::Vec3 destination);
Engine::Vec3 DirectionFrom(Engine::Vec3 origin, Engine::Vec3 destination);
Engine::Vec3 Horizontal(Engine::Vec3 v);
Engine::Vec3 Vertical(Engine::Vec3 v);
Engine::Vec3 Vertical(Engine::Vec3 v, float y);
/// From origin toward destination.
Engine::Ray ToRay(Engine::Vec3 origin, Engine::Vec3 destination);

// The screen: points in pixels, as the camera gives them.
Engine::Vec3 ToScreen(Engine::Vec3 world, const Engine::Camera& camera);
Engine::Vec3 ToWorld(Engine::Vec3 screen, const Engine::Camera& camera);
Engine::Ray ToRay(Engine::Vec2 screen, const Engine::Camera& camera);
/// The camera's ray through a screen point; with `accept`, true only when the hit passes it too.
bool RaycastFromScreen(Engine::Vec2 screen, const Engine::Camera& camera, Engine::RaycastHit& hit,
                       float maxDistance = Engine::Physics::NoLimit, Engine::LayerMask mask = Engine::LayerMask::All(),
                       const std::function<bool(const Engine::RaycastHit&)>& accept = {});

// Transforms
Engine::Vec3 DirectionTo(const Engine::Transform& t, const Engine::Transform& other);
Engine::Vec3 DirectionTo(const Engine::Transform& t, Engine::Vec3 position);
Engine::Vec3 DirectionFrom(const Engine::Transform& t, const Engine::Transform& other);
Engine::Vec3 DirectionFrom(const Engine::Transform& t, Engine::Vec3 position);
Engine::Vec3 PositionRelativeTo(const Engine::Transform& t, Engine::Vec3 position);
Engine::Vec3 PositionRelativeTo(const Engine::Transform& t, const Engine::Transform& other);
std::vector<Engine::Transform*> ChildsEnumerable(const Engine::Transform& t);
/// The first transform of that name below `root`, breadth first: every child of a level before any grandchild.
Engine::Transform* FindRecurse(Engine::Transform& root, std::string_view name);
/// A child picked at random; none when there are no children.
Engine::Transform* RandomChild(const Engine::Transform& t);
/// Destroys every child's object at the end of the frame, detaching each at once.
void DestroyChildrens(Engine::Transform& t);

// Rotations
/// inverse(inverse(space) · rotation).
Engine::Quat RotationToLocalSpace(Engine::Quat space, Engine::Quat rotation);
/// The part of a rotation that turns about an axis (unit length).
Engine::Quat Twist(Engine::Quat rotation, Engine::Vec3 zeroTwistRef);
float ImaginarySqrMagnitude(Engine::Quat q);

/// Whether the mask holds the layer (layer mod 32).
bool LayerInMask(Engine::LayerMask mask, int layer);

} // namespace Game::Tools::Extensions

namespace Game::Tools {

/// Geometry in the plane of the screen, for marks clamped to its edge.
struct FastMath {
    struct Rect {
        float XMin, YMin, XMax, YMax;
    };
    /// Intersection of segments a1-a2 and b1-b2 in x and y; false and zero when parallel or apart.
    static bool Intersects(Engine::Vec3 a1, Engine::Vec3 a2, Engine::Vec3 b1, Engine::Vec3 b2,
                           Engine::Vec3& intersection);
    /// Where the segment leaves the rectangle, testing right, left, top, bottom in that order; zero when it does not.
    static Engine::Vec3 LineIntersectionRect(Engine::Vec3 start, Engine::Vec3 end, const Rect& rect);
    static bool PointInRect(Engine::Vec3 point, const Rect& rect);
    static Engine::Vec3 SetVectorLength(Engine::Vec3 vector, float size);
};

} // namespace Game::Tools

namespace Game {

/// Screen ratios for sizing interface elements: (width + height) / 3000 and dpi / 160.
struct ScreenUtils {
    static float ScaleRatio(Engine::IVec2 screenPixels);
    static float DpxRatio(float dpi);
};

/// Copies a model's local poses onto a subject recursively, pairing children by index and name.
struct Utils {
    static void CopyTransforms(const Engine::Transform& ethalon, Engine::Transform& subject);
};

} // namespace Game
