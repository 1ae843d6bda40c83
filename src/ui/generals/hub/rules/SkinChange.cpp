/*
 * Answers from the saved game in `history` whether a skin is owned or shown, and changes a
 * general's skin there. A look is a pair of numbers: the records in `actorskin_list` tie one to a
 * general's zero-based id, while the skin table lists heroes from one. wear writes the record that
 * isInUse and wornSkin read, so marks stored by refreshMarks go stale after it until they are
 * refreshed.
 */
#include "ui/generals/hub/rules/SkinChange.h"

#include <algorithm>

#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/records/GeneralRecords.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"

namespace {

constexpr int kItemBits = 0xFFFF;

bool showsLook(const ActorChangeSkinInfo& record, const HeroSkin& skin) {
    return record.skindata_first == skin.skin[0] && record.skindata_last == skin.skin[1];
}

// A leading 0 in `usehero` makes the skin generic. An empty list does not, and isInUse then finds
// nobody wearing it.
bool isGeneric(const HeroSkin& skin) {
    return !skin.usehero.empty() && skin.usehero[0] == 0;
}

std::string lookText(int image, int form) {
    return std::to_string(image) + "&" + std::to_string(form);
}

}  // namespace

namespace skins {

bool isOwned(const HeroSkin& skin) {
    // Only a negative id means that no item is needed; 0 is looked up like any other.
    if (skin.good_id < 0) return true;
    if (history->getConsumeGoodNum(skin.good_id) != 0) return true;
    return std::ranges::any_of(history->goods,
                               [&](const auto& good) { return (good->GetGoodID() & kItemBits) == skin.good_id; });
}

bool isInUse(const HeroSkin& skin) {
    if (isGeneric(skin)) {
        return std::ranges::any_of(history->armyActors(), [&](const HistoryActor* general) {
            const ActorChangeSkinInfo* record = history->findSkin(general->actorId);
            return record && showsLook(*record, skin);
        });
    }
    // Unlike the generic case, this counts records of generals outside the army too. Actor 4
    // matches a skin that lists hero 5.
    return std::ranges::any_of(history->actorskin_list, [&](const ActorChangeSkinInfo& record) {
        return showsLook(record, skin) && skin.usehero.contains(record.actor_id + 1);
    });
}

bool refreshMarks(HeroSkin& skin) {
    skin.owned = isOwned(skin);
    skin.inUse = isInUse(skin);
    return skin.owned && !skin.inUse;
}

// A record that carries no item (older saves) matches the first row with its look.
const HeroSkin* wornSkin(const HistoryActor& general) {
    for (const ActorChangeSkinInfo& record : history->actorskin_list) {
        if (record.actor_id != general.actorId) continue;
        const HeroSkin* row = qvData->heroSkin.findIf([&](const HeroSkin& skin) {
            return !skin.usehero.empty() && showsLook(record, skin) &&
                   (record.itemid == 0 || record.itemid == skin.good_id);
        });
        // A record without a matching row does not end the search: a later one of the same general
        // may have one.
        if (row) return row;
    }
    return nullptr;
}

void wear(HistoryActor& general, const HeroSkin& skin) {
    const int hero = general.actorId + 1;
    const ActorChangeSkinInfo dressed{static_cast<int16_t>(general.actorId), static_cast<int16_t>(skin.skin[0]),
                                      static_cast<int16_t>(skin.skin[1]), static_cast<int16_t>(skin.good_id)};
    std::vector<ActorChangeSkinInfo>& records = history->actorskin_list;
    const auto found = std::ranges::find(records, dressed.actor_id, &ActorChangeSkinInfo::actor_id);
    // A first change only adds a record; the events go out when one is replaced.
    if (found == records.end()) {
        records.push_back(dressed);
    } else {
        // Taken before the assignment below, which overwrites the old look in place.
        const std::string before = lookText(found->skindata_first, found->skindata_last);
        *found = dressed;
        KQDa::onEvent("Skin-change", {{"p0", std::to_string(hero)}, {"p1", std::to_string(found - records.begin())}});
        analytics::post("hero_skin_change", {{"hero_id", std::to_string(hero)},
                                             {"hero_name", qvData->getNameFromHeroID(hero)},
                                             {"skin_change_before", before},
                                             {"skin_change_after", lookText(skin.skin[0], skin.skin[1])}});
    }
    // Set ahead of the image load, which is handed only the general's id.
    general.unitImageId = static_cast<int16_t>(skin.skin[0]);
    history->LoadBattleActorImage(general.actorId);
    general.UpdataGoodEffect(1);
    BattleControler::refreshOwnDicSkinGoods();
}

}  // namespace skins
