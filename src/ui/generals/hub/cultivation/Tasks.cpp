/*
 * Fills the training tasks of the current general in one of two lists, chosen by
 * NEW_PEIYANG_MISSION, and pays out finished tasks in the newer one. loadLeftPanel sets up the
 * item list and both task lists once the view exists, and the two update methods rebuild their
 * rows from pooled cells. Each of them has MissionSystem bring the completion states up to date
 * before it reads them. Because cells are reused, whatever an earlier row left on a cell has to be
 * set again.
 */
#include <algorithm>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/missions/MissionSystem.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/cultivation/Cultivation.h"
#include "ui/generals/hub/cultivation/PeiYangViewNew.h"

namespace {

using hub::child;

constexpr const char* kPointsLabel = "培养点：";
/// The new tasks' states: going on, done and waiting to be claimed, claimed.
enum TaskState { kInProgress, kDone, kClaimed };

void moveToEnd(ui::List* list, const std::vector<ui::Object*>& items) {
    // Each item goes to the last place in turn, which keeps the order of the items among
    // themselves. From A B C D with B and D to move, the list becomes A C D B and then A C B D.
    for (ui::Object* item : items) list->setChildIndex(item, list->numChildren() - 1);
}

}  // namespace

void PeiYangViewNew::loadLeftPanel() {
    auto* items = child<ui::List>(view, "list_item");
    // The renderer is set before updateItemPanel gives the list its real count, since it is what
    // fills the cells.
    items->setItemRenderer([this](int index, ui::Object* item) { loadItemsList(index, item); });
    items->setVirtual();
    items->setNumItems(0);
    // The newer tasks with their claim buttons take the place of the plain list.
    child(view, "list_task")->setVisible(modConst->NEW_PEIYANG_MISSION != 1);
    // Only the value 1 shows the list with claim buttons. updateTaskPanel treats every value but 0
    // as the newer tasks, so with 2 the plain list stays visible and shows the newer tasks without
    // a way to claim them there.
    child(view, "list_task2")->setVisible(modConst->NEW_PEIYANG_MISSION == 1);
    updateTaskPanel();
    updateItemPanel();
    if (ui::Controller* generation = view->getController("c3"))
        generation->setSelectedIndex(modConst->NEW_PEIYANG_MISSION);
    if (modConst->NEW_PEIYANG_MISSION == 1) updateNewTaskPanel();
}

// The older tasks list only what is still to do; the newer list the done and unclaimed ones last, greyed.
void PeiYangViewNew::updateTaskPanel() {
    auto* tasks = child<ui::List>(view, "list_task");
    MissionSystem::getInstance()->updateMissionCompletion();
    const bool newer = modConst->NEW_PEIYANG_MISSION != 0;
    if (!newer) MissionSystem::getInstance()->notifyAll();
    // The list is emptied before the checks below, so with no general, or one without an entry, it
    // stays empty instead of showing the tasks of the one before.
    tasks->removeChildrenToPool();
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    const TrainingMission::MissionHero* entry = cultivation::missionEntryOf(general);
    if (!entry) return;
    const auto addTask = [&](const std::string& info, int power) {
        ui::Object* cell = tasks->addItemFromPool();
        child(cell, "n2")->setText(info);
        child(cell, "n3")->setText(LL(kPointsLabel) + std::to_string(power));
        // A pooled cell may still be grey from a finished task of an earlier fill.
        cell->setGrayed(false);
        return cell;
    };
    if (!newer) {
        std::vector<ui::Object*> cells;
        // A cell is made for every mission first, finished or not, so that cells and missions
        // share their positions. The loop after it then takes out those whose status is not 0:
        // with statuses 0, 1, 0 the first and third cells remain. Removing during the fill would
        // put cells back in the pool while more are still being drawn from it.
        for (int position = 0; position < entry->getMissonSize(); ++position) {
            const TrainingMission::MissionType& mission = *entry->getMissionItem(position);
            cells.push_back(addTask(mission.info, mission.power));
        }
        for (int position = entry->getMissonSize() - 1; position >= 0; --position)
            if (general.getMissionStatus(position) != 0) tasks->removeChildToPool(cells[position]);
        return;
    }
    std::vector<ui::Object*> done;
    for (const auto& [mission, status] : general.newMissionStatus) {
        const NewMissionData& row = qvData->newMission.rowOrEmpty(mission);
        ui::Object* cell = addTask(row.info, row.power);
        if (status == kDone) done.push_back(cell);
    }
    // Finished rows are greyed and moved only after the loop, so the places of the others do not
    // shift while rows are being added.
    for (ui::Object* cell : done) cell->setGrayed(true);
    moveToEnd(tasks, done);
}

void PeiYangViewNew::updateNewTaskPanel() {
    auto* tasks = child<ui::List>(view, "list_task2");
    MissionSystem::getInstance()->updateMissionCompletion();
    tasks->removeChildrenToPool();
    if (!current_actor_yv || !cultivation::missionEntryOf(*current_actor_yv)) return;
    HistoryActor& general = *current_actor_yv;
    std::vector<ui::Object*> going, claimed;
    for (const auto& [mission, status] : general.newMissionStatus) {
        const NewMissionData& row = qvData->newMission.rowOrEmpty(mission);
        auto* cell = dynamic_cast<ui::Component*>(tasks->addItemFromPool());
        if (!cell) continue;
        ui::Object* text = child(cell, "n13");
        child(text, "n0")->setText(row.info);
        child(cell, "n9")->setText(std::to_string(row.power));
        text->setTouchEnabled(false);
        child(cell, "img")->setIcon("");
        ui::Controller* state = cell->getController("c1");
        // The general is captured by id and looked up again at the tap, so the handler copes with
        // one who is no longer there. The status is read afresh too, which stops a second tap from
        // paying twice once the reward is recorded.
        onClick(child(cell, "n14"), [this, id = general.actorId, mission, state] {
            HistoryActor* owner = history->actor(id);
            // Only a task that is done and not yet claimed pays, whatever page the row stood on.
            if (!owner || owner->newMissionStatus[mission] != kDone) return;
            // The claim is recorded on the general before the award is given. The handler then
            // turns the row to its claimed page but does not sort the list again, so the row keeps
            // its place until the next fill.
            owner->setNewMissonReward(mission);
            MissionSystem::award(id, mission);
            updateCharaPanel();
            state->setSelectedIndex(kClaimed);
        });
        // A reused cell may still stand on the done or claimed page of another task, so each row
        // starts from the first page.
        state->setSelectedIndex(kInProgress);
        if (status == kInProgress) going.push_back(cell);
        if (status == kDone) state->setSelectedIndex(kDone);
        if (status == kClaimed) {
            state->setSelectedIndex(kClaimed);
            claimed.push_back(cell);
        }
    }
    // Done tasks are never moved and so end up on top, with those in progress below and the
    // claimed ones last. Rows filled as claimed, going, done become claimed, done, going after the
    // first call and done, going, claimed after the second.
    moveToEnd(tasks, going);
    moveToEnd(tasks, claimed);
}
