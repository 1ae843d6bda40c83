#pragma once

#include <string>
#include <vector>

class HistoryActor;
struct GoodAttr;
struct SkillAttr;

/// What the action ring, the strategy popup and the older grid ask about a general's strategies and the army's items.
namespace strategies {

/// Among the values of a granting effect: up to the first a strategy's number, then a strategy type, and all of them.
constexpr int kLastNumber = 899, kEveryStrategy = 999;

/// How tables and effects name it: its row + 1.
int numberOf(const SkillAttr& skill);
bool isTreasure(const SkillAttr& skill);
bool hasLearnt(const HistoryActor& general, const SkillAttr& skill);
/// Learnt, or unlocked by an item.
bool knows(const HistoryActor& general, const SkillAttr& skill);
bool isWeatherSkill(const SkillAttr& skill);
/// A weather strategy needs an effect that names it; any other passes.
bool hasMasteryFor(const HistoryActor& general, const SkillAttr& skill);
/// False for one that is left off the lists while it can't be cast.
bool isOnOffer(const HistoryActor& general, const SkillAttr& skill);

/// The strategies that a general's special effects grant.
class Grants {
public:
    explicit Grants(const HistoryActor& general);
    bool include(const SkillAttr& skill) const;

private:
    std::vector<int> values;
    bool everything = false;
};

/// Whoever stands next to the end of the chosen move, if the general can borrow their strategies.
std::vector<const HistoryActor*> lendersOf(const HistoryActor& general);
bool canBorrow(const std::vector<const HistoryActor*>& lenders, const SkillAttr& skill);

/// Rounds until it has cooled down; 0 when it is ready.
int roundsToWait(const HistoryActor& general, const SkillAttr& skill);
std::string costText(const HistoryActor& general, const SkillAttr& skill);
bool isBannedByNightmare(const SkillAttr& skill);

struct Stock {
    GoodAttr* item;
    int count;
};
/// The consumables that the army has, in table order.
std::vector<Stock> consumables();
/// What an item does, for its cell in the lists: its kind with the amount, such as "HP +50".
std::string effectText(const GoodAttr& item);
/// Of a kind that the item lists leave out. The older grid also leaves out materials.
bool IsNotDisplayGoods(const GoodAttr& item);

}  // namespace strategies
