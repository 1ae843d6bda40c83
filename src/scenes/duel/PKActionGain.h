#pragma once

#include <array>
#include <cstdint>
#include <optional>

class HistoryActor;
struct GoodAttr;
struct SkillAttr;

/// What one action of the interactive duel would do. Computing it changes nothing.
struct PKActionGain {
    HistoryActor* actor = nullptr;
    HistoryActor* target = nullptr;
    int32_t hpChange = 0;  ///< negative is damage
    int32_t mpChange = 0;
    int32_t actorHpChange = 0;
    int32_t mpCost = 0;  ///< negative: the actor gains it
    const SkillAttr* skill = nullptr;
    const GoodAttr* item = nullptr;
    int32_t exp = 0, weaponExp = 0, armourExp = 0;
    std::array<int8_t, 5> buffChange{};  ///< by ability index: -1 lowers, 1 raises
    int16_t hitRate = 0;                 ///< never rolled; 0 only lessens the items' experience
    std::optional<int16_t> timeOfDay;
};

/// `targetMp` is what the target has left in the duel.
PKActionGain CalcAttackSingleGain(HistoryActor& attacker, HistoryActor& target, int targetMp);
PKActionGain CalcSkillSingleGain(HistoryActor& caster, HistoryActor& target, const SkillAttr& skill);
/// A duel's own reckoning of an item, in the duel's record and with its few kinds. The battle's is
/// `CalcGoodSingleGain` of `battle/ai/outcome/predicted/ItemPrediction.cpp`; what both read of an item, such as how
/// much it restores, is `GoodAttr`'s, so that the two cannot drift apart.
PKActionGain CalcGoodSingleGain(HistoryActor& user, HistoryActor& target, const GoodAttr& item);

/// Fills in the experience that the action earns.
void UpdateEXP(PKActionGain& gain);
/// Gives that experience, and the levels that come with it, to the player's general and his items.
void GenerateGrade(const PKActionGain& gain);
