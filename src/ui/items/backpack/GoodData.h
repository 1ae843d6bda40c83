#pragma once

#include <map>
#include <string>

#include "data/Table.h"

/// One piece of equipment or one stack of a consumable, as the backpacks show it.
struct GoodData {
    std::string iconPath, name;
    std::string amountText;  ///< the level of equipment, the count of a consumable
    std::string expText, nextExpText;
    std::string holderName;  ///< of the general who wears it
    std::string effectText, effectLabel, kindText, seidText, infoText, troopText;
    // The newer backpack fills these; the older one leaves them empty.
    std::map<int, int> seidMap;  ///< position in the item's "seid" to the effect
    int enchantSlot1 = 0, enchantSlot2 = 0, enchantSlot3 = 0, enchantSlot4 = 0;
    const NumberList* enchantTypes1 = nullptr;
    const NumberList* enchantTypes2 = nullptr;
    const NumberList* enchantTypes3 = nullptr;
    const NumberList* enchantTypes4 = nullptr;
    int goodId = 0;
    /// The battle value, or -1 for an item without one.
    int kmzValue = -1;
};
