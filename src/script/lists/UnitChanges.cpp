// An action's outcome: states, growth, sides and places of the generals it affects.
#include <algorithm>

#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/ai/ActionGain.h"
#include "battle/ai/Field.h"
#include "battle/replay/Displacement.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/SkillKind.h"
#include "script/commands/battle/ScriptBattleActorRelive.h"
#include "script/commands/story/ScriptActorMove.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace lists {
namespace {

using Hit = ActionSingleGain;
using General = HistoryActor;

constexpr std::pair<int32_t Hit::*, int> kConditions[] = {
    {&Hit::spellSealChange, StateCode::SpellSeal},       {&Hit::confusionChange, StateCode::Confusion},
    {&Hit::blindnessChange, StateCode::Blind},           {&Hit::comaChange, StateCode::Coma},
    {&Hit::paralysisChange, StateCode::Paralysis},       {&Hit::poisonChange, StateCode::Poison},
    {&Hit::healReversalChange, StateCode::HealReversal},
};

/// By ability index.
constexpr int32_t Hit::*kLevelChanges[] = {&Hit::attackLevelChange,  &Hit::intelligenceLevelChange,
                                           &Hit::defenceLevelChange, &Hit::burstLevelChange,
                                           &Hit::fortuneLevelChange, &Hit::movementLevelChange};

// The fold calls the setters from left to right with the same amount, so one row of the table can
// raise several stats through a single plain function pointer.
template <auto... Setters>
void addTo(General& general, int amount) {
    ((general.*Setters)(-1, amount), ...);
}

// One attribute that an outcome can raise: where the amount stands in the outcome, the text that
// announces it and the function that adds it. With `inDoublePoints` the outcome counts in units of
// two points, so a field of 3 is announced as 6.
struct Increase {
    int32_t Hit::*field;
    const char* message;
    void (*apply)(General&, int);
    bool inDoublePoints = false;
};

// The messages appear in the order of these rows. A new attribute needs only a row here, as
// `increaseAttributes` handles them alike.
constexpr Increase kIncreases[] = {
    {&Hit::powerUp, "swulishangshengd", addTo<&General::SetBasepower, &General::SetCurpower>, true},
    {&Hit::intelligenceUp, "szhilishangshengd", addTo<&General::SetBaseIntellegence, &General::SetCurIntellegence>,
     true},
    {&Hit::commandUp, "stongshuaishangshengd", addTo<&General::SetBaseDefence, &General::SetCurDefence>, true},
    {&Hit::agilityUp, "sminjieshangshengd", addTo<&General::SetBaseExplosion, &General::SetCurExplosion>, true},
    {&Hit::moraleUp, "syunqishangshengd", addTo<&General::SetBaseFortune, &General::SetCurFortune>, true},
    {&Hit::attackPowerUp, "sgongjilishangshengd", addTo<&General::SetExtraPower, &General::SetCurpower>},
    {&Hit::maxHpUp, "shpshangshengd", addTo<&General::SetBaseHp, &General::SetCurHp>},
    {&Hit::maxMpUp, "smpshangshengd", addTo<&General::SetBaseMp, &General::SetCurMp>},
    {&Hit::intelligencePowerUp, "sjingshenlishangshengd",
     addTo<&General::SetExtraIntellegence, &General::SetCurIntellegence>},
    {&Hit::defencePowerUp, "sfangyulishangshengd", addTo<&General::SetCurDefence, &General::SetExtraDefence>},
    {&Hit::burstPowerUp, "sbaofalishangshengd", addTo<&General::SetCurExplosion, &General::SetExtraExplosion>},
    {&Hit::moraleValueUp, "sshiqizhishangshengd", addTo<&General::SetCurFortune, &General::SetExtraFortune>},
    {&Hit::moveUp, "syidonglishangshengd", addTo<&General::SetBaseSpeed>},
};

// Carries out one outcome of an action on the general it names. State is changed directly on the
// general and in `history`, while what the player sees goes through the writer, so the order of
// the calls in `write` is also the order of the messages and poses. The outcome itself is edited
// too: a change that the target is immune to is set to 0.
class UnitChanges {
public:
    // `outcome.general` is dereferenced here, so it must not be null. The action, the outcome and
    // the acting general are kept by reference and must outlive this object.
    UnitChanges(ListWriter writer, const ActionGain& action, Hit& outcome, General& acting)
        : out(writer), gain(action), hit(outcome), actor(acting), target(*outcome.general) {}

