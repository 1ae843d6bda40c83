/*
 * Lists the consumable goods that a general can use and applies their effects. The method offers
 * filters the bag with isListed and isUsable; useOne and useMany hand each piece to
 * UpdateActorOccupations, which picks the effect by the item's kind and answers with a refusal or
 * nothing, and a piece is taken from history only when there was no refusal. Changes of job and of
 * special skills are made inside outfitter_.changeEffects or followed by it. Capacities and level
 * limits come from modConst, while newer_ and books_ choose between the ways the screens work.
 */
#include "screens/classic/equipment/rules/GoodsUse.h"

#include <algorithm>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/ItemKind.h"
#include "data/tables/TrainingMission.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// A single use leaves this item in the bag, unless it promotes.
constexpr int kLastingGood = 97;
constexpr int kMostLevelsAtOnce = 127;
constexpr int kFullGauge = 100;
constexpr int kPromotionMission = 3;
constexpr const char* kFullSlots = "yijingdaodazuidadengji";
constexpr const char* kFullBooks = "tejishushangxian";

// Both ends belong to the range, so callers depend on the numeric order of the kinds in ItemKind:
// a kind inserted between two ends is taken in as well.
bool isKindBetween(int kind, int first, int last) {
    return kind >= first && kind <= last;
}

/// Gives back one book for each filled slot.
void returnBooks(const std::vector<int16_t>& slots, int kind) {
    // fillSlot puts each value into the first gap, so the slots fill from the front and the first
    // 0 ends the walk.
    for (const int16_t value : slots) {
        if (value == 0) return;
        // A slot is a signed 16-bit number, so a power of 40000 is held as -25536; the cast turns
        // it back into 40000 for the comparison.
        const GoodAttr* book = qvData->dicItem.findIf(
            [=](const GoodAttr& item) { return item.ueid == kind && item.power == static_cast<uint16_t>(value); });
        if (book) history->setConsumeGoodNum(book->good_id, 1, 0);
    }
}

}  // namespace

bool GoodsUse::isUsedInBatches(int kind) {
    using namespace ItemKind;
    return isKindBetween(kind, PowerFruit, LevelUp) || isKindBetween(kind, ExtraPower, ExtraFortune);
}

std::string GoodsUse::question(int kind) {
    return LL(kind == ItemKind::ChangeJob     ? "quedingyaozhuanzhima"
              : kind == ItemKind::ChangeImage ? "quedingyaogaibianxingxiang"
                                              : "shifoushiyong");
}

// Decides both what offers shows and what UpdateActorOccupations will apply, so a kind added here
// also needs its effect there.
bool GoodsUse::isListed(int kind) const {
    using namespace ItemKind;
    if (isKindBetween(kind, PowerFruit, Promotion) || isKindBetween(kind, ChangeImage, SkillBook) ||
        kind == ChangeJob || kind == RenameCard)
        return true;
    if (!newer_) return isKindBetween(kind, BoostPower, BoostFortune);
    return kind == AllFruit || isKindBetween(kind, ExtraPower, ExtraFortune) ||
           isKindBetween(kind, BoostBurst, LowerGauge) || isKindBetween(kind, SpecialSkillReset, SkillScroll) ||
           isKindBetween(kind, SpecialAbilityBook, SpecialAbilityReset);
}

// For goods that are used, "seid" lists the generals who may use them and "mid_seid" the jobs.
bool GoodsUse::isUsable(const GoodAttr& item) const {
    // The lists count generals and jobs from 1 while the ids here start at 0, hence the + 1:
    // general 0 is looked up as 1. That leaves 0 free to mean an empty list in the first place.
    const bool forAnybody = item.seid[0] == 0, named = item.seid.contains(general_.actorId + 1);
    switch (item.ueid) {
        case ItemKind::ChangeJob:
        case ItemKind::ChangeImage:
        case ItemKind::SpecialSkillBook:
            // Named generals take precedence: the job list is asked only when no general is named,
            // and an empty job list then admits every job.
            return forAnybody ? item.mid_seid[0] == 0 || item.mid_seid.contains(general_.jobId + 1) : named;
        case ItemKind::SkillScroll: return forAnybody || named;
        case ItemKind::RenameCard: return named && (newer_ || !forAnybody);
        default: return true;
    }
}

bool GoodsUse::mayRead(const GoodAttr& book) const {
    return !newer_ || book.seid.contains(general_.actorId + 1) || book.seid.contains(0);
}

