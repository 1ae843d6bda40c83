/*
 * Saves and restores an action with its outcomes, and judges whether carrying one out would be a
 * waste. One field list per type serves both directions: a small stream adapter either writes or
 * reads each field, so the two orders cannot drift apart. Pointers travel as ids and are looked up
 * again on loading, which needs the battle's history and the skill and item tables to be in place.
 * The waste test strips an outcome of its harmless restoring parts and compares the remainder with
 * a fresh outcome.
 */
#include "battle/ai/ActionGain.h"

#include "battle/ai/outcome/Rules.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "data/ChessData.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int32_t kNoId = -1;

// The folds over the comma operator run from left to right, so fields reach the stream in the
// order of the arguments.
struct Writing {
    void ints(const auto&... fields) { (out.writeInt(fields), ...); }
    // Only the low byte is kept: 300 would be stored as 44.
    void bytes(const auto&... fields) { (out.writeChar(static_cast<char>(fields)), ...); }
    void wide(int64_t field) { out.writeLongLong(field); }

    DMemoryWriter& out;
};

// Takes its fields by reference and has the same method names as `Writing`, so the shared field
// lists compile against either.
struct Reading {
    void ints(auto&... fields) { (in.tryReadInt(fields), ...); }
    void bytes(auto&... fields) { (in.tryReadChar(fields), ...); }
    void wide(int64_t& field) { in.tryReadLongLong(field); }

    DMemoryReader& in;
};

// The order and the widths here are the saved format; a change to them makes existing data read
// wrongly. Fields that are not listed, such as `criticalHit` and `sourceKind`, come back with
// their defaults. The id is passed separately because `general` is a pointer.
void outcomeFields(auto stream, auto& o, auto& generalId) {
    stream.ints(generalId);
    stream.wide(o.hpChange);
    stream.ints(o.mpChange, o.magicId);
    stream.bytes(o.sureHit, o.attackLevelChange, o.intelligenceLevelChange, o.defenceLevelChange, o.burstLevelChange,
                 o.fortuneLevelChange, o.confusionChange, o.blindnessChange, o.comaChange, o.poisonChange,
                 o.paralysisChange, o.spellSealChange, o.healReversalChange, o.movementLevelChange, o.weaknessChange,
                 o.itemEffect74, o.itemEffect75, o.hitChance, o.stateChance);
    stream.bytes(o.armourExp, o.actAgain, o.powerUp, o.intelligenceUp, o.commandUp, o.agilityUp, o.moraleUp, o.levelUp,
                 o.itemKind0, o.troopUpgrade, o.cannotUseHere, o.requiredLevel, o.weatherBlocked, o.notOnLeader,
                 o.cannotUse, o.setsWeather0, o.setsWeather2, o.setsWeather1, o.magicAtCell, o.magicAtCell2,
                 o.movesGeneral, o.placesElement);
    stream.ints(o.destCell.x, o.destCell.y, o.calledGeneral, o.magicCell.x, o.magicCell.y, o.magicId2, o.magicCell2.x,
                o.magicCell2.y, o.elementKind, o.elementValue, o.elementCell.x, o.elementCell.y, o.weaponExpLoss,
                o.armourExpLoss, o.effect41Kind, o.effect41Value);
    stream.bytes(o.attackPowerUp, o.intelligencePowerUp, o.defencePowerUp, o.burstPowerUp, o.moraleValueUp);
    stream.ints(o.revivesId, o.recruitsId, o.imageChange, o.damageImmunityChange, o.extraRounds, o.skillLearnt,
                o.specialLearnt, o.maxHpUp, o.maxMpUp);
    stream.bytes(o.moveUp, o.interimSeid);
    stream.ints(o.deadlyRatio, o.doubleRatio, o.summonId, o.summonValue);
}

/// What the stream holds in place of an action's pointers and list.
struct ActionKeys {
    int32_t skill = kNoId, item = kNoId, outcomes = 0;
};

// `outcomes` comes last because the outcomes themselves follow directly after it in the stream.
void actionFields(auto stream, auto& g, ActionKeys& keys) {
    stream.ints(g.moveIndex, g.actCell.x, g.actCell.y, g.targetCell.x, g.targetCell.y, keys.skill, keys.item,
                g.killCount, g.mainDamage, g.totalDamage, g.mpDrained);
    stream.wide(g.hpDrained);
    stream.ints(g.mpRestored, g.mpCost, g.counterPossible, g.critical, g.landValue, g.experience, g.itemExperience,
                g.moneyChange, g.killsCounted, g.weaponExpLoss, g.armourExpLoss, g.lowHpHealCount, g.lowHpHitCount,
                g.counterDamage, g.counterKnown, g.selfBuff, g.holdPosition, keys.outcomes);
}

}  // namespace

ActionSingleGain::ActionSingleGain(DMemoryReader* reader) {
    int32_t generalId = kNoId;
    outcomeFields(Reading{*reader}, *this, generalId);
    general = history->actor(generalId);
}

void ActionSingleGain::saveSingleGain(DMemoryWriter* writer) const {
    const int32_t generalId = general ? general->actorId : kNoId;
    outcomeFields(Writing{*writer}, *this, generalId);
}

ActionGain::ActionGain(DMemoryReader* reader) {
    ActionKeys keys;
    // If the stream ends early, `keys` still holds no skill, no item and a count of 0, so the loop
    // below adds nothing.
    actionFields(Reading{*reader}, *this, keys);
    skill = qvData->dicSkill.find(keys.skill);
    item = qvData->dicItem.find(keys.item);
    // A damaged count must not fill the memory with empty outcomes.
    for (int i = 0; i < keys.outcomes && reader->remaining() >= static_cast<int>(sizeof(int32_t)); ++i)
        gains.add(ActionSingleGain(reader));
}

