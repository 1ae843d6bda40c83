#pragma once

#include <array>

class HistoryActor;
class HistoryGood;

/// Changes to a general that several commands make.
namespace script {

struct Ability {
    int index;  ///< as HistoryActor counts them
    void (HistoryActor::*setCurrent)(int, int);
    void (HistoryActor::*setBase)(int, int);
    int (HistoryActor::*inBattle)();
};

/// In the order of the scripts: power, defence, intelligence, explosion, fortune.
extern const std::array<Ability, 5> kAbilities;

enum class GearSlot { Weapon, Coat, Assist };

HistoryGood& gear(HistoryActor& actor, GearSlot slot);
// After these two, the caller rebuilds the general's effects.
/// Destroys what is worn there.
void takeOff(HistoryActor& actor, GearSlot slot);
/// Replaces it by a new item.
void wear(HistoryActor& actor, GearSlot slot, int itemId, int level);

constexpr bool isImageVariant(int value) {
    return value >= 1 && value <= 7;
}
/// A value above 400 is a battle image, 1 to 7 a variant of the job's image, and 0 the job's image itself.
void assignBattleImage(HistoryActor& actor, int value);

}  // namespace script
