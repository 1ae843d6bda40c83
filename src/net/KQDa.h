#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "net/AnalyticsEvent.h"

namespace engine {
class EventCustom;
}
struct GoldMall;

/// What a place that grants goods adds to the hub's table of effects.
struct GoodsGrant {
    /// Bought rounds (kind 35) mark the rounds that their special effect lists; the hub itself passes them over.
    bool buysRounds = false;
    /// The limited gifts grant the second kind of general (41) as plain goods; no general joins.
    bool secondGeneralAsGoods = false;
};

/// How a place grants goods of the gold mall at once. The defaults are the hub's own way.
struct BackpackGrant {
    bool firstRowOnly = false;   ///< Only the first row of the gold id grants; else every row does.
    bool reportsNumber = false;  ///< "item_changed" names the 1-based item number; else the item row.
    std::string reason;          ///< "change_reason" of "item_changed".
    GoodsGrant goods;
    /// The task progress of a grant, which each place counts its own way; none when empty.
    std::function<void(const GoldMall& row, int count)> recordTask;
};

/// The hub for analytics events and for goods that the player receives.
class KQDa {
public:
    /// Layouts of `timestampToTimeString2`. All but the duration show a time stamp in UTC+8.
    enum TimeLayout { kDateAndTime = 0, kMonthDayAndTime = 1, kTimeOfDay = 2, kDuration = 3 };

    KQDa() = delete;

    // ---- Analytics

    /// Hands an event of `analytics::post` to the analytics service.
    static void procCustomEvent(engine::EventCustom* event);
    /// The older path, to the second service; its parameters are named "p0" to "p2".
    static void onEvent(const std::string& name, const std::map<std::string, std::string>& params = {});
    /// Keeps an event back until "select_time" tells how long the player looked.
    static void waitSelectTimeAsync(std::string name, analytics::Properties properties);
    static void trackRegister(int64_t time);
    static void setThinkData(const std::string& id);

    // ---- Goods. `goodIndex` is a row of the item table; one outside it grants nothing.

    /// Applies one receipt of the item: money, gold, a general, a bundle, a group of treasures or the item itself.
    /// New items go to the front of the bag.
    static void GenerateGoodsEffect(int goodIndex, int num, int level, GoodsGrant extras = {});
    /// Adds the gold that a bundle holds, which `GenerateGoodsEffect` passes over.
    static void GenerateLocksEffect(int goodIndex);
    /// Grants goods of the gold mall that a reward gives, and reports them. They leave the received counter as it is,
    /// which counts the purchases that the playthrough has received.
    static void getGoodsToBackpack(int goldId, int count, const std::string& reason);
    static void getGoodsToBackpack(int goldId, int count, const BackpackGrant& how);
    /// Adds gold, and keeps the ledger and the scripts' copy in step.
    static void addGold(int amount);
    /// Reports "item_changed" for goods whose receive counter went from `before` to what it is now. Its "good_id" is
    /// the item row, or with `asNumber` the 1-based item number.
    static void reportGoodsReceived(int goodIndex, int goldId, int count, int before, const std::string& reason,
                                    bool asNumber = false);
    /// The same under a name of the caller's: a pack reports its own, not that of the item it holds.
    static void reportGoodsReceived(int goodIndex, int goldId, int count, int before, const std::string& reason,
                                    bool asNumber, const std::string& goodName);

    /// How many bought units of the goods this playthrough has received. A save of an older game may count rewards of
    /// the same row here too: nothing tells the two apart, so those purchases stay received.
    static int getGoodReceiveBeforeNum(int goldId);
    static void SaveGoodsReceiveNum(int goldId, int n);
    /// How many bought units are still to be received.
    static int getGoodsReceiveNum(int goldId);
    /// Posts "item_num_error" for goods received more often than bought, once a run for each goods id, whichever
    /// place finds it.
    static void reportReceiveMismatch(int goldId, int received, int bought);
    /// Turns a counter of pieces into one of packs. Gives the new counter, or 0 when nothing changed.
    static int CheckGoodsReceiveNum(int goldId, int packSize);

    // ---- Time texts

    static std::string timestampToTimeString2(int64_t t, int layout);
    /// In the device's own time zone.
    static std::string dateFormat(int32_t t);

private:
    static void trackLogin(const analytics::Properties& posted);
    static void trackSelection(analytics::Properties posted);

    static inline std::string selectTimeEventName;
    static inline analytics::Properties selectTimeProperties;
};
