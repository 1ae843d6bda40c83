#pragma once

#include <functional>
#include <vector>

#include "pay/QvGoodCharge.h"
#include "ui/common/CollectResult.h"

struct GoldMall;

/// The one-key collect of the shops: every bought goods that this playthrough has not received, reported to the
/// service with "/checkitemlist" and granted when it agrees, and what rewards left owing (`owed_receipts::resend`).
/// The player then hears every good that came, purchases and owed goods alike, in the list of received goods; that
/// nothing did, which only the service can tell; or, where nothing came for want of its answer, why.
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

/// Lists what a Collect All brought in a screen's own list; false where that list is gone, for the common list of
/// received goods to show them.
using Shown = std::function<bool(const std::vector<CollectResult>& goods)>;

/// How a screen grants what the collect gives.
struct Granting {
    Tally tally = Tally::Pieces;
    /// Grants one receipt of an item with its count and level; empty for the shared goods routine.
    std::function<void(int item, int count, int level)> effect;
    /// Whether catalogue goods of gold give their gold too, as the newer mall view has it.
    bool goldGoodsGiveGold = false;
    /// Where the player reads what came; empty for the common list of received goods.
    Shown shown;
};

/// Collect All where no purchase waits: fetches what rewards left owing and, once it came or could not, tells the
/// player as every Collect All does. A tap while the last one's word is awaited adds nothing.
void collectOwed(Shown shown = {});
/// What rewards left owing, fetched beside goods that a screen collects and lists itself: what comes is listed, and
/// nothing is said where nothing does.
void collectOwedBeside();

/// Sends the collect; false, and nothing sent, when nothing waits. What rewards left owing is fetched first, then the
/// purchases that wait then: on the service's yes they are granted, with no screen needed. Then `done` hears whether
/// the service granted the purchases, and every good that came, and the player is told.
bool collectAll(Tally tally, std::function<void(bool accepted, const std::vector<CollectResult>& collected)> done);
bool collectAll(Granting granting,
                std::function<void(bool accepted, const std::vector<CollectResult>& collected)> done);

}  // namespace goods_collect
