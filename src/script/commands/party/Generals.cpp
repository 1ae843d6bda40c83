// Testing, changing and copying a general's values.
#include <algorithm>
#include <optional>

#include "data/ModConst.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/party/GeneralChanges.h"
#include "script/commands/party/PartyCommands.h"
#include "script/format/PartyParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

using enum params::GeneralValue;

/// The ability that a code names, in a run of five that starts at `first`.
const Ability* abilityAt(int code, int first) {
    // With first at 33, codes 33 to 37 give rows 0 to 4, while 32 and 38 give null. Callers use
    // the null to go on to the next group of codes.
    return code >= first && code - first < std::ssize(kAbilities) ? &kAbilities[code - first] : nullptr;
}

class ScriptTestActorState : public Command<ScriptCode::TestActorState, params::TestActorState> {
public:
    int HandleScript() override {
        switch (const int id = generalId(general)) {
            // A general number of -1 passes the test without looking at anybody.
            case -1: return conclude(true);
            case kAnyUnit: return conclude(testSides({Side::Own, Side::Friend, Side::Enemy}));
            case kOwnOrFriend: return conclude(testSides({Side::Own, Side::Friend}));
            case kEnemyUnit: return conclude(testSides({Side::Enemy}));
            case kSelectedUnit: return conclude(TestOneActorState(history->cur_actor));
            default:
                // Section mode looks the general up among those in battle, otherwise the number is
                // used directly. If nobody is found, the test fails.
                return conclude(TestOneActorState(modConst->EDITION_SECTION_MODE ? history->FindBattleActor(id)
                                                                                 : history->actor(id)));
        }
    }

private:
    /// With nobody on the first side there is nobody to fail.
    bool testSides(std::initializer_list<Side> sides) const {
        const auto passes = [&](const HistoryActor* actor) { return TestOneActorState(actor); };
        // One passing general on any of the sides is enough. Only the first side is checked for
        // being empty: for own and friend, an empty own side passes even if no friend would, while
        // an empty friend side changes nothing.
        return history->sideList(*sides.begin()).empty() || std::ranges::any_of(sides, [&](Side side) {
                   return std::ranges::any_of(history->sideList(side), passes);
               });
    }

    /// A fallen general is not "below" any HP, and an unknown kind fails nobody.
    bool TestOneActorState(const HistoryActor* actor) const {
        if (!actor) return false;
        const auto own = valueOf(*actor);
        if (!own) return true;
        // Covers MP as well as HP. For "below 10", a general with 5 passes and one with 0 fails;
        // the other comparisons do take the 0 into account.
        if ((kind == kHp || kind == kMp) && comparison == kBelow && *own <= 0) return false;
        return compare(comparison, *own, value);
    }

    // Tries the five current abilities, then the five base ones, then the single values. Abilities
    // are read by the row's index, not by its position. An empty result means that the kind is
    // unknown, which the caller counts as passed.
    std::optional<int64_t> valueOf(const HistoryActor& actor) const {
        if (const Ability* ability = abilityAt(kind, kFirstCurrent)) return actor.currentAbility(ability->index);
        if (const Ability* ability = abilityAt(kind, kFirstBase)) return actor.baseAbility(ability->index);
        switch (kind) {
            case kMaxHp: return actor.GetBaseHp();
            case kMaxMp: return actor.GetBaseMp();
            case kHp: return actor.GetCurHp();
            case kMp: return actor.GetCurMp();
            case kLevel: return actor.GetActorLv();
            case kFace: return actor.faceId;
            default: return std::nullopt;
        }
    }
};

class ScriptSetActorAbility : public Command<ScriptCode::SetActorAbility, params::SetActorAbility> {
public:
    int HandleScript() override {
        HistoryActor* actor = script::general(general);
        if (!actor) return kDone;
        // The range test relies on kAdd lying between kSet and kSubtract. Another operation
        // changes no value, but the general is still marked for saving.
        if (operation >= kSet && operation <= kSubtract) change(*actor);
        actor->forceSave = 1;
        return kDone;
    }

private:
    // Has a meaning for adding and subtracting only; callers deal with kSet before they ask for
    // it.
    int delta() const { return operation == kAdd ? value : -value; }

    // The setters take a new value and a difference. Setting 5 calls (5, 0), adding 5 calls (-1,
    // 5) and subtracting 5 calls (-1, -5), where -1 fills the place of the new value.
    void apply(HistoryActor& actor, auto setter) const {
        if (operation == kSet) return (actor.*setter)(value, 0);
        (actor.*setter)(-1, delta());
    }

