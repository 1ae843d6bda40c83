/*
 * Collects a general's special effects and skills as `Talent` entries, one function for each view.
 * Small helpers turn each source into a list of effect ids, which `effect` looks up and `talentOf`
 * makes into picture, name and text. `talents` and `traits` filter through `Shown`, which drops
 * replaced and hidden effects, while `ofPanel` and `ofDialog` append nearly everything that has an
 * id. Entries appear in the order in which the sources are read, and an effect held through two
 * sources is listed twice.
 */
#include "screens/classic/generals/facts/TalentLists.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace talentLists {
namespace {

using Ids = std::vector<int>;

/// The rounds of an interim effect that the player is not told about.
constexpr int kHiddenRounds = 9999;
enum TowerEffectSide { kForOwn = 1, kForEnemies = 2 };

const Seid& effect(int id) {
    return qvData->dicSeid.rowOrEmpty(id);
}

Talent talentOf(const Seid& seid, std::optional<int> rounds = {}) {
    return {fmt::format("Seid/{}.png", seid.imgid), seid.sename, seid.Info, rounds};
}

Talent talentOf(const ActorSpid& spid) {
    return {fmt::format("Spid/{}.png", spid.getTexture()), spid.getName(), spid.getInfo()};
}

// The first zero ends such a list: {5, 8, 0, 9} gives 5 and 8. Without a zero the whole list
// counts.
Ids upToZero(const std::vector<int16_t>& ids) {
    return {ids.begin(), std::ranges::find(ids, 0)};
}

// A list of the general's own takes the place of the hero table's row; the two are never merged.
// `ofPanel` repeats this test to mark where its entries came from.
Ids ownIds(const HistoryActor& general) {
    if (general.ownSeids.empty()) return qvData->dicHero[general.actorId].seid.rows();
    return {general.ownSeids.begin(), general.ownSeids.end()};
}

Ids slotItemIds(const HistoryActor& general) {
    Ids ids;
    // The effect's id is in the item's `power`. The range test must come before the indexing.
    for (const int item : std::views::values(general.seidItemList))
        if (item != 0 && qvData->dicItem.inRange(item)) ids.push_back(qvData->dicItem[item].power);
    return ids;
}

/// Pairs of effect and rounds left.
std::vector<std::pair<int, int>> shownInterim(const HistoryActor& general) {
    std::vector<std::pair<int, int>> pairs;
    // Ids and rounds are two parallel lists, and an entry without a partner in the other is
    // ignored.
    for (size_t i = 0; i < std::min(general.interimSeids.size(), general.interimSeidRounds.size()); ++i)
        if (general.interimSeidRounds[i] != kHiddenRounds)
            pairs.emplace_back(general.interimSeids[i], general.interimSeidRounds[i]);
    return pairs;
}

Ids towerIds(const HistoryActor& general) {
    Ids ids;
    // Tower effects count only in a tower battle, with a tower chosen whose `layer_loop` is above
    // 0. Each row then serves one side.
    if (history->battle_mode != BattleKind::Tower || history->tower_id <= 0 ||
        qvData->dicTower.rowOrEmpty(history->tower_id).layer_loop <= 0)
        return ids;
    for (const int key : std::views::values(history->wujiang_map_a)) {
        const TowerSeidData& row = qvData->towerRandomSeid.rowOrEmpty(key);
        if ((row.seid_type == kForOwn && general.side == Side::Own) ||
            (row.seid_type == kForEnemies && general.side == Side::Enemy))
            ids.push_back(row.seid);
    }
    return ids;
}

Ids skinIds(const HistoryActor& general) {
    Ids ids;
    if (qvData->dicGk[history->game_scene].ban_skin != 0) return ids;
    // The refresh has to come before the list is read, or the skins could be out of date.
    BattleControler::refreshOwnDicSkinGoods();
    for (const int number : BattleControler::getOwnDicSkinGoods()) {
        // Skins are numbered from 1, so number 1 is row 0.
        const HeroSkin& skin = qvData->heroSkin[number - 1];
        const int times = skin.type == ActorSkin::kWorksUnworn ? general.timesNamedBy(skin) : general.wearsSkin(skin);
        // The effects go in once per count: a skin named twice adds its whole list twice, and a
        // count of 0 adds nothing. Zero ids pass through here and are dropped by `talents`.
        for (int i = 0; i < times; ++i) ids.insert(ids.end(), skin.seid.begin(), skin.seid.end());
    }
    return ids;
}

/// Gathers what the detail screen shows: it leaves out hidden effects and those that are out of force.
struct Shown {
    bool isReplaced(int id) const { return general.checkSeidIsReplaced(id, SeidReplacement::kEffects); }
    // Suppression is asked by the row's `seid` field, whereas replacement above is asked by the id
    // itself.
    bool isSuppressed(int id) const { return general.checkSeidIsConditioned(effect(id).seid); }

