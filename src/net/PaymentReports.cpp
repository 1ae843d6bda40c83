#include "net/PaymentReports.h"

#include <fmt/ranges.h>
#include <json/value.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/KeptList.h"
#include "net/LoginRefusal.h"
#include "net/StatConfig.h"
#include "net/VipLevelBefore.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "state/HistoryGood.h"
#include "ui/common/DamagedFileNotice.h"
#include "ui/common/GlobalPrompt.h"

namespace payment_reports {
namespace {

constexpr const char* kReportTag = "Post_Client_Result";
constexpr float kSecondsShown = 6;
/// Set while the orders open at the time of a damaged file have not been asked about.
constexpr const char* kDamagedKey = "payments_to_confirm_damaged";

/// A payment of the account that paid, by its owner's digest.
struct Kept {
    static constexpr KeptListId kList = KeptListId::Payments;
    std::string payId;
    int goldId = 0;
    std::string owner;
    /// What the player paid for, as the payment named it; an older game kept none.
    std::string goods;

    void fields(auto& f) {
        f("payid", payId);
        f("goldId", goldId);
        f("owner", owner);
        f.ifSet("goods", goods);
    }
    bool sound() const { return !payId.empty(); }
    /// A damaged file takes with it what the device knew of its payments: the orders that the purchase ledger still
    /// holds open are asked about once the service can be reached.
    static void afterSetAside() { engine::UserDefault::setBool(kDamagedKey, true); }
};

const char* const kFile = kept_list::nameOf(Kept::kList).file;

/// Orders whose report is out, each with what waits for its answer; and those whose wait the player has been told of
/// in this run.
/// What this run knows of its reports, by the payment's id.
struct Reports {
    std::map<std::string, std::vector<std::function<void(Outcome)>>> underWay;
    bool askingAboutOpenOrders = false;
    /// The orders left open that the service has answered for in this run: one it does not list is asked about again
    /// at the next start, not before every shop of this one.
    std::set<std::string> askedAbout;
    std::set<std::string> told;
    /// Set while a report of this run found no service, and its payment waits for the service to answer again.
    bool unreached = false;
};

Reports& reports() {
    return engine::immortal<Reports>();
}
std::map<std::string, std::vector<std::function<void(Outcome)>>>& underWay() {
    return reports().underWay;
}
bool& askingAboutOpenOrders() {
    return reports().askingAboutOpenOrders;
}
std::set<std::string>& askedAbout() {
    return reports().askedAbout;
}
std::set<std::string>& told() {
    return reports().told;
}
bool& reportUnreached() {
    return reports().unreached;
}

using Payments = kept_list::Entries<Kept>;

Payments load() {
    return kept_list::load<Kept>();
}

void store(const Payments& payments) {
    kept_list::store(payments);
}

void keep(const Kept& payment) {
    Payments payments = load();
    if (std::ranges::find(payments, payment.payId, &Kept::payId) != payments.end()) return;
    payments.add(payment);
    store(payments);
}

void drop(const std::string& payId) {
    Payments payments = load();
    if (payments.letGo([&](const Kept& payment) { return payment.payId == payId; }) > 0) store(payments);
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

/// Whether the goods are a limited gift, which only its own Claim among the limited gifts brings, never Collect All.
bool isLimitedGift(int goldId) {
    return qvData->gamePay && qvData->gamePay->getGoodChargeLimit()->getGoodItemById(goldId);
}

/// Where the goods of a payment are once the purchase ledger counts it: a limited gift that the playthrough has not
/// received waits for its own Claim, as at a start after the run that bought it; one that the shop put in the bag as
/// the channel's result came, in the run that bought it, is there already and shows no Claim.
const char* wordOfArrival(int goldId) {
    if (!isLimitedGift(goldId)) return "pay_confirmed";
    return KQDa::getGoodsReceiveNum(goldId) > 0 ? "pay_confirmed_limited" : "pay_confirmed_in_bag";
}

/// Names what the player paid for as the payment named it, which the shop knew as he bought: a month card or a pouch
/// is sold under the goods row of its charge, whose own item would name it otherwise, and a later start confirms it
/// before the pay gifts' names are read. Says where the goods are.
void tellWhatArrived(const Kept& payment) {
    const std::string goods = !payment.goods.empty() ? payment.goods : nameOfGoods(payment.goldId);
    if (goods.empty()) return tell(LL("pay_confirmed_plain"));
    tell(checkedFormat(LL(wordOfArrival(payment.goldId)), goods));
}

/// A payment that was resent, or whose wait the player heard of, is news when it lands; the first report's answer is
/// not, since the screen that took the channel's result has said what was bought. A refusal is always news: nothing
/// else tells the player that the order was not credited, nor what to keep if money moved for it.
Outcome settle(const Kept& payment, bool resent, const FormReply& reply) {
    if (reply.status() == HttpManager::kLoggedInElsewhere) {
        online::showAndQuit(LL("yididenglu"));
        return Outcome::Unreached;
    }
    // A reply to drop leaves the payment kept, for the next report.
    if (reply.status() == HttpManager::kSilent) return Outcome::Unreached;
    // No last word of the service on it, as no answer, or a refusal that it did not mark final, such as a busy
    // service's: the payment is still the service's to credit, and goes again once it answers.
    const kept_list::Word word = kept_list::wordOn(reply);
    if (word == kept_list::Word::None) {
        if (reply.transferred)
            engine::log::warn("the report of order {} had no last word of the service: {}", payment.payId,
                              reply.message());
        reportUnreached() = true;
        if (told().insert(payment.payId).second) online::sayUnreachableAs(LL("pay_waits_confirmation"), kSecondsShown);
        return Outcome::Unreached;
    }
    drop(payment.payId);
    const bool waited = told().erase(payment.payId) > 0 || resent;
    const int before = vip_level_before::take(payment.payId);
    if (word == kept_list::Word::FinalNo) {
        engine::log::warn("the service refused the payment of order {}: {}", payment.payId, reply.message());
        const std::string reason = online::refusalWords(reply, LL("pay_refused_no_reason"));
        tell(checkedFormat(LL("pay_refused"), payment.payId, reason));
        return Outcome::Refused;
    }
    if (qvData->accountBuy) qvData->accountBuy->DeleteFailRecord(payment.payId);
    // Where a limited gift is, in the bag or waiting for its Claim, is told once the ledger counts the payment, as the
    // service's record has it; other goods at once.
    const bool toldByTheLedger = waited && isLimitedGift(payment.goldId);
    if (StatConfig* client = StatConfig::getInstance())
        client->downloadPayRecoder(qvData->playerToken, [payment, toldByTheLedger](const FormReply&, bool) {
            if (toldByTheLedger) tellWhatArrived(payment);
        });
    if (waited && !toldByTheLedger) tellWhatArrived(payment);
    // The VIP level follows the yuan paid, which the service has just counted: every screen that keeps goods for a
    // level reads the new one, and the VIP screen says it.
    MenuBarView_yv::getUsersVipInfo(false, {}, before);
    return Outcome::Credited;
}

/// A payment whose report is out already is not reported twice: what waits for it hears that report's answer.
void post(const Kept& payment, bool resent, std::function<void(Outcome)> answered = {}) {
    const auto [out, first] = underWay().try_emplace(payment.payId);
    if (answered) out->second.push_back(std::move(answered));
    if (!first) return;
    StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::SetClientResult, kReportTag);
    form.add("qvid", client ? client->getAccountName() : "")
        .add("gamePackage", online::packageName())
        .add("token", qvData->playerToken)
        .add("payid", payment.payId)
        .add("result", StatConfig::kPaySucceeded)
        .sign();
    // The purchase under way waits for this answer: the wait shows, and the shop takes no second Buy meanwhile.
    if (!resent) form.withSpinner();
    form.sendWhateverStatus([payment, resent](const FormReply& reply) {
        auto waiting = underWay().extract(payment.payId);
        const Outcome outcome = settle(payment, resent, reply);
        if (waiting)
            for (const auto& answered : waiting.mapped()) answered(outcome);
    });
}

/// Once: each file of the device's record of payments that was damaged, by its name, and what the player can do.
void tellOfDamage(const std::string& text) {
    // The list named its file as it found it damaged: what the service then said of the open orders is news.
    if (engine::UserDefault::getBool(kDamagedKey) && text != LL("pay_record_damaged")) tellOfDamagedFile(kFile, text);
    if (QvAccountBuy::failRecordsDamaged()) tellOfDamagedFile(QvAccountBuy::kFailRecordFile, text);
    engine::UserDefault::setBool(kDamagedKey, false);
    QvAccountBuy::failRecordDamageTold();
}

/// Of the orders that an earlier run left open, those the service has as paid are settled, and the player hears the
/// numbers of those that it has unpaid, which then leave the ledger: nothing was bought with them, and each is
/// cancelled at the service, as the player's Cancel would, so that it holds no limit of its goods. An order whose
/// payment is kept is not asked about: its report settles it, and says what it brought.
/// After a damaged record of payments, once, it is the orders that the ledger still holds open that are asked about,
/// whose payments nothing on the device can confirm any more, and with none to name, as when the ledger's own file
/// was damaged too, he hears that the record was damaged: the service knows an order only by the number that the
/// record kept.
void askAboutOpenOrders() {
    if (!qvData->accountBuy || askingAboutOpenOrders()) return;
    const bool reportsLost = engine::UserDefault::getBool(kDamagedKey);
    const bool damaged = reportsLost || QvAccountBuy::failRecordsDamaged();
    if (damaged && (!reportsLost || qvData->accountBuy->GetFailRecordSize() == 0))
        return tellOfDamage(LL("pay_record_damaged"));
    Json::Value listed, open(Json::arrayValue);
    js::parse(damaged ? qvData->accountBuy->GetFailRecordString() : qvData->accountBuy->ordersLeftOpen(), listed);
    std::set<std::string> kept;
    for (const Kept& payment : load()) kept.insert(payment.payId);
    for (const Json::Value& order : listed) {
        const std::string payId = js::getString(order, "payid");
        if (!kept.contains(payId) && (damaged || !askedAbout().contains(payId))) open.append(order);
    }
    if (js::size(open) == 0) {
        if (damaged) tellOfDamage(LL("pay_record_damaged"));
        return;
    }
    StatConfig* client = StatConfig::getInstance();
    if (!client) return;
    askingAboutOpenOrders() = true;
    client->getPayBuyid(js::dump(open), [open, damaged](const FormReply& reply) {
        askingAboutOpenOrders() = false;
        if (kept_list::wordOn(reply) != kept_list::Word::Yes) return;
        // Only an order that the service names with its word on it, paid or not, is settled by the answer.
        std::set<std::string> paid, unpaid;
        for (const Json::Value& order : js::getArray(reply.json, "list"))
            if (const Json::Value& word = js::member(order, "paid"); word.isBool())
                (word.asBool() ? paid : unpaid).insert(js::getString(order, "payid"));
        // An order that the service does not list is none of this account's, or one that it no longer keeps: it
        // stays for a later start, unless the damage leaves nothing else to confirm it by.
        std::vector<std::string> unconfirmed;
        int levelBefore = -1;
        for (const Json::Value& order : open) {
            const std::string payId = js::getString(order, "payid");
            askedAbout().insert(payId);
            if (paid.contains(payId) || unpaid.contains(payId))
                if (const int level = vip_level_before::take(payId); level >= 0 && paid.contains(payId))
                    levelBefore = levelBefore < 0 ? level : std::min(levelBefore, level);
            if (paid.contains(payId)) qvData->accountBuy->DeleteFailRecord(payId);
            if (!damaged && unpaid.contains(payId)) {
                qvData->accountBuy->DeleteFailRecord(payId);
                StatConfig::getInstance()->reportCancelled(payId);
            }
            if (!payId.empty() && !paid.contains(payId) && (damaged || unpaid.contains(payId)))
                unconfirmed.push_back(payId);
        }
        if (!paid.empty()) StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
        // A payment confirmed here tells the VIP level that it raised, as one whose report the service answered does.
        if (levelBefore >= 0) MenuBarView_yv::getUsersVipInfo(false, {}, levelBefore);
        const std::string numbers = fmt::format("{}", fmt::join(unconfirmed, ", "));
        if (damaged)
            tellOfDamage(unconfirmed.empty() ? LL("pay_record_damaged")
                                             : checkedFormat(LL("pay_unconfirmed"), numbers));
        else if (!unconfirmed.empty())
            tell(checkedFormat(LL("pay_order_unpaid"), numbers));
    });
}

/// Reports again every kept payment of the account that is logged in; `done` runs once each report has its answer,
/// or has found no service, and at once when none is kept.
void reportKept(const std::string& owner, std::function<void()> done) {
    std::vector<Kept> mine;
    if (!owner.empty())
        for (const Kept& payment : load())
            if (payment.owner == owner) mine.push_back(payment);
    if (mine.empty()) {
        if (done) done();
        return;
    }
    auto left = std::make_shared<size_t>(mine.size());
    const auto one = [left, done](Outcome) {
        if (--*left == 0 && done) done();
    };
    const auto postAll = [mine, one] {
        for (const Kept& payment : mine) post(payment, true, one);
    };
    // A payment confirmed late tells the VIP level that it raised as one confirmed at once does, against the level
    // before the service counted it, which a new run knows only once the service has said it.
    if (qvData->vipLv < 0)
        MenuBarView_yv::getUsersVipInfo(false, postAll);
    else
        postAll();
}

/// An answer of the service itself, whole: a success that the service gave. A refusal is none; nor is a page of a
/// portal or of an error, which is only looked at, so that the request's own reader is the one that tells of it.
bool answeredWhole(const engine::HttpResponse& answer) {
    const size_t first = answer.body.find_first_not_of(" \t\r\n");
    return answer.succeeded() && first != std::string::npos && answer.body[first] == '{' &&
           online::answeredByTheService(answer);
}

}  // namespace

void report(const std::string& payId, int goldId, const std::string& goods, std::function<void(Outcome)> answered) {
    const Kept payment{payId, goldId, kept_list::ownerNow(), goods};
    vip_level_before::remember(payId);
    keep(payment);
    post(payment, false, std::move(answered));
}

void resend(std::function<void()> answered) {
    const std::string owner = kept_list::ownerNow();
    // What is kept is sent before what is open is asked about, so that an order has one word: its report's.
    reportKept(owner, [answered, asks = !owner.empty()] {
        if (asks) askAboutOpenOrders();
        if (answered) answered();
    });
}

void serviceAnswered(const engine::HttpResponse& answer) {
    // The reports' own answers are settled by their reports, and a report that is refused again waits for another
    // call, so that no report follows from its own.
    if (!reportUnreached() || answer.request.tag == kReportTag || !answeredWhole(answer)) return;
    const std::string owner = kept_list::ownerNow();
    if (owner.empty()) return;
    reportUnreached() = false;
    reportKept(owner, {});
}

int waiting() {
    return static_cast<int>(load().size());
}

void readKept() {
    load();
}

}  // namespace payment_reports