    // Replaces a step that would leave the range by its limit: with 80 of 100, adding 30 sets 100
    // and subtracting 90 sets 0, while adding 10 goes through as a plain difference. A direct set
    // isn't limited here.
    void applyWithin(HistoryActor& actor, auto setter, int64_t now, auto most) const {
        if (operation == kAdd && now + value > most) return (actor.*setter)(most, 0);
        if (operation == kSubtract && now - value < 0) return (actor.*setter)(0, 0);
        apply(actor, setter);
    }

    void change(HistoryActor& actor) const {
        if (const Ability* ability = abilityAt(kind, kFirstCurrent)) return apply(actor, ability->setCurrent);
        if (const Ability* ability = abilityAt(kind, kFirstBase)) return apply(actor, ability->setBase);
        // Of these, HP and MP are kept within limits here; the other values go to their setters as
        // the script gives them. An unknown kind changes nothing.
        switch (kind) {
            case kMaxHp: return apply(actor, &HistoryActor::SetBaseHp);
            case kMaxMp: return apply(actor, &HistoryActor::SetBaseMp);
            case kHp: return applyWithin(actor, &HistoryActor::SetCurHp, actor.GetCurHp(), actor.getTotalHP());
            case kMp: return applyWithin(actor, &HistoryActor::SetCurMp, actor.GetCurMp(), actor.getTotalMP());
            case kLevel: return apply(actor, &HistoryActor::SetActorLv);
            // The face is a plain field without a setter, so the three operations are worked out
            // on the spot.
            case kFace: actor.faceId = operation == kSet ? value : actor.faceId + delta(); return;
            default: return;
        }
    }
};

class ScriptActorLevelUp : public Command<ScriptCode::ActorLevelUp, params::ActorLevelUp> {
public:
    int HandleScript() override {
        HistoryActor* actor = script::general(general);
        if (!actor) return kDone;
        // With zero or negative levels the loop doesn't run, but the skills are still refreshed,
        // once after all the levels.
        for (int i = 0; i < levels; ++i) actor->levelUp();
        actor->UpdateSkills();
        return kDone;
    }
};

// Reads by HistoryActor's index and writes through the row's setter, with a difference of 0 so
// that the value is set and not added.
void copyCurrent(const HistoryActor& from, HistoryActor& to, const Ability& ability) {
    (to.*ability.setCurrent)(from.currentAbility(ability.index), 0);
}

void copyBase(const HistoryActor& from, HistoryActor& to, const Ability& ability) {
    (to.*ability.setBase)(from.baseAbility(ability.index), 0);
}

class ScriptActorAbilityCopy : public Command<ScriptCode::ActorAbilityCopy, params::ActorAbilityCopy> {
public:
    int HandleScript() override {
        HistoryActor* from = general(source);
        HistoryActor* to = general(destination);
        if (!from || !to) return kDone;

        copyNumbers(*from, *to);
        // Either of these settings copies numbers, job, gear and battle record. Section mode alone
        // leaves out the record, and with none of the three just the numbers are copied.
        const bool withRecord = modConst->EDITION_ACTING_PAIRS || modConst->FUZHINENGLI;
        if (withRecord || modConst->EDITION_SECTION_MODE) copyJobAndGear(*from, *to);
        if (withRecord) {
            to->missionRecord11 = from->missionRecord11;
            to->fallCount = from->fallCount;
            to->UpdateSkills();
        }
        to->forceSave = 1;
        return kDone;
    }

private:
    static void copyNumbers(const HistoryActor& from, HistoryActor& to) {
        for (const Ability& ability : kAbilities) copyCurrent(from, to, ability);
        // Base HP and MP are copied, but the receiver's current HP and MP aren't set here.
        to.SetBaseHp(from.GetBaseHp());
        to.SetBaseMp(from.GetBaseMp());
        for (const Ability& ability : kAbilities) copyBase(from, to, ability);
        to.SetActorLv(from.GetActorLv());
        to.exp = from.exp;
    }

