#pragma once

#include <functional>
#include <string>

#include "net/KQDa.h"

class FormPost;
struct GoldMall;

/// The goods receipt ("/checkItem"): tells the payment-record service that goods of the gold mall are being received,
/// and grants them once the service accepts. A receipt fetches either what the player bought, which each playthrough
/// counts in its save, or what a reward of the service left owing, which the account receives once. A refusal, a
/// failed transfer or a damaged reply grants nothing and shows nothing; the goods stay waiting, and a receipt of a
/// reward is kept until its answer comes (`owed_receipts`). The grant needs no screen, so a reply after its screen has
/// closed still grants.
///
///     GoodsReceipt{.goods = row, .surplusNum = 3, .recordsTask = true}.send();
struct GoodsReceipt {
    enum class Report {
        None,
        EachUnit,  ///< One "item_changed" for every unit, with the row's "num".
        Once,      ///< One "item_changed" for them all, with the number of units.
    };

    const GoldMall* goods = nullptr;  ///< A row of a gold-mall table, which lives for the run.
    int getNum = 0;                   ///< Units received before, as the sender counts them.
    int surplusNum = 0;               ///< Units to receive now.
    int itemId = -1;                  ///< The id reported; the row's gold id when below 0.
    bool spinner = false;
    bool recordsTask = false;  ///< The goods task counts the row's "num" for every unit.
    /// A receipt of purchases, which the save counts as received; the others fetch what a reward left owing, which
    /// counts nowhere but in the bag, and are kept until their answers come.
    bool ofPurchases = false;
    /// A receipt of purchases that grants what waits of them when the reply comes, whatever was reported: two
    /// receipts of the same goods never grant one purchase twice.
    bool grantsWaiting = false;
    /// A receipt of a reward that counts its goods in pieces of the row's item, as the tower's do: `surplusNum` pieces,
    /// granted as the bag takes goods by gold id (`ChessData::checkinGoodsToBag`), where the others grant units of the
    /// row, each of its "num" pieces.
    bool inPieces = false;
    Report report = Report::None;
    std::string reason;  ///< "change_reason" of "item_changed".
    GoodsGrant grant;
    /// A receipt of a stage's win: the playthrough whose win owes the goods (its `History::playthrough_id`), the stage
    /// and the battle won (`GrantKind::Won`), of which the service owes them to that win alone. None for what is owed
    /// to the account; a receipt of an older service's list names no battle.
    std::string game;
    int stage = 0;
    std::string win;

    /// `done` hears whether the goods were granted, after they were; guard it if it touches a screen.
    void send(std::function<void(bool granted)> done = {}) const;
    /// What an accepted receipt grants.
    void grantUnits() const;

    /// The receipt's signed form, fields in the service's order. A receipt of a reward names its id, which it keeps
    /// until its answer comes.
    static FormPost form(int itemId, int getNum, int surplusNum);
    FormPost form(const std::string& receiptId = {}) const;
    bool countsAsBought() const { return ofPurchases || grantsWaiting; }
};