std::vector<GoodsUse::Offer> GoodsUse::offers() const {
    std::vector<Offer> listed;
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        const GoodAttr* item = qvData->dicItem.find(id);
        if (!item || count <= 0 || !isListed(item->ueid)) continue;
        const bool usable = isUsable(*item);
        // The newer screen drops goods that this general can't use, except a rename card, which
        // stays in the list with usable false.
        if (newer_ && (id == 0 || (!usable && item->ueid != ItemKind::RenameCard))) continue;
        listed.push_back({item, count, usable});
    }
    return listed;
}

GoodsUse::Refusal GoodsUse::useOne(int goodId) {
    const int kind = qvData->dicItem[goodId].ueid;
    // An empty string is still a refusal, because callers test whether the optional holds a value,
    // not whether there is text in it.
    if (history->getConsumeGoodNum(goodId) <= 0) return "";
    const Refusal refusal = UpdateActorOccupations(goodId);
    if (!refusal && (goodId != kLastingGood || kind == ItemKind::Promotion)) history->setConsumeGoodNum(goodId, -1, 0);
    recomputeAbilities();
    return refusal;
}

GoodsUse::Refusal GoodsUse::useMany(int goodId, int count) {
    // A count larger than the stock is refused as a whole, before any piece takes effect.
    if (count > history->getConsumeGoodNum(goodId)) return "";
    Refusal refusal;
    // If the third of five pieces is refused, the first two stay applied and spent, and the third
    // refusal is what the caller gets.
    for (int used = 0; used < count && !refusal; ++used) {
        refusal = UpdateActorOccupations(goodId);
        if (!refusal) history->setConsumeGoodNum(goodId, -1, 0);
    }
    // Runs once for the whole batch, and after a refusal too, since earlier pieces may already
    // have changed the general.
    recomputeAbilities();
    return refusal;
}

void GoodsUse::recomputeAbilities() {
    if (modConst->IS_OPEN_INIT_FIVE_BASE_ABILITY != 0) general_.InitFiveBaseAbility();
}

GoodsUse::Refusal GoodsUse::UpdateActorOccupations(int goodId) {
    using namespace ItemKind;
    const GoodAttr& item = qvData->dicItem[goodId];
    // Without this check a kind that the screen doesn't list could fall through to the default
    // case and be eaten as fruit.
    if (!isListed(item.ueid)) return "";
    switch (item.ueid) {
        // A power of 0 still gives one level, and 300 is cut to 127; gainLevels then applies the
        // level cap.
        case LevelUp: return gainLevels(std::clamp<int>(item.power, 1, kMostLevelsAtOnce));
        case Promotion: return promote();
        // The item counts jobs from 1 and the job table from 0, so power 5 means job 4.
        case ChangeJob: return changeJob(item.power - 1);
        case SpecialSkillBook: return learnSpecialSkill(item);
        case SkillBook: return learnSkill(item);
        case SpecialAbilityBook:
            return fillSlot(general_.itemSpids, modConst->MAX_COMSUME_SPID_NUM, item.power, kFullSlots);
        case ChangeImage: changeImage(item.power); break;
        case RenameCard:
            // The card is used from its own dialog; here it changes nothing and is kept.
            engine::log::error("error: wrong step for RenameLayer");
            return "";
        case ItemKind::AbilityPoints: general_.assignedPoints += item.power; break;
        // The gauge is held between 0 and 100: 95 raised by 10 stops at 100, and 5 lowered by 10
        // stops at 0.
        case RaiseGauge: history->gauge = std::min(history->gauge + item.power, kFullGauge); break;
        case LowerGauge: history->gauge = std::max(history->gauge - item.power, 0); break;
        case SpecialSkillReset: resetSpecialSkills(); break;
        case SpecialAbilityReset:
            // The books must be given back before the slots are cleared, since the slots are what
            // tells which books were read.
            returnBooks(general_.itemSpids, SpecialAbilityBook);
            clearSlots(general_.itemSpids, modConst->MAX_COMSUME_SPID_NUM);
            break;
        default: eatFruit(item);
    }
    return std::nullopt;
}

