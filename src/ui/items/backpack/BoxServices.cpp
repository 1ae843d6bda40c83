#include "ui/items/backpack/BoxServices.h"

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/OwedReceipts.h"
#include "platform/engine/input/EventDispatcher.h"

namespace boxes {

void announce(const char* what, nlohmann::json* answer) {
    engine::EventCustom inner(what, answer);
    engine::EventDispatcher::getInstance()->dispatchCustomEvent(kEventName, &inner);
}

std::map<int, int> goodsOf(const nlohmann::json& answer) {
    std::map<int, int> goods;
    for (const nlohmann::json& entry : js::getArray(answer, "goods"))
        goods[js::getInt(entry, "gid")] += js::getInt(entry, "num");
    return goods;
}

void takeOpenedGoods(const nlohmann::json& answer) {
    // The service owes the mall's goods of an opened box until their receipts fetch them, kept until their answers
    // come, so that an answer lost after the box was opened loses none.
    if (js::has(answer, "goods")) owed_receipts::fetchPieces(goodsOf(answer));
    nlohmann::json told = answer;
    announce(kBoxOpened, &told);
}

}  // namespace boxes
