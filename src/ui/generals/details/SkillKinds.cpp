/*
 * Gathers the effects and strategies of a general for the skill tab. The lists are built afresh on
 * each call, source by source in a fixed order and without removing duplicates, so a caller can
 * address an entry by its position while the general stays unchanged. Effects come as pointers to
 * table rows, except for the troop skills, which are copies. OPEN_SEID_BUTTON at 0 empties the
 * talents and the books but leaves troop skills and strategies alone.
 */
#include "ui/generals/details/SkillKinds.h"

#include <algorithm>
#include <ranges>

#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "screens/classic/generals/facts/StrategyLists.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/ActorSkin.h"

namespace skillKinds {
namespace {

/// The rounds of an effect that another general hands over, which the player is not told about.
constexpr int kHandedOver = 9999;

const Seid& effect(int id) {
    return qvData->dicSeid.rowOrEmpty(id);
}

/// Known to the table and shown.
bool isWhole(const Seid& seid) {
    return seid.seid != 0 && seid.display != 0;
}

struct Talents {
    void addWhole(int id) {
        if (isWhole(effect(id))) list.push_back(&effect(id));
    }
    /// Even an id that the table lacks, as an empty effect.
    void addShown(int id) {
        if (effect(id).display != 0) list.push_back(&effect(id));
    }
    // The first 0 ends the list, whatever follows it: {12, 0, 30} adds at most 12.
    void addWholeUpToZero(const std::vector<int16_t>& ids) {
        for (const int16_t id : ids) {
            if (id == 0) return;
            addWhole(id);
        }
    }

    std::vector<const Seid*> list;
};

void addSkins(Talents& found, const HistoryActor& general) {
    // Refreshed before the read, so that the loop sees the skins owned now.
    BattleControler::refreshOwnDicSkinGoods();
    for (const int number : BattleControler::getOwnDicSkinGoods()) {
        // Owned skins are numbered one above their row: number 5 is row 4. Numbers without a row
        // are skipped.
        const HeroSkin* skin = qvData->heroSkin.find(number - 1);
        if (!skin) continue;
        if (skin->type == ActorSkin::kWorksUnworn) {
            // A skin of this type works without being worn and counts once for each time it names
            // the general, so two namings list its effects twice.
            for (int times = general.timesNamedBy(*skin); times > 0; --times)
                for (const int id : skin->seid)
                    if (id != 0) found.addShown(id);
            continue;
        }
        // Other skins count only when worn alone, and with SKIN_LINK_SEID_AND_TYPE at 1 they must
        // name the general as well. Their effects are added once, however often he is named.
        if (!general.wearsSkinAlone(*skin)) continue;
        if (modConst->SKIN_LINK_SEID_AND_TYPE == 1 && general.timesNamedBy(*skin) == 0) continue;
        for (const int id : skin->seid) found.addShown(id);
    }
}

// The item list names its slots in order; a number that no slot has counts as an empty slot.
void addBooks(Talents& found, const HistoryActor& general) {
    // The setting chooses between two stores. In the item list an empty or unknown slot is passed
    // over and later slots still count, the effect being the item's `power`; in the plain list the
    // first 0 ends the search.
    if (modConst->SEIDLIST_TO_ITEMLIST == 1) {
        for (const int item : std::views::values(general.seidItemList))
            if (const GoodAttr* book = item != 0 ? qvData->dicItem.find(item) : nullptr) found.addWhole(book->power);
    } else {
        found.addWholeUpToZero(general.seidList);
    }
}

}  // namespace

std::vector<const Seid*> books(const HistoryActor& general) {
    Talents found;
    if (modConst->OPEN_SEID_BUTTON != 0) addBooks(found, general);
    return found.list;
}

std::vector<const Seid*> talents(HistoryActor& general, Books books) {
    Talents found;
    if (modConst->OPEN_SEID_BUTTON == 0) return found.list;
    // A general's own effects replace those of its table row; the two are not added together. The
    // row serves only while the own list is empty.
    if (!general.ownSeids.empty()) {
        for (const int16_t id : general.ownSeids) found.addWhole(id);
    } else if (const ActorAttr* row = qvData->dicHero.find(general.actorId)) {
        for (const int id : row->seid) found.addWhole(id);
    }
    // Effects and rounds are parallel lists, read only as far as the shorter one: three effects
    // with two rounds give two entries at most.
    for (size_t i = 0; i < std::min(general.interimSeids.size(), general.interimSeidRounds.size()); ++i)
        if (general.interimSeidRounds[i] != kHandedOver) found.addShown(general.interimSeids[i]);
    found.addWholeUpToZero(general.learnedSeids);
    if (books == Books::AmongTalents) addBooks(found, general);
    addSkins(found, general);
    // As with the learnt effects, the first 0 ends the codex entries.
    for (const int id : std::views::values(qvData->illustrateTalentAdds)) {
        if (id == 0) break;
        found.addWhole(id);
    }
    return found.list;
}

std::vector<Seid> troopSkills(const HistoryActor& general) {
    std::vector<Seid> found;
    // Filtered like the talents, but copied, so the result does not depend on the table rows.
    for (const int id : qvData->dicJob[general.jobId].seid)
        if (id != 0 && effect(id).display != 0) found.push_back(effect(id));
    return found;
}

std::vector<const SkillAttr*> skills(HistoryActor& general, int kind, Replacements replacements) {
    // Talents and troop skills are not strategies, so their kinds give an empty list before any
    // strategy list is built.
    if (kind != kMagic && kind != kChanges) return {};
    const StrategyLists lists(general);
    const bool followed = replacements == Replacements::Followed;
    return kind == kMagic ? lists.bySource(followed) : lists.treasures(followed);
}

}  // namespace skillKinds
