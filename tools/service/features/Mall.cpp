#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

/// The exchange gifts on offer, as a bare list: the newer mall reads the body itself. The same for every account here,
/// and nothing is granted by asking; the claim checks the account.
Reply listExchangeGifts(Call& call) {
    return Reply(table(call, "exchange_gift"));
}

}  // namespace

void addMall(Routes& routes) {
    routes.add("/getGoods_new", listExchangeGifts);
}

}  // namespace service
