// The "chase" bench: the real world scene at the highest traffic density, the hero on foot at the top wanted
// level with the police coming for him. He keeps firing a machine gun, sweeping the street; every few seconds
// a car near him blows up, and people around him are knocked down into ragdolls. It shows what the busiest
// frame of ordinary play costs.

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"
#include "devtool/BenchWorld.h"

#include "engine/assets/Templates.h"
#include "engine/input/InputRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/quality/QualityManager.h"
#include "game/interface/shop/GameItem.h"
#include "game/player/Player.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/VehicleStatus.h"

#include <cmath>
#include <cstdio>

namespace DevTool {

namespace {

constexpr const char* Gun = "weapons/items/MachineGun";
constexpr double ChaseSettle = 20;     ///< seconds: traffic and the first police cars arrive
constexpr int ExplosionEvery = 60 * 3; ///< frames
constexpr int KnockEvery = 40;         ///< frames
constexpr float Reach = 45;            ///< metres around the hero in which cars blow up and people fall
constexpr float SweepDegrees = 25;     ///< the hero turns this far each way as he fires
constexpr float KnockSpeed = 6;        ///< m/s given to a knocked-down person

} // namespace

int RunChaseBench(const BenchOptions& options, BenchReport& report) {
    std::unique_ptr<WorldRun> run = WorldRun::Start("chase", options, report);
    if (!run) return 1;
    Engine::Runtime& runtime = run->Runtime();
    Game::Character::Player& hero = run->Hero();
    Engine::World& world = runtime.GetWorld();

    Game::TrafficManager* traffic = Game::TrafficManager::Instance();
    if (!traffic || !Game::FactionsManager::Exists()) return run->Fail("the world lacks traffic or police");
    Game::QualityManager::SetCountPedestrians(Game::QualityManager::MaxCountPedestrians);
    Game::QualityManager::SetCountVehicles(Game::QualityManager::MaxCountVehicles);
    Game::FactionsManager& factions = Game::FactionsManager::Instance();
    factions.ChangePlayerRelations(Game::Faction::Police, Game::PlayerRelations::HostileRelationsTreshold -
                                                              factions.GetPlayerRelationsValue(Game::Faction::Police));

    auto* weapons = hero.Get<Game::WeaponController>();
    Engine::SceneObject* item = Engine::Templates::Get(Gun);
    auto* gun = item ? item->Get<Game::GameItemWeapon>() : nullptr;
    if (!weapons || !gun || !gun->Weapon) return run->Fail("the hero has no machine gun to hold");
    int slot = weapons->WeaponSet.FirstSlotOfType(Game::WeaponController::GetTargetSlot(*gun->Weapon));
    if (slot <= 0) return run->Fail("the hero has no slot for a machine gun");
    weapons->EquipWeapon(*gun, slot, true);
    weapons->ChooseSlot(slot);

    const float heading = hero.GetTransform().Euler().y;
    int explosions = 0, knocked = 0;
    auto stage = [&](int frame) {
        Engine::Vec3 at = hero.GetTransform().Position();
        // Fire held, sweeping the street; the gun reloads by itself between bursts.
        Engine::InputRegistry::Current().SetButton("Fire", true);
        float sweep = SweepDegrees * std::sin(float(frame) * Engine::Time::FixedStep * 0.7f);
        hero.GetTransform().SetEuler({0, heading + sweep, 0});
        if (frame % ExplosionEvery == 0) {
            auto* car = Nearest<Game::Vehicle::VehicleStatus>(
                world, at, Reach, [](Game::Vehicle::VehicleStatus& v) { return !v.IsDead(); });
            if (car) {
                car->OnHit(Game::DamageType::Explosion, nullptr, 1e6f, car->GetTransform().Position(), Engine::Vec3(0),
                           0);
                ++explosions;
            }
        }
        if (frame % KnockEvery == 0) {
            auto* person = Nearest<Game::HumanoidStatusNPC>(world, at, Reach, [](Game::HumanoidStatusNPC& p) {
                return !p.IsDead() && !p.CurrentRagdoll() && p.IsActiveAndEnabled();
            });
            if (person) {
                Engine::Vec3 away = person->GetTransform().Position() - at;
                away.y = 0;
                person->ReplaceOnRagdoll(true, Engine::Math::Normalize(away) * KnockSpeed + Engine::Vec3(0, 2, 0));
                ++knocked;
            }
        }
    };
    int wanted = 0, paused = 0;
    MeasureFrames(runtime, report, options.Draw, int(ChaseSettle * 60), options.Frames, stage, [&] {
        if (Engine::Time::Scale() == 0) ++paused;
        report.Vehicles += double(traffic->currentVehicleCount) / options.Frames;
        report.Characters += double(traffic->currentPedestrianCount) / options.Frames;
        wanted = std::max(wanted, traffic->currStarsCount);
    });
    Engine::InputRegistry::Current().SetButton("Fire", false);
    std::fprintf(stderr, "chase: %d cars blown up, %d people knocked down, %d stars, %d police cars at the end%s\n",
                 explosions, knocked, wanted, traffic->currentCopsVehicleCount,
                 hero.IsDead() ? ", and the hero was dead at the end" : "");
    // A frame of a paused game costs next to nothing: figures that include any say nothing of a chase.
    if (paused > 0) {
        std::fprintf(stderr, "chase: the game was paused in %d of the measured frames\n", paused);
        return 1;
    }
    return 0;
}

} // namespace DevTool
