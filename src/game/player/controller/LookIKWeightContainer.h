#pragma once
// How strongly a body looks at its look point: one set of weights while idle (entry 0) and one while aiming
// or attacking (entry 1). A shared asset: { "type": "LookIKWeightContainer", "Weights": [ ... ] }.

#include "engine/assets/Assets.h"

#include <string>
#include <vector>

namespace Game::Character::CharacterController {

struct LookIkWeight {
    std::string Name = "New Weight Settings";
    float Weight = 1;     ///< of the whole look, 0..1
    float HeadWeight = 1; ///< share of it the head takes
    float BodyWeight = 1; ///< share of it the spine takes

    static void Describe(Engine::Fields& fields) {
        fields.Add("Name", &LookIkWeight::Name)
            .Add("Weight", &LookIkWeight::Weight)
            .Add("HeadWeight", &LookIkWeight::HeadWeight)
            .Add("BodyWeight", &LookIkWeight::BodyWeight);
    }
};

class LookIKWeightContainer : public Engine::Asset {
public:
    std::vector<LookIkWeight> Weights;

    static void Describe(Engine::Fields& fields) { fields.Add("Weights", &LookIKWeightContainer::Weights); }
};

} // namespace Game::Character::CharacterController
