// QvAccountBuy: what it keeps on the device.

#include <json/value.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/ChessMD5.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/VipLevelBefore.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/common/DamagedFileNotice.h"

namespace {

constexpr const char* kPayRecordFile = "pay_record.dat";
constexpr const char* kFailRecordFile = QvAccountBuy::kFailRecordFile;
/// Set while a damaged file of the open orders has been set aside and the player has not heard of it.
constexpr const char* kFailRecordsDamagedKey = "failrecord_damaged";
constexpr const char* kGiftFile = "exchange_gift.dat";
constexpr const char* kConfigFile = "game_config.dat";

/// What the player hears of each file when it is damaged: what it held, and what stands in its place.
constexpr DamagedFileWords kWhatToDo[] = {
    {kPayRecordFile, "pay_record_file_damaged"},
    {kGiftFile, "exchange_gift_file_damaged"},
    {kConfigFile, "game_config_file_damaged"},
};

/// Null when it is missing or malformed. A malformed one, or one whose container does not open, goes aside, where
/// what is written later takes nothing of it, and the player hears of it.
Json::Value readFile(const char* name) {
    Json::Value value;
    const KeptFile kept = readKeptFile(name);
    // A missing file has neither text nor damage and gives the null `value` quietly. Only a
    // damaged container or a text that does not parse goes on to be set aside.
    if (!kept.damaged && (!kept.text || js::parse(*kept.text, value))) return value;
    setAsideAndTell(name, "JSON", kWhatToDo);
    return Json::Value();
}

void writeFile(const char* name, const std::string& text) {
    if (!ChessWriteFile(name, text)) engine::log::warn("cannot write {}", name);
}

void writePayRecord(const std::string& record) {
    Json::Value file;
    file["record"] = record;
    // The digest covers the record followed by the player's token, so the same record needs
    // another `md5` under another token. `saveNewMD5` renews it.
    file["md5"] = ChessMD5::ToMD5(record + qvData->playerToken);
    writeFile(kPayRecordFile, js::dump(file));
}

std::string timeOfSlot(int slotIndex) {
    DHistoryParser parser;
    // Slots count from 0 here and from 1 in the parser: slot 0 loads history 1. A slot that does
    // not load has an empty time.
    if (!parser.LoadHistory(slotIndex + 1)) return {};
    const DSaveHistory& save = *parser.getHistory();
    return save.newTimeFlag == 1 ? save.store_time_new : save.store_time;
}

}  // namespace

// Writes the whole ledger under its owner's token. Without a token nothing is stored. When the
// token has changed since the ledger was read, the new player's ledger is loaded instead, so that
// one player's purchases are not written under another's token.
void QvAccountBuy::SavePayRecord(bool) {
    if (qvData->playerToken.empty()) return;
    // After a change of account the ledger is still the last player's.
    if (!owner_.empty() && owner_ != qvData->playerToken) return LoadPayRecord();
    // Also reached with an empty owner: a ledger filled before any load then belongs to the
    // current player.
    owner_ = qvData->playerToken;
    if (!AchievementsManager::getInstance()->setPayRecord(owner_, js::dump(toJson())))
        engine::log::warn("cannot store the pay record");
}

// A second call for the same token returns at once, so changes in memory are not overwritten by
// the stored ledger. The containers are emptied first because `ParseJson` leaves a list alone when
// the record lacks it, and a player without a stored record would otherwise inherit the last one's
// purchases.
void QvAccountBuy::LoadPayRecord() {
    if (qvData->playerToken.empty() || owner_ == qvData->playerToken) return;
    owner_ = qvData->playerToken;
    purchases_.clear();
    cycles_.clear();
    giftCounters_.clear();
    shownEggs_.clear();

    std::string text;
    Json::Value stored;
    if (AchievementsManager::getInstance()->getPayRecord(owner_, text)) js::parse(text, stored);
    // Without a stored record `stored` is null, and the gold then counts as not read. The slot
    // times are skipped, as they come from the save files through `UpdateSavRecord`.
    ParseJson(stored, true);
}

void QvAccountBuy::SavePayRecordLocal(int gold) {
    Json::Value record = toJson();
    // Replaces the gold in the written copy only; `gold_` keeps its value.
    record["gold_num"] = gold;
    writePayRecord(js::dump(record));
}

void QvAccountBuy::saveNewMD5() {
    // Rewrites the kept record unchanged with a digest for the current token. A missing or damaged
    // file gives an empty record, and nothing is written.
    if (const std::string record = js::getString(readFile(kPayRecordFile), "record"); !record.empty())
        writePayRecord(record);
}

void QvAccountBuy::InitSavRecord(bool save) {
    // Tests and sets the flag in one step, so the slots are read once. `ParseJson` can set the
    // flag too, from `sav_init`. A later call returns before the save, even with `save` true.
    if (std::exchange(slotsRead_, true)) return;
    // The slots are refreshed without saving, so the ledger is written at most once and not once
    // for each slot.
    for (int slot = 0; slot < kSaveSlots; ++slot) UpdateSavRecord(slot, false);
    if (save) SavePayRecord(true);
}

