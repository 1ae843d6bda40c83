/*
 * Turns linear progress into eased progress. applyEase splits the enumerator into a family and a
 * direction, evaluates the accelerating curve of that family and mirrors it for the other two
 * directions. The split is plain arithmetic, so Family and Direction must follow the order in
 * which Ease lists its values.
 */
#include "platform/engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Each family is its accelerating curve; the other two are made of that by mirroring.
enum class Family { Expo, Sine, Bounce, Back, Quad, Quart, Quint, Circle, Cubic, Elastic };
enum class Direction { In, Out, InOut };
constexpr int kDirections = 3;

/// A ball dropped at time 0 that keeps a quarter of its height with every bounce and rests at time 1.
float droppedBall(float t) {
    constexpr float kFallsInAll = 2.75f;
    // The ball starts at the top of a flight, hence the 1. At t = 1 time is 3.75; taking off
    // flights of 2, 1 and 0.5 leaves 0.25, the whole length of the last flight, so the height is
    // 0.
    float time = t * kFallsInAll + 1;
    float halfFlight = 1;
    while (time > 2 * halfFlight && halfFlight > 0.125f) {
        time -= 2 * halfFlight;
        halfFlight /= 2;
    }
    return time * (2 * halfFlight - time);
}

float accelerate(Family family, Direction direction, float t, float period) {
    constexpr float kOvershoot = 1.70158f;  // ten percent
    constexpr float kTwoSidedOvershoot = kOvershoot * 1.525f;
    switch (family) {
        case Family::Expo: return std::exp2(10 * (t - 1));
        case Family::Sine: return 1 - std::cos(t * kPi / 2);
        case Family::Bounce: return droppedBall(1 - t);
        case Family::Back:
            return t * t * (t + (direction == Direction::InOut ? kTwoSidedOvershoot : kOvershoot) * (t - 1));
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        case Family::Circle: return 1 - std::sqrt(1 - t * t);
        case Family::Elastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / period);
    }
    return t;
}

}  // namespace

float applyEase(Ease ease, float t, float elasticPeriod) {
    // Expo gives 2^-10 rather than 0 at t = 0, so both ends are pinned here.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // QuadInOut is 15 and ExpoIn 1, so the index is 14: 14 / 3 = 4 is Quad, and 14 % 3 = 2 is
    // InOut.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::ExpoIn);
    if (index < 0 || ease > Ease::ElasticInOut) return t;

    const auto direction = static_cast<Direction>(index % kDirections);
    const auto curve = [&](float x) {
        return accelerate(static_cast<Family>(index / kDirections), direction, x,
                          elasticPeriod > 0 ? elasticPeriod : kElasticPeriod);
    };
    if (direction == Direction::In) return curve(t);
    if (direction == Direction::Out) return 1 - curve(1 - t);
    return t < 0.5f ? curve(2 * t) / 2 : 1 - curve(2 - 2 * t) / 2;
}

}  // namespace engine
