/*
 * Carries out the part of a skill that is more than damage: effects given or linked, weather, map
 * elements, pulling, stealing and payment in HP or money. carryOutSkillKind picks the work by
 * skill->seid, after offering it to carryOutBattleSkill; true means that the action ends there,
 * false that its outcomes are still to be worked through. The first target has a role of its own
 * when linking or stealing.
 */
#include <algorithm>

#include "app/Chess.h"
#include "battle/BattleScreen.h"
#include "battle/MapElem.h"
#include "battle/ai/outcome/real/Resolution.h"
#include "battle/replay/ChangedPoints.h"
#include "data/codes/SkillKind.h"

void BattleAI::AddInterimSeid(HistoryActor* general, SkillAttr* skill) {
    outcome::giveInterimEffect(*general, skill->hurt_num, static_cast<int16_t>(skill->mark_num));
}

namespace outcome {
namespace {

// The value is kept in one byte, and a skill id past the end of the list is ignored.
void setForSkill(std::vector<uint8_t>& bySkill, const SkillAttr& skill, int value) {
    if (skill.skid < bySkill.size()) bySkill[skill.skid] = static_cast<uint8_t>(value);
}

void startEclipse() {
    constexpr int kEclipseRounds = 2;
    history->var(Var::WeatherBeforeEclipse) = history->air;
    history->var(Var::EclipseRounds) = kEclipseRounds;
    history->air = Weather::Eclipse;
    history->GetWeatherSuitEffect();
}

}  // namespace

// The count and the round go to the general whose turn it is, the mark of a limited skill to the
// one who acts.
void Resolution::recordSkillUse() {
    HistoryActor& caster = currentGeneral();
    auto& uses = history->skillUsedLists;
    const auto use = std::ranges::find_if(uses, [&](const ActorSkillUsedList& row) {
        return row.actorId == caster.actorId && row.skillId == skill->skid;
    });
    if (use != uses.end())
        ++use->usedCount;
    else
        uses.push_back({caster.actorId, skill->skid, 1});

    setForSkill(caster.skillUseRound, *skill, history->GetCurRound());
    const int limit = skill->skill_limit;
    if (limit == SkillLimit::OncePerBattle || limit == SkillLimit::NeverOnce || limit == SkillLimit::OncePerCamp)
        setForSkill(actor.skillUseMarks, *skill, 1);
}

bool Resolution::carryOutSkillKind() {
    if (carryOutBattleSkill()) {
        // The cost is booked as a negative MP gain: from 0, a cost of 8 gives -8.
        gain.mpDrained -= gain.mpCost;
        return true;
    }
    switch (skill->seid) {
        // These four cost no MP.
        case SkillKind::FixWeather: startEclipse(); return true;
        case SkillKind::SecondMove: allowSecondMove(); return true;
        case SkillKind::Pull: pullTarget(); return true;
        case SkillKind::StealItem: stealItem(); return true;

        case SkillKind::InterimEffects:
            gain.mainDamage = 0;
            forEachHit(&Resolution::giveSkillEffects);
            break;
        case SkillKind::EffectsOnWeaker:
            gain.mainDamage = 0;
            forEachHit(&Resolution::giveSkillEffectsIfWeaker);
            break;
        case SkillKind::DesperateStrike: {
            // Paid at once, where no command of the replay takes it.
            const ChangedPoints paid(actor);
            // A share of the current HP: 250 HP at 30 percent pays 75. ChangedPoints is built
            // before the change and records after it, so the payment has to stay between them.
            actor.changeCurHp(-(actor.GetCurHp() * skill->mp_consume / 100));
            paid.record();
            break;
        }
        case SkillKind::Link: linkTargets(); break;
        default: break;
    }
    return false;
}

/// The kinds that cost their MP and touch nobody's HP.
bool Resolution::carryOutBattleSkill() {
    constexpr int kAddedRounds = 12;
    const int kind = skill->seid;
    // The formations end at the last code or at the last row of dicArray, whichever comes first,
    // so a code without a row is not taken for a formation.
    const int lastFormation = std::min<int>(SkillKind::LastFormation, SkillKind::NoFormation + qvData->dicArray.size());
    if (kind == SkillKind::ExtendRounds) {
        history->SetMaxRound(-1, kAddedRounds);
    } else if (kind >= SkillKind::NoFormation && kind <= lastFormation) {
        history->msg_value_b = static_cast<int16_t>(kind - SkillKind::FirstFormation);
        history->msg_value_c = 1;
    } else if (kind == SkillKind::TemporaryEffect) {
        currentGeneral().learnSeid(skill->hurt_num);
        history->updateGoodEffect();
        gain.hpDrained = 0;
        ai.pendingReaction = 1;
    } else if (kind == SkillKind::PlaceElement) {
        placeElement();
    } else {
        return false;
    }
    return true;
}

/// The new element remembers what is to come back when its rounds are over.
void Resolution::placeElement() {
    const Hit* hit = gain.firstGain();
    if (!hit) return;
    const auto [x, y] = hit->elementCell;
    auto placed = std::make_unique<MapElem>(x, y, hit->elementValue, hit->elementKind,
                                            static_cast<int16_t>(skill->seid_mark_num));
    placed->restoreLand = history->getLandId(x, y);

    auto& elements = history->map_elems;
    const auto old =
        std::ranges::find_if(elements, [&](const auto& e) { return e->x == placed->x && e->y == placed->y; });
    // A cell holds one element. A permanent one is noted as what comes back; a temporary one hands
    // on what it would have restored, so that it does not return itself. Both are read before
    // erase destroys the old element.
    if (old != elements.end()) {
        const bool permanent = (*old)->restoreLand == -1;
        placed->restoreKind = permanent ? (*old)->kind : (*old)->restoreKind;
        if (!permanent) placed->restoreLand = (*old)->restoreLand;
        elements.erase(old);
    }
    elements.push_back(std::move(placed));
}

// The player picks the cell. The computer never would, and its move region would wait for ever.
void Resolution::allowSecondMove() {
    if (!gain.firstTarget() || BattleControler::auto_run) return;
    ai.GenerateMoveList(gain.firstTarget());
    Screen* screen = history->chess ? history->chess->getScreenByID(ScreenId::Battle) : nullptr;
    if (screen) static_cast<BattleScreen*>(screen)->controler.state = BattleState::MoveRegionShown;
}

void Resolution::pullTarget() {
    constexpr DPoint kSides[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    constexpr DPoint kCorners[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    constexpr int kFacings = std::size(kSides);
    // The direction is the starting index into kSides, so it must be in range. Facing 2 tries
    // (0,-1), (-1,0), (0,1), (1,0), then the corners, up to the first cell that checkpoint
    // accepts.
    if (actor.direction < 0 || actor.direction >= kFacings) return;

    const auto pulledTo = [this](DPoint offset) {
        // At column 0 an offset of -1 becomes 65535, which checkpoint must turn down.
        return ai.checkpoint(static_cast<uint16_t>(actor.x + offset.x), static_cast<uint16_t>(actor.y + offset.y));
    };
    for (int turn = 0; turn < kFacings; ++turn)
        if (pulledTo(kSides[(actor.direction + turn) % kFacings])) return;
    for (const DPoint corner : kCorners)
        if (pulledTo(corner)) return;
}

void Resolution::stealItem() {
    HistoryActor* victim = gain.firstTarget();
    if (!victim || victim->side != Side::Enemy) return;
    // The count doubles as the position of the next item, so repeated thefts walk down the list
    // and end after its last entry. The list numbers items from 1, dicItem from 0.
    int32_t& taken = victim->counters.itemsStolen;
    if (taken >= std::ssize(victim->stealItems)) return;
    const GoodAttr* item = qvData->dicItem.find(victim->stealItems[taken] - 1);
    if (!item) return;

    if (item->itid >= GoodAttr::kFirstInlayType)
        history->setConsumeGoodNum(item->good_id, 1, 0);
    else
        history->addGood(HistoryGood(item->good_id));
    ++taken;
    victim->action.gainTextMark = 1;
}

void Resolution::giveSkillEffects(Hit& hit) {
    ai.AddInterimSeid(hit.general, gain.skill);
    // Tested after the gift, so that records it brings are checked as well.
    if (!hit.general->effects.superConditionRecords2.empty()) hit.general->checkSuperConditionSeid2(hit.general, true);
}

void Resolution::giveSkillEffectsIfWeaker(Hit& hit) {
    if (!isAbilityCode(skill->seid_mark_num)) return;
    const int index = AbilityCode::toIndex(skill->seid_mark_num);
    // An equal ability counts as weaker.
    if (hit.general->baseAbility(index) <= actor.baseAbility(index)) giveSkillEffects(hit);
}

/// The others will share what the first target suffers.
void Resolution::linkTargets() {
    HistoryActor* first = gain.firstTarget();
    if (!first) return;
    ai.AddInterimSeid(first, gain.skill);
    const HistoryActor::IntMap link{
        {static_cast<int16_t>(skill->seid_mark_num), static_cast<int16_t>(skill->mark_num)}};
    // Both ends keep the same entry: with targets 7, 8 and 9, general 7 gives links to 8 and 9,
    // and each of them receives one from 7.
    for (int i = 1; i < gain.gains.size(); ++i) {
        if (HistoryActor* partner = gain.gains[i].general)
            partner->skillLinksReceived[first->actorId] = first->skillLinksGiven[partner->actorId] = link;
    }
}

void Resolution::paySkillMoney(Hit& hit) {
    if (!skill || skill->skill_limit != SkillLimit::CostsMoney || gain.moneyChange >= 0) return;
    // This is run per outcome. With a moneyChange of -100 and three targets, PaidWithMoney costs
    // 100 in all, another kind 300.
    if (skill->seid != SkillKind::PaidWithMoney || &hit == gain.firstGain()) history->SetMoney(-1, gain.moneyChange);
}

void Resolution::capSkillPercent(Hit& hit) {
    // With 400 HP in total and a cap of 25, a loss of 150 becomes 100; healing passes unchanged.
    if (skill && skill->seid == SkillKind::PercentCap)
        hit.hpChange = std::max(hit.hpChange, -(hit.general->getTotalHP() * skill->effect[0] / 100));
}

void Resolution::capSkillDamage(Hit& hit) {
    if (skill) capCertainDeath(hit.hpChange, *skill);
}

}  // namespace outcome
