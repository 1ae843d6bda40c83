#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pay/LedgerRecords.h"

/// The purchase ledger: this device's copy of what the account has bought, which the server's replies replace.
/// A new one is empty and reads no file.
class QvAccountBuy {
public:
    static constexpr int kSaveSlots = 100;

    // ---- Gold

    int GetGoldNum() const { return gold_; }
    void SetGoldNum(int gold, bool save);
    /// Whether the ledger has read the account's gold, from the service or from what the device kept for the account:
    /// not before a login, as in a game started offline, whose gold is then no figure that the game read.
    bool knowsGold() const { return goldRead_; }

    // ---- Purchases, by gold id

    bool isBuy(int goodsId) const;
    int GetPayTimes(int goodsId) const;
    void SetPayTimes(int goodsId, int times);
    /// One purchase more, with `amount` of gold (yuan bao) still to be received.
    void AddPayTimes(int goodsId, bool save, int amount);
    int GetYBTimes(int goodsId) const;
    void DeleteYBTimes(int goodsId, int amount);

    /// `cycle` is a `CycleType`, or 0 for a limit that never starts again.
    int GetCurCyclePayTimes(int objectId, int cycle) const;
    void ParseShopExchangeJson(const Json::Value& records);
    /// The server's time, in milliseconds.
    void setTime(const Json::Value& time);

    // ---- The whole ledger

    /// A list that is no array is passed over. A malformed entry empties its list and ends the reading with false.
    bool ParseJson(const Json::Value& ledger, bool skipSaveSlots);
    /// The ledger of a service's reply, save slots aside: taken only when it names its gold as a number, since without
    /// one it would read as no gold at all, and only whole, so that a list it cannot read leaves the ledger as it was.
    /// True when taken.
    bool takeLedger(const Json::Value& ledger);
    /// As it is uploaded: without the save slots.
    Json::Value SavePayRecJson() const;
    /// Into the encrypted store, for the account that is logged in.
    void SavePayRecord(bool);
    /// Into "pay_record.dat", with a digest that depends on the token.
    void SavePayRecordLocal(int gold);
    /// Follows a change of the token.
    void saveNewMD5();
    /// Turns to what was stored for the account that is logged in, unless the ledger is that account's already.
    void LoadPayRecord();

    // ---- Save slots

    /// Reads the time of every slot, once.
    void InitSavRecord(bool save);
    /// `slotIndex` counts from 0.
    void UpdateSavRecord(int slotIndex, bool save);
    /// Empty for an empty slot.
    std::string GetSavRecord(int slotIndex) const;

    // ---- Payments that were begun and are not known to have ended

    /// A file that is there and does not read as a list is damaged: it goes aside, where no later record writes over
    /// it, and the damage is kept in the settings until the player has been told of it.
    bool ParsePayIDs();
    /// The file of the orders left open, in the data folder.
    static constexpr const char* kFailRecordFile = "failrecord.info";
    /// Whether a damaged file of these records was set aside since the player last heard of it.
    static bool failRecordsDamaged();
    static void failRecordDamageTold();
    void AddFailRecord(const std::string& payId, int buyId);
    void DeleteFailRecord(const std::string& payId);
    int GetFailRecordSize() const { return static_cast<int>(failRecords_.size()); }
    std::string GetFailRecordString() const;
    /// Those of the records that the file held as the ledger read it, which an earlier run left open, as a kill at the
    /// payment's question leaves them, and that are still open: the next start asks the service about these, and not
    /// about an order that a purchase of this run holds.
    std::string ordersLeftOpen() const;

    // ---- Exchange gifts

    bool LoadExchangeGift();
    bool ParseExGift(const Json::Value& gifts);
    /// Takes over the other's gifts; each can then be received once.
    void GenerateExchangeGift(const QvAccountBuy* other);
    const std::vector<ExGiftAttr>& exchangeGifts() const { return gifts_; }
    const ExGiftAttr* GetExGiftInfo(int giftId) const;
    int GetExGiftTimes(int giftId) const;
    int GetExGiftUsed(int giftId) const;
    void AddExGiftUsed(int giftId);
    /// Whether the gift holds nothing but gold.
    bool IsGoldExGift(int giftId) const;

    // ---- Special offers

    void ParseEggs(const Json::Value& rows);
    const EggsInfo* getLowHPEgg(int stage) const;
    const EggsInfo* getMaxRoundEgg(int stage) const;
    /// The list of those already shown, by stage.
    void AddEggsList(int stage);
    bool isEggShown(int stage) const;
    /// False when it was not in the list.
    bool RemoveEggsList(int stage);

    // ---- The game configuration

    bool LoadConfig();
    bool GetWebDisplay() const { return webDisplay_; }

private:
    struct Purchase {
        int times = 0, amount = 0;
    };
    struct GiftCounter {
        int times = 0, used = 0;
    };
    struct FailRecord {
        std::string payId;
        int buyId = 0;
        bool leftByEarlierRun = false;
    };

    const EggsInfo* findEgg(int stage, int EggsInfo::*isOpen) const;
    Json::Value toJson() const;
    void saveFailRecords() const;
    std::string failRecordsText(bool leftOpenOnly) const;

    std::string owner_;  ///< The account's token.
    int gold_ = 0;
    bool goldRead_ = false;
    std::map<int, Purchase> purchases_;
    std::map<int, DataMallTimes> cycles_;
    int64_t serverMillis_ = 0;
    bool slotsRead_ = false;
    std::vector<std::string> slotTimes_;
    std::vector<FailRecord> failRecords_;
    std::vector<ExGiftAttr> gifts_;
    std::map<int, GiftCounter> giftCounters_;
    std::vector<EggsInfo> eggs_;
    std::vector<int> shownEggs_;
    bool webDisplay_ = false;
};
