/*
 * Plays a list of frames in order and reports the outcome through one of two callbacks. Init opens
 * the panel, subscribes to the player's death and calls StartMove, which starts the parts of the
 * current frame. A part that ends with EndScene(true) reaches CheckFrame, which may call
 * StopFrame; that starts the next frame or completes the run in StopScene. A frame timeout or the
 * death notice leads to StopAllFrame instead. The flag init marks a run in progress and decides
 * whether an ending calls back.
 */
#include "game/traffic/metro/Cutscene.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"
#include "game/interface/MenuPanelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"

namespace Game::Metro {

static const bool cutsceneRegistered = Engine::Register<CutsceneManager>() && Engine::Register<CutscenePanel>();

void Cutscene::Describe(Engine::Fields& fields) {
    fields.Add("Name", &Cutscene::Name).Add("IsMainAction", &Cutscene::IsMainAction);
}

void Cutscene::EndScene(bool isCheck) {
    // Cleared before CheckFrame because FramePlaying reads it: a last part still marked as playing
    // would hold its frame open.
    IsPlaying = false;
    if (isCheck && mainManager) mainManager->CheckFrame(*this);
}

void Frame::Describe(Engine::Fields& fields) {
    fields.Add("Name", &Frame::Name)
        .Add("Scenes", &Frame::Scenes)
        .Add("Time", &Frame::Time)
        .Add("EndMainAction", &Frame::EndMainAction);
}

void CutsceneManager::Describe(Engine::Fields& fields) { fields.Add("Scenes", &CutsceneManager::Scenes); }

void CutsceneManager::Init(std::function<void()> onComplete, std::function<void()> onAbort) {
    auto* hub = Character::PlayerInteractionsManager::Instance();
    player = hub ? hub->Player() : nullptr;
    if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Open();
    sceneIndex = 0;
    callback = std::move(onComplete);
    fCallback = std::move(onAbort);
    // Set, like both callbacks, before StartMove: if the parts end inside StartScene, the whole
    // run can complete before Init returns.
    init = true;
    ListenForDeath(true);
    StartMove();
}

void CutsceneManager::ListenForDeath(bool listen) {
    // Unsubscribes from the manager joined earlier, so a second Init does not add a second
    // handler.
    if (listening_) listening_->PlayerDiedEvent.RemoveAll(*this);
    listening_ = nullptr;
    Character::PlayerDieManager* deaths = Character::PlayerDieManager::Instance();
    if (!listen || !deaths) return;
    // Once per run of the cutscene, so that a death long after it ended aborts nothing. The player's death
    // is announced by the death manager: the avatar's own death listeners never hear it.
    deaths->PlayerDiedEvent.Add(*this, [this](float) { StopAllFrame(); });
    listening_ = deaths;
}

bool CutsceneManager::FramePlaying(int index) const {
    if (index < 0 || index >= int(Scenes.size())) return false;
    for (const Engine::Ref<Cutscene>& part : Scenes[size_t(index)].Scenes)
        if (part && part->IsPlaying) return true;
    return false;
}

void CutsceneManager::StartMove() {
    if (sceneIndex < 0 || sceneIndex >= int(Scenes.size())) return;
    int index = sceneIndex;
    Frame& frame = Scenes[size_t(index)];
    timer = frame.Time;
    starting_ = true;
    for (Engine::Ref<Cutscene>& part : frame.Scenes)
        if (part) {
            // Init comes first, since a part ending within StartScene needs mainManager to report
            // it.
            part->Init(*this);
            part->StartScene();
        }
    starting_ = false;
    // A part that ended while its frame was starting is seen only now that every part has started.
    std::vector<Engine::Ref<Cutscene>> ended = std::move(endedEarly_);
    endedEarly_.clear();
    // With two parts ended early in frame 0, the first CheckFrame finds none playing and moves
    // sceneIndex to 1; the second part is then dropped instead of being checked against frame 1.
    for (Engine::Ref<Cutscene>& part : ended)
        if (part && init && sceneIndex == index) CheckFrame(*part);
}

void CutsceneManager::CheckFrame(Cutscene& part) {
    if (!init) return;
    // Without this delay, a first part that ends at once would close the frame before its second
    // part had started.
    if (starting_) {
        endedEarly_.push_back(&part);
        return;
    }
    if (sceneIndex < 0 || sceneIndex >= int(Scenes.size())) return;
    if (part.IsMainAction && Scenes[size_t(sceneIndex)].EndMainAction) StopFrame();
    // StopFrame above may already have moved on, so this tests whichever frame is current now.
    if (init && !starting_ && !FramePlaying(sceneIndex)) StopFrame();
}

void CutsceneManager::StopFrame() {
    if (sceneIndex >= 0 && sceneIndex < int(Scenes.size()))
        for (Engine::Ref<Cutscene>& part : Scenes[size_t(sceneIndex)].Scenes)
            if (part && part->IsPlaying) part->EndScene(false);
    if (sceneIndex + 1 < int(Scenes.size())) {
        ++sceneIndex;
        StartMove();
    } else {
        StopScene();
    }
}

void CutsceneManager::StopScene() {
    if (init) {
        // Cleared before the callback, so a repeated call does not report completion twice.
        init = false;
        ListenForDeath(false);
        if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
        if (callback) callback();
    }
}

void CutsceneManager::StopAllFrame() {
    bool running = init;
    if (running) {
        if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
    }
    init = false;
    ListenForDeath(false);
    // Runs while parts are still marked as playing; they are ended afterwards, in all frames.
    if (running && fCallback) fCallback();
    for (Frame& frame : Scenes)
        for (Engine::Ref<Cutscene>& part : frame.Scenes)
            if (part && part->IsPlaying) part->EndScene(false);
}

void CutsceneManager::OnFrame() {
    if (!init) return;
    // StartMove refills the timer, so two frames of 10 seconds get 10 each, not a shared 20.
    timer -= Engine::Time::Delta();
    if (timer <= 0) StopAllFrame();
}

void CutsceneManager::OnDestroy() { ListenForDeath(false); }

void CutscenePanel::Describe(Engine::Fields& fields) {
    fields.Add("CutsceneAnimator", &CutscenePanel::CutsceneAnimator)
        .Add("mainAnimator", &CutscenePanel::mainAnimator)
        .Add("MenuManager", &CutscenePanel::MenuManager);
}

CutscenePanel* CutscenePanel::Instance() {
    // The panel sleeps until it is first opened, so it is also looked for among the inactive objects.
    Engine::Ref<CutscenePanel>& panel = Registered<CutscenePanel>();
    if (!panel) panel = Engine::World::Current().Find<CutscenePanel>(true);
    return panel.Get();
}

void CutscenePanel::OnWake() { Registered<CutscenePanel>() = this; }

void CutscenePanel::OnDestroy() {
    // A panel that another has replaced must not clear the newer registration.
    if (Registered<CutscenePanel>().Get() == this) Registered<CutscenePanel>() = nullptr;
}

void CutscenePanel::Open() {
    if (MenuManager) MenuManager->OpenPanel(CutsceneAnimator.Get());
}

void CutscenePanel::Close() {
    if (MenuManager) MenuManager->OpenPanel(mainAnimator.Get());
}

} // namespace Game::Metro
