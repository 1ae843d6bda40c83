#include "state/general/effects/EffectRebuild.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "battle/BattleControler.h"
#include "battle/replay/ChangedPoints.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/base/Immortal.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/effects/EffectApplication.h"

namespace {

/// The generals that wait for the rebuild in progress to end; null while none runs.
std::vector<HistoryActor*>* waiting = nullptr;

class WaitingList {
public:
    WaitingList() { waiting = &actors; }
    ~WaitingList() { waiting = nullptr; }

    std::vector<HistoryActor*> actors;
};

/// The general being rebuilt whose opponents cast no aura that blocks effect types; null for none.
const HistoryActor* unblocked = nullptr;

constexpr Side kSides[] = {Side::Enemy, Side::Own, Side::Friend};

bool castsBlocker(const HistoryActor* caster) {
    return !caster->auras.rangeEffects976.empty() || !caster->auras.rangeEffects981.empty();
}

/// While a pass lasts: the sides that may hold a general casting a blocking aura, and how many each held when it
/// began. A side that has grown or shrunk since is looked at again. A side is never taken off: to think it may hold
/// one costs a longer look, to miss one would skip its dice.
struct KnownBlockers {
    std::array<bool, std::size(kSides)> mayHold{};
    std::array<int, std::size(kSides)> sizes{};
};
std::optional<KnownBlockers>& known() {
    struct Held {
        std::optional<KnownBlockers> value;
    };
    return engine::immortal<Held>().value;
}

bool sideMayBlock(int index) {
    const Side side = kSides[index];
    if (known() && known()->sizes[index] == history->sideList(side).size()) return known()->mayHold[index];
    return std::ranges::any_of(history->sideList(side), castsBlocker);
}

/// Looks at the opponents once, rather than at each effect that the rebuild applies.
class BlockerScan {
public:
    explicit BlockerScan(const HistoryActor& actor) : outer_(unblocked) {
        const bool enemy = actor.side == Side::Enemy;
        bool blocked = false;
        for (int i = 0; i < std::ssize(kSides); ++i)
            if ((kSides[i] == Side::Enemy) != enemy) blocked = blocked || sideMayBlock(i);
        unblocked = blocked ? nullptr : &actor;
    }
    ~BlockerScan() { unblocked = outer_; }
    BlockerScan(const BlockerScan&) = delete;
    BlockerScan& operator=(const BlockerScan&) = delete;

private:
    const HistoryActor* outer_;
};

template <class Ids>
std::vector<int> upToFirstGap(const Ids& ids) {
    return {ids.begin(), std::ranges::find(ids, 0)};
}

std::vector<int> ownEffects(const HistoryActor& actor) {
    if (actor.ownSeids.empty()) return qvData->dicHero[actor.actorId].seid.rows();
    return {actor.ownSeids.begin(), actor.ownSeids.end()};
}

/// What scripts have granted to every item of this kind.
std::vector<int> acquiredEffects(const HistoryGood& item) {
    const size_t id = item.GetGoodID();
    if (id >= history->good_acquisition_seid.size()) return {};
    return upToFirstGap(history->good_acquisition_seid[id]);
}

const NumberList& gradedEffects(const HistoryGood& item) {
    return item.getGoodAttr()->seidOfGrade(item.GetGoodsGrade());
}

bool isLevelBonus(int seid) {
    return effectType(seid) == Effect::EquipmentLevelBonus;
}

/// The effect is either (level needed, bonus), or just a bonus for well-used items.
int levelBonusFor(const HistoryGood& item, int seid) {
    constexpr int kWellUsedLevel = 7;
    if (!item.isNormalGood()) return 0;
    const NumberList& values = qvData->dicSeid.rowOrEmpty(seid).special_effe;
    if (values.size() >= 2 && item.GetGoodLevel() >= values[0]) return values[1];
    return item.GetGoodLevel() >= kWellUsedLevel ? values[0] : 0;
}

/// Written only when they change: the rebuild asks for them many times a second, and each write of a masked number
/// draws a new key.
void lendLevels(HistoryGood& item, int levels) {
    if (item.newGetGoodAddLevel() != static_cast<int16_t>(levels)) item.newSetGoodAddLevel(levels);
}

bool isGranted(int state) {
    return state >= -1 || state == SuperConditionRecord::kGrantedForPreview;
}

}  // namespace

