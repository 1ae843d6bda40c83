#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

Reply vipInfo(Call& call) {
    const Json& account = call.account();
    const int level = account.value("vipLevel", 0);
    return accepted({{"svipLevel", level},
                     {"vipLv", level},
                     {"roleLevel", level},
                     {"payMoney", account.value("payMoney", 0)},
                     {"exVipGift", Json::array()}});
}

Reply recommendedGift(Call& call) {
    const Json none{{"giftID", 0}, {"id1Bought", 0}, {"id2Bought", 0}, {"id3Bought", 0}};
    return Json{{"status", 0}, {"message", call.account().value("newGift", none)}};
}

Reply redDots(Call& call) {
    const Json none{{"new_act_task", 0}, {"day_task", 0}, {"act", 0}};
    return Json({{"status", 1}, {"dot_status", call.account().value("redDots", none)}});
}

Reply countMinute(Call& call) {
    Json& account = call.account();
    account["menuMinutes"] = account.value("menuMinutes", 0) + 1;
    return Json{{"status", 1}};
}

}  // namespace

void addMainInterface(Routes& routes) {
    routes.add("/getusersvipinfo", vipInfo);
    routes.addSigned("/getnewgiftinfo", recommendedGift);
    routes.addSigned("/getUserRedDots", redDots);
    routes.addSigned("/GameTimer", countMinute);
}

}  // namespace service
