#pragma once
// The kinds of damage and of hit effect. Both are stored in authored data by number.

namespace Game {

enum class DamageType { Instant = 0, MeleeHit = 1, Bullet = 2, Explosion = 3, Water = 4, Collision = 5, Energy = 6 };

enum class HitEffectType { Blood = 0, Sparks = 1 };

} // namespace Game
