#pragma once
// Dresses a vehicle template with a generated model: the template authors the objects that the game refers
// to ("Model/Body", "Wheels/FrontLeftWheel", "Points/EnterLeft", "Collision"), and this fills them in when the
// object wakes: it draws the parts (paint on a renderer of its own, so that each instance can be tinted),
// puts each wheel on its hub, sizes the collision boxes and moves the points to where the model has them
// ("Seat", "EnterLeft", "EnterRight", "ExitLeft", "ExitRight", "CentreOfMass", "QuestArrow", "Engine",
// over the front axle, where smoke rises from, and "Nose", the bottom of the front bumper).
// Objects a template does not author are made; a name that the model lacks is left alone.

#include "engine/scene/Component.h"

#include <string>

namespace Art::Vehicles {

struct VehicleModel;

class VehicleRig : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::string Model = "Sedan"; ///< a name of the vehicle list
    /// Doors (and other movable parts) as objects of their own under "Model", for the close-up part that
    /// opens them; otherwise the whole body is one object.
    bool MovableParts = false;
    /// With movable parts: each part below the part it hangs from ("Model/Body/LeftThigh/LeftShin"), so that
    /// a shin follows its thigh and the legs follow the body; otherwise every part is a child of "Model".
    bool NestParts = false;
    bool DrawWheels = true;      ///< a wheel model under each "Wheels/NAME"
    bool MakeWheels = true;      ///< place the wheels at all (the close-up part has none)
    bool MakeCollision = true;   ///< size the boxes of "Body" (the close-up part leaves the body's own alone)
    bool MakeTaillights = false; ///< a lamp under "Taillights" at each tail light, shown while braking
    float WheelRest = 0.45f;     ///< share of the suspension travel left below a wheel at rest
    bool PointsOnly = false;     ///< only the seat, door and control points: for a part the vehicle draws itself
    /// Drawn as the model's wreck lies (a walker's legs given way) and resting on the wreck's boxes; a wreck
    /// placed where the machine stood then drops onto its belly.
    bool Wreck = false;

    /// Builds once; runs when the object wakes or when a neighbour needs the parts first.
    void Build();

private:
    void OnWake() override { Build(); }
    void BuildCollision(const VehicleModel& model);
    void BuildPoints(const VehicleModel& model);
    void BuildTaillights(const VehicleModel& model);
    bool built_ = false;
};

} // namespace Art::Vehicles