void GoodsUse::eatFruit(const GoodAttr& fruit) {
    using namespace ItemKind;
    constexpr int kOlderFruitPower = 2;
    const int kind = fruit.ueid, times = std::max<int>(fruit.special_power, 1);
    // Abilities are stored in units worth baseAbilityStep() points, so the power is divided by it,
    // and rounded down before it is multiplied. With step 2, power 5 and special_power 3 the newer
    // screen adds 3 * (5 / 2) = 6 units; the older one takes the power as 2 and adds 3 * (2 / 2) =
    // 3.
    const int amount = times * ((newer_ ? fruit.power : kOlderFruitPower) / baseAbilityStep());

    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        // AllFruit matches at every index, so one piece raises all the abilities in turn.
        if (kind == PowerFruit + index || kind == AllFruit) {
            raiseBaseAbility(general_, index, amount);
            raiseCurrentAbility(general_, index, amount);
        } else if (kind == ExtraPower + index) {
            // This branch and the next leave the base ability alone and raise just the current and
            // extra values.
            raiseCurrentAbility(general_, index, amount);
            raiseExtraAbility(general_, index, times);
        } else if (kind == BoostPower + index && !(newer_ && kind == BoostFortune)) {
            raiseCurrentAbility(general_, index, times);
            raiseExtraAbility(general_, index, times);
        }
    }
}

GoodsUse::Refusal GoodsUse::gainLevels(int levels) {
    const int before = general_.GetActorLv();
    // Levels above the cap are cut off rather than refused: at level 98 of 100, a piece worth 5
    // gives 2. Only a general already at the cap is refused.
    levels = std::min(levels, history->GetMaxActorLevel() - before);
    if (levels <= 0) return LL("yijingdaodazuidadengji");

    general_.levelUp(levels);
    if (newer_) {
        qvData->checkVariable();
        qvData->updateTaskDataToServer();
        const int hero = general_.actorId + 1;
        analytics::post("hero_level_up", {{"hero_id", std::to_string(hero)},
                                          {"hero_name", qvData->getNameFromHeroID(hero)},
                                          {"level_up_number", levels},
                                          {"level_up_before", before},
                                          {"level_up_after", general_.GetActorLv()},
                                          {"level_up_reason", "经验果升级"}});
    }
    // The totals are read after levelUp, so the general is refilled to the HP and MP of the new
    // level.
    general_.SetCurHp(general_.getTotalHP());
    general_.SetCurMp(general_.getTotalMP());
    general_.UpdateSkills();
    return std::nullopt;
}

GoodsUse::Refusal GoodsUse::checkPromotion() const {
    // The distance from the initial job tells how many promotions are done, and so which entry of
    // required applies: 0 for the first, 2 for the third.
    const int step = general_.jobId - general_.initialJobId;
    const int required[] = {modConst->FIRST_TRANSFER_LEVEL_STRICT, modConst->SECOND_TRANSFER_LEVEL_STRICT,
                            modConst->THIRD_TRANSFER_LEVEL_STRICT};
    constexpr int kThirdStep = 2;
    const OccupationType& jobClass = qvData->dicJobClass[general_.GetActorOccuType()];
    // The job after the last one of a class belongs to another class.
    const bool atTop = general_.jobId + 1 >= jobClass.jobid + jobClass.cval;
    // The range of step is checked here, before required[step] is read below. A level of 0 for the
    // third promotion means that there is no such promotion.
    if (atTop || step < 0 || step > kThirdStep || (step == kThirdStep && required[step] == 0))
        return LL("yijingdaodazuidadengji");
    if (general_.GetActorLv() < required[step]) return checkedFormat(LL("yaoqiudengjidji"), required[step]);
    return std::nullopt;
}

GoodsUse::Refusal GoodsUse::promote() {
    if (Refusal refusal = checkPromotion()) return refusal;
    outfitter_.changeEffects([this] { general_.occuUp(); });
    // Called after occuUp, because the missions are matched against the job that the general has
    // just reached.
    if (newer_) payPromotionMissions();
    return std::nullopt;
}

void GoodsUse::payPromotionMissions() {
    const TrainingMission* table = qvData->dicMission.get();
    if (!table) return;
    std::string name = qvData->dicHero[general_.actorId].name;
    // The mission table is searched by name. The name in dicHeroInfo replaces the one from dicHero
    // if the general is found there, and the smaller of the two sizes bounds the search.
    for (int row = 0; row < std::min(table->getHeroSize(), qvData->dicHeroInfo.size()); ++row) {
        if (qvData->dicHeroInfo[row].hid != general_.actorId) continue;
        name = qvData->dicHeroInfo[row].name;
        break;
    }
    const TrainingMission::MissionHero* hero = table->findHeroItem(name.c_str());
    if (!hero) return;
    for (const TrainingMission::MissionType& mission : hero->missions) {
        if (mission.type != kPromotionMission || mission.value[0] != general_.jobId + 1) continue;
        // The flag is raised along with the payment, so a further matching mission, now or at a
        // later promotion, adds no points while it stays 1. Missions count jobs from 1, so job 4
        // matches the value 5.
        if (general_.GetCurIsEndType3() != 1) general_.SetCurTrainingPoints(-1, mission.power);
        general_.SetCurIsEndType3(1);
    }
}

