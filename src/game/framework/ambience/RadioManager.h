#pragma once
// The car radio: while the player sits in a vehicle with a radio it plays a station through the music
// source, and releasing the radio control switches to the next or previous station. A station picks up where
// it would be had it kept playing. The timed-quest music blocks it.

#include "engine/scene/Component.h"

namespace Engine {
class AudioSource;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Engine

namespace Game {

class MusicList;
struct RadioStation;

class RadioManager : public Engine::Component {
public:
    static constexpr float ClipOffset = 1.5f; ///< seconds a resumed clip must still have left

    Engine::Ref<Engine::SceneObject> RadioPanel;
    Engine::Ref<Engine::Ui::Image> RadioLogoImage;
    Engine::Ref<Engine::Ui::Text> RadioNameText;
    Engine::Ref<MusicList> m_Stations;
    bool BlockRadio = false;

    static void Describe(Engine::Fields& fields);

    /// The registered radio; null when the world has none.
    static RadioManager* Instance();

    void EnableRadio();
    void DisableRadio();
    void NextStation();
    void PrevStation();
    void DisableStation();
    void EnableStation();
    void TurnClipFromPlace(float offset, bool stop);
    /// A random index of start .. end - 1 other than `exclusion`; 0 when the range holds one value or none.
    static int GetRandomIndex(int start, int end, int exclusion);

    bool IsPlaying() const { return isPlay_; }
    int CurrentStation() const { return currentRadioIndex_; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void NextClip();
    RadioStation* Station();

    int currentRadioIndex_ = 0;
    Engine::Ref<Engine::AudioSource> audioSource_;
    bool isPlay_ = false;
    float prevRadioInput_ = 0;
};

} // namespace Game
