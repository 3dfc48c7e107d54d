#include "devtool/StreetDriver.h"

#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/traffic/RoadMap.h"

#include <cmath>
#include <vector>

namespace DevTool {

namespace {
constexpr float TownSpeed = 40;    ///< km/h the driver keeps to on the straight
constexpr float TurnSpeed = 15;    ///< km/h through a turn
constexpr float TurnError = 20;    ///< degrees of heading error that make a turn
constexpr float SteerDeadZone = 4; ///< degrees of heading error left alone
constexpr float PointReached = 9;  ///< metres from a road point at which the next one is aimed for
constexpr float TurnProgress = 10; ///< degrees a turning car comes round within TurnStall, or it is wedged
constexpr float TurnStall = 3;     ///< seconds
} // namespace

StreetDriver::StreetDriver(Engine::Runtime& runtime, const Game::RoadMap& map, int start, uint64_t seed)
    : runtime_(runtime), map_(map), random_(seed), from_(start), to_(Next(start, -1)) {}

void StreetDriver::Steer(const Engine::Transform& car, float speed) {
    if (to_ < 0) return;
    Engine::Vec3 target = map_[to_].Point;
    Engine::Vec3 flat = target - car.Position();
    flat.y = 0;
    if (glm::length(flat) < PointReached) {
        int next = Next(to_, from_);
        from_ = to_;
        to_ = next;
        return;
    }
    Engine::Vec3 forward = car.Forward();
    // Positive: the point lies to the right of the bonnet.
    float error = std::atan2(glm::cross(forward, flat).y, glm::dot(forward, flat)) * Engine::Math::Rad2Deg;
    // A point behind: keep turning the way already chosen rather than swap sides at every frame.
    if (std::abs(error) > 150 && (a_ || d_)) error = a_ ? -std::abs(error) : std::abs(error);
    // Stuck against something with the throttle open: back off for a moment, steering the other way.
    stuck_ = w_ && std::abs(speed) < 2 ? stuck_ + Engine::Time::FixedStep : 0;
    if (stuck_ > 2) reversing_ = 1.5f;
    // Turning with its nose against a car that gives way sideways, it moves on but never comes round: it shoved
    // a taxi across the beach into the sea. It backs off as when stuck.
    const float heading = std::atan2(forward.x, forward.z) * Engine::Math::Rad2Deg;
    if (w_ && std::abs(error) > TurnError && reversing_ <= 0) {
        if (wedged_ == 0) wedgedHeading_ = heading;
        wedged_ += Engine::Time::FixedStep;
        if (std::abs(std::remainder(heading - wedgedHeading_, 360.0f)) > TurnProgress) wedged_ = 0;
        if (wedged_ > TurnStall) reversing_ = 1.5f, wedged_ = 0;
    } else {
        wedged_ = 0;
    }
    if (reversing_ > 0) {
        reversing_ -= Engine::Time::FixedStep;
        Set("W", false);
        Set("S", reversing_ > 0);
        Set("A", error >= 0);
        Set("D", error < 0);
        return;
    }
    float wanted = std::abs(error) > TurnError ? TurnSpeed : TownSpeed;
    Set("W", speed < wanted);
    Set("S", speed > wanted + 8);
    Set("A", error < -SteerDeadZone);
    Set("D", error > SteerDeadZone);
}

void StreetDriver::Release() {
    for (const char* key : {"W", "S", "A", "D"}) Set(key, false);
}

int StreetDriver::Next(int at, int cameFrom) {
    const auto& links = map_[at].links;
    std::vector<int> ways;
    for (const auto& link : links)
        if (link.index != cameFrom) ways.push_back(link.index);
    if (ways.empty())
        for (const auto& link : links) ways.push_back(link.index);
    if (ways.empty()) return -1;
    return ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(random_)];
}

void StreetDriver::Set(const char* key, bool down) {
    bool& held = key[0] == 'W' ? w_ : key[0] == 'S' ? s_ : key[0] == 'A' ? a_ : d_;
    if (held == down) return;
    held = down;
    runtime_.Events().Push(Engine::PlatformEvent::KeyEvent(key, down));
}

} // namespace DevTool
