#include "net/OwedReceipts.h"

#include <json/value.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/DamagedFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "data/GoldMallRow.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/DamagedFileNotice.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr const char* kFile = "owed_receipts.json";
constexpr int kAccepted = 1;
constexpr const char* kOwedReason = "owed goods";
/// Long enough to read what arrived, as the word of a payment confirmed later is.
constexpr float kArrivalSeconds = 6;

/// What this run knows of the receipts: those out, by id, and whether the list of what is owed is being asked for,
/// with what waits for it; whether what that round grants is news to the player; and the accounts whose goods owed
/// from earlier runs this run has fetched.
struct Run {
    std::set<std::string> underWay;
    bool listing = false;
    bool telling = false;
    std::vector<std::function<void()>> listed;
    std::set<std::string> fetchedAtStart;
};

Run& run() {
    return engine::immortal<Run>();
}

std::string path() {
    return keptFilePath(kFile);
}

/// The account whose rewards a receipt fetches: the SHA-256 of its token, so that the token stays out of the file.
std::string owner() {
    return sha256Hex(qvData->playerToken);
}

/// An id that no other receipt of the device has had, in this run or another: the clock of a headless run stands still
/// and its rolls repeat, so the id comes from the system's own randomness.
std::string newReceiptId() {
    std::random_device device;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
}

bool store(const Json::Value& kept) {
    if (engine::FileUtils::writeFile(path(), js::dump(kept))) return true;
    engine::log::warn("cannot write {}", kFile);
    return false;
}

Json::Value load() {
    Json::Value kept;
    const KeptFile file = readKeptFile(kFile, KeptForm::Plain);
    if (!file.text && !file.damaged) return Json::Value(Json::arrayValue);
    // A damaged file goes aside, where the receipts written later take nothing of it, for support to read.
    if (!file.text || !js::parse(*file.text, kept) || !kept.isArray()) {
        engine::log::warn("{} holds no list: it is kept as {}", kFile, setDamagedFileAside(path()));
        tellOfDamagedFile(kFile, LL("owed_receipts_damaged"));
        return Json::Value(Json::arrayValue);
    }
    // A receipt kept by an older game has neither id nor owner: it was the account's that logs in, and is sent with an
    // id from then on. Read before any login, as the game starts, it stays as it is.
    if (qvData->playerToken.empty()) return kept;
    bool named = false;
    for (Json::Value& entry : kept) {
        if (!entry.isObject() || !js::getString(entry, "id").empty()) continue;
        entry["id"] = newReceiptId();
        entry["owner"] = owner();
        named = true;
    }
    if (named) store(kept);
    return kept;
}

Json::Value entryOf(const GoodsReceipt& receipt, const std::string& id) {
    Json::Value entry;
    entry["id"] = id;
    entry["owner"] = owner();
    entry["goldId"] = receipt.goods->gold_id;
    entry["itemId"] = receipt.itemId;
    entry["getNum"] = receipt.getNum;
    entry["units"] = receipt.surplusNum;
    entry["task"] = receipt.recordsTask;
    entry["report"] = static_cast<int>(receipt.report);
    entry["reason"] = receipt.reason;
    entry["rounds"] = receipt.grant.buysRounds;
    if (receipt.inPieces) entry["pieces"] = true;
    return entry;
}

/// The receipt of a kept entry; none when its goods have left the tables.
std::optional<GoodsReceipt> receiptOf(const Json::Value& entry) {
    const GoldMall* row = goldMallRow(js::getInt(entry, "goldId"));
    if (!row) return std::nullopt;
    return GoodsReceipt{.goods = row,
                        .getNum = std::max(js::getInt(entry, "getNum"), 0),
                        .surplusNum = js::getInt(entry, "units"),
                        .itemId = js::getInt(entry, "itemId", -1),
                        .recordsTask = js::getBool(entry, "task"),
                        .inPieces = js::getBool(entry, "pieces"),
                        .report = static_cast<GoodsReceipt::Report>(js::getInt(entry, "report")),
                        .reason = js::getString(entry, "reason"),
                        .grant = {.buysRounds = js::getBool(entry, "rounds")}};
}

/// Takes the receipt of that id out of the file. False when it was no longer kept: another answer has granted it.
bool take(const std::string& id) {
    Json::Value kept = load(), left(Json::arrayValue);
    bool found = false;
    for (const Json::Value& entry : kept) {
        if (!found && js::getString(entry, "id") == id)
            found = true;
        else
            left.append(entry);
    }
    return found && store(left);
}

/// Tells the player of goods that arrived where no screen of the reward that granted them shows.
void tellArrival(const GoodsReceipt& receipt) {
    const int pieces = receipt.inPieces ? receipt.surplusNum : receipt.goods->num * receipt.surplusNum;
    const std::string goods = HistoryGood(receipt.goods->good_id).GetGoodsName(pieces);
    if (!goods.empty())
        GlobalPrompt::showGlobalPrompt(checkedFormat(LL("owed_goods_arrived"), goods), {}, kArrivalSeconds);
}