    // Levels, jobs and images come before the attribute increases, so these are added to the
    // general as the new level or job left it. Sides, arrivals and moves come last.
    void write() {
        changeConditions();
        changeBuffs();
        changeAbilityLevels();
        if (gain.skill && hit.hitChance == 0 && hit.hpChange == 0 && !hit.cannotUseHere)
            out.inflict(target, StateChange::kAnimationOnly);
        // Here and in the next line a negative change sets the mark, a positive one clears it and
        // 0 leaves it alone.
        if (hit.weaknessChange != 0) target.states.extraAbnormalState = hit.weaknessChange < 0;
        if (hit.damageImmunityChange != 0) target.states.doomCountdown = hit.damageImmunityChange < 0;
        changeWeather();
        if (hit.actAgain) target.turn.seid270ActionUsed = target.turn.actionFinished = 0;

        if (hit.levelUp) gainLevels();
        if (hit.skillLearnt > 0) learnEffect();
        // The number counts from 1, and `learnSkill` uses it as an index without a further check,
        // so the range is tested here.
        if (hit.specialLearnt >= 1 && hit.specialLearnt <= std::ssize(target.bookSkills)) learnSkill();
        if (hit.itemKind0) returnToFirstLevel();
        if (hit.troopUpgrade) promote();
        if (hit.effect41Kind) changeJob();
        if (hit.imageChange) changeImage();
        if (hit.extraRounds) {
            history->SetMaxRound(-1, hit.extraRounds);
            history->SetExtraMaxRound(-1, hit.extraRounds);
        }
        increaseAttributes();

        changeSides();
        bringGenerals();
        moveTarget();
    }

private:
    // The localized text is the format pattern: the target's name is its first argument, the value
    // its second.
    void announce(const char* key, const auto& value) { out.message(checkedFormat(LL(key), nameOf(target), value)); }
    void stand() { out.pose(target, ViewState::Standing); }

    // A negative change inflicts the state and a positive one cures it. Immunity blocks only the
    // inflicting, and by writing 0 into the outcome it also hides the change from later readers of
    // it.
    void changeConditions() {
        for (const auto& [field, code] : kConditions) {
            int32_t& change = hit.*field;
            // The result is read without a test for the end, so a code in `kConditions` must have
            // its entry in `kAilments`.
            const int flag = std::ranges::find(kAilments, code, &Ailment::code)->flag;
            if (change < 0 && target.getIsImmunitied(code)) change = 0;
            if (change < 0) out.inflict(target, flag);
            if (change > 0) out.cure(target, flag);
        }
    }

    // The healing ban is a buff with stacks, unlike the plain flags of `changeConditions`.
    // Inflicting adds stacks up to the buff's maximum; curing removes them all at once.
    void changeBuffs() {
        if (hit.buff22Change < 0) {
            const BuffInfo& ban = qvData->dicBuff[static_cast<int>(ACTOR_BUFF::HealingBan)];
            if (const int room = ban.max_num - target.getCurBuffStack(ACTOR_BUFF::HealingBan); room > 0) {
                const int stacks = qvData->dicSeid.rowOrEmpty(ban.seid).special_effe[0];
                // With a maximum of 3, 2 stacks present and 2 to add, the room is 1 and one stack
                // is added. At the maximum this block is skipped and nothing is shown.
                target.addBuffSeidStack(ACTOR_BUFF::HealingBan, std::min(room, stacks));
                out.inflict(target, StateChange::kNoHealing);
            }
            // The count of rounds restarts even when there was no room for another stack. The size
            // test covers a general whose list is too short to have this slot.
            if (std::ssize(target.buffRounds) > kHealingBanSlot) target.buffRounds[kHealingBanSlot] = 0;
        } else if (hit.buff22Change > 0) {
            out.cure(target, StateChange::kNoHealing);
            target.setBuffSeidStack(ACTOR_BUFF::HealingBan, 0);
        }
        if (hit.state957Change < 0) out.inflict(target, StateChange::kBuff21);
        if (hit.state959Change < 0) out.inflict(target, StateChange::kBuff23);
    }

    // The position in `kLevelChanges` is the ability's index, which also selects the immunity to
    // test and the step to show. Immunity cancels a lowering, never a raise.
    void changeAbilityLevels() {
        for (int ability = 0; ability < std::ssize(kLevelChanges); ++ability) {
            int32_t& change = hit.*kLevelChanges[ability];
            if (change < 0 && target.getIsImmunitied(AbilityCode::fromIndex(ability))) change = 0;
            if (change != 0) out.moveStep(target, ability, change < 0 ? StateChange::kLower : StateChange::kRaise);
        }
    }

    // If several weathers are set, the first in the order clear, cloudy, rain wins: cloudy and
    // rain together give cloudy. With none set the weather stays as it is.
    void changeWeather() const {
        if (!hit.setsWeather0 && !hit.setsWeather1 && !hit.setsWeather2) return;
        history->air = hit.setsWeather0 ? Weather::Clear : hit.setsWeather1 ? Weather::Cloudy : Weather::Rain;
        history->GetWeatherSuitEffect();
    }

