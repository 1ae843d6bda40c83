#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Layer.h"

/// The big map as its controller sees it.
class BigMapView : public engine::Layer {
public:
    static BigMapView* create();

    virtual void show(bool visible) = 0;
    virtual void layerFollowActor() = 0;
    virtual void showNextScene(const std::string& cityName) = 0;
    /// Stands the next stage's enemy on that city.
    virtual void showEnemy(const std::string& cityName) = 0;

    /// How the view closes itself: through its controller.
    std::function<void(bool)> showCallback;
};
