#pragma once

#include <functional>
#include <string>

#include "core/Lifetime.h"
#include "screens/classic/equipment/rules/GoodsUse.h"

/// The questions and messages of an equipment screen. None of them outlives it.
class EquipmentPrompts {
public:
    void ask(const std::string& question, std::function<void()> onConfirm);
    /// Shows the refusal's text, if it has one.
    void tell(const GoodsUse::Refusal& refusal);
    /// Withdraws an unanswered question.
    void dismiss();

    /// Opens the rename layer, which spends the card itself.
    static void rename(const HistoryActor& general, int cardId);

private:
    Lifetime lifetime_;
    bool asking_ = false;
};
