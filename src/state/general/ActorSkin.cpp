/*
 * Matches the looks in the shared history's worn list, each a first and last skin number, against
 * rows of the skin table.
 */
#include "state/general/ActorSkin.h"

#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

bool showsLook(const ActorChangeSkinInfo& worn, const HeroSkin& skin) {
    return worn.skindata_first == skin.skin[0] && worn.skindata_last == skin.skin[1];
}

}  // namespace

std::vector<int> ActorSkin::getSpids() const {
    return qvData->heroSkin[skinId - 1].spid.rows();
}

bool ActorSkin::isActivated() const {
    // A skinId without a row, such as a negative one, gives null here and counts as not activated.
    const HeroSkin* skin = qvData->heroSkin.find(skinId - 1);
    if (!skin || skin->good_id < 0 || history->getConsumeGoodNum(skin->good_id) <= 0) return false;
    return skin->type == kWorksUnworn || actor->wearsSkin(*skin);
}

bool HistoryActor::wearsSkin(const HeroSkin& skin) const {
    return std::ranges::any_of(history->actorskin_list,
                               [&](const auto& worn) { return worn.actor_id == actorId && showsLook(worn, skin); });
}

// With SKIN_SEID_FIX at 1, a look that two generals wear counts for neither; at other values
// sharing is ignored.
bool HistoryActor::wearsSkinAlone(const HeroSkin& skin) const {
    const auto wornByAnother = [&](const auto& worn) { return worn.actor_id != actorId && showsLook(worn, skin); };
    return wearsSkin(skin) &&
           (modConst->SKIN_SEID_FIX != 1 || std::ranges::none_of(history->actorskin_list, wornByAnother));
}

// Entries hold actorId + 1, and 0 matches everyone, so {0, 5} names general 4 twice.
int HistoryActor::timesNamedBy(const HeroSkin& skin) const {
    return static_cast<int>(std::ranges::count_if(skin.usehero, [&](int n) { return n == 0 || n == actorId + 1; }));
}

bool HistoryActor::skinsBanned() {
    return qvData->dicGk[history->game_scene].ban_skin != 0;
}
