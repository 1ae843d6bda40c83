#include "net/AntiAddiction.h"

#include <json/value.h>

#include <fmt/format.h>

#include <optional>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/FormPost.h"
#include "ui/common/ComformScreenController.h"

namespace anti_addiction {
namespace {

constexpr int kAllowed = 1;
constexpr double kFenPerYuan = 100;

struct Answer {
    int code = 0;
    std::string reason;
};

std::optional<Answer> read(const Json::Value& reply, Reading reading) {
    if (!reply.isObject()) return std::nullopt;
    const Json::Value& code = reply["code"];
    const Json::Value& reason = reply["msg"];
    switch (reading) {
        case Reading::Strict:
            if (!code.isInt() || !reason.isString()) return std::nullopt;
            return Answer{code.asInt(), reason.asString()};
        case Reading::Converted:
            if (!code.isConvertibleTo(Json::intValue) || !reason.isConvertibleTo(Json::stringValue))
                return std::nullopt;
            return Answer{code.asInt(), reason.asString()};
        case Reading::Loose: return Answer{js::asInt(code), js::asLooseString(reason)};
    }
    return std::nullopt;
}

std::string package() {
    if (gameHallConst && gameHallConst->EnableGameHallMode) return gameHallConst->PackageName;
    return online::packageName();
}

}  // namespace

FormPost canPayForm(int priceFen, const Manner& manner) {
    FormPost form(settings::url(settings::kAntiAddictionHost, "/addiction_prevention/canPay"), "");
    if (!manner.playerToken) form.withoutPlayerToken();
    form.add("money", fmt::format("{:f}", priceFen / kFenPerYuan))
        .add("account", qvData->addictionAccount)
        .add("package", package())
        .signKq();
    return form;
}

void canPay(int priceFen, const Manner& manner, std::function<void()> allowed,
            std::function<void(const std::string& reason)> refused) {
    canPayForm(priceFen, manner)
        .sendWhateverStatus([reading = manner.reading, allowed = std::move(allowed),
                             refused = std::move(refused)](const FormReply& reply) {
            // A check that brought no answer that the shop reads is told as every request's, in the network's words;
            // the service's refusal without words of its own, as a purchase not allowed now.
            const std::optional<Answer> answer =
                reply.transferred && reply.parsed ? read(reply.json, reading) : std::nullopt;
            if (!answer) return online::sayRefused(reply, LL("pay_not_allowed"));
            if (answer->code == kAllowed) {
                if (allowed) allowed();
            } else if (refused) {
                // A refusal whose "msg" is empty is told in the service's words elsewhere in it, else as a purchase
                // not allowed now, never in an empty dialog.
                const std::string elsewhere = online::reasonOf(reply.json);
                refused(!answer->reason.empty() ? answer->reason
                        : !elsewhere.empty()    ? elsewhere
                                                : LL("pay_not_allowed"));
            }
        });
}

void showRefusal(const std::string& reason) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(reason, {}, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

}  // namespace anti_addiction
