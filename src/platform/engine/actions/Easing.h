#pragma once

namespace engine {

/// Data tables store these by number: keep the order.
enum class Ease {
    Linear,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    SineIn,
    SineOut,
    SineInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    CircleIn,
    CircleOut,
    CircleInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::ElasticInOut) + 1;
inline constexpr float kElasticPeriod = 0.3f;

/// Progress at time `t` of 0 to 1. Back and elastic curves overshoot on the way.
float applyEase(Ease ease, float t, float elasticPeriod = kElasticPeriod);

}  // namespace engine
