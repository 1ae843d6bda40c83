/*
 * Fires map effects that cost generals HP and change their buff stacks, and finds the weather that
 * an own general brings. deadMapSeid picks the handler for the record's type from a table and runs
 * it on the record's numbers. Handlers change stacks at once but collect HP losses in one shared
 * map, which goes to the script handler after the handler returns. Where an effect picks by
 * stacks, Ranking orders the own army.
 */
#include <functional>
#include <span>

#include "battle/control/action/ActionRules.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"
#include "platform/engine/system/Random.h"

namespace {

using Generals = std::vector<HistoryActor*>;
using Losses = std::map<HistoryActor*, int64_t>;

/// How the effects name the sides.
enum SideCode { kOwnSide = 1, kFriendlySide, kEnemySide, kAllSides };
// Caps the place that shareCharm asks for as the lowest rank: with 120 ranked generals it would
// take place 100.
constexpr int kMostRanked = 100;

Generals presentOn(int sideCode) {
    Generals present;
    for (const Side side : {Side::Own, Side::Friend, Side::Enemy}) {
        // The sum fits the codes as long as Side numbers Own, Friend and Enemy from 0: Friend then
        // gives 1 + 1 = 2, the friendly code. A code outside the four matches no side, and the
        // list stays empty.
        if (sideCode != kAllSides && sideCode != kOwnSide + static_cast<int>(side)) continue;
        for (HistoryActor* general : history->sideList(side))
            if (!field::isHidden(general)) present.push_back(general);
    }
    return present;
}

// Bounds how many of a side's present generals strikeAtRandom may draw from. A code that is not a
// single side gives 0, which leaves it no candidates.
int armyLimit(int sideCode) {
    switch (sideCode) {
        case kOwnSide: return modConst->MAX_OWN_ARMY_NUM;
        case kFriendlySide: return modConst->MAX_FRIEND_ARMY_NUM;
        case kEnemySide: return modConst->MAX_ENEMY_ARMY_NUM;
        default: return 0;
    }
}

// Multiplies in 64 bits before dividing, and the division drops the fraction: 15 percent of 250 HP
// is 3750 / 100 = 37.
int64_t percentOfHp(const HistoryActor* general, int64_t percent) {
    return general->getTotalHP() * percent / 100;
}

// The stacks raise the percentage, not the HP: base 10 and 5 for each of 3 stacks make 25 percent,
// so 200 of 800 total HP.
int64_t brandLoss(const HistoryActor* general, int basePercent, int percentPerStack) {
    return percentOfHp(general, int64_t{general->getCurBuffStack(ACTOR_BUFF::Brand)} * percentPerStack + basePercent);
}

/// The own generals on the field, the most stacks first. Of those with equal stacks only the last is ranked.
struct Ranking {
    explicit Ranking(ACTOR_BUFF buff) {
        // Keyed by stack count in descending order, so a later general with the same count
        // replaces the earlier one. Stacks of 3, 5 and 3 for A, B and C rank B first and C second,
        // and A is left out.
        std::map<int, HistoryActor*, std::greater<>> byStack;
        for (HistoryActor* general : history->battle_own) {
            if (general->battleState != Presence::OnField) continue;
            const int stack = general->getCurBuffStack(buff);
            byStack[stack] = general;
            open = stack >= 1;
        }
        for (const auto& [stack, general] : byStack) generals.push_back(general);
    }

    int size() const { return static_cast<int>(generals.size()); }

    /// From 1; a place outside the ranking means the last. Null for place 0, or while it is not open.
    HistoryActor* at(int place) const {
        // With two ranked generals, place 7 or -1 becomes 2. An empty ranking turns them into 0,
        // which the next line answers with null.
        if (place < 0 || place > size()) place = size();
        return open && place >= 1 ? generals[place - 1] : nullptr;
    }