    // The level rises first, so the totals that refill HP and MP, and the level announced, are the
    // new ones.
    void gainLevels() {
        target.levelUp(hit.levelUp);
        target.SetCurHp(target.getTotalHP());
        target.SetCurMp(target.getTotalMP());
        out.celebrateLevel(target);
        announce("sshengweidji", target.GetActorLv());
        out.teachSkills(target, 0);
        stand();
    }

    // `seidList` is a row of slots in which 0 means empty. The celebration and the pose come
    // first, so they are shown even when the effect is already there or no slot is left.
    void learnEffect() {
        out.celebrateLevel(target);
        stand();
        auto& seids = target.seidList;
        if (seids.empty()) {
            // The new slots are zero, hence empty. The lower bound keeps a negative constant from
            // becoming a huge size.
            seids.resize(std::max(modConst->MAX_COMSUME_SEID_NUM, 0));
            target.forceSave = 1;
        }
        // The search stops at the first empty slot or at the effect itself. In {12, 0, 0},
        // learning 7 gives {12, 7, 0}, while learning 12 stops at the first slot and changes
        // nothing.
        const auto place = std::ranges::find_if(seids, [&](int seid) { return seid == 0 || seid == hit.skillLearnt; });
        if (place == seids.end() || *place != 0) return;
        *place = static_cast<int16_t>(hit.skillLearnt);
        target.UpdataGoodEffect(1);
    }

    void learnSkill() {
        out.celebrateLevel(target);
        stand();
        target.forceSave = 1;
        target.bookSkills[hit.specialLearnt - 1] = 1;
    }

    // Gives the general the job's picture unless it has one of its own, by a high `unitImageId` or
    // by a `fixedImageId` of 1 or more.
    void wearImageOfJob(int job) {
        if (target.unitImageId < General::kFirstOwnImage && target.fixedImageId < 1)
            target.unitImageId = static_cast<int16_t>(qvData->dicJobExtraB[job]);
    }

    // The general also goes back to its initial job, except when its job class has a `cval` of 1
    // or its job was chosen. Its learned skills are lost, and HP and MP drop to 1.
    void returnToFirstLevel() {
        if (qvData->dicJobClass[target.GetActorOccuType()].cval != 1 && !target.jobChosen) {
            target.jobId = target.initialJobId;
            wearImageOfJob(target.jobId);
        }
        history->LoadBattleActorImage(target.actorId);
        // Must be read before the level is overwritten, as `InitBasicAbility` is given the old
        // level.
        const int formerLevel = target.GetActorLv();
        target.SetActorLv(1);
        target.exp = 0;
        target.learnedSkills.clear();
        target.SetCurHp(1);
        target.SetCurMp(1);
        target.InitBasicAbility(formerLevel);
    }

    // `occuUp` runs first, so that the message names the job that the general has afterwards.
    void promote() {
        target.occuUp();
        out.celebrateRank(target);
        announce("sbingzhongshengweid", qvData->dicJob[target.jobId].name);
        out.teachSkills(target, 0);
        stand();
    }

    // An unknown job changes nothing. For a general whose job was chosen, `jobId` stays, but the
    // picture, the initial job and the skills are still brought up to date.
    void changeJob() {
        constexpr int kUnannounced = 2;
        const OccupationAttr* job = qvData->dicJob.find(hit.effect41Value);
        if (!job) return;
        wearImageOfJob(hit.effect41Value);
        // Comes after `wearImageOfJob` so that the job's special picture replaces the ordinary
        // one. Only a fixed image prevents it.
        if (job->changejob_imgid != 0 && target.fixedImageId < 1)
            target.unitImageId = static_cast<int16_t>(job->changejob_imgid);
        target.forceSave = 1;
        if (!target.jobChosen) target.jobId = static_cast<int16_t>(hit.effect41Value);
        target.initialJobId = static_cast<int16_t>(target.GetActorInitialJob());
        target.UpdateSkills();
        target.UpdataGoodEffect(1);
        // Loads the picture only now that `unitImageId` has its final value.
        history->LoadBattleActorImage(target.actorId);
        // The change itself is complete here; this kind just leaves out the celebration, the
        // message and the pose.
        if (hit.effect41Kind == kUnannounced) return;
        out.celebrateRank(target);
        announce("sbingzhongbiangweis", job->name);
        stand();
    }

    // Setting `fixedImageId` as well makes the picture last: with a value of 1 or more, later job
    // changes leave it alone.
    void changeImage() {
        target.fixedImageId = hit.imageChange;
        target.unitImageId = static_cast<int16_t>(hit.imageChange);
        history->LoadBattleActorImage(target.actorId);
        out.celebrateRank(target);
        stand();
    }

