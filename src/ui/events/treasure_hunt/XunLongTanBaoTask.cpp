/*
 * Shows the event's tasks one group at a time and claims the reward of a finished one. The tabs
 * are built once from the task titles, and a click on one sets `selected`, from which `renderUI`
 * fills the rows anew. A claim sends the task's id, takes the goods of the reply, marks the task
 * in the shared event record and then redraws the rows if the panel is still open. After a failed
 * claim the event is read again before anything is drawn.
 */
#include "ui/events/treasure_hunt/XunLongTanBaoTask.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "state/History.h"
#include "ui/events/treasure_hunt/TreasureHuntReplies.h"
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"

namespace {

TreasureHunt& hunt() {
    return SearchDragonsCtrl::getInstance()->activity;
}

}  // namespace

XunLongTanBaoTask* XunLongTanBaoTask::getInstance() {
    return singleNode<XunLongTanBaoTask>();
}

bool XunLongTanBaoTask::init() {
    // Stands only when the event has no task titles; otherwise `loadResource` replaces it with the
    // first group's key.
    selected = 1;
    loadResource();
    return true;
}

void XunLongTanBaoTask::loadResource() {
    openComponent("XunLongTanBaoUI", "view_xltbTaskUI", {.backKey = false});
    groupList = part<ui::List>("n3");
    taskList = part<ui::List>("n4");
    groupList->removeChildrenToPool();
    taskList->removeChildrenToPool();
    for (const auto& [group, title] : hunt().m_taskTitles) {
        ui::Object* tab = groupList->addItemFromPool();
        widgets::require(tab, "rtext_title")->setText(title);
        widgets::require(tab, "rtext_title1")->setText(title);
        // The handler outlives the loop, so it holds a plain copy of the key.
        const int key = group;
        bindClick(tab, [this, key] {
            selected = key;
            renderUI();
        });
    }
    // The pages' counters are drawn again here because a successful claim redraws just this panel.
    // Nothing after `close()` uses a member, as the panel has given up its slot by then.
    bindSilentClick(part("n5"), [this] {
        close();
        XunLongTanBaoController::getInstance()->renderUI();
        online::postUiEvent("dot_xunLongTask");
    });
    if (hunt().m_taskTitles.empty()) return;
    // Index and key are set separately, since keys need not start at 0 or 1: with groups 3 and 5,
    // tab 0 is highlighted and `selected` becomes 3.
    groupList->setSelectedIndex(0);
    selected = hunt().m_taskTitles.begin()->first;
    renderUI();
}

void XunLongTanBaoTask::close() {
    Popup::close();
    if (singleNodeSlot<XunLongTanBaoTask>() == this) singleNodeSlot<XunLongTanBaoTask>().reset();
}

void XunLongTanBaoTask::show(bool visible) {
    if (!view()) return;
    setVisible(visible);
    if (visible) renderUI();
}

// The old rows go first, so a group without tasks in the event leaves an empty list.
void XunLongTanBaoTask::renderUI() {
    taskList->removeChildrenToPool();
    const auto group = hunt().m_tasks.find(selected);
    if (group == hunt().m_tasks.end()) return;
    const std::string currency = treasure_hunt::goodsPicture(hunt().GurrencyGId);
    for (const auto& [id, task] : std::map(group->second)) {
        ui::Object* row = taskList->addItemFromPool();
        widgets::require(row, "n1")->setText(task.TextName);
        widgets::require(row, "load_tuPian")->setIcon(currency);
        widgets::require(row, "n9")->setText(std::to_string(task.Points));
        // The claimed mark, the in-progress mark and the claim button each belong to one state, so
        // a row shows at most one of them.
        widgets::require(row, "n8")->setVisible(task.State == ActTaskElem::kClaimed);
        widgets::require(row, "n10")->setVisible(task.State == ActTaskElem::kInProgress);
        ui::Object* claim = widgets::require<ui::Object>(row, "n6");
        claim->setVisible(task.State == ActTaskElem::kClaimable);
        // The click keeps the ids and not the task, which may have been replaced by the time the
        // reply comes.
        const int taskGroup = group->first, taskId = id;
        bindClick(claim, [this, taskGroup, taskId] { getTaskItem(taskGroup, taskId); });
    }
}

// The id goes into the body and also into the check text, "&id=7" for task 7, so the two must
// agree. `group` is not sent; it serves to find the task again in the event.
void XunLongTanBaoTask::getTaskItem(int group, int taskId) {
    // The task is found again by its ids: a reload of the event replaces the tasks.
    treasure_hunt::post(Endpoint::GetMonthTaskActivityReward, {{"id", taskId}}, fmt::format("&id={}", taskId),
                        [this, watch = lifetime.watch(), group, taskId](const ServiceReply& reply) {
                            // A claim whose answer was lost may have been granted: the hunt is read again, so that
                            // the list shows the task as the service holds it, claimed or not.
                            if (!treasure_hunt::answered(reply))
                                return SearchDragonsCtrl::getInstance()->readAgain([this, watch] {
                                    if (watch) renderUI();
                                    // `current()` gives null for closed pages, where
                                    // `getInstance()` would open them.
                                    if (XunLongTanBaoController* pages = XunLongTanBaoController::current())
                                        pages->renderUI();
                                });
                            treasure_hunt::takeOwedGoods(
                                js::member(js::member(js::member(reply.body(), "message"), "monthTaskAct"), "goods"));
                            history->getGoldNum();
                            // `find` avoids creating an empty task if a reload has dropped this
                            // one; the red dot below is written by index, which adds a 0 entry
                            // where there was none.
                            if (const auto tasks = hunt().m_tasks.find(group); tasks != hunt().m_tasks.end())
                                if (const auto task = tasks->second.find(taskId); task != tasks->second.end())
                                    task->second.State = ActTaskElem::kClaimed;
                            hunt().m_taskRedDots[group][taskId] = 0;
                            if (watch) renderUI();
                        });
}
