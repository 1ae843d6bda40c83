// A general called onto the field in the image of another.
#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "script/commands/battle/ScriptBattleActorRelive.h"
#include "script/commands/battle/Units.h"
#include "script/commands/party/GeneralChanges.h"

namespace {

using namespace script;

/// A summon is recorded as a revival by id, whose unused place keeps the summoner's number, the percentage and the
/// mirror mark.
constexpr int kPercentShift = 16, kMirrorShift = 30;
// Bits 0 to 15 hold the summoner's number, 16 to 29 the percentage up to 16383, and bit 30 the
// mirror mark. Number 5 at 80 percent with the mark gives 5 + 5242880 + 1073741824 = 1078984709.
constexpr int kNumberMask = (1 << kPercentShift) - 1, kPercentMask = (1 << (kMirrorShift - kPercentShift)) - 1;

/// False, with nothing changed, when that side has no room.
bool enlist(HistoryActor& actor, Side side) {
    // This is asked before the lists change, because the answer also decides at the end whether
    // the general still needs a unit on the screen and an image.
    const bool inBattle = history->FindBattleActor(actor.actorId) != nullptr;
    if (inBattle && actor.side == side) return true;
    if (history->sideList(side).full() && !history->sideList(side).contains(&actor)) return false;
    // Leaving all three lists first keeps the general from standing in two of them. actor.side is
    // still the old one here; AddTowerActor sets it afterwards.
    for (const Side other : {Side::Own, Side::Friend, Side::Enemy}) history->sideList(other).remove(&actor);
    history->sideList(side).add(&actor);
    if (inBattle) return true;

    if (BattleScreen* screen = battleScreen())
        screen->controler.battleActors.push_back(std::make_unique<BattleActor>(&actor));
    if (actor.unitImageId < HistoryActor::kFirstOwnImage && actor.fixedImageId <= 0)
        actor.unitImageId = static_cast<int16_t>(qvData->dicJobExtraB[actor.jobId]);
    history->LoadBattleActorImage(actor.actorId);
    return true;
}

void copyPoints(HistoryActor& actor, const HistoryActor& model) {
    const ActorAttr& row = qvData->dicHero[model.actorId];
    const OccupationAttr& job = qvData->dicJob[model.jobId];
    // Growth follows the model's level, not the summon's: 100 HP with 5 per level at level 10
    // gives 150. The percentage of a summon does not touch points, and the current points start at
    // the model's totals even if the model is wounded.
    actor.SetBaseHp(row.hp + job.hp_up * model.GetActorLv());
    actor.SetBaseMp(row.mp + job.mp_up * model.GetActorLv());
    actor.SetCurHp(model.getTotalHP());
    actor.SetCurMp(model.getTotalMP());
}

void copyAbilities(HistoryActor& actor, const HistoryActor& model, int percent) {
    for (const Ability& ability : kAbilities) {
        const int base = model.baseAbility(ability.index);
        const int growth = HistoryActor::adjustAbility(model.jobGrowthGrade(ability.index), base);
        // Base 60, growth 3, level 10 and an extra 5 make 95, which at 80 percent is stored as 76.
        // Only the current value is scaled; the base goes over whole.
        const int value = base + growth * model.GetActorLv() + model.extraAbility(ability.index);
        (actor.*ability.setCurrent)(value * percent / 100, 0);
        (actor.*ability.setBase)(base, 0);
    }
    copyPoints(actor, model);
}

void mirrorAbilities(HistoryActor& actor, HistoryActor& model, int percent) {
    constexpr std::array kSetters{&HistoryActor::SetMirrowPower, &HistoryActor::SetMirrowIntellegence,
                                  &HistoryActor::SetMirrowDefence, &HistoryActor::SetMirrowExplosion,
                                  &HistoryActor::SetMirrowFortune};
    // kSetters is indexed by ability.index, so its order has to match the numbering of the
    // abilities.
    for (const Ability& ability : kAbilities) {
        const int64_t real = model.getRealAbility(ability.index, true, nullptr);
        (actor.*kSetters[ability.index])(static_cast<int>(real * percent / 100), 0);
    }
    copyPoints(actor, model);
}

void copyItems(HistoryActor& actor, HistoryActor& model) {
    for (const GearSlot slot : {GearSlot::Weapon, GearSlot::Coat, GearSlot::Assist}) {
        // The slot is emptied first, so without the model's seid511Id, or where its item is not a
        // normal one, the summon carries nothing there.
        gear(actor, slot).SetGoodID(-1);
        if (model.lasting.seid511Id != 0 && gear(model, slot).isNormalGood())
            gear(actor, slot).setGood(&gear(model, slot));
    }
}

void copyOver(std::vector<int16_t>& to, const std::vector<int16_t>& from, int room) {
    // Only an empty list is given room; a filled one keeps its length. Copying five entries into a
    // list of three takes the first three, and entries beyond a shorter source stay as they were.
    if (to.empty()) to.resize(std::max(room, 0));
    for (std::size_t i = 0; i < std::min(to.size(), from.size()); ++i) to[i] = from[i];
}

void copyEffects(HistoryActor& actor, const HistoryActor& model) {
    constexpr int kLearnedRoom = 50;
    copyOver(actor.learnedSeids, model.learnedSeids, kLearnedRoom);
    if (modConst->SEIDLIST_TO_ITEMLIST == 1 && !model.seidItemList.empty()) actor.seidItemList = model.seidItemList;
    copyOver(actor.seidList, model.seidList, modConst->MAX_COMSUME_SEID_NUM);
}

}  // namespace

