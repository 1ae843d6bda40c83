#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/classic/equipment/rules/Outfitter.h"

struct GoodAttr;

/// How a screen keeps the record of the special-skill books (te ji shu) that a general has read.
struct BookRules {
    /// A book goes into the first empty slot of the item list, which is full at the record's size, not at the size
    /// of the effect list; a full record says "tejishushangxian" in both forms.
    bool fillsGaps = false;
    /// After a reset every general's equipment is checked against the wear rules.
    bool checksAllEquipment = false;
    /// Where the items are recorded, a book also takes a slot of the effect list, so both lists agree.
    bool alsoFillsSlots = false;

    /// The special-skill screen of the hub.
    static constexpr BookRules specialSkills() { return {true, true, false}; }
    /// The cultivation screen of the hub.
    static constexpr BookRules cultivation() { return {false, true, true}; }
};

/// Uses consumable goods on one general. A piece is spent only once it has been accepted.
class GoodsUse {
public:
    /// Nothing when the goods were accepted; else what to tell the player, which may be empty.
    using Refusal = std::optional<std::string>;

    struct Offer {
        const GoodAttr* item;
        int count;
        /// The older dialog greys the others; the newer screen leaves most of them out.
        bool usable;
    };

    GoodsUse(HistoryActor& general, ScreenGeneration generation, OutfitRules rules = {}, BookRules books = {})
        : general_(general),
          newer_(generation == ScreenGeneration::Newer),
          outfitter_(general, generation, rules),
          books_(books) {}

    /// The held goods that the screen lists, by ascending id.
    std::vector<Offer> offers() const;
    /// Fruit, which the newer screen uses several at a time.
    static bool isUsedInBatches(int kind);
    /// What is asked before a single use.
    static std::string question(int kind);

    /// A rename card is no business of this class, and stays.
    Refusal useOne(int goodId);
    /// Stops at the first refusal.
    Refusal useMany(int goodId, int count);
    Refusal checkPromotion() const;

private:
    bool isListed(int kind) const;
    bool isUsable(const GoodAttr& item) const;
    bool mayRead(const GoodAttr& book) const;
    void recomputeAbilities();

    /// The effect of one piece.
    Refusal UpdateActorOccupations(int goodId);
    void eatFruit(const GoodAttr& fruit);
    Refusal gainLevels(int levels);
    Refusal promote();
    void payPromotionMissions();
    Refusal changeJob(int job);
    void changeImage(int image);
    Refusal learnSpecialSkill(const GoodAttr& book);
    Refusal learnSkill(const GoodAttr& book);
    Refusal fillSlot(std::vector<int16_t>& slots, int capacity, int value, const char* fullKey);
    Refusal fillBookSlot(const GoodAttr& book);
    Refusal recordBookAndSlot(const GoodAttr& book);
    void resetSpecialSkills();
    void clearSlots(std::vector<int16_t>& slots, int capacity);

    HistoryActor& general_;
    bool newer_;
    Outfitter outfitter_;
    BookRules books_;
};
