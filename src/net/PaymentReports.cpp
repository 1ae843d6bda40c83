#include "net/PaymentReports.h"

#include <json/value.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "state/HistoryGood.h"
#include "ui/common/GlobalPrompt.h"

namespace payment_reports {
namespace {

constexpr const char* kFile = "payments_to_confirm.json";
constexpr int kAccepted = 1;
constexpr float kSecondsShown = 6;

struct Kept {
    std::string payId;
    int goldId = 0;
    /// The SHA-256 of the token of the account that paid: the report is that account's to make, and the token itself
    /// stays out of the file.
    std::string owner;
};

/// Orders whose report is out, and those whose wait the player has been told of in this run.
std::set<std::string>& underWay() {
    static std::set<std::string> payIds;
    return payIds;
}
std::set<std::string>& told() {
    static std::set<std::string> payIds;
    return payIds;
}

std::string path() {
    return engine::FileUtils::getWritablePath() + kFile;
}

std::string ownerNow() {
    return qvData->playerToken.empty() ? "" : sha256Hex(qvData->playerToken);
}

std::vector<Kept> load() {
    const auto text = engine::FileUtils::readText(path());
    Json::Value kept;
    if (!text) return {};
    if (!js::parse(*text, kept) || !kept.isArray()) {
        engine::log::warn("{} holds no list: the payments it kept wait no more", kFile);
        return {};
    }
    std::vector<Kept> payments;
    for (const Json::Value& entry : kept) {
        Kept payment{js::getString(entry, "payid"), js::getInt(entry, "goldId"), js::getString(entry, "owner")};
        if (!payment.payId.empty()) payments.push_back(std::move(payment));
    }
    return payments;
}

void store(const std::vector<Kept>& payments) {
    Json::Value kept(Json::arrayValue);
    for (const Kept& payment : payments) {
        Json::Value& entry = kept.append(Json::Value());
        entry["payid"] = payment.payId;
        entry["goldId"] = payment.goldId;
        entry["owner"] = payment.owner;
    }
    if (!engine::FileUtils::writeFile(path(), js::dump(kept))) engine::log::warn("cannot write {}", kFile);
}

void keep(const Kept& payment) {
    std::vector<Kept> payments = load();
    if (std::ranges::find(payments, payment.payId, &Kept::payId) != payments.end()) return;
    payments.push_back(payment);
    store(payments);
}

void drop(const std::string& payId) {
    std::vector<Kept> payments = load();
    if (std::erase_if(payments, [&](const Kept& payment) { return payment.payId == payId; }) > 0) store(payments);
}

/// As the shops name them: the pay gift's own name, else the item and its count.
std::string nameOfGoods(int goldId) {
    const QvGoodItem* goods = qvData->gamePay->getGoodCharge()->getGoodItemById(goldId);
    if (!goods) goods = qvData->gamePay->getGoodChargeLimit()->getGoodItemById(goldId);
    if (!goods) return {};
    if (const NewPayGift* offer = qvData->payGifts.row(goods->id); offer && !offer->giftName.empty())
        return offer->giftName;
    return qvData->dicItem.find(goods->goodIndex) ? HistoryGood(goods->goodIndex).GetGoodsName(goods->num) : "";
}

/// A toast, which stands beside whatever else the shop says of the purchase, and long enough to be read.
void tell(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(text, {}, kSecondsShown);
}

void tellWhatArrived(int goldId) {
    const std::string goods = nameOfGoods(goldId);
    tell(goods.empty() ? LL("pay_confirmed_plain") : checkedFormat(LL("pay_confirmed"), goods));
}

/// A payment that was resent, or whose wait the player heard of, is news when it lands; the first report's answer is
/// not, since the screen that took the channel's result has said what was bought.
void post(const Kept& payment, bool resent) {
    if (!underWay().insert(payment.payId).second) return;
    StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::SetClientResult, "Post_Client_Result");
    form.add("qvid", client ? client->getAccountName() : "")
        .add("gamePackage", online::packageName())
        .add("token", qvData->playerToken)
        .add("payid", payment.payId)
        .add("result", StatConfig::kPaySucceeded)
        .sign();
    form.send([payment, resent](const FormReply& reply) {
        underWay().erase(payment.payId);
        // No answer, or a failure of the service itself: the payment is still the service's to credit, later.
        if (!reply.transferred || !reply.parsed) {
            if (told().insert(payment.payId).second) tell(LL("pay_waits_confirmation"));
            return;
        }
        drop(payment.payId);
        const bool waited = told().erase(payment.payId) > 0 || resent;
        if (reply.code() != kAccepted) {
            engine::log::warn("the service refused the payment of order {}: {}", payment.payId, reply.message());
            if (waited) tell(reply.message().empty() ? LL("wangluocuowu") : reply.message());
            return;
        }
        if (qvData->accountBuy) qvData->accountBuy->DeleteFailRecord(payment.payId);
        if (StatConfig* client = StatConfig::getInstance()) client->downloadPayRecoder(qvData->playerToken);
        if (waited) tellWhatArrived(payment.goldId);
    });
}

}  // namespace

void report(const std::string& payId, int goldId) {
    const Kept payment{payId, goldId, ownerNow()};
    keep(payment);
    post(payment, false);
}

void resend() {
    const std::string owner = ownerNow();
    if (owner.empty()) return;
    for (const Kept& payment : load())
        if (payment.owner == owner) post(payment, true);
}

int waiting() {
    return static_cast<int>(load().size());
}

}  // namespace payment_reports