    static void copyJobAndGear(HistoryActor& from, HistoryActor& to) {
        // A receiver whose job has been chosen keeps it.
        if (to.jobChosen == 0) to.jobId = from.jobId;
        to.initialJobId = static_cast<int16_t>(to.GetActorInitialJob());
        for (const GearSlot slot : {GearSlot::Weapon, GearSlot::Coat}) {
            // A copy, not a reference: if source and destination are the same general, wear
            // destroys the item in the slot before its experience is read below.
            const HistoryGood model = gear(from, slot);
            // An empty slot of the source leaves the receiver's own item in place.
            if (!model.isNormalGood()) continue;
            wear(to, slot, model.GetGoodID(), model.GetGoodLevel());
            // wear makes a new item from id and level alone, so the experience has to be added
            // after it.
            gear(to, slot).SetGoodExp(model.GetGoodExp());
        }
        // The assist item isn't replaced through wear: its id and two powers are written into the
        // item that the receiver already has, after the temporary HP and MP of that slot are
        // cleared.
        if (from.assist.isNormalGood()) {
            to.clearTempHP_MP(static_cast<int>(GearSlot::Assist));
            to.assist.SetGoodID(from.assist.GetGoodID());
            to.assist.SetGoodPower(from.assist.GetGoodPower());
            to.assist.SetGoodSpecialPower(from.assist.GetGoodSpecialPower());
        }
        // Needed once the slots are done, because wear leaves rebuilding the effects to its
        // caller. The image is reloaded since the job may have changed.
        to.UpdataGoodEffect(1);
        history->LoadBattleActorImage(to.actorId);
    }
};

// Copies a single value, chosen by a code, between two generals. The code is tried as a current
// ability, then as a base ability, then as a part of the gear; a code that fits none copies
// nothing.
class ScriptAbilityChooseCopy : public Command<ScriptCode::AbilityChooseCopy, params::AbilityChooseCopy> {
public:
    int HandleScript() override {
        const HistoryActor* from = history->actor(sourceGeneral);
        HistoryActor* to = history->actor(destinationGeneral);
        if (!from || !to) return kDone;
        copy(*from, *to);
        to->forceSave = 1;
        return kDone;
    }

private:
    /// Each current ability has two codes.
    enum Code {
        // Codes 17 and 18 are row 0 of kAbilities, 19 and 20 row 1, and so on up to 25 and 26 for
        // row 4. The base abilities take one code each, 33 to 37, and the gear 46 to 52.
        kCurrent = 17,
        kBase = 33,
        kWeapon = 46,
        kWeaponLevel,
        kWeaponExp,
        kCoat,
        kCoatLevel,
        kCoatExp,
        kAssist
    };

    void copy(const HistoryActor& from, HistoryActor& to) const {
        // The lower bound has to be tested before the division: (16 - 17) / 2 rounds to 0 in C++,
        // so code 16 would otherwise copy the first ability. Code 33 gives row 8, which doesn't
        // exist, and so reaches the base abilities.
        if (const Ability* ability = copyCode >= kCurrent ? abilityAt((copyCode - kCurrent) / 2, 0) : nullptr)
            return copyCurrent(from, to, *ability);
        if (const Ability* ability = abilityAt(copyCode, kBase)) return copyBase(from, to, *ability);
        switch (copyCode) {
            case kWeapon: to.weapon = from.weapon; return;
            case kWeaponLevel: return to.weapon.SetGoodLevel(from.weapon.GetGoodLevel());
            case kWeaponExp: return to.weapon.SetGoodExp(from.weapon.GetGoodExp());
            case kCoat: to.coat = from.coat; return;
            case kCoatLevel: return to.coat.SetGoodLevel(from.coat.GetGoodLevel());
            case kCoatExp: return to.coat.SetGoodExp(from.coat.GetGoodExp());
            case kAssist: to.assist = from.assist; return;
            default: return;
        }
    }
};

class ScriptAssignSImage : public Command<ScriptCode::AssignSImage, params::AssignSImage> {
public:
    int HandleScript() override {
        HistoryActor* actor = general(generalOperand);
        // With either setting the command does nothing and the script goes on.
        const bool imagesAreFixed = modConst->SET_R_IMAGE_ID == 2 || modConst->SET_R_IMAGE_ID == 3;
        if (actor && !imagesAreFixed) assignBattleImage(*actor, imageValue);
        return kDone;
    }
};

using ScriptActorProperty = Command<ScriptCode::ActorProperty, params::ActorProperty>;

}  // namespace

// The classes are local to this file, so this list is the one place that can register them; a new
// command here needs its entry.
void addGeneralCommands(CommandRegistry& registry) {
    registry.add<ScriptTestActorState, ScriptSetActorAbility, ScriptActorLevelUp, ScriptActorAbilityCopy,
                 ScriptAbilityChooseCopy, ScriptAssignSImage, ScriptActorProperty>();
}
