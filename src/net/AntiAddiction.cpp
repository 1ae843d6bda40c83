#include "net/AntiAddiction.h"

#include <json/value.h>

#include <fmt/format.h>

#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/FormPost.h"
#include "ui/common/ComformScreenController.h"

namespace anti_addiction {
namespace {

constexpr int kAllowed = 1;
constexpr double kFenPerYuan = 100;

std::string package() {
    if (gameHallConst && gameHallConst->EnableGameHallMode) return gameHallConst->PackageName;
    return online::packageName();
}

}  // namespace

FormPost canPayForm(int priceFen) {
    FormPost form(settings::url(settings::kAntiAddictionHost, "/addiction_prevention/canPay"), "");
    form.withoutPlayerToken()
        .add("money", fmt::format("{:f}", priceFen / kFenPerYuan))
        .add("account", qvData->addictionAccount)
        .add("package", package())
        .signKq();
    return form;
}

void canPay(int priceFen, std::function<void()> allowed, std::function<void(const std::string& reason)> refused) {
    canPayForm(priceFen).sendWhateverStatus(
        [allowed = std::move(allowed), refused = std::move(refused)](const FormReply& reply) {
            if (!reply.transferred || !reply.parsed || !reply.json.isObject()) return;
            const Json::Value& code = reply.json["code"];
            const Json::Value& reason = reply.json["msg"];
            if (!code.isInt() || !reason.isString()) return;
            if (code.asInt() == kAllowed) {
                if (allowed) allowed();
            } else if (refused) {
                refused(reason.asString());
            }
        });
}

void showRefusal(const std::string& reason) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(reason, {}, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

}  // namespace anti_addiction
