#pragma once

#include <functional>
#include <vector>

#include "pay/QvGoodCharge.h"
#include "ui/common/CollectResult.h"

struct GoldMall;

/// The one-key collect of the shops: every bought goods that this playthrough has not received, reported to the
/// service with "/checkitemlist" and granted when it agrees.
namespace goods_collect {

/// Catalogue goods for money whose purchases were not all received.
struct Waiting {
    const QvGoodItem* goods;
    int count;
};

/// The mall goods that may wait: every shop's when the shops are loaded, by gold id, else the gold-mall table that the
/// story chose.
std::vector<const GoldMall*> mallGoods();
std::vector<Waiting> waitingCatalogueGoods();
bool anythingWaits();

/// How the screens count mall goods collected: the recharge shop lists receipts and checks the special-goods limit
/// with the pieces, the mall the other way round.
enum class Tally { Receipts, Pieces };

/// How a screen grants what the collect gives.
struct Granting {
    Tally tally = Tally::Pieces;
    /// Grants one receipt of an item with its count and level; empty for the shared goods routine.
    std::function<void(int item, int count, int level)> effect;
    /// Whether catalogue goods of gold give their gold too, as the newer mall view has it.
    bool goldGoodsGiveGold = false;
};

/// Tells the player that nothing waits to be collected, which only the service can tell: goods that it owes the
/// account come to the device with its answers, so without the network the game says only that the network is needed.
/// What rewards left owing is fetched all the same (`owed_receipts::resend`), as by every Collect All.
void sayNothingWaits();

/// Sends the collect; false, and nothing sent, when nothing waits. On the service's yes the goods owed then are
/// granted, with no screen needed, and `done` hears what was; on a no it hears nothing was accepted.
bool collectAll(Tally tally, std::function<void(bool accepted, const std::vector<CollectResult>& collected)> done);
bool collectAll(Granting granting,
                std::function<void(bool accepted, const std::vector<CollectResult>& collected)> done);

}  // namespace goods_collect