    void increaseAttributes() {
        for (const Increase& increase : kIncreases) {
            const int value = hit.*increase.field;
            if (value == 0) continue;
            const int shown = increase.inDoublePoints ? value * 2 : value;
            announce(increase.message, shown);
            // A `powerUp` of 3 is announced as 6 and adds 6, or 3 where `IS_HALF_BASEABILITY` is
            // set. A `maxHpUp` of 10 is announced and added as 10 in both cases.
            increase.apply(target, modConst->IS_HALF_BASEABILITY ? value : shown);
        }
    }

    /// Brings the general with that number over to the player. Null when it is not there, is down or finds no room.
    static General* takeControl(Side from, int number) {
        // Numbers count from 1, the ids of `history->actor` from 0.
        General* general = history->actor(number - 1);
        if (!history->sideList(from).contains(general) || general->GetCurHp() <= 0) return nullptr;
        // Joins the player's list before leaving the old one: if the list is full, the general
        // stays on its side unchanged.
        if (!history->battle_own.add(general)) return nullptr;
        history->sideList(from).remove(general);
        general->side = Side::Own;
        return general;
    }

    // The rounds come from the skill's `hurt_num` if the skill is of the asked kind and the number
    // is not 0. Otherwise, as for an action without a skill, control lasts 1 round.
    int controlRounds(int skillKind) const {
        return gain.skill && gain.skill->seid == skillKind && gain.skill->hurt_num != 0 ? gain.skill->hurt_num : 1;
    }

    // Winning over an enemy needs a hit chance other than 0; recruiting a friend does not.
    void changeSides() const {
        if (General* enemy = hit.hitChance != 0 ? takeControl(Side::Enemy, hit.revivesId) : nullptr) {
            enemy->enemyControlRounds = controlRounds(SkillKind::WinOverEnemy);
            enemy->enemyControlElapsed = 0;
        }
        if (General* ally = takeControl(Side::Friend, hit.recruitsId)) {
            ally->friendControlRounds = controlRounds(SkillKind::RecruitFriend);
            ally->friendControlElapsed = 0;
        }
    }

    /// A general is called by reviving it, so it has to count as fallen first.
    void call(int actorId, auto... place) {
        General* general = history->actor(actorId);
        if (!general) return;
        general->counters.deathShown = 1;
        general->battleState = Presence::OffField;
        out.runner.append<ScriptBattleActorRelive>(actorId, place...);
    }

    // Under the variant rules the first general called is also given the acting general's level.
    void bringGenerals() {
        if (hit.magicAtCell && modConst->EDITION_VARIANT_RULES)
            call(hit.calledGeneral, actor.GetActorLv(), hit.magicCell.x, hit.magicCell.y);
        else if (hit.magicAtCell)
            call(hit.calledGeneral, hit.magicCell.x, hit.magicCell.y);
        if (hit.summonId != 0) summon(gain.targetCell);
        if (hit.magicAtCell2) call(hit.magicId2, hit.magicCell2.x, hit.magicCell2.y);
    }

    // The cell is judged by the acting general's job, not by that of the general summoned; if that
    // job cannot enter it, nobody comes.
    void summon(DPoint cell) {
        if (History::walkCost(actor.jobId, history->getLandId(cell.x, cell.y)) == kImpassable) return;
        // Either the value with its flag or the extra applies, and -1 stands in for the other. A
        // value of 50 with flag 0 passes 50, 0, -1; with both 0 and an extra of 3 it passes -1, 0,
        // 3.
        const bool scaled = hit.summonFlag != 0 || hit.summonValue != 0;
        out.runner.append<ScriptBattleActorRelive>(&actor, hit.summonId, cell.x, cell.y, actor.GetActorLv(),
                                                   scaled ? hit.summonValue : -1, hit.summonFlag,
                                                   scaled ? -1 : hit.summonExtra);
    }

    /// Only a move action names the cell; the same kinds cast at generals leave them where they stand.
    void moveTarget() {
        const DPoint to = hit.destCell;
        if (!field::onMap(to)) return;
        if (hit.movesGeneral) {
            // The move list is shared by all actors, so it is emptied before a new path is made.
            BattleActor::clearMoveList();
            target.GenerateDefaultMove(target.x, target.y, to.x, to.y, true);
            out.runner.append<ScriptActorMove>(target.actorId, to.x, to.y, -1);
        }
        if (hit.placesElement) {
            BattleActor::clearMoveList();
            displace(target, to);
            target.turn.moveGrantsAction = 1;
        }
    }

    ListWriter out;
    const ActionGain& gain;
    // Not const, because changes refused by immunity are set to 0 in it.
    Hit& hit;
    General& actor;
    General& target;
};

}  // namespace

void writeUnitChanges(ListWriter out, const ActionGain& gain, ActionSingleGain& hit, HistoryActor& actor) {
    UnitChanges(out, gain, hit, actor).write();
}

}  // namespace lists
