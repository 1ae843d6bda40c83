/*
 * Works out which gear and consumables a general is offered, and the pictures, texts and values
 * shown for them, without touching a widget. The functions read the item, job and item-info tables
 * in qvData and the goods held in history, and change neither. candidates filters through
 * Outfitter and ranks with effectValue; accessoriesFor relies on fitsPosition, which, like
 * isPositionOpen, reads the lists that positionKinds picks.
 */
#include "ui/generals/details/GearRules.h"

#include <algorithm>
#include <array>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/codes/ItemKind.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace gear {
namespace {

// classesText stops after this many names, so a text of 13 classes may be cut short.
constexpr int kMostClassesNamed = 13;
/// Never listed, whatever their kind.
constexpr int kFirstHiddenItem = 103, kLastHiddenItem = 108;
/// An item that no item-info entry names for the general.
constexpr int kNoQuality = 9999;

// Both ends count: 103 and 108 are themselves inside 103 to 108.
bool isBetween(int value, int first, int last) {
    return value >= first && value <= last;
}

// The ranges rest on the numeric order of the ItemKind enumerators, so a kind added or moved
// between two ends changes what the items tab lists.
bool isGrowthKind(int kind) {
    using namespace ItemKind;
    return isBetween(kind, PowerFruit, Promotion) || kind == AllFruit || isBetween(kind, ChangeJob, ExtraFortune) ||
           isBetween(kind, ChangeImage, SkillBook) || kind == RenameCard || isBetween(kind, BoostBurst, LowerGauge) ||
           kind == SpecialSkillReset || kind == SkillScroll || kind == SpecialAbilityBook ||
           kind == SpecialAbilityReset;
}

// Lives as long as the program, so that positionKinds can return a reference even when there is no
// list.
const std::vector<int> kNoKinds;

}  // namespace

std::string picture(const GoodAttr& row) {
    return "Items/" + std::to_string(row.image_id) + ".png";
}

// A custom look names another row of the item table. If the row is not found the result is an
// empty string, which callers must be ready for.
std::string picture(const HistoryGood& item) {
    const GoodAttr* look = item.hasCustomImage ? qvData->dicItem.find(item.imageGoodIndex) : item.getGoodAttr();
    return look ? picture(*look) : std::string();
}

std::string classesText(const GoodAttr& row) {
    // The first entry alone decides whether the item is open to every class; the others are not
    // looked at here.
    if (row.cid[0] == GoodAttr::kEveryJob) return LL("suoyoubudui");
    std::string text;
    int named = 0;
    for (const OccupationType& jobClass : qvData->dicJobClass) {
        if (named == kMostClassesNamed) break;
        const Table<uint8_t>& usable = qvData->jobCanUseGood[jobClass.jobid];
        if (jobClass.jobid >= qvData->dicJob.size() || usable[row.good_id] == 0) continue;
        text += jobClass.name + LL("lei") + "  ";
        ++named;
    }
    return text;
}

// The first real level adds nothing: a weapon of power 20 that grows by 3 has 20 + 3 * 3 = 29 at
// level 4. Kinds used on enemies turn negative, so the stronger harm ranks lower in candidates.
int effectValue(const HistoryGood& item) {
    const GoodAttr* row = item.getGoodAttr();
    if (!row) return 0;
    int value = row->power;
    if (row->goodsType == GoodAttr::kWeapon || row->goodsType == GoodAttr::kArmor)
        value += row->up_val * (item.GetRealLevel() - 1);
    return ItemKind::isUsedOnEnemies(row->ueid) ? -value : value;
}

// The pointers lead to the goods that history owns and hold only while those stay in the store.
std::vector<HistoryGood*> candidates(HistoryActor& general, int goodsType) {
    struct Ranked {
        HistoryGood* item;
        bool own;
        int quality, value;
    };
    const Outfitter outfitter(general, ScreenGeneration::Newer, OutfitRules::generalDetails());
    std::vector<Ranked> ranked;
    for (const auto& owned : history->goods) {
        HistoryGood& item = *owned;
        if (item.GetGoodsType() != goodsType || !item.isNormalGood() || !outfitter.isCanUse(item)) continue;
        int owner = 0, quality = kNoQuality;
        // The loop runs to the end because the last matching row sets the owner, while quality
        // comes from the general's own row. With rows for general 5 (quality 2) and then 9,
        // general 5 gets quality 2 but the item is not his own.
        for (const ItemInfo& entry : qvData->dicIteminfo) {
            if (entry.good_id != item.GetGoodID()) continue;
            owner = entry.hid;
            if (entry.hid == general.actorId) quality = entry.quality;
        }
        ranked.push_back({&item, owner == general.actorId, quality, effectValue(item)});
    }
    std::ranges::stable_sort(ranked, [](const Ranked& a, const Ranked& b) {
        if (a.own != b.own) return a.own;
        if (a.quality != b.quality) return a.quality < b.quality;
        return a.value > b.value;
    });
    std::vector<HistoryGood*> listed;
    for (const Ranked& entry : ranked) listed.push_back(entry.item);
    return listed;
}

std::vector<int> growthItems(const HistoryActor& general) {
    std::vector<int> listed;
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        const GoodAttr* row = qvData->dicItem.find(id);
        if (count < 1 || !row || !isGrowthKind(row->ueid) || isBetween(id, kFirstHiddenItem, kLastHiddenItem)) continue;
        // A scroll whose first seid is 0 is open to everyone; otherwise the list holds general ids
        // plus one, so general 7 is looked up as 8.
        if (row->ueid == ItemKind::SkillScroll && row->seid[0] != 0 && !row->seid.contains(general.actorId + 1))
            continue;
        listed.push_back(id);
    }
    return listed;
}

const GoodAttr* inlaid(int stored) {
    return stored == 0 ? nullptr : qvData->dicItem.find(stored - 1);
}

// Positions 0 to 3 map to the four lists of the row. Any other value yields the empty list, so
// callers need no range check.
const std::vector<int>& positionKinds(const GoodAttr& row, int position) {
    const std::array lists{&row.Itidnum1, &row.Itidnum2, &row.Itidnum3, &row.Itidnum4};
    return position >= 0 && position < std::ssize(lists) ? lists[position]->rows() : kNoKinds;
}

bool isPositionOpen(const GoodAttr& row, int position) {
    const std::vector<int>& kinds = positionKinds(row, position);
    return !kinds.empty() && kinds.front() != 0;
}

bool fitsPosition(const GoodAttr& row, int position, int kind) {
    return std::ranges::count(positionKinds(row, position), kind) > 0;
}

std::vector<int> accessoriesFor(const HistoryGood& item, int position) {
    std::vector<int> listed;
    const GoodAttr* equipped = item.getGoodAttr();
    // Negative positions end here; those from 4 upwards run through the loop and match nothing.
    if (!equipped || position < 0) return listed;
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        const GoodAttr* row = qvData->dicItem.find(id);
        if (count <= 0 || !row || !isBetween(row->itid, GoodAttr::kFirstInlayType, GoodAttr::kLastInlayType)) continue;
        if (fitsPosition(*equipped, position, row->itid)) listed.push_back(id);
    }
    return listed;
}

}  // namespace gear
