/*
 * Finds the class changes open to one general, marks how far he meets each, and carries one out. A
 * page takes candidates(), calls mark() on each row with the abilities it shows, and passes the
 * chosen row and its images to change(). The marks live in the shared table row, so they tell of
 * the general marked last and must be written for this one before change() reads them. change()
 * checks everything before it touches the general and spends the item at the end.
 */
#include "ui/generals/hub/rules/ClassChange.h"

#include <algorithm>

#include "data/ChessData.h"
#include "data/records/JobRecords.h"
#include "net/AnalyticsEvent.h"
#include "screens/classic/equipment/rules/Outfitter.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"

namespace {

// Looks among the pieces of the store room, which are kept one by one, apart from the counted
// items.
bool holdsOwnedGood(int item) {
    return std::ranges::any_of(history->goods, [=](const auto& good) { return good->GetGoodID() == item; });
}

// Ids count from 0 in the game state and from 1 in the event: a change from job 4 to 5 is sent as
// 5 and 6. `before` is handed in because jobId already holds the new class.
void reportChange(const HistoryActor& general, int before) {
    const int hero = general.actorId + 1, after = general.jobId + 1;
    analytics::post("hero_job_change", {{"hero_id", std::to_string(hero)},
                                        {"hero_name", qvData->getNameFromHeroID(hero)},
                                        {"job_change_before", std::to_string(before + 1)},
                                        {"job_change_before_name", qvData->getNameFromJobID(before + 1)},
                                        {"job_change_after", std::to_string(after)},
                                        {"job_change_after_name", qvData->getNameFromJobID(after)}});
}

}  // namespace

ClassChange::Abilities ClassChange::storedAbilities() const {
    return {general_.GetBasePower(true), general_.GetBaseIntellegence(true), general_.GetBaseDefence(true),
            general_.GetBaseExplosion(true), general_.GetBaseFortune(true)};
}

std::vector<ClassChange::Candidate> ClassChange::candidates() const {
    std::vector<Candidate> found;
    const JobImage* own = qvData->dicJobimgid.findIf([&](const JobImage& row) { return row.hid == general_.actorId; });
    if (!own) return found;
    // The image lists stop at the table's length or at their own limit, whichever is shorter.
    for (int change = 0; change < std::min(qvData->dicJobchange.size(), own->images.size()); ++change) {
        const NumberList& images = own->images[change];
        // An empty list or a leading 0 means that he has no image for that class. Skipping these
        // ensures that change() can read images[0].
        if (images.empty() || images[0] == 0) continue;
        found.push_back({qvData->dicJobchange.find(change), &images});
    }
    return found;
}

bool ClassChange::leadsFromJob(const JobChange& row) const {
    // An empty list or a leading 0 lets any job through. The listed jobs count from 1, so job 4
    // matches an entry of 5.
    return row.frontid.empty() || row.frontid[0] == 0 || row.frontid.contains(general_.jobId + 1);
}

bool ClassChange::meetsRequirements(const JobChange& row, const Abilities& abilities) const {
    // Bound by place, so the names must keep the order of Abilities: intelligence comes second,
    // before defence. Each minimum is inclusive; level 30 meets a row that asks for 30.
    const auto [power, intelligence, defence, explosion, fortune] = abilities;
    return general_.GetActorLv() >= row.level && power >= row.atk && defence >= row.def && explosion >= row.burst &&
           intelligence >= row.ints && fortune >= row.fortune;
}

bool ClassChange::holdsItem(const JobChange& row) const {
    // A row without an item is met at once; otherwise one counted item or one piece in the store
    // room is enough.
    return row.good_id == kNoRow || history->getConsumeGoodNum(row.good_id) > 0 || holdsOwnedGood(row.good_id);
}

void ClassChange::mark(JobChange& row, const Abilities& abilities) const {
    row.generalMatches = leadsFromJob(row);
    row.abilitiesMet = meetsRequirements(row, abilities);
    row.itemHeld = holdsItem(row);
}

std::optional<std::string> ClassChange::change(const JobChange& row, const NumberList& images) {
    // A change that costs an item is refused once the item has gone, whatever the marks said.
    const bool costs = row.consume == 1 && row.good_id != kNoRow;
    // All refusals come before the first write, so a refused change leaves the general and his
    // items as they were. The job id must also name a row of the job table.
    if (!row.isOffered() || (costs && !holdsItem(row)) || !qvData->dicJob.inRange(row.jobid)) return row.info;
    // Kept for the report, as the next line overwrites it.
    const int before = general_.jobId;
    general_.jobId = static_cast<int16_t>(row.jobid);
    general_.forceSave = general_.jobChanged = 1;
    reportChange(general_, before);
    general_.initialJobId = static_cast<int16_t>(general_.GetActorInitialJob());
    general_.UpdateSkills();
    general_.UpdataGoodEffect(1);
    general_.unitImageId = static_cast<int16_t>(images[0]);
    history->LoadBattleActorImage(general_.actorId);
    // The pieces go back without the levels that the old class's effects lent them.
    Outfitter(general_, ScreenGeneration::Newer).takeOffAll();
    // Computed a second time because the pieces that counted in the first run are now off.
    general_.UpdataGoodEffect(1);
    general_.InitFiveBaseAbility();
    if (costs) spendItem(row.good_id);
    return std::nullopt;
}

// A requirement met by a piece in the store room costs that piece.
void ClassChange::spendItem(int item) {
    if (history->getConsumeGoodNum(item) > 0) {
        history->setConsumeGoodNum(item, -1, 0);
        // A counted item is used up first, and the store room is then left alone.
        return;
    }
    const auto owned =
        std::ranges::find_if(history->goods, [=](const auto& good) { return good->GetGoodID() == item; });
    // Only the first match is erased, so further pieces of the same item remain.
    if (owned != history->goods.end()) history->goods.erase(owned);
}
