#pragma once

#include <string>

#include <json/value.h>

/// The rules of a credits (ji fen) exchange that the mall and the activity screen share.
namespace credits {

/// How a screen reads the goods of an exchange's conditions.
struct ConditionRules {
    /// Goods 20000 to 29999 are named by the pay catalogue.
    bool namesChargeGoods = false;
    /// A goods that no mall row names still counts when bought; else it is passed over.
    bool countsUnnamed = false;
};

/// The player's count of a credits item; 0 when none is known.
int held(int goodsId);

/// Whether the player's purchases meet the entry's "condition1" (at least "conditionNum" of them bought) and
/// "condition2" (none of them bought). When not, `reason` names the goods that the player lacks or holds.
bool preconditionsHold(const Json::Value& entry, std::string& reason, ConditionRules rules);

}  // namespace credits
