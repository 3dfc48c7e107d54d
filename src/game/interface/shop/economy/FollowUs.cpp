/*
 * Opens one of two social links and pays a money bonus for the first visit. Both links go through
 * Visit and share one stored flag, so following the second after the first pays nothing more.
 */
#include "game/interface/shop/economy/FollowUs.h"

#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/values/PlayerInfoManager.h"

namespace Game {

static const bool followUsRegistered = Engine::Register<FollowUs>();

void FollowUs::Describe(Engine::Fields& fields) {
    fields.Add("bonus", &FollowUs::bonus)
        .Add("bonusText", &FollowUs::bonusText)
        .Add("FirstSocialLink", &FollowUs::FirstSocialLink)
        .Add("SecondSocialLink", &FollowUs::SecondSocialLink);
    fields.Operation("openFirstSocialPage", &FollowUs::openFirstSocialPage)
        .Operation("openSecondSocialPage", &FollowUs::openSecondSocialPage);
}

// A profile with no stored flag counts as not yet paid.
bool FollowUs::BonusUsed() { return BaseProfile::ResolveValue(BonusUsedKey, false); }

void FollowUs::SetBonusUsed(bool used) { BaseProfile::StoreValue(used, BonusUsedKey); }

void FollowUs::ChangeText() {
    // The offer names the usual bonus, whatever this one pays.
    if (auto* text = bonusText.Get()) text->SetText(BonusUsed() ? "Follow us" : "Follow us to get bonuses 2000");
}

void FollowUs::openFirstSocialPage() { Visit(FirstSocialLink); }

void FollowUs::openSecondSocialPage() { Visit(SecondSocialLink); }

void FollowUs::Visit(const std::string& link) {
    Engine::Device::OpenLink(link);
    if (!BonusUsed()) {
        // Marked as used before the money is added, so a repeated call finds the bonus already
        // taken.
        SetBonusUsed(true);
        // The sum is widened to 64 bits so that adding to a large balance can't overflow int.
        Character::PlayerInfoManager::SetMoney(int64_t(Character::PlayerInfoManager::Money()) + bonus);
    }
    // Comes after the flag is set, so the text drops the offer straight away.
    ChangeText();
}

} // namespace Game
