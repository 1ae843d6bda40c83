// Copying a general's property into an integer variable, and back.
#include <algorithm>
#include <optional>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/StateCode.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/party/GeneralChanges.h"
#include "script/commands/variables/VariableCommands.h"
#include "script/format/FlowParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

// clang-format off
enum class Property : int16_t {
    // Scripts give these by number, from StoryImage as 0, so the order is fixed. Power to Fortune
    // and BasePower to BaseFortune must follow kAbilities, and PowerStep to MovementStep must
    // follow kStepStates, because a place in the run is used as the index there.
    StoryImage, Face, Power, Defence, Intelligence, Explosion, Fortune, MaxHp, MaxMp,
    BasePower, BaseDefence, BaseIntelligence, BaseExplosion, BaseFortune, Battles, Falls, Side, Job, Level, Exp,
    Weapon, WeaponLevel, WeaponExp, Coat, CoatLevel, CoatExp, Assist, BattleImage, ListPlace, Y, X, Acted, Facing,
    Hp, Mp, PowerStep, DefenceStep, IntelligenceStep, ExplosionStep, FortuneStep, MovementStep,
};
// clang-format on

constexpr int kStepStates[] = {StateCode::PowerLevel, StateCode::DefenceLevel, StateCode::IntelligenceLevel,
                               StateCode::BurstLevel, StateCode::FortuneLevel, StateCode::MovementLevel};

/// Where each side starts in the one numbering of the battle lists' places.
constexpr int kFirstFriendPlace = 16, kFirstEnemyPlace = 36;
/// Written as a facing, these change the general's side.
constexpr int kJoinOwn = 7, kJoinFriends = 8;
constexpr int kAiAttack = 1, kAiHold = 2;
/// Var::ItemCountQuery holds this plus an item's id.
constexpr int kFirstItemQuery = 10001;

/// The place of the property in the run from `first` to `last`.
std::optional<int> placeIn(Property property, Property first, Property last) {
    // Defence (3 - 2) and BaseDefence (10 - 9) both give 1, so one ability table serves both runs.
    // A property outside the run gives no value, which lets callers try one run after another.
    if (property < first || property > last) return std::nullopt;
    return static_cast<int>(property) - static_cast<int>(first);
}

int readAbility(HistoryActor& actor, const Ability& ability) {
    // The first of these switches that is set wins: the battle value, then the real ability.
    // Otherwise it is the current ability, to which items are added only on request.
    if (history->var(Var::ReadBattleAbility) != 0) return (actor.*ability.inBattle)();
    if (history->var(Var::ReadRealAbility) != 0) return actor.getRealAbility(ability.index, false, nullptr);
    const bool withItems = history->var(Var::ReadAbilityWithItems) != 0;
    return actor.currentAbility(ability.index) + (withItems ? actor.goodsAbility(ability.index) : 0);
}

int itemId(const HistoryGood& good) {
    // -1 stands for an empty slot; written back through writeItem it changes nothing.
    return good.GetGoodID() == HistoryGood::kNoItem ? -1 : good.GetGoodID();
}

std::optional<int> listPlace(int id) {
    // With this variable at 1 the question is turned round: id is a place in the own list and the
    // answer is the id of the general there.
    if (history->var(Var::ListPlaceOrItemStep) == 1) {
        const HistoryActor* own = history->battle_own.get(id);
        return own ? std::optional<int>(own->actorId) : std::nullopt;
    }
    HistoryActor* actor = history->actor(id);
    // Own places start at 0, friends at 16 and enemies at 36, so the second friend is 17 and the
    // third enemy 38. A general on no list gives no value.
    if (const int place = history->battle_enemy.indexOf(actor); place >= 0) return place + kFirstEnemyPlace;
    if (const int place = history->battle_friend.indexOf(actor); place >= 0) return place + kFirstFriendPlace;
    if (const int place = history->battle_own.indexOf(actor); place >= 0) return place;
    return std::nullopt;
}

