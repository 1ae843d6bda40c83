#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

/// The exchange gifts open to the account, as a bare list: the newer mall reads the body itself.
Reply listExchangeGifts(Call& call) {
    call.account();
    return Reply(table(call, "exchange_gift"));
}

}  // namespace

void addMall(Routes& routes) {
    routes.add("/getGoods_new", listExchangeGifts);
}

}  // namespace service
