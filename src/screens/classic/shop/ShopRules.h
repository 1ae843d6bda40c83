#pragma once

#include <string>
#include <vector>

class HistoryActor;
class HistoryGood;
struct GoodAttr;

/// What the stage shop sells and buys back, and for how much. Item ids are rows of the item table.
namespace shop {

// Price fields that are marks rather than prices.
inline constexpr int kNeverSoldPrice = 253, kPricelessPrice = 255;
inline constexpr int kMostHeld = 65535;
inline constexpr int kBuySound = 9, kSellSound = 10;

int buyPrice(const GoodAttr& item);
bool canAfford(const GoodAttr& item);
/// Pieces in the store room, plus the generals of the army who wear one.
int stockOf(int itemId);

std::vector<int> stageEquipment();
std::vector<int> stageSupplies();
/// The stage's equipment, unless the edition sells by level only.
std::vector<int> listedEquipment();
/// The older dialog's: plain weapons and coats of the step that the army has reached, where the edition has those.
std::vector<int> equipmentByArmyLevel();

/// A piece at level 1, as it lies in the shop.
HistoryGood freshPiece(const GoodAttr& item);
/// The same, at the level that follows the lead general's where the edition has that.
HistoryGood pieceToWear(const GoodAttr& item);

// A purchase that the money does not cover changes nothing.
bool buyForStoreRoom(const GoodAttr& item);
/// What the general wore goes to the store room.
bool buyAndWear(const GoodAttr& item, HistoryActor& general);
/// How many were bought: no more than can be held. Negative when the money falls short.
int buySupplies(const GoodAttr& item, int count);

/// Generals and packs have no selling price.
bool isVoucher(const GoodAttr& item);
bool canSell(const HistoryGood& piece);
bool canSellSupply(const GoodAttr& item);
int sellPrice(const HistoryGood& piece);
int supplySellPrice(const GoodAttr& item);

std::string buyQuestion(const GoodAttr& item);
/// What a tap on goods that the money cannot pay says.
void sayTooLittleMoney();
std::string sellQuestion(const HistoryGood& piece);
std::string supplySellQuestion(const GoodAttr& item);

struct Sale {
    bool sold = false;
    /// Tells of the material that the piece left behind; empty without any.
    std::string materialNotice;
    /// The piece was of a level to leave material, but its type names none.
    bool typeNamesNoMaterial = false;
};
/// Destroys a piece of the store room. One that is no longer there is not sold.
Sale sellPiece(const HistoryGood* piece);
bool sellSupply(const GoodAttr& item);

enum class Order { Name, Property, Type, Price };
/// The price that the sell list shows.
int listedSellPrice(const HistoryGood& piece);
/// Pieces that tie keep their order.
void sortPieces(std::vector<HistoryGood*>& pieces, Order order);

/// The slot that a piece of that kind goes to: 0 weapon, 1 coat, 2 assist item.
int slotFor(const GoodAttr& item);
HistoryGood& wornIn(HistoryActor& general, int slot);
/// Puts the piece over whatever is in the slot, and gives it the level bonus of the general's special effects.
void wear(HistoryActor& general, int slot, const HistoryGood& piece);

}  // namespace shop
