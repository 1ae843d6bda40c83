/*
 * Talks to the service over HTTP as the logged-in game would, taking the account name and token
 * from the game's globals at each request. `hold` creates and records an order, and `pay` settles
 * it by the id that `hold` gave. Both go through `form`, while `signedPost` covers the requests
 * with a JSON body.
 */
#include "support/SecondDevice.h"

#include <fmt/format.h>

#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"

namespace support {
namespace {

// No answer gives a null value, and a body that is not JSON gives a discarded one instead of an
// exception.
nlohmann::json parsed(const httplib::Result& result) {
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

}  // namespace

// `goods` is appended as it stands, so it has to bring its own leading "&".
std::string SecondDevice::hold(int price, const std::string& charge, const std::string& goods) {
    const std::string payId = form("/createpay", fmt::format("&paymoney={}&paytype=qdpay", price)).value("payid", "");
    const nlohmann::json recorded = form(
        "/recordpayinfo2017", fmt::format("&payid={}&chargeID={}&price={}&paytype=1{}", payId, charge, price, goods));
    return recorded.value("code", 0) == 1 ? payId : "";
}

bool SecondDevice::pay(const std::string& payId) {
    return form("/setClentResult", "&payid=" + payId).value("code", 0) == 1;
}

// The code is computed over `text` alone, without the field before it, and the same string goes
// into the body. The order of its fields therefore counts: `fields` has to follow the token and
// start with "&".
nlohmann::json SecondDevice::form(const std::string& path, const std::string& fields) {
    const std::string text =
        fmt::format("qvid={}&gameToken={}{}", StatConfig::getInstance()->getAccountName(), qvData->playerToken, fields);
    return parsed(client_.Post(
        path, "playerToken=verify&" + text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
        "application/x-www-form-urlencoded"));
}

nlohmann::json SecondDevice::signedPost(const std::string& path, const nlohmann::json& fields) {
    // Serialized once, so that the bytes signed are exactly the bytes sent.
    const std::string body = fields.dump(), token = qvData->playerToken;
    const std::string signature = service::sha256(path + token + body + service::gameSecrets().signing);
    return parsed(client_.Post(path, {{"token", token}, {"signature", signature}}, body, "application/json"));
}

}  // namespace support