GoodsUse::Refusal GoodsUse::changeJob(int job) {
    const OccupationAttr* row = qvData->dicJob.find(job);
    if (!row) return "";
    // A fixed image of 1 or more survives a change of job. Otherwise a unit image below
    // kFirstOwnImage gives way to the job's image, and a changejob_imgid other than 0 overrides
    // either and becomes fixed, so that the next card leaves it alone.
    if (general_.fixedImageId < 1) {
        if (general_.unitImageId < HistoryActor::kFirstOwnImage)
            general_.unitImageId = static_cast<int16_t>(qvData->dicJobExtraB[job]);
        if (row->changejob_imgid != 0)
            general_.fixedImageId = general_.unitImageId = static_cast<int16_t>(row->changejob_imgid);
    }
    outfitter_.changeEffects([&] {
        general_.forceSave = general_.jobChanged = 1;
        // A job given by a card is the player's choice, which promotions leave alone.
        general_.jobChosen = 1;
        general_.jobId = static_cast<int16_t>(job);
        // Has to be renewed together with jobId: checkPromotion takes their difference as the
        // step, and an outdated value could put it outside 0 to 2 and block promotion.
        general_.initialJobId = static_cast<int16_t>(general_.GetActorInitialJob());
        general_.UpdateSkills();
    });
    // These two calls come last so that they find the new image and the new job in place.
    history->LoadBattleActorImage(general_.actorId);
    outfitter_.takeOffUnusable();
    return std::nullopt;
}

void GoodsUse::changeImage(int image) {
    if (image == 0) return;
    // Setting fixedImageId as well keeps a later change of job from replacing the image, since
    // changeJob leaves a fixed image of 1 or more as it is.
    general_.fixedImageId = general_.unitImageId = static_cast<int16_t>(image);
    history->LoadBattleActorImage(general_.actorId);
}

// Chooses among the ways to record a book. The effect's number goes into seidList on the older
// screen, or when SEIDLIST_TO_ITEMLIST isn't 1; otherwise the item id goes into seidItemList, in
// the manner that books_ asks for.
GoodsUse::Refusal GoodsUse::learnSpecialSkill(const GoodAttr& book) {
    if (!mayRead(book)) return LL("bukeyong");
    const int capacity = modConst->MAX_COMSUME_SEID_NUM;
    if (!newer_ || modConst->SEIDLIST_TO_ITEMLIST != 1) {
        const Refusal refusal =
            fillSlot(general_.seidList, capacity, book.power, books_.fillsGaps ? kFullBooks : kFullSlots);
        // fillSlot has already stored the effect, so the change passed on is empty; after a
        // refusal nothing was stored and the call is left out.
        if (!refusal) outfitter_.changeEffects([] {});
        return refusal;
    }
    if (books_.fillsGaps) return fillBookSlot(book);
    if (books_.alsoFillsSlots) return recordBookAndSlot(book);

    // The size is compared first, so that the last slot is read only if it exists.
    if (capacity > 0 && std::ssize(general_.seidList) >= capacity && general_.seidList[capacity - 1] >= 1)
        return LL(kFullBooks);
    HistoryActor::IntMap& books = general_.seidItemList;
    if (std::ranges::any_of(books, [&](const auto& read) { return read.second == book.good_id; }))
        return LL("yishiyongguo");
    // The number of books read serves as the next position: with books at 0 and 1, the new one
    // goes to 2.
    outfitter_.changeEffects([&] { books.emplace(static_cast<int>(books.size()), book.good_id); });
    return std::nullopt;
}

