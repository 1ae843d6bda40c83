#pragma once

#include <string>

#include "platform/engine/base/Ref.h"
#include "ui/common/KeyBackDelegate.h"
#include "ui/events/BigMapController.h"

class BigMapViewImplement;

class BigMapControllerImplement : public BigMapController, public KeyBackDelegate {
public:
    bool init();

    void addParent(engine::Node* parent) override;
    void show(bool visible) override;
    void layerFollowActor() override;
    void getNextScene() override;
    /// The back key passes by to the screens under the map.
    bool popView() override { return false; }

    /// The last city of the table that holds the next stage, after the next stage has moved on to the furthest open
    /// one; empty when none holds it.
    std::string getNextCityName();

    BigMapViewImplement* getView() const { return view; }

private:
    engine::Ref<BigMapViewImplement> view;
    bool addedToParent = false;
};
