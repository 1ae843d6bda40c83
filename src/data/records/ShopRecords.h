#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "data/records/Ids.h"

/// An offer of a mall.
struct GoldMall {
    int object_id = 0;     ///< Its id within the shop.
    int gold_id = 0;       ///< The id under which it is bought and granted.
    uint16_t good_id = 0;  ///< Item row.
    int num = 0, level = 0, price = 0;
    int display = 1;
    int buy_times = 0;  ///< Purchases per `refresh` period; below 1, `rebuy` decides.
    int refresh = 0;
    int rebuy = 1;  ///< 1 any number of times, 0 once, -n n times.
    int hotsell = 0;
    int vip_open = 0;     ///< VIP level that unlocks it.
    int index = 0;        ///< Sort position.
    NumberList gk_id;     ///< A mode (1 from a stage on, 2 only at the stages), then stages.
    NumberList classIds;  ///< "class": its filter tab, then its values for the two filter boxes.
    std::string tips;
    int promotion = 0;
    int oncebuymax = -1;  ///< Most units in one purchase; -1 for no limit.
    std::string name;
};

/// One of the numbered extra mall tables.
struct GoldMallAdditional {
    Table<GoldMall> rows;
};

/// A filter tab of a shop.
struct MallFilterClass {
    int index = 0;
    std::string name;
};

/// A shop of the mall.
struct MallClass {
    int gold_id = 0;  ///< The currency it takes.
    int index = 0;    ///< Display order.
    int vip_open = 0;
    int vip_free = 0;  ///< VIP level from which its goods are free; 0 never.
    std::string name;
    std::vector<int> goodsOrder;  ///< Keys of `goods` in display order.
    KeyedTable<GoldMall> goods;   ///< By `object_id`.
    std::vector<int> filterOrder;
    KeyedTable<MallFilterClass> filters;  ///< By "list_id".
};

/// An entry of a shop's filter box.
struct GoldMallFilter {
    int list = 0;  ///< The filter tab it serves.
    int type = 0;  ///< Box 1 or 2.
    int id = 0;    ///< The value it selects.
    std::string name;
};

struct DiscountShopMall {
    uint16_t itemID = 0;
    int gold_id = 0;
    uint16_t good_id = 0;  ///< Item row.
    std::string name;
    int maxNum = 0, oldCost = 0, discountCost = 0, num = 0, level = 0;
    int fNum = 0;  ///< How many the player may still buy, as the service says; -1 none.

    DiscountShopMall* setFnum(int left) {
        fNum = left;
        return this;
    }
};

/// An exchange of the merit shop.
struct MeritoriousService {
    int mer_id = 0;
    int good_id = -1;  ///< Item row.
    int get_num = 0, price = 0;
    int positionX = 0, positionY = 0;
    int scheme = 0, level = 0;
};

/// A group-buy offer: the price falls in steps as buyers join.
struct TeamBuy {
    uint16_t itemID = 0;  ///< The gold id of the goods.
    uint16_t itemNum = 0, nowBuyNumber = 0;
    uint16_t buyNumber1ST = 0, buyNumber2ST = 0, buyNumber3ST = 0, buyNumber4ST = 0, buyNumber5ST = 0;
    uint16_t buyCost1ST = 0, buyCost2ST = 0, buyCost3ST = 0, buyCost4ST = 0, buyCost5ST = 0;
};

/// An exchange offer of the lucky draw.
struct DrawExchange {
    int drawID = 0, itemID = -1, itemNum = 0, exchangeCost = 0;
};

/// A purchase of the lucky draw.
struct DrawPayList {
    int goldID = 0, goldNum = -1;
    int itemID_1 = 0, itemNum_1 = 0, itemID_2 = 0, itemNum_2 = 0;
};
