/*
 * Holds one integer hash for each animator name the controller uses, so that the strings are
 * hashed once and not at each write. The fields start at zero and get their values together in
 * InitHashes, which has to run before any of them is used. After that the struct is plain data,
 * and copying it copies finished hashes.
 */
#pragma once
// The animator parameters that the animation controller writes, by name hash, computed once at set-up.

#include "engine/animation/Humanoid.h"

namespace Game::Character::CharacterController {

// Every field here is assigned in InitHashes. A new field needs a line there too, or it stays 0
// and names no parameter.
struct AnimatorHashes {
    int Forward = 0, Turn = 0, Crouch = 0, OnGround = 0, Jump = 0, JumpLeg = 0, Strafe = 0, StrafeDir = 0;
    int Sprint = 0, Reset = 0, Die = 0;
    int DoMelee = 0, Melee = 0, MeleeWeaponType = 0, MeleeWeaponAttackSpeed = 0;
    int RangedWeaponType = 0, RangedWeaponShoot = 0, RangedWeaponRecharge = 0;
    int GetInVehicle = 0, GetOutVehicle = 0, JumpOutVehicle = 0, ForceGetVehicle = 0, StartInCar = 0, DeadInCar = 0;
    int VehicleType = 0, CharacterLeftFromVehicle = 0;
    int IsMoving = 0, NearWall = 0, IsOnWater = 0, UseSuperheroLandings = 0, Gliding = 0, IsFlying = 0;
    int ShootRopeFly = 0, ShootRopeDrag = 0, Flying = 0, RopeFail = 0;
    int GroundedSpeedMultiplier = 0, Dash = 0;
    int GunSide = 0;       ///< 0 a long gun at his right shoulder, 1 at his left
    int GroundedState = 0; ///< the base layer's state "Grounded"

    // Running it again gives the same values, since it depends on nothing but the literals. Each
    // literal has to match the animator's own spelling, because a hash of a misspelt name is still
    // a valid integer and nothing here would report it.
    void InitHashes() {
        using Engine::NameHash;
        Forward = NameHash("Forward");
        Turn = NameHash("Turn");
        Crouch = NameHash("Crouch");
        OnGround = NameHash("OnGround");
        Jump = NameHash("Jump");
        JumpLeg = NameHash("JumpLeg");
        Strafe = NameHash("Strafe");
        StrafeDir = NameHash("StrafeDir");
        Sprint = NameHash("Sprint");
        Reset = NameHash("Reset");
        Die = NameHash("Die");
        DoMelee = NameHash("DoMelee");
        Melee = NameHash("Melee");
        MeleeWeaponType = NameHash("MeleeWeaponType");
        MeleeWeaponAttackSpeed = NameHash("MeleeWeaponAttackSpeed");
        RangedWeaponType = NameHash("RangedWeaponType");
        RangedWeaponShoot = NameHash("RangedWeaponShoot");
        RangedWeaponRecharge = NameHash("RangedWeaponRecharge");
        // The four vehicle moves from here on have shorter names in the animator than their
        // fields, so GetInVehicle is hashed from "GetIn".
        GetInVehicle = NameHash("GetIn");
        GetOutVehicle = NameHash("GetOut");
        JumpOutVehicle = NameHash("JumpOut");
        ForceGetVehicle = NameHash("ForceGet");
        StartInCar = NameHash("StartInCar");
        DeadInCar = NameHash("DeadInCar");
        VehicleType = NameHash("VehicleType");
        CharacterLeftFromVehicle = NameHash("CharacterLeftFromVehicle");
        IsMoving = NameHash("IsMoving");
        NearWall = NameHash("NearWall");
        IsOnWater = NameHash("IsOnWater");
        UseSuperheroLandings = NameHash("UseSuperheroLandings");
        Gliding = NameHash("Gliding");
        IsFlying = NameHash("IsFlying");
        ShootRopeFly = NameHash("ShootRopeFly");
        ShootRopeDrag = NameHash("ShootRopeDrag");
        Flying = NameHash("Flying");
        RopeFail = NameHash("RopeFail");
        GroundedSpeedMultiplier = NameHash("GroundedSpeedMultiplier");
        Dash = NameHash("Dash");
        GunSide = NameHash("GunSide");
        // A state's name and not a parameter's, so this hash is for comparing or choosing states.
        GroundedState = NameHash("Grounded");
    }
};

} // namespace Game::Character::CharacterController
