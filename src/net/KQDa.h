#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "net/AnalyticsEvent.h"

namespace engine {
class EventCustom;
}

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
    static void GenerateGoodsEffect(int goodIndex, int num, int level);
    /// Adds the gold that a bundle holds, which `GenerateGoodsEffect` passes over.
    static void GenerateLocksEffect(int goodIndex);
    /// Grants goods of the gold mall, counts and reports them.
    static void getGoodsToBackpack(int goldId, int count, const std::string& reason);
    /// Adds gold, and keeps the ledger and the scripts' copy in step.
    static void addGold(int amount);
    /// Reports "item_changed" for goods whose receive counter went from `before` to what it is now.
    static void reportGoodsReceived(int goodIndex, int goldId, int count, int before, const std::string& reason);

    /// How many units of the goods this playthrough has received.
    static int getGoodReceiveBeforeNum(int goldId);
    static void SaveGoodsReceiveNum(int goldId, int n);
    /// How many bought units are still to be received.
    static int getGoodsReceiveNum(int goldId);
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
