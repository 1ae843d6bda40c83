#pragma once

#include <cstdint>

#include "data/ChessData.h"

/// Today's ids for those in a save of the predecessor game. An id that did not move comes back as it is.
namespace AssetIds {

inline int goldId(int id) {
    return qvData->dealAssetMap(DealGoldId, id);
}
inline int item(int id) {
    return qvData->dealAssetMap(DealGoodId, id);
}
inline int seid(int id) {
    return qvData->dealAssetMap(DealSeid, id);
}

template <class Array>
void convertSeids(Array& seids) {
    for (int16_t& id : seids) id = static_cast<int16_t>(seid(id));
}

/// For an array in which 0 is a free slot.
template <class Array>
void convertHeldSeids(Array& seids) {
    for (int16_t& id : seids)
        if (id > 0) id = static_cast<int16_t>(seid(id));
}

}  // namespace AssetIds
