#pragma once
// A car-radio station: its name, logo and clips, and where it stood when the player last switched away, so
// that coming back to it sounds as if it had kept playing. The stations of the game are one configuration list.

#include "engine/audio/AudioClip.h"
#include "engine/ui/IconCode.h"
#include "game/framework/BaseListScriptable.h"

#include <string>
#include <vector>

namespace Game {

struct RadioStation {
    std::string Name;
    Engine::IconCode LogoSprite;
    std::vector<Engine::Ref<Engine::AudioClip>> AudioClips;
    std::vector<std::string> TrackNames; ///< the titles the player reads, one for each clip in order
    // Kept while the game runs, never saved.
    int CurrentClipIndex = 0;
    bool StationEnabled = false; ///< played before
    float LastTime = 0;          ///< fixed-step clock when the player switched away
    float LastClipTime = 0;      ///< seconds into the clip then

    static void Describe(Engine::Fields& fields);
    /// The title of the clip at `index`; "Track N" where the list gives none.
    std::string TrackName(size_t index) const;
};

class MusicList : public BaseListScriptable<RadioStation> {};

} // namespace Game
