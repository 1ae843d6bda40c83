#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

Reply describeBox(Call& call) {
    call.checkSignedCode();
    const Json box = findRow(table(call, "boxes"), "boxID", call.number("boxID"));
    if (box.is_null()) return Json{{"status", 0}, {"message", {{"err_message", "There is no such box."}}}};
    return Json{{"status", 1}, {"message", {{"isotherReward", false}, {"box", box}}}};
}

}  // namespace

void addBoxes(Routes& routes) {
    routes.addSigned("/getBindBoxInfo", describeBox);
    routes.addSigned("/getOptionalBoxInfo", describeBox);
}

}  // namespace service
