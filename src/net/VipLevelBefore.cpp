/*
 * Holds one UserDefault entry per order, which remember writes and take reads and then erases.
 */
#include "net/VipLevelBefore.h"

#include "data/ChessData.h"
#include "platform/engine/system/UserDefault.h"

namespace vip_level_before {
namespace {

constexpr int kUnknown = -1;

std::string keyOf(const std::string& payId) {
    return "vip_level_before_" + payId;
}

}  // namespace

void remember(const std::string& payId) {
    // A stored level of -1 would read back as no entry.
    if (payId.empty() || qvData->vipLv < 0) return;
    // With 3 kept, a repeat call at level 5 still leaves 3.
    if (engine::UserDefault::getInt(keyOf(payId), kUnknown) != kUnknown) return;
    engine::UserDefault::setInt(keyOf(payId), qvData->vipLv);
}

int take(const std::string& payId) {
    const int level = engine::UserDefault::getInt(keyOf(payId), kUnknown);
    if (level != kUnknown) engine::UserDefault::remove(keyOf(payId));
    return level;
}

}  // namespace vip_level_before
