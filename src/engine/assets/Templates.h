#pragma once
// Templates: object trees described under assets/templates/, outside every scene. A template can extend
// another and embed others as children, so that nothing is written twice:
//     { "extends": "vehicles/Saloon", "name": "Taxi",
//       "components": { "DrivableCar": { "MaxSpeed": 110 } },
//       "children": { "RoofSign": { "template": "props/TaxiSign", "position": [0, 1.5, 0] } } }
// A template's tree is built on first use; its components can be read and edited, and Instantiate copies it.

#include "engine/core/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;

namespace Templates {

/// The root of a template's tree, built on first use; null with a logged error when it cannot be built.
SceneObject* Get(std::string_view name);
/// A copy of the template placed in the active scene (or under `parent`), woken when the template is active.
SceneObject* Spawn(std::string_view name, Transform* parent = nullptr);
/// Every template name (paths under templates/ without ".json").
std::vector<std::string> Names();

/// The definition with every "extends" and "template" resolved; null with `error` set on a fault (a ring of
/// templates that extend each other, a missing template).
const Json* Resolved(std::string_view name, std::string* error);

/// Resolves a definition that may start from a template ("template" or "extends") and override it.
bool Resolve(const Json& definition, Json& out, std::string* error);

} // namespace Templates
} // namespace Engine