std::optional<int> read(HistoryActor& actor, Property property) {
    using enum Property;
    // The three runs are handled ahead of the switch, which therefore has no cases for them.
    if (const auto i = placeIn(property, Power, Fortune)) return readAbility(actor, kAbilities[*i]);
    if (const auto i = placeIn(property, BasePower, BaseFortune)) return actor.baseAbility(kAbilities[*i].index);
    if (const auto i = placeIn(property, PowerStep, MovementStep)) return actor.getStateS8(kStepStates[*i]);

    const auto withItems = [] { return history->var(Var::ReadAbilityWithItems) != 0; };
    switch (property) {
        case StoryImage: return actor.rImageId + 1;
        case Face: return actor.faceId + 1;
        case MaxHp: return static_cast<int>(withItems() ? actor.getTotalHP() : actor.GetBaseHp());
        case MaxMp: return withItems() ? actor.getTotalMP() : actor.GetBaseMp();
        case Battles: return actor.missionRecord11;
        case Falls: return actor.fallCount;
        case Side: return static_cast<uint8_t>(actor.side);
        case Job: return actor.jobId;
        case Level: return actor.GetActorLv();
        case Exp: return actor.exp;
        case Weapon: return itemId(actor.weapon);
        case WeaponLevel: return actor.weapon.GetGoodLevel();
        case WeaponExp: return actor.weapon.GetGoodExp();
        case Coat: return itemId(actor.coat);
        case CoatLevel: return actor.coat.GetGoodLevel();
        case CoatExp: return actor.coat.GetGoodExp();
        case Assist: return itemId(actor.assist);
        case BattleImage: return actor.unitImageId;
        case Y: return actor.y;
        case X: return actor.x;
        case Acted: return static_cast<uint8_t>(actor.turn.actionFinished);
        case Facing: return actor.direction;
        case Hp: return static_cast<int>(actor.GetCurHp());
        case Mp: return actor.GetCurMp();
        // ListPlace ends here as well; transfer answers it through listPlace instead.
        default: return std::nullopt;
    }
}

/// Scripts count pictures from 1, except in the editions that say otherwise.
void writePicture(HistoryActor& actor, int32_t& picture, int value) {
    // picture refers to the general's own field, which is set before the image is loaded. Normally
    // 5 is stored as 4; with the setting at 1 or 3 it is stored as 5.
    picture = modConst->SET_R_IMAGE_ID == 1 || modConst->SET_R_IMAGE_ID == 3 ? value : value - 1;
    history->LoadBattleActorImage(actor.actorId);
}

void writeBattleImage(HistoryActor& actor, int value) {
    // A value below the own images returns a general without a fixed image to that of its job. The
    // next step can still replace it when the value is a variant, and assignBattleImage gets the
    // value in either case.
    if (value < HistoryActor::kFirstOwnImage && actor.fixedImageId <= 0)
        actor.unitImageId = qvData->dicJobExtraB[actor.jobId];
    if (isImageVariant(value)) actor.unitImageId = static_cast<int16_t>(value);
    assignBattleImage(actor, value);
}

void writeJob(HistoryActor& actor, int job) {
    // A general whose job was chosen keeps jobId, as does one given a job outside the table, yet
    // the initial job is still worked out and the abilities may be too.
    if (actor.jobChosen == 0 && qvData->dicJob.inRange(job)) actor.jobId = static_cast<int16_t>(job);
    actor.initialJobId = static_cast<int16_t>(actor.GetActorInitialJob());
    const int recompute = history->var(Var::JobChangeRecompute);
    // 1 recomputes for everybody, 2 only for generals coloured as own; other values leave the base
    // abilities alone.
    if (recompute == 1 || (recompute == 2 && actor.colorSide == Side::Own)) actor.InitFiveBaseAbility();
}

/// The slot gets the item afresh: a special one at a level that suits the general, any other at 1.
void reissue(HistoryActor& actor, GearSlot slot, int item) {
    // A negative id, such as the -1 that itemId gives for an empty slot, leaves the gear
    // unchanged.
    if (item < 0) return;
    const GoodAttr* attr = qvData->dicItem.find(item);
    int level = 1;
    // If the setting is 10, a general of level 23 gets 23 / 10 + 1 = 3, or the highest level
    // allowed if that is lower. Assist items and ids that the table does not know stay at 1.
    if (slot != GearSlot::Assist && attr && attr->isSpecial())
        level = std::min(divideOrZero(actor.GetActorLv(), modConst->NEW_SPECIAL_EQUIPMENT_DEFAULT_LEVEL) + 1,
                         modConst->MAX_SPECIAL_GOOD_LEVEL);
    wear(actor, slot, item, level);
    actor.UpdataGoodEffect(1);
}

void writeItem(HistoryActor& actor, GearSlot slot, int item) {
    // kNoItem and the ids above it are ignored, so a slot cannot be emptied this way.
    if (item < HistoryGood::kNoItem) reissue(actor, slot, item);
}

void changeSide(HistoryActor& actor, Side from, Side to, int16_t aiMode) {
    // The add comes before the remove: when the other list does not take the general, it stays on
    // its old one with side and aiMode unchanged. A general who is not on the list it should leave
    // is passed over.
    if (!history->sideList(from).contains(&actor) || !history->sideList(to).add(&actor)) return;
    history->sideList(from).remove(&actor);
    actor.side = to;
    actor.aiMode = aiMode;
}

void writeFacing(HistoryActor& actor, int value) {
    // 7 and 8 are not stored as a direction, even when changeSide finds nothing to do; other
    // values are stored as the facing.
    if (value == kJoinOwn) return changeSide(actor, Side::Friend, Side::Own, kAiAttack);
    if (value == kJoinFriends) return changeSide(actor, Side::Own, Side::Friend, kAiHold);
    actor.direction = static_cast<int16_t>(value);
}