    /// Even when the table lacks it.
    void addAny(int id, std::optional<int> rounds = {}) {
        if (!isReplaced(id) && effect(id).display) list.push_back(talentOf(effect(id), rounds));
    }
    // A row whose `seid` is 0 is taken as missing from the table.
    void add(int id, std::optional<int> rounds = {}) {
        if (effect(id).seid != 0) addAny(id, rounds);
    }
    void addUnsuppressed(const Ids& ids) {
        for (const int id : ids)
            if (!isSuppressed(id)) add(id);
    }

    HistoryActor& general;
    std::vector<Talent> list{};
};

}  // namespace

std::vector<Talent> talents(HistoryActor& general) {
    Shown shown{general};
    shown.addUnsuppressed(ownIds(general));
    // Skills that come from the job are left to `traits`; those from a suit appear in neither
    // list.
    for (const ActorSpid& spid : general.getActorAllActivatedSpids())
        if (spid.isDisplay() && spid.source != SpidSource::Job && spid.source != SpidSource::Suit)
            shown.list.push_back(talentOf(spid));
    // Timed effects go through `addAny`, so they get past the test for a missing row, but
    // suppression still has to be checked here.
    for (const auto& [id, rounds] : shownInterim(general))
        if (!shown.isSuppressed(id)) shown.addAny(id, rounds);
    shown.addUnsuppressed(upToZero(general.learnedSeids));
    // The setting picks one source or the other, unlike `ofPanel`, which can list both.
    shown.addUnsuppressed(modConst->SEIDLIST_TO_ITEMLIST == 1 ? slotItemIds(general) : upToZero(general.seidList));
    for (const int id : std::views::values(qvData->illustrateTalentAdds)) shown.add(id);
    // Rounds below 0 are shown as 0.
    for (const auto& [id, rounds] : general.superConditionSeids) shown.add(id, std::max(rounds, 0));
    for (const auto& [id, held] : general.superConditionSeids2) shown.add(id, std::max(held.state, 0));
    for (const int id : towerIds(general)) shown.add(id);
    if (const auto& swap = general.lasting.seidReplacement; swap && swap->type == SeidReplacement::kEffects) {
        // These are the effects that a swap brings in. They bypass `Shown::add`, whose replacement
        // test could take them out again.
        for (const int id : swap->seidafter)
            if (effect(id).seid != 0 && effect(id).display) shown.list.push_back(talentOf(effect(id)));
    }
    if (general.side == Side::Enemy)
        for (const int id : qvData->dicGk[history->game_scene].seid) shown.add(id);
    for (const int id : skinIds(general))
        if (id != 0) shown.addAny(id);
    // The list is a member of a local object, so without the explicit move it would be copied.
    return std::move(shown.list);
}

std::vector<Talent> traits(HistoryActor& general) {
    Shown shown{general};
    for (const int id : qvData->dicJob[general.jobId].seid)
        if (id != 0) shown.addAny(id);
    // The counterpart of the filter in `talents`: here a skill must come from the job, and
    // replaced ones are dropped.
    for (const ActorSpid& spid : general.getActorAllActivatedSpids())
        if (spid.isDisplay() && spid.source == SpidSource::Job &&
            !general.checkSeidIsReplaced(spid.spid, SeidReplacement::kSpecialSkills))
            shown.list.push_back(talentOf(spid));
    return std::move(shown.list);
}

std::vector<Talent> ofPanel(const HistoryActor& general) {
    std::vector<Talent> list;
    const auto add = [&](const Ids& ids) {
        for (const int id : ids)
            if (effect(id).seid != 0) list.push_back(talentOf(effect(id)));
    };
    add(ownIds(general));
    // This must stay directly after the first `add`, while the list holds nothing but the
    // general's own effects; further down it would mark learnt and item effects too.
    for (Talent& talent : list) talent.fromTableRow = general.ownSeids.empty();
    add(upToZero(general.learnedSeids));
    if (modConst->SEIDLIST_TO_ITEMLIST == 1) add(slotItemIds(general));
    add(upToZero(general.seidList));
    return list;
}

std::vector<Talent> ofDialog(const HistoryActor& general) {
    std::vector<Talent> list;
    for (const int id : qvData->dicJob[general.jobId].seid)
        if (effect(id).seid != 0) list.push_back(talentOf(effect(id)));
    // Of the timed effects, those with no rounds left are skipped, so -1 or 0 rounds never reach
    // this list.
    for (const auto& [id, rounds] : shownInterim(general))
        if (id >= 1 && rounds >= 1) list.push_back(talentOf(effect(id), rounds));
    for (const int id : ownIds(general))
        if (id != 0) list.push_back(talentOf(effect(id)));
    // Zeros are stepped over here and don't end the list: {5, 0, 9} gives both 5 and 9.
    for (const int id : general.seidList)
        if (id != 0) list.push_back(talentOf(effect(id)));
    return list;
}

}  // namespace talentLists
