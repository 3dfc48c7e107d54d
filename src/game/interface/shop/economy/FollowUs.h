#pragma once
// The follow-us offer: two buttons open the game's pages on two social networks, and the first visit, by
// either, pays a money bonus once per profile.

#include "engine/scene/Component.h"

#include <string>

namespace Engine::Ui {
class Text;
}

namespace Game {

class FollowUs : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr const char* BonusUsedKey = "SocialBonus";

    int bonus = 2000;
    Engine::Ref<Engine::Ui::Text> bonusText;
    std::string FirstSocialLink, SecondSocialLink;

    static bool BonusUsed();
    static void SetBonusUsed(bool used);
    void ChangeText();
    void openFirstSocialPage();
    void openSecondSocialPage();

private:
    void OnStart() override { ChangeText(); }
    void Visit(const std::string& link);
};

} // namespace Game