void EffectRebuild::run(HistoryActor& actor, bool withTerrain) {
    if (waiting) return EffectRebuild(actor).rebuild(withTerrain);

    WaitingList list;
    EffectRebuild(actor).rebuild(withTerrain);
    // The list may grow meanwhile, but holds no general twice: two armies that limit each other come to rest.
    for (size_t i = 0; i < list.actors.size(); ++i) EffectRebuild(*list.actors[i]).rebuild(true);
}

EffectRebuild::Pass::Pass() : outermost_(!known()) {
    if (!outermost_) return;
    KnownBlockers blockers;
    for (int i = 0; i < std::ssize(kSides); ++i) {
        blockers.sizes[i] = history->sideList(kSides[i]).size();
        blockers.mayHold[i] = sideMayBlock(i);
    }
    known() = blockers;
}

EffectRebuild::Pass::~Pass() {
    if (outermost_) known().reset();
}

void EffectRebuild::request(HistoryActor& actor) {
    if (!waiting) return run(actor, true);
    if (std::ranges::count(*waiting, &actor) == 0) waiting->push_back(&actor);
}

bool EffectRebuild::opponentsMayBlock(const HistoryActor& target) {
    return unblocked != &target;
}

void EffectRebuild::rebuild(bool withTerrain) {
    const BlockerScan blockers(actor_);
    // The two generals that the player creates eat fruit, whose cap follows their equipment.
    constexpr int kLeadGeneral = 0, kSecondLeadGeneral = 420;
    if (modConst->FRUIT_SHOW != 0 && (actor_.actorId == kLeadGeneral || actor_.actorId == kSecondLeadGeneral)) {
        actor_.updateFiveBaseAbility();
    }
    actor_.clearGoodEffect();

    const std::vector<int> own = ownEffects(actor_);
    collectLevelBonuses(own);
    noteSurroundings(withTerrain);
    collectSuitLevelBonuses();
    applyAccessories(actor_.weapon, SEID_TYPE::WeaponAccessory);
    applyAccessories(actor_.coat, SEID_TYPE::CoatAccessory);
    applyAccessories(actor_.assist, SEID_TYPE::AssistAccessory);
    applyAssistItem();
    computeLevelBonuses();
    applyGradedEffects(actor_.weapon, SEID_TYPE::Weapon);
    applyGradedEffects(actor_.coat, SEID_TYPE::Coat);

    applyAll(qvData->dicJob[actor_.jobId].seid.rows(), SEID_TYPE::Job);
    applyAllButLevelBonuses(own, SEID_TYPE::Own);
    applyAll(upToFirstGap(actor_.learnedSeids), SEID_TYPE::Learned);
    applyConsumedItems();
    applyTemporaryEffects();
    applySkinsAndCodex();
    addItemAttribute(actor_.weapon);
    addItemAttribute(actor_.coat);
    applySpecialSkills();
    applyConditionalEffects();
    applyStageEffects();
    actor_.GetSuitEffect();

    if (history->msg_value_d == 1) report();
    fitPointsToMaxima();
    actor_.goodEffectDone = true;
    // Whichever list the general stands in.
    if (known() && castsBlocker(&actor_)) known()->mayHold.fill(true);
}

void EffectRebuild::apply(int seid, SEID_TYPE source, int level) {
    // The tables write 0 for "no effect"; that is no error to report.
    if (seid == 0) return;
    actor_.AddSpecialEffect(seid, source, level);
    actor_.getSpecialAbility(seid);
}

void EffectRebuild::applyAll(const std::vector<int>& seids, SEID_TYPE source, int level) {
    for (int seid : seids) apply(seid, source, level);
}

void EffectRebuild::applyAllButLevelBonuses(const std::vector<int>& seids, SEID_TYPE source, int level) {
    for (int seid : seids) {
        if (!isLevelBonus(seid)) apply(seid, source, level);
    }
}

void EffectRebuild::collectLevelBonuses(const std::vector<int>& seids) {
    std::ranges::copy_if(seids, std::back_inserter(levelBonuses_), isLevelBonus);
}

