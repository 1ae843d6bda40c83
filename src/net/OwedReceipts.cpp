#include "net/OwedReceipts.h"

#include <json/value.h>

#include <optional>

#include "app/Localization.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

constexpr const char* kFile = "owed_receipts.json";
constexpr int kAccepted = 1;

std::string path() {
    return keptFilePath(kFile);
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
    return kept;
}

void store(const Json::Value& kept) {
    if (!engine::FileUtils::writeFile(path(), js::dump(kept))) return;
}

Json::Value entryOf(const GoodsReceipt& receipt) {
    Json::Value entry;
    entry["goldId"] = receipt.goods->gold_id;
    entry["itemId"] = receipt.itemId;
    entry["units"] = receipt.surplusNum;
    entry["task"] = receipt.recordsTask;
    entry["report"] = static_cast<int>(receipt.report);
    entry["reason"] = receipt.reason;
    entry["rounds"] = receipt.grant.buysRounds;
    return entry;
}

/// The receipt of a kept entry; none when its goods have left the tables.
std::optional<GoodsReceipt> receiptOf(const Json::Value& entry) {
    const int goldId = js::getInt(entry, "goldId");
    const GoldMall* row = goldMallRow(goldId);
    if (!row) return std::nullopt;
    return GoodsReceipt{.goods = row,
                        .surplusNum = js::getInt(entry, "units"),
                        .itemId = js::getInt(entry, "itemId", -1),
                        .recordsTask = js::getBool(entry, "task"),
                        .report = static_cast<GoodsReceipt::Report>(js::getInt(entry, "report")),
                        .reason = js::getString(entry, "reason"),
                        .grant = {.buysRounds = js::getBool(entry, "rounds")}};
}

void keep(const GoodsReceipt& receipt) {
    Json::Value kept = load();
    kept.append(entryOf(receipt));
    store(kept);
}

void post(const GoodsReceipt& receipt, std::function<void(bool)> done) {
    FormPost form = GoodsReceipt::form(receipt.itemId < 0 ? receipt.goods->gold_id : receipt.itemId, receipt.getNum,
                                       receipt.surplusNum);
    form.send([receipt, done = std::move(done)](const FormReply& reply) {
        const bool answered = reply.transferred && reply.parsed;
        const bool accepted = answered && reply.code() == kAccepted;
        if (accepted) receipt.grantUnits();
        if (!answered) keep(receipt);
        if (done) done(accepted);
    });
}

}  // namespace

namespace owed_receipts {

void send(const GoodsReceipt& receipt, std::function<void(bool granted)> done) {
    if (!receipt.goods) return;
    post(receipt, std::move(done));
}

void resend() {
    const Json::Value kept = load();
    if (kept.empty()) return;
    // Each goes out once more; those that fail again are kept again.
    store(Json::Value(Json::arrayValue));
    for (const Json::Value& entry : kept)
        if (const auto receipt = receiptOf(entry)) post(*receipt, {});
}

int waiting() {
    return static_cast<int>(load().size());
}

}  // namespace owed_receipts