/// Sends a kept receipt. Only an answer takes it out of the file, and only the answer that takes it grants; what the
/// start's fetch grants is told, as no screen of its reward shows.
void post(const GoodsReceipt& receipt, const std::string& id, std::function<void(bool)> done) {
    if (!run().underWay.insert(id).second) {
        if (done) done(false);
        return;
    }
    receipt.form(id).send([receipt, id, told = run().telling, done = std::move(done)](const FormReply& reply) {
        run().underWay.erase(id);
        const bool answered = reply.transferred && reply.parsed;
        const bool granted = answered && take(id) && reply.code() == kAccepted;
        if (granted) receipt.grantUnits();
        if (granted && told) tellArrival(receipt);
        if (done) done(granted);
    });
}

/// What the account's kept receipts are still to fetch, by whether they count pieces and by gold id: units of the
/// rows, or pieces.
std::map<std::pair<bool, int>, int> keptUnits() {
    std::map<std::pair<bool, int>, int> units;
    const std::string account = owner();
    for (const Json::Value& entry : load())
        if (js::getString(entry, "owner") == account)
            units[{js::getBool(entry, "pieces"), js::getInt(entry, "goldId")}] +=
                std::max(js::getInt(entry, "units"), 0);
    return units;
}

void listed() {
    run().listing = false;
    run().telling = false;
    for (auto& done : std::exchange(run().listed, {}))
        if (done) done();
}

/// Asks the service what rewards still owe, and fetches what no kept receipt fetches already. An account whose list
/// came counts as fetched at the start.
void fetchOwed() {
    const StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::OwedGoods, "Owed_Goods");
    form.add("qvid", client ? client->getAccountName() : "")
        .add("packageName", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .sign();
    form.send([account = owner()](const FormReply& reply) {
        // The service's word on the list, whatever it is, ends the start's fetch for that account; a list of the
        // account that was logged in as it was asked for grants: another that has logged in since gets its own.
        if (reply.transferred && reply.parsed) run().fetchedAtStart.insert(account);
        if (reply.transferred && reply.parsed && reply.code() == kAccepted && account == owner()) {
            const auto kept = keptUnits();
            for (const bool inPieces : {false, true})
                for (const Json::Value& owed : js::getArray(reply.json, inPieces ? "piecesList" : "owedList")) {
                    const int goldId = js::getInt(owed, "itemID");
                    const auto keptOfIt = kept.find({inPieces, goldId});
                    const int units = js::getInt(owed, "num") - (keptOfIt == kept.end() ? 0 : keptOfIt->second);
                    if (const GoldMall* row = goldMallRow(goldId); row && units > 0)
                        owed_receipts::send(
                            GoodsReceipt{.goods = row,
                                         .surplusNum = units,
                                         .recordsTask = !inPieces,
                                         .inPieces = inPieces,
                                         .report = inPieces ? GoodsReceipt::Report::None : GoodsReceipt::Report::Once,
                                         .reason = kOwedReason});
                }
        }
        listed();
    });
}

}  // namespace

namespace owed_receipts {

void send(const GoodsReceipt& receipt, std::function<void(bool granted)> done) {
    if (!receipt.goods || receipt.surplusNum < 1) return;
    const std::string id = newReceiptId();
    Json::Value kept = load();
    kept.append(entryOf(receipt, id));
    // A receipt that cannot be kept still goes out: only its answer, should it be lost, is then lost with it.
    store(kept);
    post(receipt, id, std::move(done));
}

void fetchReward(int goldId, int count, const std::string& reason) {
    grantReward(goldId, count, [&reason](const GoldMall& row, int units) {
        send(GoodsReceipt{.goods = &row, .surplusNum = units, .report = GoodsReceipt::Report::Once, .reason = reason});
    });
}

void resend(std::function<void()> done) {
    run().listed.push_back(std::move(done));
    if (run().listing) return;
    run().listing = true;
    if (qvData->playerToken.empty()) return listed();

    const std::string account = owner();
    std::vector<std::pair<GoodsReceipt, std::string>> again;
    for (const Json::Value& entry : load())
        if (js::getString(entry, "owner") == account)
            if (const auto receipt = receiptOf(entry)) again.emplace_back(*receipt, js::getString(entry, "id"));
    if (again.empty()) return fetchOwed();
    // What is owed is asked for once every kept receipt has its answer, so that none is fetched twice.
    auto left = std::make_shared<size_t>(again.size());
    for (const auto& [receipt, id] : again)
        post(receipt, id, [left](bool) {
            if (--*left == 0) fetchOwed();
        });
}

void readAtTheStart() {
    load();
}

void fetchAtTheStart() {
    if (qvData->playerToken.empty() || run().fetchedAtStart.contains(owner())) return;
    // The goods join the playthrough's bag: its story shows its menu, which no talk or battle stands over.
    const RedeScreen* hub = RedeScreen::find();
    if (!hub || !history->inStory() || !MenuBarController_yv::getInstance()->viewIsVisible()) return;
    run().telling = true;
    resend();
}

int waiting() {
    return static_cast<int>(load().size());
}

void fetchPieces(const std::map<int, int>& goods) {
    std::map<int, int> counted;
    for (const auto& [goldId, pieces] : goods) {
        // The ids below gold's are the mall's goods, which a reward leaves owing.
        const GoldMall* row = goldId > 0 && goldId < GoldId::kGold ? goldMallRow(goldId) : nullptr;
        if (row)
            send(GoodsReceipt{.goods = row, .surplusNum = pieces, .inPieces = true});
        else
            counted[goldId] += pieces;
    }
    if (!counted.empty()) qvData->checkinGoodsToBag(std::move(counted), ChessData::kNoPurchase);
}

}  // namespace owed_receipts
