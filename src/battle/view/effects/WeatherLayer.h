#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Node.h"

/// The weather's particles and gloom above the battle map, for as long as it lives. A weather without a particle file
/// shows nothing.
class WeatherLayer {
public:
    static constexpr const char* kNodeName = "weather";

    explicit WeatherLayer(int weather);
    ~WeatherLayer();
    WeatherLayer(const WeatherLayer&) = delete;
    WeatherLayer& operator=(const WeatherLayer&) = delete;

private:
    engine::Ref<engine::Node> root;
};
