/*
 * Holds the steps that party commands share when they change a general's abilities, gear or battle
 * image. Both takeOff and wear reach the item through gear, and wear starts with takeOff, so that
 * the old item's level effects are withdrawn before those of the new one are added.
 */
#include "script/commands/party/GeneralChanges.h"

#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace script {

// A row's position is the scripts' number and its first value is HistoryActor's, and the two
// differ: defence is row 1 but index 2, intelligence row 2 but index 1. Pick rows by script code,
// and pass index to HistoryActor.
const std::array<Ability, 5> kAbilities = {{
    {0, &HistoryActor::SetCurpower, &HistoryActor::SetBasepower, &HistoryActor::getAttackValue},
    {2, &HistoryActor::SetCurDefence, &HistoryActor::SetBaseDefence, &HistoryActor::getDefenceValue},
    {1, &HistoryActor::SetCurIntellegence, &HistoryActor::SetBaseIntellegence, &HistoryActor::getIntellegenceValue},
    {3, &HistoryActor::SetCurExplosion, &HistoryActor::SetBaseExplosion, &HistoryActor::getAgileValue},
    {4, &HistoryActor::SetCurFortune, &HistoryActor::SetBaseFortune, &HistoryActor::getLuckyValue},
}};

HistoryGood& gear(HistoryActor& actor, GearSlot slot) {
    return slot == GearSlot::Weapon ? actor.weapon : slot == GearSlot::Coat ? actor.coat : actor.assist;
}

void takeOff(HistoryActor& actor, GearSlot slot) {
    if (slot == GearSlot::Weapon) history->minusActorWeaponLevelOfSeid(&actor);
    if (slot == GearSlot::Coat) history->minusActorCoatLevelOfSeid(&actor);
    actor.clearTempHP_MP(static_cast<int>(slot));
    // Comes last because the calls above receive just the general, and the item must still be in
    // its slot for them to find it.
    gear(actor, slot).SetGoodID(-1);
}

void wear(HistoryActor& actor, GearSlot slot, int itemId, int level) {
    takeOff(actor, slot);
    gear(actor, slot).init(itemId, level);
    if (slot == GearSlot::Weapon) history->addActorWeaponLevelOfSeid(&actor);
    if (slot == GearSlot::Coat) history->addActorCoatLevelOfSeid(&actor);
}

void assignBattleImage(HistoryActor& actor, int value) {
    const bool pinned = actor.fixedImageId > 0;
    // Value 500 replaces the image and keeps the variant; 3 sets the variant and keeps the image;
    // 0 clears the variant and returns to the job's image; a negative value just clears the
    // variant. For a pinned general the variant alone can change.
    if (value > HistoryActor::kFirstOwnImage && !pinned) actor.unitImageId = static_cast<int16_t>(value);
    if (isImageVariant(value)) actor.sImageVariant = value;
    if (value <= 0) actor.sImageVariant = 0;
    if (value == 0 && !pinned) actor.unitImageId = qvData->dicJobExtraB[actor.jobId];
    actor.forceSave = 1;
    if (ActorChangeSkinInfo* skin = history->findSkin(actor.actorId)) {
        // Copies the image that results from the rules above, so it has to follow them.
        skin->skindata_first = actor.unitImageId;
        skin->skindata_last = 1;
    }
    history->LoadBattleActorImage(actor.actorId);
}

}  // namespace script