/// Weather, time of day and terrain give nothing themselves, but count as pieces of a suit.
void EffectRebuild::noteSurroundings(bool withTerrain) {
    constexpr int kWithoutTerrain = 2;
    const int mode = modConst->OPEN_WEATHER_TERRAIN_SUIT_EFFECT;
    if (mode == 0 || !history->inBattle()) return;

    auto& pieces = actor_.effects.seidElements;
    const auto note = [&](const NumberList& seids) { pieces.insert(pieces.end(), seids.begin(), seids.end()); };
    note(qvData->dicWeather[history->air].seid);
    note(qvData->dicTime[history->msg_value_a].seid);
    if (mode != kWithoutTerrain && withTerrain && actor_.battleState != Presence::OffField &&
        actor_.side == Side::Own && history->map.contains(actor_.x, actor_.y)) {
        note(qvData->mapTerrain[history->getLandId(actor_.x, actor_.y)].seid);
    }
}

void EffectRebuild::collectSuitLevelBonuses() {
    if (actor_.effects.seidElements.empty()) return;
    for (const SuitEffect& suit : qvData->dicSuiteffect) {
        if (actor_.hasSuit(suit)) collectLevelBonuses(suit.effect_seid.rows());
    }
}

void EffectRebuild::applyAccessories(const HistoryGood& item, SEID_TYPE source) {
    if (item.isEmpty()) return;
    for (int accessory : item.getGoodsAccessory()) {
        const std::vector<int>& seids = qvData->dicItem[accessory - 1].seid.rows();
        collectLevelBonuses(seids);
        applyAllButLevelBonuses(seids, source, item.GetRealLevel());
    }
}

void EffectRebuild::applyAssistItem() {
    const GoodAttr* row = actor_.assist.getGoodAttr();
    if (!row) return;
    for (const std::vector<int>& seids : {row->seid.rows(), acquiredEffects(actor_.assist)}) {
        collectLevelBonuses(seids);
        applyAllButLevelBonuses(seids, SEID_TYPE::Assist);
    }
}

/// Lent levels can lift an item to a grade whose effects lend further levels, hence the passes.
void EffectRebuild::computeLevelBonuses() {
    constexpr int kMostPasses = 25;
    struct Slot {
        HistoryGood& item;
        int bonus = 0;
        int cursor = 0;  ///< runs on from one grade's list into the next
    };
    Slot slots[] = {{actor_.weapon}, {actor_.coat}};
    const auto lend = [&](int seid) {
        int lent = 0;
        for (Slot& slot : slots) {
            const int levels = levelBonusFor(slot.item, seid);
            slot.bonus += levels;
            lent += levels;
        }
        return lent;
    };

    for (int seid : levelBonuses_) lend(seid);
    for (int pass = 0; pass < kMostPasses; ++pass) {
        int progress = 0;
        for (Slot& slot : slots) {
            if (!slot.item.isNormalGood()) continue;
            lendLevels(slot.item, slot.bonus);
            const NumberList& seids = gradedEffects(slot.item);
            for (; slot.cursor < seids.size(); ++slot.cursor) {
                if (isLevelBonus(seids[slot.cursor])) progress += lend(seids[slot.cursor]);
            }
        }
        if (progress == 0) break;
    }
    for (Slot& slot : slots) lendLevels(slot.item, slot.bonus);
}

void EffectRebuild::applyGradedEffects(const HistoryGood& item, SEID_TYPE source) {
    if (!item.isNormalGood()) return;
    applyAllButLevelBonuses(gradedEffects(item).rows(), source, item.GetRealLevel());
    applyAllButLevelBonuses(acquiredEffects(item), source, item.GetRealLevel());
}

void EffectRebuild::applyConsumedItems() {
    const std::vector<int> consumed = upToFirstGap(actor_.seidList);
    if (modConst->SEIDLIST_TO_ITEMLIST != 1) return applyAll(consumed, SEID_TYPE::Consumed);

    // Older saves remember the effects only, not the items that gave them.
    if (actor_.seidItemList.empty()) {
        for (int position = 0; position < std::ssize(consumed); ++position) {
            const GoodAttr* item = qvData->dicItemMap2.rowOrEmpty(consumed[position]);
            if (item) actor_.seidItemList[position] = item->good_id;
        }
    }
    for (const auto& [position, itemId] : actor_.seidItemList)
        apply(qvData->dicItem[itemId].power, SEID_TYPE::Consumed);
}

