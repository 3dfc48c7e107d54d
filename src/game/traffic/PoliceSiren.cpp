/*
 * Switches a police car's lights, map marks and siren between going and hushed. Init sets the clip
 * and looks for a seated driver 0.2 seconds later; once one is found, the fixed step compares what
 * the police want with `working` and calls Go or Hush when they differ. The lamps are driven from
 * the fixed step, the map marks by a routine that counts frames. DeInit, which the driver's exit
 * event also calls, ends it all and forgets the driver.
 */
#include "game/traffic/PoliceSiren.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game {

static const bool policeSirenRegistered = Engine::Register<PoliceSiren>();

void PoliceSiren::Describe(Engine::Fields& fields) {
    fields.Add("BlueLight", &PoliceSiren::BlueLight)
        .Add("RedLight", &PoliceSiren::RedLight)
        .Add("BlueMark", &PoliceSiren::BlueMark)
        .Add("RedMark", &PoliceSiren::RedMark)
        .Add("ChangeLightTime", &PoliceSiren::ChangeLightTime)
        .Add("SirenAudioSource", &PoliceSiren::SirenAudioSource)
        .Add("SirenSound", &PoliceSiren::SirenSound);
}

void PoliceSiren::OnWake() {
    slowUpdateProc = SlowUpdateProc(
        [this] {
            activeRedLight = !activeRedLight;
            if (RedLight) RedLight->SetActive(activeRedLight);
            if (BlueLight) BlueLight->SetActive(!activeRedLight);
        },
        ChangeLightTime);
    // Puts out lamps and marks that the scene may have left on, so the car starts dark.
    DeInit();
}

void PoliceSiren::Init() {
    if (SirenAudioSource && SirenSound) {
        SirenAudioSource->Clip = SirenSound;
        SirenAudioSource->Loop = true;
    }
    Invoke([this] { FindDriver(); }, 0.2f);
}

void PoliceSiren::FindDriver() {
    auto* vehicle = GetInParent<Vehicle::DrivableVehicle>(true);
    DummyDriver* driver = vehicle ? vehicle->DummyDriver.Get() : nullptr;
    if (!driver || !driver->OnVehicle()) return;
    currentDummyDriver = driver;
    driver->DummyExitEvent.Add(this, &PoliceSiren::DeInit);
    if (Autopilot::PoliceWantTheHero()) Go();
}

void PoliceSiren::Go() {
    if (SirenAudioSource && SirenAudioSource->Clip) SirenAudioSource->Play();
    // Without this a second Go would leave two routines toggling the same marks.
    StopRoutine(blinker);
    blinker = StartRoutine(Blink());
    working = true;
}

void PoliceSiren::OnFixedStep() {
    // A car whose hero got away drives off with its lights out and its siren silent: flashing on under a map with
    // no star on it, it told him he was still hunted. A new crime sets them going again.
    if (currentDummyDriver) {
        if (const bool wanted = Autopilot::PoliceWantTheHero(); wanted && !working)
            Go();
        else if (!wanted && working)
            Hush();
    }
    if (working) slowUpdateProc.ProceedOnFixedUpdate();
}

Engine::Routine PoliceSiren::Blink() {
    // The loop has no end of its own; Hush stops it through `blinker`. At 60 frames a second the
    // marks swap every quarter of a second.
    while (true) {
        activeRedMark = !activeRedMark;
        if (RedMark) RedMark->SetActive(activeRedMark);
        if (BlueMark) BlueMark->SetActive(!activeRedMark);
        for (int i = 0; i < ChangeMarkerWaitingFrame; ++i) co_await Engine::EndOfFrame();
    }
}

void PoliceSiren::Hush() {
    if (SirenAudioSource) SirenAudioSource->Stop();
    for (const auto& part : {BlueLight, RedLight, BlueMark, RedMark})
        if (part) part->SetActive(false);
    working = false;
    StopRoutine(blinker);
}

void PoliceSiren::DeInit() {
    Hush();
    if (SirenAudioSource) SirenAudioSource->Clip.Reset();
    if (currentDummyDriver) currentDummyDriver->DummyExitEvent.Remove(this, &PoliceSiren::DeInit);
    // Comes last because the reference is needed to unsubscribe. With it empty, the fixed step can
    // no longer call Go.
    currentDummyDriver.Reset();
}

} // namespace Game
