/*
 * Moves generals into and out of the player's army and onto the own side of a battle. ArmyCome
 * turns a script's level offset into a level and hands it to DealActorJoin, which sets up level,
 * job, abilities, default equipment and picture before it adds the id. ArmyLeave can first put the
 * general's equipment into the store. The army holds ids, which actor() turns into pointers into
 * the general table, with null for an id outside it.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

enum EquipmentSlot { kWeaponSlot, kCoatSlot, kAssistSlot };
constexpr int kAllSlots = 7;
constexpr int kFixedEditionJoinLevel = 50;

void moveToStore(History& state, HistoryActor& general, HistoryGood& item, EquipmentSlot slot) {
    // The copy has to be made before the slot is emptied, as the lines below wipe the id and
    // accessories of the very item it is built from.
    state.addGood(HistoryGood(&item));
    general.clearTempHP_MP(slot);
    item.SetGoodID(-1);
    item.accessory1 = item.accessory2 = item.accessory3 = item.accessory4 = 0;
}

void handInEquipment(History& state, HistoryActor& general) {
    if (general.assist.isNormalGood()) moveToStore(state, general, general.assist, kAssistSlot);
    if (general.weapon.isNormalGood()) {
        // The lent levels come off while the item is still worn; otherwise the store would keep
        // the bonus as part of the item's level.
        state.minusActorWeaponLevelOfSeid(&general);
        moveToStore(state, general, general.weapon, kWeaponSlot);
    }
    if (general.coat.isNormalGood()) {
        state.minusActorCoatLevelOfSeid(&general);
        moveToStore(state, general, general.coat, kCoatSlot);
    }
}

}  // namespace

HistoryActor* History::actor(int actorId) const {
    return actorId >= 0 && actorId < std::ssize(actors) ? const_cast<HistoryActor*>(&actors[actorId]) : nullptr;
}

std::vector<HistoryActor*> History::armyActors() const {
    std::vector<HistoryActor*> members;
    for (const int id : army)
        if (HistoryActor* member = actor(id)) members.push_back(member);
    return members;
}

bool History::ArmyCome(int actorId, int levelOffset, bool keepJob) {
    // Scripts have no negative operands: an offset counts downwards once it reaches the highest level.
    int level = var(Var::FixedLevelMode) != 0 ? var(Var::FixedLevel) : GetArmyAveLevel();
    // With a highest level of 60, an offset of 5 adds 5, while 63 gives 60 - 63 = -3.
    level += levelOffset >= getMaxLevel() ? getMaxLevel() - levelOffset : levelOffset;
    if (modConst->EDITION_FIXED_LEVEL)
        level = kFixedEditionJoinLevel +
                (levelOffset <= kFixedEditionJoinLevel ? levelOffset : kFixedEditionJoinLevel - levelOffset);
    // DealActorJoin reads a level below 1 as a request for the army average, so a large downward
    // offset has to stop at 1.
    return DealActorJoin(actorId, std::max(level, 1), keepJob);
}

bool History::DealActorJoin(int actorId, int level, bool keepJob) {
    HistoryActor* general = actor(actorId);
    if (!general || army.full() || army.contains(actorId)) return false;

    general->SetActorLv(std::min(level < 1 ? GetArmyAveLevel() : level, GetMaxActorLevel()));
    const bool keepsJob = modConst->EDITION_KEEP_ABILITIES && keepJob;
    // A job that was chosen earlier survives rejoining; the table's job is for generals without a
    // choice or without a valid job.
    if (!keepsJob && (general->jobChosen == 0 || general->jobId < 0)) general->jobId = qvData->dicHero[actorId].jobid;
    general->initialJobId = general->GetActorInitialJob();
    general->pendingJobStep = general->GetActorJobGrade();
    general->side = Side::Own;
    general->InitAbility(false);
    general->SetDefaultGood(kAllSlots, false);
    if (!actor_join_flag) {
        general->clearTempHP_MP(kAssistSlot);
        general->assist.init(-1, 1);
    }
    if (general->unitImageId < HistoryActor::kFirstOwnImage && general->fixedImageId < 1)
        general->unitImageId = qvData->dicJobExtraB[general->jobId];
    LoadBattleActorImage(actorId);
    return army.add(actorId);
}

void History::ArmyComeReturnToLeave(int actorId) {
    if (actor(actorId) && !army.contains(actorId) && army.add(actorId)) LoadBattleActorImage(actorId);
}

void History::ArmyLeave(int actorId, bool keepItems) {
    if (HistoryActor* general = actor(actorId); general && army.contains(actorId)) {
        if (keepItems) handInEquipment(*this, *general);
        army.remove(actorId);
    }
    // The skin entry goes even when the general was not in the army. findSkin points into the
    // list's own storage, so subtracting data() gives the index to erase.
    if (const ActorChangeSkinInfo* skin = findSkin(actorId))
        actorskin_list.erase(actorskin_list.begin() + (skin - actorskin_list.data()));
}

bool History::AddBattleOwn(int actorId) {
    HistoryActor* general = actor(actorId);
    return general && army.contains(actorId) && !battle_own.contains(general) && battle_own.add(general);
}

ActorChangeSkinInfo* History::findSkin(int actorId) {
    const auto found = std::ranges::find(actorskin_list, actorId, &ActorChangeSkinInfo::actor_id);
    return found == actorskin_list.end() ? nullptr : &*found;
}