void EffectRebuild::applyTemporaryEffects() {
    for (size_t i = 0; i < std::min(actor_.interimSeids.size(), actor_.interimSeidRounds.size()); ++i) {
        if (actor_.interimSeidRounds[i] > 0) apply(actor_.interimSeids[i], SEID_TYPE::Interim);
    }
    for (const auto& [buff, seid] : actor_.buffSeidTypes) apply(seid, SEID_TYPE::Buff);
}

void EffectRebuild::applySkinsAndCodex() {
    if (actor_.side != Side::Own || HistoryActor::skinsBanned()) return;
    for (int number : BattleControler::getOwnDicSkinGoods()) {
        const HeroSkin& skin = qvData->heroSkin[number - 1];
        for (int times = timesSkinCounts(skin); times > 0; --times) applyAll(skin.seid.rows(), SEID_TYPE::Skin);
    }
    for (const auto& [key, seid] : qvData->illustrateTalentAdds) apply(seid, SEID_TYPE::Codex);
}

int EffectRebuild::timesSkinCounts(const HeroSkin& skin) const {
    const int link = modConst->SKIN_LINK_SEID_AND_TYPE;
    if (link == 0 && !actor_.wearsSkin(skin)) return 0;
    if (skin.type == ActorSkin::kWorksUnworn && skin.seid[0] != 0) return actor_.timesNamedBy(skin);
    return actor_.wearsSkinAlone(skin) && (link != 1 || actor_.timesNamedBy(skin) > 0) ? 1 : 0;
}

void EffectRebuild::addItemAttribute(const HistoryGood& item) {
    if (const GoodAttr* row = item.getGoodAttr()) {
        actor_.AddGoodAttr(row->itid, static_cast<uint16_t>(row->power + (item.GetRealLevel() - 1) * row->up_val));
    }
}

void EffectRebuild::applySpecialSkills() {
    for (const ActorSpid& skill : actor_.getActorAllActivatedSpids()) {
        if (actor_.checkSeidIsReplaced(skill.spid, SeidReplacement::kSpecialSkills)) continue;
        if (!actor_.checkSpidCanUse(skill.spid - 1)) continue;
        applyAll(qvData->dicSpid[skill.spid - 1].seid.rows(), SEID_TYPE::SpecialSkill);
    }
}

void EffectRebuild::applyConditionalEffects() {
    for (const auto& [seid, state] : actor_.superConditionSeids) {
        if (isGranted(state)) apply(seid, SEID_TYPE::Conditional);
    }
    for (const auto& [seid, stack] : actor_.superConditionSeids2) {
        if (!isGranted(stack.state)) continue;
        for (int i = 0; i < stack.count; ++i) apply(seid, SEID_TYPE::Conditional);
    }
}

void EffectRebuild::applyStageEffects() {
    constexpr int kForOwnSide = 1, kForEnemies = 2;
    const bool enemy = actor_.side == Side::Enemy;
    if (enemy) applyAll(qvData->dicGk[history->game_scene].seid.rows(), SEID_TYPE::Stage);

    if (history->battle_mode != BattleKind::Tower || history->tower_id <= 0) return;
    if (qvData->dicTower.rowOrEmpty(history->tower_id).layer_loop <= 0) return;
    for (const auto& [key, id] : history->wujiang_map_a) {
        const TowerSeidData& drawn = qvData->towerRandomSeid.rowOrEmpty(id);
        if ((drawn.seid_type == kForOwnSide && actor_.side == Side::Own) || (drawn.seid_type == kForEnemies && enemy)) {
            apply(drawn.seid, SEID_TYPE::Stage);
        }
    }
}

void EffectRebuild::report() const {
    analytics::post("battle_actor_seid_check", {{"actor_id", actor_.actorId + 1},
                                                {"actor_seid_list", actor_.appliedSeidLog},
                                                {"actor_type_list", actor_.appliedSeidTypeLog}});
}

void EffectRebuild::fitPointsToMaxima() {
    // A maximum that the effects lower at a phase start, or whenever they are made anew, lowers the points outside
    // any command of a battle's record, and a playback would keep them: the record is told.
    const ChangedPoints fitted(actor_);
    if (actor_.GetCurHp() > actor_.getTotalHP() || history->inStory()) actor_.SetCurHp(actor_.getTotalHP());
    if (actor_.GetCurMp() > actor_.getTotalMP()) actor_.SetCurMp(actor_.getTotalMP());
    fitted.record();
}
