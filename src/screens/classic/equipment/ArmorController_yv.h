#pragma once

#include "platform/engine/base/Ref.h"
#include "ui/common/KeyBackDelegate.h"

namespace engine {
class Node;
}
class ArmorScreen_yv;
struct FormReply;

/// The door to the equipment screen: `show(true)`, then `addParent`. The screen appears once the service has answered.
class ArmorController_yv final : public KeyBackDelegate {
public:
    static constexpr int kZOrder = 60;

    static ArmorController_yv* getInstance();
    ArmorController_yv();
    ~ArmorController_yv();

    /// Does nothing while the screen has a parent.
    void addParent(engine::Node* parent);
    void show(bool visible);
    void toTrainPage();
    bool popView() override;

private:
    void onMallInfo(const FormReply& reply);
    void close();

    engine::Ref<ArmorScreen_yv> screen_;
};