ScriptBattleActorRelive::ScriptBattleActorRelive(HistoryActor* caller, int summonedNumber1, int atColumn, int atRow,
                                                 int newLevel, int percent, int mirror, int rounds)
    : ScriptBattleActorRelive(caller ? std::max(summonedNumber1, 0) - 1 : -1, newLevel, atColumn, atRow) {
    summoner = caller;
    summonPercent = percent;
    mirrorMode = mirror;
    countDown = rounds;
    // Without a caller the general's id is -1 and there is no direction or number to pack. With
    // one, a summoned number of 7 becomes id 6, and 0 or less becomes -1.
    if (!caller) return;
    direction = caller->direction;
    listIndex =
        (caller->actorId + 1) | std::clamp(percent, 0, kPercentMask) << kPercentShift | (mirror == 1) << kMirrorShift;
}

void ScriptBattleActorRelive::recallSummoner() {
    // Undoes the packing done by the constructor. The stored number counts from 1, so 0 leads to
    // id -1.
    summoner = history->actor((listIndex & kNumberMask) - 1);
    summonPercent = listIndex >> kPercentShift & kPercentMask;
    mirrorMode = listIndex >> kMirrorShift;
}

void ScriptBattleActorRelive::AddTowerActor() {
    HistoryActor* actor = history->actor(actorId);
    level = std::max(level, 1);
    // enlist comes last in this test because it already changes the side lists once it succeeds.
    if (!summoner || !actor || !enlist(*actor, summoner->side)) return;

    actor->actionPose = ViewState::Standing;
    actor->x = static_cast<uint16_t>(column);
    actor->y = static_cast<uint16_t>(row);
    actor->direction = direction;
    actor->side = summoner->side;
    actor->SetActorLv(level);
    actor->recoverState(false);
    actor->InitAbility(false);
    if (countDown > 0) actor->reviveCountdown = countDown;

    const int leastPercent = summoner->lasting.seid510Value;
    // This must read summonPercent before the next line overwrites it. With 60 asked, a
    // seid510Value of 80 and no mirroring, the scale becomes 80 while the abilities are copied at
    // 100; with mirroring they are copied and mirrored at 60.
    actor->abilityScalePercent = leastPercent != 0 ? std::max(leastPercent, summonPercent) : summonPercent;
    if (mirrorMode != 1) summonPercent = 100;
    if (summonPercent > 0) copyAbilities(*actor, *summoner, summonPercent);
    if (mirrorMode == 1) mirrorAbilities(*actor, *summoner, summonPercent);

    actor->turn.actionFinished = 0;
    actor->copySourceNumber = summoner->actorId + 1;
    copyItems(*actor, *summoner);
    copyEffects(*actor, *summoner);
    // Gear and effects have to be in place before these two updates, which is why both copies come
    // first.
    actor->UpdataGoodEffect(1);
    actor->UpdateSkills();
    history->CheckPosActor(actor);
}
