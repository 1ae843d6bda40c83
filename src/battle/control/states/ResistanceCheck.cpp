/*
 * Compares the own army's bonuses with the resistances of a stage, one kind at a time, and
 * collects the names of the kinds that fall short. Both sides are lists of effect ids, looked up
 * in dicSeid and summed by type.
 */
#include "battle/control/states/ResistanceCheck.h"

#include <algorithm>
#include <optional>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

struct Requirement {
    const char* textKey;
    Effect resistance;
    Effect bonus;
    // Empty where no percentage effect raises the bonus.
    std::optional<Effect> percentBoost;
};

// The names in the result follow the order of these rows.
constexpr Requirement kRequirements[] = {
    {"zuizhongshanghaizengjia2", Effect::GeneralDamageCut, Effect::GeneralDamage, Effect::GeneralDamageBoost},
    {"jueduikezhizengjia2", Effect::JobDamageCut, Effect::JobDamage, std::nullopt},
    {"baojishanghaizengjia2", Effect::DeadlyDamageCut, Effect::DeadlyDamage, Effect::DeadlyDamageBoost},
};

/// Visits the first value of each effect of that type.
void forEachValue(const std::vector<int>& seids, Effect type, auto visit) {
    for (int seid : seids) {
        const Seid& record = qvData->dicSeid.rowOrEmpty(seid);
        if (record.type == static_cast<int>(type)) visit(record.special_effe[0]);
    }
}

int sumOf(const std::vector<int>& seids, Effect type) {
    int sum = 0;
    forEachValue(seids, type, [&](int value) { sum += value; });
    return sum;
}

int bonusOf(const HistoryActor& general, const Requirement& requirement) {
    const std::vector<int>& seids = general.effects.seidElements;
    int bonus = sumOf(seids, requirement.bonus);
    if (requirement.percentBoost)
        forEachValue(seids, *requirement.percentBoost, [&](int percent) { bonus += bonus * percent / 100; });
    return bonus;
}

}  // namespace

std::string unmetResistances(const GKInfoAttr& stage) {
    std::string names;
    for (const Requirement& requirement : kRequirements) {
        const int needed = sumOf(stage.tubian_seid.rows(), requirement.resistance);
        const auto meets = [&](const HistoryActor* general) { return bonusOf(*general, requirement) >= needed; };
        // One general must reach the sum alone, though another may do so for the next kind. With
        // no own generals, every kind is reported.
        if (std::ranges::none_of(history->battle_own, meets)) names += LL(requirement.textKey);
    }
    return names;
}