void write(HistoryActor& actor, Property property, int value) {
    using enum Property;
    // The runs are indexed as in read, so a property number means the same both ways. ListPlace
    // has no case below and cannot be written.
    if (const auto i = placeIn(property, Power, Fortune)) return (actor.*kAbilities[*i].setCurrent)(value, 0);
    if (const auto i = placeIn(property, BasePower, BaseFortune)) return (actor.*kAbilities[*i].setBase)(value, 0);
    if (const auto i = placeIn(property, PowerStep, MovementStep))
        return actor.setStateS8(kStepStates[*i], static_cast<int8_t>(value));

    switch (property) {
        case StoryImage: actor.forceSave = 1; return writePicture(actor, actor.rImageId, value);
        case Face: return writePicture(actor, actor.faceId, value);
        case MaxHp: return actor.SetBaseHp(value);
        case MaxMp: return actor.SetBaseMp(value);
        case Battles: actor.missionRecord11 = value; return;
        case Falls: actor.fallCount = value; return;
        // Only the field changes; the battle lists stay as they are, unlike a side change through
        // writeFacing.
        case Side: actor.side = static_cast<::Side>(value); return;
        case Job: return writeJob(actor, value);
        case Level: return actor.SetActorLv(value);
        case Exp: actor.exp = static_cast<uint16_t>(value); return;
        case Weapon: return writeItem(actor, GearSlot::Weapon, value);
        case WeaponLevel:
            actor.weapon.SetGoodLevel(value);
            return reissue(actor, GearSlot::Weapon, actor.weapon.GetGoodID());
        case WeaponExp: return actor.weapon.SetGoodExp(value);
        case Coat: return writeItem(actor, GearSlot::Coat, value);
        case CoatLevel: return reissue(actor, GearSlot::Coat, actor.coat.GetGoodID());
        case CoatExp: return actor.coat.SetGoodExp(value);
        case Assist: return writeItem(actor, GearSlot::Assist, value);
        case BattleImage: return writeBattleImage(actor, value);
        case Y: actor.y = static_cast<uint16_t>(value); return;
        case X: actor.x = static_cast<uint16_t>(value); return;
        case Acted: actor.turn.actionFinished = static_cast<int8_t>(value); return;
        case Facing: return writeFacing(actor, value);
        case Hp: return actor.SetCurHp(value);
        case Mp: return actor.SetCurMp(value);
        default: return;
    }
}

/// Both commands. True when it has read one of the values that the service keeps.
bool transfer(int variable, int direction, int selector, Property property) {
    const int id = generalId(selector);
    HistoryActor* actor = history->actor(id);
    // Any direction but 0 writes the variable to the general, and an unknown general is passed
    // over.
    if (direction != 0) {
        if (actor) write(*actor, property, history->var(variable));
        return false;
    }
    // This looks at the selector as the script gave it, not at the resolved id. With the query
    // variable at 10004 the answer is the number held of item 3, and no general is read.
    if (selector == -1 && property == Property::Side && history->var(Var::ItemCountQuery) >= kFirstItemQuery) {
        history->var(variable) = history->getgoodnum(history->var(Var::ItemCountQuery) - kFirstItemQuery);
        return true;
    }

    // listPlace gets the id and not the actor, since the id can be a place in the own list.
    const auto value = property == Property::ListPlace ? listPlace(id) : actor ? read(*actor, property) : std::nullopt;
    // Without a value the variable keeps what it held.
    if (value) history->var(variable) = *value;
    // True for ListPlace even without a value, and for StoryImage and Face once read; the
    // comparison relies on these two being first in the enum.
    return property == Property::ListPlace || (value && property <= Property::Face);
}

class ScriptValueIntValuation : public Command<ScriptCode::ValueIntValuation, params::ValueIntValuation> {
public:
    int HandleScript() override {
        // The result is not used: unlike ScriptValueIntValuationNew, this command does not call
        // keepVariable. A number outside the enum matches no run and no case, so it changes
        // nothing.
        transfer(target, direction, generalSelector, Property{property});
        return kDone;
    }
};

class ScriptValueIntValuationNew : public Command<ScriptCode::ValueIntValuationNew, params::ValueIntValuationNew> {
public:
    int HandleScript() override {
        // The transfer has to run first, as keepVariable is handed the value that it stored.
        if (transfer(variable(), direction, generalSelector, Property{property}))
            keepVariable(variable(), history->var(variable()), kKeptInteger);
        return kDone;
    }

private:
    // targetMode decides, through indexValue, how target leads to the variable's number;
    // ScriptValueIntValuation takes target as the number itself.
    int variable() const { return indexValue(targetMode, target); }
};

}  // namespace

void addPropertyCommands(CommandRegistry& registry) {
    registry.add<ScriptValueIntValuation, ScriptValueIntValuationNew>();
}
