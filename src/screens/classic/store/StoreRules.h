#pragma once

#include <string>
#include <vector>

#include "net/KQDa.h"
#include "pay/QvGoodCharge.h"

class HistoryGood;
class QvAccountBuy;
struct ExGiftAttr;
struct GoldMall;

/// What the store offers, costs and grants. An `item` is a row of the item table; a `goldId` is the id under which the
/// ledger counts purchases and the playthrough counts receipts.
namespace store {

enum class MallMode { GoldMall, SecretShop, LevelGifts };
enum class OfferState { Receive = 1, Received = 2, Buy = 3 };

inline constexpr int kNoHolder = -1;
inline constexpr int kRookiePackKind = 26;

struct HeldEquipment {
    HistoryGood* good;
    int holder;  ///< A general, or `kNoHolder`.
};

/// Goods of the immortal shop (xian ren), which sells for real money.
struct PaidOffer {
    const QvGoodItem* goods;
    OfferState state;
    int pending;
};

MallMode mallMode();
QvAccountBuy& ledger();
const QvGoodCharge& catalogue();

// ---- Lists

/// The bag, then what the army wears.
std::vector<HeldEquipment> heldEquipment();
std::vector<const ExGiftAttr*> openGifts();
/// Also settles a rookie pack that was paid for more than once.
std::vector<PaidOffer> paidOffers();
bool isLevelGift(const QvGoodItem& goods);
bool isInSecretShop(const QvGoodItem& goods);
bool isInGoldMall(const GoldMall& goods);
/// The stage (guan ka) rule of the goods.
bool getGkGoldMallgood(const GoldMall& goods);
const GoldMall* findMallGoods(int goldId);

// ---- Prices

/// In hundreds of money, for the catalogue's goods at `index`.
int secretShopUnitPrice(int index);
int secretShopCost(int index);
/// Empty when the catalogue has no price for it.
std::string buyCaption(const QvGoodItem& goods);

// ---- Receive counters

/// Purchases less receipts; may be negative.
int GetGoodsReceiveNum(int goldId);
void SaveGoodsReceiveNum(int goldId);
/// Whether this playthrough has received it.
bool hasOwnXianRenGoods(int goldId);

// ---- Granting

/// As `KQDa` does; a general who joins is also equipped or named.
void grant(int item, int num, int level, GoodsGrant extras = {});
/// The outfit that the table gives a general who has just joined. His equipment level grows in steps of his level;
/// from `lastStep` on it is the highest.
void BuyActorCustomDefaultGood(int general, int lastStep);
/// Feeds the tasks and reports "item_changed".
void reportReceipt(int item, int goldId, int num, int counterBefore, const std::string& reason);
/// Counts one receipt, and reports it.
void recordReceipt(int item, int goldId, int num, const std::string& reason);
/// Enters a rookie pack and its contents in the ledger.
void recordRookiePack(const QvGoodItem& pack);
/// Takes the money and hands the goods over. Nothing happens when the money does not reach.
void buyInSecretShop(int index, int count);

/// What a player reads out to support: the minute, from a 14-digit time, mixed with the account id.
std::string serviceCodeOf(const std::string& time, const std::string& accountId);

}  // namespace store