    Generals generals;
    bool open = false;  ///< nobody is picked unless the last general of the army has a stack
};

/// Side, strikes, percent, then pairs of stacks and buff.
void strikeAtRandom(const NumberList& values, Losses& losses) {
    constexpr int kFirstPair = 3;
    std::map<ACTOR_BUFF, int> buffs;
    // The stacks come before their buff in a pair. A buff named twice keeps its last pair, and a
    // lone value at the end is ignored.
    for (int i = kFirstPair; i + 1 < values.size(); i += 2) buffs[static_cast<ACTOR_BUFF>(values[i + 1])] = values[i];

    const Generals present = presentOn(values[0]);
    const int candidates = std::min(static_cast<int>(present.size()), armyLimit(values[0]));
    for (int strike = 0; candidates > 0 && strike < values[1]; ++strike) {
        // Draws with replacement among the first candidates, so one general can be hit several
        // times; its losses then add up and the buffs are added anew.
        HistoryActor* victim = present[engine::Random::next() % candidates];
        losses[victim] += percentOfHp(victim, values[2]);
        for (const auto& [buff, stacks] : buffs) victim->setBuffSeidStack(buff, victim->getCurBuffStack(buff) + stacks);
    }
}

/// Side, base percent, percent for each stack.
void strikeSideByBrand(const NumberList& values, Losses& losses) {
    for (HistoryActor* victim : presentOn(values[0])) losses[victim] += brandLoss(victim, values[1], values[2]);
}

/// Place, base percent, percent for each stack, stacks used up.
void strikeBrandHolder(const NumberList& values, Losses& losses) {
    HistoryActor* victim = Ranking(ACTOR_BUFF::Brand).at(values[0]);
    if (!victim) return;
    // Worked out before the stacks are used up, so that the loss still counts those that the next
    // line takes away.
    losses[victim] = brandLoss(victim, values[1], values[2]);
    victim->setBuffSeidStack(ACTOR_BUFF::Brand, victim->getCurBuffStack(ACTOR_BUFF::Brand) - values[3]);
    victim->action.forceKill = victim->action.forceKillKeep = 1;
}

/// The point of HP is what makes the charmed general flinch on the map.
void charm(HistoryActor* victim, int stacks, Losses& losses) {
    ++losses[victim];
    victim->addBuffSeidStack(ACTOR_BUFF::Control, stacks);
}

/// Place, stacks for each enemy.
void charmHolder(const NumberList& values, Losses& losses) {
    const auto enemies = std::ranges::count_if(
        history->battle_enemy, [](const HistoryActor* enemy) { return enemy->battleState == Presence::OnField; });
    // Four enemies on the field and 2 stacks for each give the holder 8 more.
    if (HistoryActor* victim = Ranking(ACTOR_BUFF::Control).at(values[0]))
        charm(victim, static_cast<int>(enemies) * values[1], losses);
}

/// The divisor of the pair's stacks.
void shareCharm(const NumberList& values, Losses& losses) {
    const auto share = [&](HistoryActor* first, HistoryActor* second) {
        // Both counts are read before either general is charmed, and the result is added to what
        // they hold: with 4 and 2 stacks and divisor 3, both gain 2.
        const int stacks = divideOrZero(
            first->getCurBuffStack(ACTOR_BUFF::Control) + second->getCurBuffStack(ACTOR_BUFF::Control), values[0]);
        charm(first, stacks, losses);
        charm(second, stacks, losses);
    };
    const Ranking ranking(ACTOR_BUFF::Control);
    const Generals army = history->battle_own.items();
    if (ranking.size() > 1) {
        // Pairs the lowest rank with the highest. While the ranking is not open, at() gives null,
        // which share would dereference.
        if (ranking.open) share(ranking.at(std::min(ranking.size(), kMostRanked)), ranking.at(1));
    } else if (!army.empty()) {
        const size_t picked = engine::Random::next() % army.size();
        // The partner is the next in the army, wrapping at the end: in an army of 5, index 4 pairs
        // with 0. An army of one pairs the general with itself, so it is charmed twice.
        share(army[picked], army[(picked + 1) % army.size()]);
    }
}

struct MapEffect {
    Effect type;
    // The handler indexes its values without checking, so this must cover the highest fixed index
    // it reads, plus one. The optional pairs of strikeAtRandom are not counted.
    int valuesNeeded;
    void (*fire)(const NumberList& values, Losses& losses);
};

constexpr MapEffect kMapEffects[] = {
    {Effect::RoundStrikeA, 3, strikeAtRandom},    {Effect::RoundStrikeB, 3, strikeSideByBrand},
    {Effect::RoundStrikeC, 4, strikeBrandHolder}, {Effect::RoundStrikeD, 2, charmHolder},
    {Effect::RoundStrikeE, 1, shareCharm},
};

}  // namespace

void BattleControler::deadMapSeid(int seid) {
    const Seid& record = qvData->dicSeid.rowOrEmpty(seid);
    const auto effect = std::ranges::find(kMapEffects, static_cast<Effect>(record.type), &MapEffect::type);
    // An unknown type or a record with too few values ends here, before any stack changes or a
    // script is made.
    if (effect == std::end(kMapEffects) || record.special_effe.size() < effect->valuesNeeded) return;

    Losses losses;
    effect->fire(record.special_effe, losses);
    scriptHandler.GenerateScriptListDamage(seid, losses);
}

// The stored value is the weather plus one. The first own general who is not hidden and names a
// weather from Clear to Snow decides; -1 means that there is none.
int BattleControler::GetActorChangeWeatherId() {
    for (const HistoryActor* general : history->battle_own) {
        const int weather = general->effects.seid407Value - 1;
        if (!field::isHidden(general) && weather >= Weather::Clear && weather <= Weather::Snow) return weather;
    }
    return -1;
}