void ActionGain::saveGain(DMemoryWriter* writer) const {
    // The count must equal the number of outcomes written by the loop below, since the reader
    // relies on it to know where the action ends.
    ActionKeys keys{skill ? skill->skid : kNoId, item ? item->good_id : kNoId, gains.size()};
    actionFields(Writing{*writer}, *this, keys);
    for (const ActionSingleGain& outcome : gains) outcome.saveSingleGain(writer);
}

void ActionGain::reset() {
    // The list is moved out first because the assignment of a fresh action would replace it. It is
    // emptied before it is swapped back, so no old outcome survives.
    OutcomeList storage = std::move(gains);
    *this = ActionGain();
    storage.clear();
    gains.swap(storage);
}

namespace {

/// The outcome without what only says how it would land.
ActionSingleGain withoutLanding(const ActionSingleGain& outcome) {
    ActionSingleGain rest = outcome;
    // Taking the values from a fresh outcome, not writing zeros, keeps these fields equal to the
    // defaults that callers compare with.
    const ActionSingleGain bare(outcome.general);
    rest.magicId = bare.magicId;
    rest.criticalHit = bare.criticalHit;
    rest.sureHit = bare.sureHit;
    rest.sourceKind = bare.sourceKind;
    rest.hitChance = bare.hitChance;
    rest.evadeByEffect = bare.evadeByEffect;
    rest.stateChance = bare.stateChance;
    rest.extraEffectChance = bare.extraEffectChance;
    rest.deadlyRatio = bare.deadlyRatio;
    rest.doubleRatio = bare.doubleRatio;
    rest.extraHit = bare.extraHit;
    return rest;
}

/// The state that the change of `outcome::kStateChanges` at `index` cures.
bool suffersTheStateOf(const HistoryActor& general, std::size_t index) {
    // The last entry of the table has its own field in the general's states. The others match
    // consecutive state codes from `Blind`, so index 2 means `Blind + 2`; the order of the table
    // must follow that of the codes.
    if (index == outcome::kStateChanges.size() - 1) return general.states.extraAbnormalState != 0;
    return outcome::suffers(general, StateCode::Blind + static_cast<int>(index));
}

/// Of a kind that only restores HP or MP or cures states. Over a general who lacks nothing of what it gives, some
/// such leave a bare outcome rather than one that names what they would give: an elixir that fills up what is missing,
/// a strategy that cures the states that it finds.
bool onlyRestores(const ActionGain& action) {
    // An item decides alone; the skill is looked at only when there is no item. A normal attack
    // has neither and gives false.
    if (action.item) {
        switch (action.item->ueid) {
            case ItemKind::RestoreHp:
            case ItemKind::RestoreMp:
            case ItemKind::CureConfusion:
            case ItemKind::CurePoison:
            case ItemKind::CureParalysis:
            case ItemKind::CureSpellSeal:
            case ItemKind::CureAll:
            case ItemKind::CureComa:
            case ItemKind::CureBlindness: return true;
            default: return false;
        }
    }
    return action.skill && action.skill->seid == SkillKind::CureAll;
}

}  // namespace

bool ActionSingleGain::restoresNothing() const {
    // Damage or an MP loss is a real effect, and without a general there is nobody whose needs
    // could be checked.
    if (!general || hpChange < 0 || mpChange < 0) return false;
    // With 80 of 100 HP, a gain of 30 is useful and ends the test; with 100 of 100 it goes on, and
    // the gain counts as wasted.
    if (hpChange > 0 && general->GetCurHp() < general->getTotalHP()) return false;
    if (mpChange > 0 && general->GetCurMp() < general->getTotalMP()) return false;
    // Remembers that the outcome offered something, since the amounts are cleared from `rest`
    // below.
    bool restores = hpChange > 0 || mpChange > 0;
    ActionSingleGain rest = withoutLanding(*this);
    rest.hpChange = rest.mpChange = 0;
    for (std::size_t i = 0; i < outcome::kStateChanges.size(); ++i) {
        // A reference into `rest`, so setting it to 0 removes the cure from the comparison at the
        // end. A negative change, which inflicts a state, is skipped and stays there to make that
        // comparison fail.
        int32_t& cure = rest.*outcome::kStateChanges[i];
        if (cure <= 0) continue;
        if (suffersTheStateOf(*general, i)) return false;
        restores = true;
        cure = 0;
    }
    // Any other effect left over, such as a `moraleUp` of 1, differs from the fresh outcome and
    // gives false. An outcome that offered nothing also gives false here; the action's own test
    // deals with bare ones.
    return restores && rest == ActionSingleGain(general);
}

bool ActionGain::restoresNothing() const {
    // HP, MP or money that changes on the acting side is an effect even if no target gains.
    // `mpCost` is not tested, as it is a price and not a result.
    if (gains.empty() || hpDrained != 0 || mpDrained != 0 || mpRestored != 0 || moneyChange != 0) return false;
    const bool restoring = onlyRestores(*this);
    for (const ActionSingleGain& outcome : gains) {
        // Bare means that only landing figures were set, for example a `hitChance` of 100 and
        // nothing else. That counts as waste only for the restoring kinds; for others, one such
        // outcome makes the whole action pass as useful.
        const bool bare = outcome.general && withoutLanding(outcome) == ActionSingleGain(outcome.general);
        if (!outcome.restoresNothing() && !(restoring && bare)) return false;
    }
    return true;
}

// Compares pointers, so a null argument matches an outcome that has no general.
bool ActionGain::affects(const HistoryActor* general) const {
    for (const ActionSingleGain& outcome : gains)
        if (outcome.general == general) return true;
    return false;
}
