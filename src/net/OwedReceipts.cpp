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
#include "core/DamagedFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

constexpr const char* kFile = "owed_receipts.json";
constexpr int kAccepted = 1;
constexpr const char* kOwedReason = "owed goods";

/// What this run knows of the receipts: those out, by id, and whether the list of what is owed is being asked for,
/// with what waits for it.
struct Run {
    std::set<std::string> underWay;
    bool listing = false;
    std::vector<std::function<void()>> listed;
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
    // A receipt kept by an older game has neither id nor owner: it was this account's, and is sent with an id now.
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

/// Sends a kept receipt. Only an answer takes it out of the file, and only the answer that takes it grants.
void post(const GoodsReceipt& receipt, const std::string& id, std::function<void(bool)> done) {
    if (!run().underWay.insert(id).second) {
        if (done) done(false);
        return;
    }
    receipt.form(id).send([receipt, id, done = std::move(done)](const FormReply& reply) {
        run().underWay.erase(id);
        const bool answered = reply.transferred && reply.parsed;
        const bool granted = answered && take(id) && reply.code() == kAccepted;
        if (granted) receipt.grantUnits();
        if (done) done(granted);
    });
}

/// The units of each goods that the account's kept receipts are still to fetch.
std::map<int, int> keptUnits() {
    std::map<int, int> units;
    const std::string account = owner();
    for (const Json::Value& entry : load())
        if (js::getString(entry, "owner") == account)
            units[js::getInt(entry, "goldId")] += std::max(js::getInt(entry, "units"), 0);
    return units;
}

void listed() {
    run().listing = false;
    for (auto& done : std::exchange(run().listed, {}))
        if (done) done();
}

/// Asks the service what rewards still owe, and fetches what no kept receipt fetches already.
void fetchOwed() {
    const StatConfig* client = StatConfig::getInstance();
    FormPost form(Endpoint::OwedGoods, "Owed_Goods");
    form.add("qvid", client ? client->getAccountName() : "")
        .add("packageName", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .sign();
    form.send([](const FormReply& reply) {
        if (reply.transferred && reply.parsed && reply.code() == kAccepted) {
            const std::map<int, int> kept = keptUnits();
            for (const Json::Value& owed : js::getArray(reply.json, "owedList")) {
                const int goldId = js::getInt(owed, "itemID");
                const auto keptOfIt = kept.find(goldId);
                const int units = js::getInt(owed, "num") - (keptOfIt == kept.end() ? 0 : keptOfIt->second);
                if (const GoldMall* row = goldMallRow(goldId); row && units > 0)
                    owed_receipts::send(GoodsReceipt{.goods = row,
                                                     .surplusNum = units,
                                                     .recordsTask = true,
                                                     .report = GoodsReceipt::Report::Once,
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

int waiting() {
    return static_cast<int>(load().size());
}

}  // namespace owed_receipts
