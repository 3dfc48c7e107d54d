#pragma once
// The people that the game places by name: "Hero" (teal jacket and orange scarf), "Hero/Wings" (the
// wings that open in flight, on the hero's bones), a faction's name with a number ("Civilian7", "Police2",
// "Military3"; the number picks the person), "Soldier" for "Military", "Robot", "Warlord" and "Mannequin". Bodies are
// built at the reference height; a model is scaled to its person's height, so that one gait fits everyone.

#include "art/characters/Body.h"
#include "art/characters/Crowd.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Art::Characters {

struct NamedBody {
    Characters::Look Look;
    bool OnlyBack = false; ///< just the back slot: wings worn over a body built separately
};

/// The body of that name; nothing for a name the catalogue does not know.
std::optional<NamedBody> BodyNamed(std::string_view name);
/// Every body the line-up shows: the hero, twelve civilians and several of every other faction.
std::vector<std::string> LineUpNames();
/// The body's mesh at the reference height, every slot in one sub-mesh (or the back slot alone); for
/// "NAME/SLOT", the body's wear slot of that name ("Hero/Forearms"); for "NAME/SLOT/GARMENT", that slot of the
/// body wearing the garment ("Hero/Body/DenimJacket").
std::optional<MeshData> BuildNamedBody(std::string_view name);
/// The same mesh from `folder`, or built and kept there.
std::optional<MeshData> KeptNamedBody(const std::filesystem::path& folder, std::string_view name);

} // namespace Art::Characters
