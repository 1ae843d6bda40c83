#pragma once

#include <functional>

#include "platform/widgets/Widgets.h"

/// Asks how many pieces of a fruit to use. It changes nothing itself, and leaves its parent on either answer.
class BatchUsePopup : public engine::Node, public widgets::EditBoxDelegate {
public:
    static constexpr const char* kName = "batchEatGoodNode";
    /// Gets a count that the player holds.
    using Callback = std::function<void(int count)>;

    static BatchUsePopup* create(int goodId, Callback onConfirm) {
        return engine::create<BatchUsePopup>(goodId, std::move(onConfirm));
    }
    BatchUsePopup(int goodId, Callback onConfirm);

    void editBoxEditingDidBegin(widgets::EditBox* box) override;
    void editBoxTextChanged(widgets::EditBox* box, const std::string& text) override;
    void editBoxReturn(widgets::EditBox* box) override;

private:
    widgets::Widget* part(const char* name) const { return widgets::require<widgets::Widget>(this, name); }
    int owned() const;
    void setCount(int count);
    void bindStepButton(const char* name, int direction);
    void updatelongprogress(int direction);
    void confirm();
    void close();

    int goodId_;
    Callback onConfirm_;
    int count_ = 1;
    int repeats_ = 0;  ///< steps taken since a button was pressed
};