void QvAccountBuy::UpdateSavRecord(int slotIndex, bool save) {
    if (slotIndex < 0 || slotIndex >= kSaveSlots) return;
    // `ParseJson` may have left the list empty or of another length; this makes the index below
    // valid.
    slotTimes_.resize(kSaveSlots);
    slotTimes_[slotIndex] = timeOfSlot(slotIndex);
    if (save) SavePayRecord(true);
}

std::string QvAccountBuy::GetSavRecord(int slotIndex) const {
    // The list can be shorter than `kSaveSlots` until `UpdateSavRecord` has run, so its real size
    // is the bound.
    return slotIndex >= 0 && slotIndex < std::ssize(slotTimes_) ? slotTimes_[slotIndex] : "";
}

bool QvAccountBuy::ParsePayIDs() {
    // Emptied before the file is read, so a missing or damaged file leaves no open orders in
    // memory. The result is true only when at least one order was read.
    failRecords_.clear();
    const KeptFile kept = readKeptFile(kFailRecordFile);
    if (!kept.text && !kept.damaged) return false;
    Json::Value records;
    if (!kept.text || !js::parse(*kept.text, records) || !records.isArray()) {
        engine::log::warn("{} holds no list: it is kept as {}", kFailRecordFile,
                          setDamagedFileAside(keptFilePath(kFailRecordFile)));
        // Kept in the user defaults, so the notice is still due after a restart, until
        // `failRecordDamageTold` clears it.
        engine::UserDefault::setBool(kFailRecordsDamagedKey, true);
        return false;
    }
    // The last value marks an order as left by an earlier run. `AddFailRecord` does not set it,
    // which is how `ordersLeftOpen` tells the two kinds apart.
    for (int i = 0; i < js::size(records); ++i)
        failRecords_.push_back({js::getString(records[i], "payid"), js::getInt(records[i], "buyid"), true});
    return !failRecords_.empty();
}

bool QvAccountBuy::failRecordsDamaged() {
    return engine::UserDefault::getBool(kFailRecordsDamagedKey);
}

void QvAccountBuy::failRecordDamageTold() {
    engine::UserDefault::setBool(kFailRecordsDamagedKey, false);
}

void QvAccountBuy::AddFailRecord(const std::string& payId, int buyId) {
    vip_level_before::remember(payId);
    failRecords_.push_back({payId, buyId});
    saveFailRecords();
}

void QvAccountBuy::DeleteFailRecord(const std::string& payId) {
    const auto found = std::ranges::find(failRecords_, payId, &FailRecord::payId);
    // An unknown id leaves the file untouched. Of several records with the same id only the first
    // goes.
    if (found == failRecords_.end()) return;
    failRecords_.erase(found);
    saveFailRecords();
}

std::string QvAccountBuy::GetFailRecordString() const {
    return failRecordsText(false);
}

std::string QvAccountBuy::ordersLeftOpen() const {
    return failRecordsText(true);
}

std::string QvAccountBuy::failRecordsText(bool leftOpenOnly) const {
    // Starts as an array so that no orders are written as an empty list, which `ParsePayIDs`
    // accepts; it would treat a null as damage.
    Json::Value records(Json::arrayValue);
    for (const FailRecord& record : failRecords_) {
        if (leftOpenOnly && !record.leftByEarlierRun) continue;
        Json::Value& entry = records.append(Json::Value());
        entry["payid"] = record.payId;
        entry["buyid"] = record.buyId;
    }
    return js::dump(records);
}

void QvAccountBuy::saveFailRecords() const {
    writeFile(kFailRecordFile, GetFailRecordString());
}

bool QvAccountBuy::LoadExchangeGift() {
    return ParseExGift(readFile(kGiftFile));
}

void QvAccountBuy::GenerateExchangeGift(const QvAccountBuy* other) {
    // The counters are set to 0 and not erased, which keeps `used`: a gift redeemed before and
    // offered again gets `times` 1 but still counts as used.
    for (auto& [id, counter] : giftCounters_) counter.times = 0;
    gifts_ = other->gifts_;
    Json::Value rows(Json::arrayValue);
    for (const ExGiftAttr& gift : gifts_) {
        giftCounters_[gift.giftID].times = 1;
        rows.append(gift.toJson());
    }
    writeFile(kGiftFile, js::dump(rows));
    SavePayRecord(true);
}

bool QvAccountBuy::LoadConfig() {
    const Json::Value config = readFile(kConfigFile);
    // The present value is the default, so a missing or damaged file leaves the setting as it was.
    webDisplay_ = js::getBool(config, "display", webDisplay_);
    return !config.isNull();
}
