#pragma once

#include "platform/engine/scene/Layer.h"
#include "ui/common/KeyBackDelegate.h"

/// The free-reward layer. It has no content in this edition.
class FreeRController final : public KeyBackDelegate {
public:
    static FreeRController* getInstance();

    void addParent(engine::Node* parent);
    void show(bool visible);
    bool popView() override;

private:
    engine::Ref<engine::Layer> view_{engine::Layer::create()};
};
