#include <fmt/format.h>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

Reply vipInfo(Call& call) {
    const Account& account = call.account();
    const int level = vipLevelOf(call, account);
    return accepted({{"svipLevel", level},
                     {"vipLv", level},
                     {"roleLevel", level},
                     {"payMoney", yuanPaid(account)},
                     {"exVipGift", Json::array()}});
}

/// The first recommended gift of the table, and which of its packs the account has bought.
Reply recommendedGift(Call& call) {
    Account account = call.account();
    const Json gifts = table(call, "dic_newgift");
    Json message{{"giftID", 0}, {"id1Bought", 0}, {"id2Bought", 0}, {"id3Bought", 0}};
    if (!gifts.empty() && gifts[0].is_object()) {
        message["giftID"] = gifts[0].value("giftid", 0);
        const Json packs = gifts[0].value("gift", Json::array());
        for (size_t pack = 0; pack < std::min<size_t>(packs.size(), 3); ++pack) {
            const int goods = packs[pack].is_object() ? packs[pack].value("good_chargeid", 0) : 0;
            message[fmt::format("id{}Bought", pack + 1)] = goods != 0 && purchasesOf(account, goods) > 0 ? 1 : 0;
        }
    }
    return Json{{"status", 0}, {"message", message}};
}

Reply redDots(Call& call) {
    const Json none{{"new_act_task", 0}, {"day_task", 0}, {"act", 0}};
    const Json& dots = heldRecord(call.account(), kRedDots);
    return Json({{"status", 1}, {"dot_status", dots.is_null() ? none : dots}});
}

Reply countMinute(Call& call) {
    Account account = call.account();
    setNumberRecord(account, kMenuMinutes, numberRecordOf(account, kMenuMinutes) + 1);
    return Json{{"status", 1}};
}

}  // namespace

void addMainInterface(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/getusersvipinfo", vipInfo);
    routes.addSigned(RouteKind::GamesOwn, "/getnewgiftinfo", recommendedGift);
    routes.addSigned(RouteKind::GamesOwn, "/getUserRedDots", redDots);
    routes.addSigned(RouteKind::GamesOwn, "/GameTimer", countMinute);
}

}  // namespace service
