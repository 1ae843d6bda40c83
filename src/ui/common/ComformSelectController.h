#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Node.h"
#include "ui/common/KeyBackDelegate.h"

namespace widgets {
class Widget;
}

/// Asks how many of an item to buy: set it up, then show it. The back key closes it without an answer.
class ComformSelectController : public engine::Node, public KeyBackDelegate {
public:
    enum EventType { CANCEL, CONFIRM };
    enum OperationType { ADD, SUBTRACT };
    using ResultCallback = std::function<void(EventType, int count)>;
    /// The plus or minus button works only when it has one.
    using StepCallback = std::function<void(OperationType)>;

    static ComformSelectController* getInstance();
    bool init() override;

    /// `moneyAfterOne` is what the player has left after buying one.
    void setComformSelectNum(const std::string& text, int itemImageId, int unitPrice, int moneyAfterOne,
                             ResultCallback onResult, StepCallback onAdd, StepCallback onSubtract);
    void show(bool visible);
    bool popView() override;

private:
    int64_t moneyAfter(int count) const { return moneyAfterOne_ - int64_t{count - 1} * unitPrice_; }
    void step(OperationType operation);
    void report(EventType event);
    void setCount(int count);
    void setText(const char* name, const std::string& text);

    engine::Ref<widgets::Widget> root_;
    int count_ = 1, unitPrice_ = 0, moneyAfterOne_ = 0;
    ResultCallback onResult_;
    StepCallback onAdd_, onSubtract_;
};
