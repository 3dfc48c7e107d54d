#pragma once
// The crosshair and every shot through it: keeps an auto-aim target under the crosshair's rest position,
// moves the crosshair onto it and turns it red, and casts the shots of the player's weapons, vehicle guns
// and armed characters into one reused result that says what was hit and whether it is an enemy.

#include "engine/core/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/damage/CastResult.h"

#include <vector>

namespace Engine {
class Camera;
struct RaycastHit;
class Transform;
namespace Ui {
class Image;
class Toggle;
class Widget;
} // namespace Ui
} // namespace Engine

namespace Game {
class HitEntity;
class Weapon;
} // namespace Game

namespace Game::Character::CharacterController {

class TargetManager : public Engine::Component {
public:
    static constexpr float VehiclePierceRange = 4; ///< metres behind a hull where an occupant is still hit
    static constexpr const char* AutoAimKey = "AutoAim";
    /// metres from a muzzle within which a person under the sight is hit though the barrel reaches into or past him
    static constexpr float PointBlankReach = 1.5f;
    static constexpr float ArmLineMargin = 0.05f; ///< metres past a muzzle that still count as around it

    static void Describe(Engine::Fields& fields);

    Engine::LayerMask AimingLayerMask = Engine::LayerMask::All();
    Engine::LayerMask ShootingLayerMask = Engine::LayerMask::All();
    std::vector<WeaponNameList> weaponsWithoutAim;
    bool HideCrosshair = false; ///< set while a melee attack runs
    Engine::Ref<Engine::Ui::Image> CrosshairImage;
    Engine::Color CrosshairColor{1, 1, 1, 1};
    Engine::Color TargetColor{0.898f, 0.282f, 0.302f, 1}; ///< over a target
    Engine::Ref<Engine::Ui::Widget> CrosshairStart;       ///< the crosshair's rest position
    float autoAimPositioningSpeed = 1;                    ///< share of the way to the goal per second
    float aimingUpdateRate = 0.5f;                        ///< seconds between two auto-aim probes
    bool UseAutoAim = true;
    Engine::Ref<Engine::Ui::Toggle> AutoAimToggle;
    bool MoveCrosshair = true;
    bool ColorCrosshair = true;
    Engine::Ref<Engine::Transform> AutoAimTarget;
    Engine::Ref<Engine::Camera> Camera; ///< the camera manager's, else the main camera, when unset
    Engine::Vec3 HumanoidWeaponHoldPosition{0, 1, 0};

    /// The registered manager, or null.
    static TargetManager* Instance();
    static int chatacterLayerNumber();

    /// The crosshair's centre on screen, in pixels.
    Engine::Vec2 CurrCrosshairPosition() const;
    Engine::Vec2 RopeAimPosition() const { return ropeAimPosition; }
    /// The target's aim point offset in world axes; zero without a target.
    Engine::Vec3 TargetLocalOffset() const;

    const CastResult& ShootFromCamera(HitEntity* owner, Engine::Vec3 scatterVector, Weapon* customWeapon);
    const CastResult& ShootFromCamera(HitEntity* owner, Engine::Vec3 scatterVector, Engine::Vec3& shotDirVector,
                                      float maxShotDistance, Weapon* customWeapon, bool humanoidShoot);
    /// From the owner's position raised by HumanoidWeaponHoldPosition.
    const CastResult& ShootAt(HitEntity& owner, Engine::Vec3 direction, float maxShootDistance);
    /// From fromPos. Given the owner and his gun's muzzle, a person at arm's length that the muzzle has reached
    /// into or past is still hit.
    const CastResult& ShootFromAt(HitEntity* owner, Engine::Vec3 fromPos, Engine::Vec3 direction,
                                  float maxShootDistance, const Engine::Transform* muzzle = nullptr);
    /// With `pastOwner`, the line goes on through the shooter's own body; otherwise his body stops it.
    const CastResult& CastWithRay(HitEntity* owner, Engine::Ray ray, float maxDistance, bool pastOwner = false);
    Engine::Ray GetCameraScreenPointToRay() const;
    /// How far the line through the crosshair's rest mark runs to what lies under it, through the player; the
    /// camera's far clip distance where it meets nothing.
    float SightDistance() const;
    /// The one a blow of the owner's goes to: the living character under the crosshair whose body lies within
    /// `reach` metres of the owner's middle across the ground, else the nearest one that close to the side
    /// `view` looks to (no more than `MeleeTurnLimit` off it), friends left out; null when nobody is.
    HitEntity* MeleeTarget(const HitEntity& owner, Engine::Vec3 view, float reach) const;
    /// Metres across the ground from the owner's middle to the near side of the entity's body.
    static float Apart(const HitEntity& owner, const HitEntity& entity);
    /// Degrees off the view's heading at which a blow still turns to a man: one standing at the hero's side
    /// is in reach of a turn, one behind him is not.
    static constexpr float MeleeTurnLimit = 100;
    /// Metres above or below the owner's feet at which a man stands on other ground, out of a blow's reach.
    static constexpr float MeleeHeightBand = 1.2f;

    void LoadAutoAim();
    void SaveAutoAim();
    /// The settings toggle's action.
    void ChangeAutoAim();

private:
    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void AutoAimProbe();
    void UpdateCrosshair();
    Engine::Camera* ViewCamera() const;
    float FarClip() const;
    Engine::Vec2 StartPosition() const;
    void PlaceCrosshair(Engine::Vec2 screen);
    void OnToggle(bool on);
    /// The sight line's first hit, passing through the shooter himself.
    bool SightCast(const HitEntity* owner, Engine::Ray ray, float reach, Engine::RaycastHit& hit) const;
    /// At arm's length the muzzle can lie inside the person the sight line met, or past him, where the round
    /// from the muzzle (the last cast) does not reach him.
    bool MissedPastMuzzle(const HitEntity* owner, const Engine::RaycastHit& sighted, const Engine::Transform& muzzle,
                          Engine::Vec3 along) const;
    /// The shot lands where the sight line met that person.
    void LandOnSighted(HitEntity* owner, Engine::Ray sight, const Engine::RaycastHit& sighted, Engine::Vec3 from);
    void StartResult(Engine::Ray ray, float maxDistance);
    /// What a round that met `hit` did.
    void Judge(HitEntity* owner, Engine::Ray ray, const Engine::RaycastHit& hit);

    CastResult castResult;
    Engine::Vec2 crosshairImagePosition{0};
    Engine::Vec2 ropeAimPosition{0};
    Engine::Vec3 autoAimOffset{0};
    bool started_ = false;
    bool placed_ = false; ///< the crosshair has reached its laid-out rest position
};

} // namespace Game::Character::CharacterController
