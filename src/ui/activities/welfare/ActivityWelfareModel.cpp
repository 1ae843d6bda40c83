/*
 * Fetches the welfare activities, turns the reply into shared records and posts an event once the
 * full list has been handled. A claimed reward and a completed fund purchase both end in that same
 * full request, so the state on show comes from the service and is not patched locally. Replies
 * replace the stored maps as a whole.
 */
#include "ui/activities/welfare/ActivityWelfareModel.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "app/ScreenResponse.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/OwedReceipts.h"
#include "net/PayResults.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "ui/activities/MoneyPurchase.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kSucceeded = 1;
constexpr int kOneReward = 1;
constexpr const char* kRefreshed = "AcFund_refresh";

Json::Value readReply(const nlohmann::json& raw) {
    // The body is written out as text and parsed again to get from one JSON library to the other.
    // A failed parse gives a null value, which the callers see as empty and treat like a refusal.
    Json::Value reply;
    if (!js::parse(js::dump(raw), reply)) reply = Json::Value();
    return reply;
}

}  // namespace

ActivityWelfareModel* ActivityWelfareModel::getInstance() {
    // The initialiser runs on the first call and not again, so the maps are reset and the payment
    // hook is set before any caller holds the model.
    static ActivityWelfareModel* instance = [] {
        ActivityWelfareModel* made = &engine::immortal<ActivityWelfareModel>();
        made->init();
        // A fund's payment result reaches the model even when the centre has closed.
        payResultHooks().activityWelfare = [made](const ScreenResponse& result) { made->onPayResult(result); };
        return made;
    }();
    return instance;
}

bool ActivityWelfareModel::init() {
    acDataMap.clear();
    acFundList.clear();
    acFundData.clear();
    isClick = false;
    aid = 0;
    return true;
}

void ActivityWelfareModel::getAcDataNetwork() {
    // A fund paid while the service could not be reached is reported again first: the list then shows it bought, and
    // does not offer it for a second payment.
    payment_reports::resend([this] {
        HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetActivityWelfare), nlohmann::json::object(),
                                                [this](const ServiceReply& reply) { onAcDataReply(reply, true); });
    });
}

void ActivityWelfareModel::getAcDataItemNetwork(int activity) {
    // Shares the handler of the full list but posts no refresh event, so a page that waits for the
    // event is not told of this reply.
    HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetActivityWelfareItemStatu), {{"aid", activity}},
                                            [this](const ServiceReply& reply) { onAcDataReply(reply, false); });
}

void ActivityWelfareModel::onAcDataReply(const ServiceReply& raw, bool announces) {
    const Json::Value reply = readReply(raw.body());
    // Without a network, or refused, the fund page would stand empty without a word.
    if (raw.code() != kSucceeded || reply.empty()) return online::sayRefused(raw);
    const Json::Value& activities = js::member(js::member(js::member(reply, "message"), "activity"), "activityObj");
    // An empty or missing list keeps the records of the last load. The event still goes out after
    // a full request, and the page then draws from those.
    if (js::size(activities) > 0) setAcData(activities);
    if (announces) online::postUiEvent(kRefreshed);
}

void ActivityWelfareModel::getAcDataRewardNetwork(int activity, int fund, int level) {
    // Marks a claim as under way, for callers that ask getIsClick; this method does not test the
    // flag itself. The reply lowers it before looking at the result, so a refused claim does not
    // leave it raised.
    isClick = true;
    const auto onReply = [this](const ServiceReply& raw) {
        isClick = false;
        const Json::Value reply = readReply(raw.body());
        if (raw.code() != kSucceeded || reply.empty()) return online::sayRefused(raw);
        // Counts are added up, so a gid granted twice, with 2 and 3, is shown and fetched as 5.
        std::map<int, int> goods;
        for (const Json::Value& granted : js::getArray(js::member(js::member(reply, "message"), "activity"), "goods"))
            goods[js::getInt(granted, "gid")] += js::getInt(granted, "num");
        CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(goods, {});
        // The service owes the mall's goods until their receipts fetch them, kept until their answers come.
        owed_receipts::fetchPieces(goods);
        StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
        // The full request rather than the one for a single activity, because its event makes the
        // page show the day as claimed.
        getAcDataNetwork();
    };
    // The form text repeats the four values of the JSON body: activity 3, fund 12 and day 2 give
    // "&aid=3&gid=12&rid=2&num=1". A value changed in one has to be changed in the other.
    HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::GetActivityWelfareReward),
        {{"aid", activity}, {"gid", fund}, {"rid", level}, {"num", kOneReward}}, onReply,
        fmt::format("&aid={}&gid={}&rid={}&num={}", activity, fund, level, kOneReward));
}

void ActivityWelfareModel::startPay(const QvGoodCharge::QvGoodItem* item, int activity, int fundKey,
                                    const std::string& name) {
    // Without a catalogue item no order starts, and the player gets no message from here.
    if (!item) return;
    money_purchase::buy({.buyer = money_purchase::Buyer::WelfareFund,
                         .goldId = item->id,
                         .activity = activity,
                         .fund = fundKey,
                         .goods = name});
}

void ActivityWelfareModel::onPayResult(const ScreenResponse& response) {
    if (money_purchase::complete(money_purchase::Buyer::WelfareFund, response, "基金购买成功")) getAcDataNetwork();
}

void ActivityWelfareModel::setAcData(const Json::Value& activities) {
    acDataMap.clear();
    acFundList.clear();
    for (const Json::Value& element : activities) {
        auto record = std::make_shared<AcData>();
        record->loadJsonData(element);
        // A later element with the same aid replaces the earlier one; one without an aid is filed
        // under 0.
        acDataMap[record->aid] = record;
        if (record->type != AcData::kFundActivity) continue;
        // acFundData serves as the buffer for one activity: it is refilled here, copied into the
        // list, and after the loop holds the funds of the last fund activity.
        setAcFundData(js::member(element, "goods"));
        acFundList[record->aid] = acFundData;
    }
}

void ActivityWelfareModel::setAcFundData(const Json::Value& goods) {
    acFundData.clear();
    if (!goods.isObject()) return;
    std::vector<std::string> names = goods.getMemberNames();
    // The map orders funds by number anyway, so the sort decides just which of two equal numbers
    // wins: "07" comes before "7", and the record of "7" stays as fund 7.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // A fund is numbered by its name; one that is no number has none.
        int number = 0;
        // The whole name has to be a number that fits an int: "12" gives 12, while "12a", an empty
        // name and an overflowing one are skipped.
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
        if (error != std::errc() || end != name.data() + name.size()) continue;
        auto record = std::make_shared<AcFundData>();
        record->loadJsonData(goods[name]);
        acFundData[number] = record;
    }
}
