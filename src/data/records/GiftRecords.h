#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/Table.h"

/// A newcomer pack.
struct RookiePack {
    uint16_t pack_id = 0;  ///< Its own row.
    uint16_t price = 0;
    uint16_t good_id = 0;      ///< Item row of the pack itself.
    NumberList items_buy_id;   ///< Gold ids of its contents.
    NumberList items_good_id;  ///< Item rows of its contents; its size is the pack's item count.
    std::string name, info;
};

/// A reward for watching a video.
struct YoumiVideoBonus {
    uint16_t good_id = 0;  ///< Item row.
    uint16_t bonus_probability = 0;
};

struct NewGiftContent {
    int id = 0;
    std::string name, effect, banner, bannereffect;
    int good_chargeid = 0;  ///< Entry of the payment catalogue.
    std::string msg;
};

/// A group of recommended gifts.
struct NewGift {
    int giftid = 0;
    std::array<NewGiftContent, 3> gift;
};

struct PurchaseLimitGift {
    int id = 0;
    int good_id = 0;  ///< Item row.
    int num = 0, gk_id = 0;
    std::string charge_id;  ///< Entry of the payment catalogue.
    int time_limit = 0, buy_limit = 0, is_display = 0;
    std::string name, image_name;
};

struct NewPayGiftGood {
    int gid = 0, num = 0;
};

/// A paid gift that the server offers.
struct NewPayGift {
    int gold_id = 0, giftType = 0;
    std::vector<NewPayGiftGood> rewardList;
    std::string giftName, imgName, giftInfo;
};

struct VipLevel {
    int Level = 0;
    int goldNum = 0;  ///< The amount that reaches it.
};

/// The privileges and the gift pack of a VIP level.
struct VipData {
    int id = 0;
    Table<std::string> des;
    int privileges = 0;
    std::map<int, int> gift;  ///< Gold id to count.
    int buy = 0, num = 0, op = 0;
    int need = 0;
};