// Every slot is searched for the book before the first gap takes it: a record may have gaps before books.
GoodsUse::Refusal GoodsUse::fillBookSlot(const GoodAttr& book) {
    HistoryActor::IntMap& books = general_.seidItemList;
    if (std::ranges::any_of(books, [&](const auto& read) { return read.second == book.good_id; }))
        return LL("yishiyongguo");
    const auto gap = std::ranges::find_if(books, [](const auto& slot) { return slot.second == 0; });
    // A gap is used even when the record has reached its full size: in {12, 0, 15} book 20 takes
    // the middle place. Only a record without gaps can be full.
    if (gap == books.end() && std::ssize(books) >= modConst->MAX_COMSUME_SEID_NUM) return LL(kFullBooks);
    outfitter_.changeEffects([&] {
        if (gap != books.end())
            gap->second = book.good_id;
        else
            books[static_cast<int>(books.size())] = book.good_id;
    });
    return std::nullopt;
}

// The item is recorded in the slot after the last of the book list before the effect takes its slot; an effect that
// the slots refuse takes its item out of the book list again.
GoodsUse::Refusal GoodsUse::recordBookAndSlot(const GoodAttr& book) {
    HistoryActor::IntMap& books = general_.seidItemList;
    // Gaps are not reused here: with books at positions 0 and 3 the next goes to 4, and it is this
    // position, not the number of books, that is held against the limit.
    const int slot = books.empty() ? 0 : books.rbegin()->first + 1;
    if (slot >= modConst->MAX_COMSUME_SEID_NUM) return LL(kFullBooks);
    if (std::ranges::any_of(books, [&](const auto& read) { return read.second == book.good_id; }))
        return LL("yishiyongguo");
    books[slot] = book.good_id;
    const Refusal refusal = fillSlot(general_.seidList, modConst->MAX_COMSUME_SEID_NUM, book.power, kFullBooks);
    if (refusal) {
        books.erase(slot);
        return refusal;
    }
    outfitter_.changeEffects([] {});
    return std::nullopt;
}

GoodsUse::Refusal GoodsUse::learnSkill(const GoodAttr& book) {
    if (!mayRead(book)) return LL("bukeyong");
    general_.forceSave = 1;
    // Skills are counted from 1, so power 3 marks bookSkills[2]; the check keeps 0 and numbers
    // past the end from indexing outside the list.
    if (book.power == 0 || book.power > general_.bookSkills.size()) return std::nullopt;
    uint8_t& known = general_.bookSkills[book.power - 1];
    if (known != 0) return LL("yishiyongguo");
    known = 1;
    return std::nullopt;
}

// The whole list is searched for the value, not only the part before the first gap, so nothing is learnt twice.
GoodsUse::Refusal GoodsUse::fillSlot(std::vector<int16_t>& slots, int capacity, int value, const char* fullKey) {
    if (slots.empty()) general_.forceSave = 1;
    // The list only ever grows here; one that is already longer than the capacity keeps its
    // length.
    if (std::ssize(slots) < capacity) slots.resize(capacity);
    const auto gap = std::ranges::find(slots, 0);
    // The capacity is tested first, because a capacity of 0 would make the next test read
    // slots[-1]. A filled last slot alone makes the list count as full.
    if (capacity <= 0 || slots[capacity - 1] > 0 || gap == slots.end()) return LL(fullKey);
    // The value is compared in the 16-bit form in which it is stored; otherwise one above 32767
    // would never match its own slot. A full list is reported before a repeated value.
    if (value != 0 && std::ranges::count(slots, static_cast<int16_t>(value)) > 0) return LL("yishiyongguo");
    *gap = static_cast<int16_t>(value);
    return std::nullopt;
}

void GoodsUse::resetSpecialSkills() {
    // Books go back to the bag while the lists still name them. The item list holds their ids
    // directly; the effect list holds only effect numbers, from which returnBooks has to find the
    // items.
    if (modConst->SEIDLIST_TO_ITEMLIST == 1) {
        for (const auto& [position, book] : general_.seidItemList)
            if (book != 0) history->setConsumeGoodNum(book, 1, 0);
    } else {
        returnBooks(general_.seidList, ItemKind::SpecialSkillBook);
    }
    outfitter_.changeEffects([this] {
        general_.seidItemList.clear();
        clearSlots(general_.seidList, modConst->MAX_COMSUME_SEID_NUM);
    });
    if (books_.checksAllEquipment) {
        qvData->checkActorEquipmentIsInvalid();
        qvData->checkActorEquipmentIsInvalid2();
    }
}

void GoodsUse::clearSlots(std::vector<int16_t>& slots, int capacity) {
    // A negative capacity would turn into a huge unsigned length, so it is raised to 0 and leaves
    // an empty list. Otherwise the list gets exactly the given number of zeros, whatever its
    // length was.
    slots.assign(std::max(capacity, 0), 0);
    general_.forceSave = 1;
}
