/*
 * Runs the task panel, from the first request to the buttons of each task row. Opening it sends
 * the local progress, fetches the activities and then builds the lists of activities, days, tabs,
 * tasks and score rewards from copies held in members. Taps on rows pass through bindRow, which
 * ignores them while requestBusy is 1; a claim or purchase sets that flag, and the reply that ends
 * it, or a failure, clears it. The selection lives in actID, outside the class, and in selectedDay
 * and selectedTab. Red points are computed before the lists that display them are drawn.
 */
#include "ui/activities/tasks/ActivityTaskViewImpl.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleControler.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/SafeName.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/data/TaskFile.h"
#include "pay/QvGamePay.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/shop/BuyController_yv.h"
#include "state/History.h"
#include "ui/activities/MoneyPurchase.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/items/ForgingView.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/ShoppingMall.h"
#include "ui/shop/ShoppingMallController_yv.h"

/// The selected activity; -1 takes the first of the list.
int actID = -1;

namespace {

constexpr const char* kPackage = "NewTasksUI";
constexpr const char* kGoodsFrame = "fgui/wupindikuang.png";
constexpr const char* kDefaultBackground = "fgui/taskbg.png";
constexpr int kAllActivities = -1;
constexpr int kOrdinary = 1, kNewcomers = 2;
constexpr int kListed = 1;  ///< "dayTaskType" of an activity that has a row in the list.
// kOpen covers a task not finished yet, whether it can be done now, is past its days or has to be
// bought; showTaskState tells these apart.
enum Status { kOpen = 0, kClaimable = 1, kClaimed = 2 };
/// Rewards shown at once in the row of score rewards.
constexpr int kRewardsInView = 6;
/// A name wider than this gets the more button.
constexpr int kNameWidth = 24;
// In 32 bits, as the phone wraps them.
constexpr int kDay = static_cast<int>(kSecondsPerDay), kChinaOffset = static_cast<int>(kServiceZoneOffset);

// Outlives the view. While it is 0 the panel draws no activities, as initListFromResponse knows
// kinds 1 and 2 alone.
int taskListKind = 0;

/// Artwork that the service names; a name that would leave its folder is no name.
std::string artwork(const char* folder, const Json::Value& record, const char* key) {
    const std::string name = js::getString(record, key);
    return name.empty() || !isPlainName(name) ? std::string() : folder + name;
}

// An empty path leaves the picture as it is, so a default set beforehand stays when the service
// names no artwork.
void showArtwork(ui::Object* loader, const std::string& path) {
    if (!path.empty()) loader->setIcon(path);
}

template <class T = ui::Object>
T* child(ui::Object* parent, std::string_view name) {
    return ui::require<T>(parent, name);
}

/// The count that the task's first condition asks for: a price for the tasks that are bought.
int conditionCount(const Json::Value& task) {
    return js::getInt(js::at(js::getArray(task, "condition"), 0), "num");
}

/// The price of a task bought with money, in whole yuan: that of the charge of its goods in the payment catalogue.
/// Nothing when the catalogue lacks either.
std::optional<int> moneyPrice(const Json::Value& task) {
    if (!qvData->gamePay) return std::nullopt;
    const int goldId = js::getInt(js::at(js::getArray(task, "condition"), 0), "cid");
    const QvGoodItem* goods = qvData->gamePay->getGoodCharge()->getGoodItemById(goldId);
    const int fen = goods ? money_purchase::priceFen(*goods) : -1;
    if (fen < 0) return std::nullopt;
    return wholeYuan(fen);
}

void setShown(std::initializer_list<ui::Object*> widgets, ui::Object* shown) {
    for (ui::Object* widget : widgets) widget->setVisible(widget == shown);
}

/// A row's look by the state of its score reward.
enum class Look { Plain, Next, Claimable, Claimed };

// Rows are pooled, so each look sets all seven parts; one left out would keep the state of the
// reward the row showed before. n20, the claim button, is visible for a claimable reward alone.
void showLook(ui::Object* row, Look look) {
    const bool claimable = look == Look::Claimable, claimed = look == Look::Claimed;
    child(row, "n9")->setVisible(claimable || claimed);
    child(row, "n12")->setVisible(look == Look::Next);
    child(row, "n21")->setVisible(claimed);
    child(row, "n14")->setVisible(claimed);
    child(row, "n2")->setVisible(!claimable);
    child(row, "n13")->setVisible(look == Look::Plain || look == Look::Next);
    child(row, "n20")->setVisible(claimable);
}

// Steps down by 10 for each further digit, up to four. The caller halves it: a score of 250 gives
// 34 and is drawn at 17.
float scoreFontSize(int score) {
    return score >= 1000 ? 24 : score >= 100 ? 34 : score >= 10 ? 44 : 54;
}

/// A reward comes by its row of the gold mall: what the task shows is the pieces that the bag gains.
int piecesIn(const Json::Value& reward) {
    return piecesOf(js::getInt(reward, "gid"), js::getInt(reward, "num"));
}

std::vector<CollectResult> goodsOf(const Json::Value& rewards) {
    std::vector<CollectResult> lines;
    for (const Json::Value& reward : rewards) lines.push_back({js::getInt(reward, "gid"), piecesIn(reward)});
    return lines;
}

const Json::Value& listOfKind(const Json::Value& message) {
    return js::member(message, taskListKind == kNewcomers ? "newuserList" : "actList");
}

/// The activity of `actID` in a list, or its first.
const Json::Value& activityOf(const Json::Value& activities, int id) {
    // The result points into the list passed in, so it must not outlive it. Of several entries
    // with the same id the last one wins.
    const Json::Value* found = nullptr;
    for (const Json::Value& activity : activities)
        if (js::getInt(activity, "dayTaskActivityID") == id) found = &activity;
    return found ? *found : js::at(activities, 0);
}

Json::Value sortedBy(const Json::Value& list, const char* key) {
    std::vector<Json::Value> rows(list.begin(), list.end());
    // Stable, so entries with equal keys keep the order they arrived in: keys 2, 1, 1 give the
    // second entry, the third, then the first.
    std::stable_sort(rows.begin(), rows.end(), [key](const Json::Value& a, const Json::Value& b) {
        return js::getInt(a, key) < js::getInt(b, key);
    });
    Json::Value sorted(Json::arrayValue);
    for (Json::Value& row : rows) sorted.append(std::move(row));
    return sorted;
}

}  // namespace

// The kind counts only when this call creates the view; while one is in the slot the argument is
// ignored. A kind of 0 or less keeps the one set last.
ActivityTaskView* ActivityTaskView::getInstance(int kind) {
    auto& slot = singleNodeSlot<ActivityTaskView>();
    if (!slot) {
        auto* made = std::make_unique<ActivityTaskViewImpl>().release();
        made->keepUntilFrameEnd();
        slot = made;
        if (kind > 0) taskListKind = kind;
    }
    return slot;
}

int ActivityTaskViewImpl::listKind() {
    return taskListKind;
}

void ActivityTaskView::setNull() {
    singleNodeSlot<ActivityTaskView>().reset();
}

void ActivityTaskView::getGoldNum() {
    history->getGoldNum();
}

bool ActivityTaskViewImpl::init() {
    fguiOn = true;
    // A refused or lost claim ends it as well: the rows take taps again. Without the list there is no panel, and the
    // next tap on the menu asks again with a view of its own.
    taskData.onFailure = lifetime.guard([this] {
        requestBusy = 0;
        if (!mainComponent) giveUp();
    });
    // giveUp takes this view out of its slot, so init can report success and a later getInstance
    // starts over with a new view.
    if (modConst->OPEN_NEWTASKS == 0) {
        giveUp();
        return true;
    }
    qvData->checkVariable();
    // The list counts the progress made in the game only once the service has it.
    qvData->updateTaskDataToServerThen(lifetime.guard([this] {
        taskData.getActivityDataFromServer(kAllActivities, lifetime.guard([this](Json::Value&) { loadResource(); }));
    }));
    return true;
}

void ActivityTaskViewImpl::loadResource() {
    mainComponent = openComponent(kPackage, "NewTasksUI", {.zOrder = 100, .backKey = false});
    // Bound without bindRow, whose busy check would make the panel impossible to close while a
    // reply is awaited.
    bindSilentClick(part("n19"), [this] { close(); });
    requestBusy = 0;
    // This comes first, because it looks up actListView, fills activityList and settles actID, all
    // of which the activity rows need.
    initListFromResponse();
    updateActListByList(activityList);
}

void ActivityTaskViewImpl::close() {
    panelBack.forget();
    ActivityTaskView::close();
    fguiOn = false;
    leave();
    online::postUiEvent("dot_renwu");
}

void ActivityTaskViewImpl::giveUp() {
    keepUntilFrameEnd();
    fguiOn = false;
    leave();
}

void ActivityTaskViewImpl::leave() {
    // The selection is outside the view, so it has to be reset here for the next view to begin
    // with its first activity.
    actID = -1;
    // setNull may drop the last reference while one of the view's own methods is still running, so
    // the object is held until the frame ends.
    keepUntilFrameEnd();
    if (singleNodeSlot<ActivityTaskView>() == this) setNull();
}

// Reading has a side effect: with actID at -1 and activities 7 and 9, it sets actID to 7 and
// returns that entry. An id absent from the list gives a static null value, so the reference stays
// valid after the call.
const Json::Value& ActivityTaskViewImpl::selectedActivity(const Json::Value& activities) {
    if (actID < 0 && !activities.empty()) actID = js::getInt(activities[0], "dayTaskActivityID");
    const Json::Value* found = nullptr;
    for (const Json::Value& activity : activities)
        if (js::getInt(activity, "dayTaskActivityID") == actID) found = &activity;
    static const Json::Value none;
    return found ? *found : none;
}

void ActivityTaskViewImpl::initListFromResponse() {
    actListView = part<ui::List>("n20");
    rewardListView = part<ui::List>("n15");
    tabListView = part<ui::List>("n16");
    dayListView = part<ui::List>("n18");
    taskListView = part<ui::List>("n17");
    // Set first, so that an activity without a background of its own does not keep the one of the
    // activity shown before.
    part("n8")->setIcon(kDefaultBackground);

    // The lists below are copies, so what is on show does not change under the rows when taskData
    // takes a new reply.
    activityList = taskListKind == kOrdinary    ? taskData.actList
                   : taskListKind == kNewcomers ? taskData.newuserList
                                                : Json::Value(Json::arrayValue);
    const Json::Value activity = selectedActivity(activityList);
    scoreList = js::member(activity, "userScoreList");
    dayList = js::member(activity, "dayNumList");
    tipList = js::member(activity, "tipList");
    userTaskList = js::member(activity, "userTaskList");
    nowDay = calcNowDay(js::getInt(activity, "dayTaskBeginTime"), js::getInt(activity, "nowTime"));
    // A change of activity goes back to the first day and tab. Both must be set before the lists
    // are drawn: they filter the tasks, and the day is part of the key for a tab's red point.
    selectedDay = selectedTab = 1;
    checkRedPoint();

    showArtwork(part("n8"), artwork("img/taskBg/", activity, "dayTaskBGIMG"));
    showArtwork(part("n9"), artwork("img/taskBg/", activity, "dayTaskLHIMG"));
    showArtwork(part("n2"), artwork("img/taskBg/", activity, "dayTaskTitleIMG"));
    showArtwork(part("n1"), artwork("img/taskBg/", activity, "dayTaskDKIMG"));
    setText("n11", std::to_string(js::getInt(activity, "userScore")));

    updateRewardListByList(scoreList);
    updateDayListByList(dayList, userTaskList);
    updateTabListByList(tipList);
    updateTaskListByList(classifyListByDayAndTab(userTaskList, selectedDay, selectedTab));
}

void ActivityTaskViewImpl::bindRow(ui::Object* button, std::function<void()> action) {
    // A pooled row still carries the handler of its last use. Removing the listener registered
    // under this view first keeps one tap from running both actions.
    button->removeClickListener(this);
    button->addClickListener(
        [this, action = std::move(action)](ui::Event&) {
            // Checked at the tap, not when binding, so one flag blocks rows that were drawn long
            // before the request.
            if (requestBusy == 1) return;
            playClickSound();
            action();
        },
        this);
}

void ActivityTaskViewImpl::updateActListByList(const Json::Value& activities) {
    const Json::Value sorted = sortActListByIndex(activities);
    if (taskListKind == kNewcomers) {
        actListView->setVisible(false);
        return;
    }
    Json::Value rows(Json::arrayValue);
    for (const Json::Value& activity : sorted)
        if (js::getInt(activity, "dayTaskType") == kListed) rows.append(activity);
    actListView->removeChildrenToPool();
    actListView->addItemFromPool("ui://NewTasksUI/view_listhead");
    for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
        auto* row = actListView->addItemFromPool<ui::Button>(i == 0 ? "ui://NewTasksUI/HuoDongXuanZhe1" : "");
        const int id = js::getInt(rows[i], "dayTaskActivityID");
        showArtwork(child(row, "n2"), artwork("img/taskBg/", rows[i], "actNameShowIcon"));
        showArtwork(child(row, "n3"), artwork("img/taskBg/", rows[i], "actNameSelIcon"));
        child(row, "n3")->setVisible(id == actID);
        row->setSelected(id == actID);
        child(row, "n4")->setVisible(checkRedPointByType(1, id));
        bindRow(row, [this, id] {
            if (id == actID) return;
            // actID changes first, as initListFromResponse loads whichever activity it names;
            // redrawing the list afterwards moves the highlight.
            actID = id;
            initListFromResponse();
            updateActListByList(activityList);
        });
    }
    actListView->addItemFromPool("ui://NewTasksUI/view_listend");
}

void ActivityTaskViewImpl::updateRewardListByList(const Json::Value& scores) {
    rewardListView->removeChildrenToPool();
    scoreList = scores;
    // Once the first open reward has been marked as next, the later rows are plain whatever their
    // status: claimed, claimable, open, open gives Claimed, Claimable, Next, Plain.
    bool nextShown = false;
    int scrollTo = 0;
    for (Json::ArrayIndex i = 0; i < scores.size(); ++i) {
        const Json::Value& reward = scores[i];
        ui::Object* row = rewardListView->addItemFromPool();
        ui::Object* goods = child(row, "n10");
        child(goods, "n0")->setIcon(kGoodsFrame);
        const Json::Value& first = js::at(js::getArray(reward, "rewardList"), 0);
        const std::string picture = artwork("img/taskItem/", reward, "dayTaskScoreImg");
        // The service's own picture stands for the whole reward, so the piece count is hidden with
        // it; otherwise the first goods supply both picture and count.
        child(goods, "n2")->setIcon(picture.empty() ? history->getItemImageString(js::getInt(first, "gid")) : picture);
        child(goods, "n1")->setVisible(picture.empty());
        child(goods, "n1")->setText(std::to_string(piecesIn(first)));
        const Json::Value rewards = js::getArray(reward, "rewardList");
        bindRow(goods,
                [rewards] { CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(goodsOf(rewards)); });

        const int score = js::getInt(reward, "dayTaskScore");
        auto* scoreText = child<ui::Text>(row, "n13");
        scoreText->setText(std::to_string(score));
        scoreText->setFontSize(scoreFontSize(score) / 2);

        const int status = js::getInt(reward, "userStatus");
        if (nextShown)
            showLook(row, Look::Plain);
        else if (status == kOpen)
            showLook(row, Look::Next), nextShown = true;
        else if (status == kClaimable)
            showLook(row, Look::Claimable);
        else if (status == kClaimed)
            showLook(row, Look::Claimed);
        // Follows an unbroken run of claimed rows, starting from row 1: with rows 0 to 2 claimed
        // and row 3 open it ends at 2.
        if (!nextShown && status == kClaimed && static_cast<int>(i) == scrollTo + 1) scrollTo = static_cast<int>(i);

        bindRow(child(row, "n20"), [this, score] {
            requestBusy = 1;
            taskData.getScoreRewardFromServer(actID, score, lifetime.guard([this](Json::Value& scores) {
                GlobalPrompt::showGlobalPrompt(LL("领取奖励成功！"));
                refreshRewardListByList(scores);
                checkRedPoint();
                updateActListByList(activityList);
                qvData->updateTaskDataToServer();
                requestBusy = 0;
            }));
        });
    }
    const int rows = static_cast<int>(scores.size());
    // Asks for the last row of the window rather than the first. Of 10 rows with scrollTo at 2,
    // the target is 2 + 5 = 7; at 8 it is first pulled back to 4 and becomes 9. With 4 rows it is
    // pulled back to 0, 5 lies past the end, and the target is 0.
    if (scrollTo + kRewardsInView > rows) scrollTo = std::max(rows - kRewardsInView, 0);
    if (rows == 0) return;
    scrollTo += kRewardsInView - 1;
    if (scrollTo >= rows) scrollTo = 0;
    rewardListView->scrollToView(scrollTo);
}

// Repaints the rows already there, so their pictures and handlers stay. They are matched by
// position, which holds only when the rows were drawn in ascending order of score. A reply that is
// no array, or is empty, changes nothing.
void ActivityTaskViewImpl::refreshRewardListByList(const Json::Value& scores) {
    if (!scores.isArray() || scores.empty()) return;
    scoreList = sortRewardListByScore(scores);
    int reached = -1;
    for (Json::ArrayIndex i = 0; i < scoreList.size(); ++i) {
        ui::Object* row = rewardListView->getItem(static_cast<int>(i));
        if (!row) continue;
        child(row, "n13")->setText(std::to_string(js::getInt(scoreList[i], "dayTaskScore")));
        const int index = static_cast<int>(i);
        // reached is the last claimable or claimed row so far. With claimed, claimable, open, open
        // it is 1 at the end, so row 2 is shown as next and row 3 as plain.
        if (reached >= 0 && index > reached + 1) {
            showLook(row, Look::Plain);
            continue;
        }
        switch (js::getInt(scoreList[i], "userStatus")) {
            case kOpen: showLook(row, Look::Next); break;
            case kClaimable: showLook(row, Look::Claimable), reached = index; break;
            case kClaimed: showLook(row, Look::Claimed), reached = index; break;
            default: break;
        }
    }
}

void ActivityTaskViewImpl::updateDayListByList(const Json::Value&, const Json::Value& tasks) {
    dayListView->removeChildrenToPool();
    for (Json::ArrayIndex i = 0; i < dayList.size(); ++i) {
        // The day is the position in the list, not the row: a day without tasks is skipped but
        // still uses up its number.
        const int day = static_cast<int>(i) + 1;
        if (!calcDayIsInTask(day, tasks)) continue;
        auto* row = dayListView->addItemFromPool<ui::Button>();
        const std::string name = js::getString(dayList[i], "dayNumName");
        child(row, "title")->setText(name);
        child(row, "title1")->setText(name);
        child(row, "n4")->setVisible(false);
        // With nowDay at 3, entries 0 to 2 are normal and day 4 onwards is gray. A gray day still
        // has its handler, and showTaskState marks its tasks as not open.
        row->setGrayed(static_cast<int>(i) >= nowDay);
        row->setSelected(i == 0);
        child(row, "n6")->setVisible(checkRedPointByType(2, js::getInt(dayList[i], "dayNumID")));
        bindRow(row, [this, day, tasks] {
            if (selectedDay == day) return;
            selectedDay = day;
            updateTaskListByList(classifyListByDayAndTab(tasks, selectedDay, selectedTab));
            updateTabListByList(tipList);
        });
    }
}

void ActivityTaskViewImpl::updateTabListByList(const Json::Value&) {
    tabListView->removeChildrenToPool();
    for (Json::ArrayIndex i = 0; i < tipList.size(); ++i) {
        // Position gives the number that tasks carry as "tipID" in classifyListByDayAndTab, so the
        // list must come in the order of those ids, starting at 1.
        const int tab = static_cast<int>(i) + 1;
        auto* row = tabListView->addItemFromPool<ui::Button>();
        child(row, "title")->setText(js::getString(tipList[i], "tipName"));
        row->setSelected(selectedTab == tab);
        child(row, "n3")->setVisible(checkRedPointByType(3, js::getInt(tipList[i], "tipID")));
        bindRow(row, [this, tab] {
            if (selectedTab == tab) return;
            selectedTab = tab;
            updateTaskListByList(classifyListByDayAndTab(userTaskList, selectedDay, selectedTab));
        });
    }
}

void ActivityTaskViewImpl::updateTaskListByList(const std::vector<Json::Value>& tasks) {
    taskListView->removeChildrenToPool();
    for (const Json::Value& task : tasks) showTaskRow(taskListView->addItemFromPool(), task);
}

void ActivityTaskViewImpl::showTaskRow(ui::Object* row, const Json::Value& task) {
    const std::string name = js::getString(task, "dayTaskName");
    child(row, "n1")->setText(name);
    child(row, "n4")->setText(std::to_string(js::getInt(task, "dayTaskScore")));
    showTaskRewards(child<ui::List>(row, "n2"), js::getArray(task, "rewardList"));
    showTaskCondition(row, task);
    showTaskState(row, task);
    bindTaskButtons(row, task);
    ui::Object* more = child(row, "n22");
    more->setVisible(getStringLength(name) > kNameWidth);
    bindRow(more, [this, name] { updateInfoPanel(name); });
}

void ActivityTaskViewImpl::showTaskRewards(ui::List* rewards, const Json::Value& rewardList) {
    rewards->removeChildrenToPool();
    for (const Json::Value& reward : rewardList) {
        ui::Object* item = rewards->addItemFromPool();
        const int gid = js::getInt(reward, "gid");
        child(item, "n0")->setIcon(kGoodsFrame);
        child(item, "n2")->setIcon(history->getItemImageString(gid));
        child(item, "n1")->setText("*" + std::to_string(piecesIn(reward)));
        bindRow(item, [gid] { GoodDetailView::getInstance()->loadGoodDetail(gid); });
    }
}

void ActivityTaskViewImpl::showTaskCondition(ui::Object* row, const Json::Value& task) {
    const int type = js::getInt(task, "dayTaskType");
    const Json::Value& progress = js::at(js::getArray(task, "taskProgress"), 0);
    auto* bar = child<ui::ProgressBar>(row, "n19");
    ui::Object* price = child(row, "n15");
    const int target = conditionCount(task), done = js::getInt(progress, "num");
    // A bought task has no progress to measure, so the price takes the place of the bar.
    const bool bought = type == taskfile::kBoughtWithGold || type == taskfile::kBoughtWithMoney;
    bar->setVisible(!bought);
    child(row, "n17")->setVisible(type == taskfile::kBoughtWithGold);
    child(row, "n18")->setVisible(type == taskfile::kBoughtWithMoney);
    price->setVisible(bought);
    if (type == taskfile::kBoughtWithGold) price->setText(std::to_string(target));
    // A row comes back from the pool with the price of the task it showed before, which is not this one's.
    if (type == taskfile::kBoughtWithMoney) {
        const std::optional<int> yuan = moneyPrice(task);
        price->setText(yuan ? fmt::format("{} {}", *yuan, LL("yuan")) : "");
    }
    if (type == taskfile::kRecharged) {
        // Target and progress are both divided by 100, rounding down: 2950 of 3000 shows 29 of 30,
        // so the bar is not full before the target is reached.
        bar->setMax(target / 100);
        bar->setValue(done / 100);
    } else {
        bar->setMax(target);
        bar->setValue(done);
    }
}

void ActivityTaskViewImpl::showTaskState(ui::Object* row, const Json::Value& task) {
    ui::Object* notOpen = child(row, "n11");
    ui::Object* claimedImage = child(row, "n13");
    ui::Object* expired = child(row, "n12");
    ui::Object* inProgress = child(row, "n21");
    ui::Object* claim = child(row, "n10");
    ui::Object* buy = child(row, "n20");
    ui::Object* go = child(row, "n9");
    const auto states = {notOpen, claimedImage, expired, inProgress, claim, buy, go};
    const int status = js::getInt(task, "userStatus");
    // The order of the tests matters. A task whose day has not come is not open whatever its
    // status, and a finished one can be claimed even after its last day, because expiry is looked
    // at for open tasks alone. With "dayEndDay" 3 an open task expires from day 4 on, or as soon
    // as the activity itself is over.
    if (nowDay < js::getInt(task, "dayShowDay")) {
        setShown(states, notOpen);
    } else if (status == kClaimable) {
        setShown(states, claim);
    } else if (status == kClaimed) {
        setShown(states, claimedImage);
    } else if (status == kOpen && (js::getInt(task, "dayEndDay") < nowDay || calcNowActIsOutTime())) {
        setShown(states, expired);
    } else if (status == kOpen) {
        switch (js::getInt(task, "dayTaskType")) {
            case taskfile::kBoughtWithGold: {
                setShown(states, buy);
                const bool affordable = history->GetGold() >= conditionCount(task);
                buy->setGrayed(!affordable);
                buy->setTouchable(affordable);
                break;
            }
            case taskfile::kBoughtWithMoney:
                setShown(states, buy);
                // Undoes what a gold task may have left on this pooled button.
                buy->setGrayed(false);
                buy->setTouchable(true);
                break;
            // These are the types that GotoButton has a case for; the default just shows that the
            // task is in progress.
            case taskfile::kGeneralLevel:
            case taskfile::kForged:
            case taskfile::kSceneReached:
            case taskfile::kMoneySpent:
            case taskfile::kMallBought:
            case taskfile::kRecharged:
            case taskfile::kMallBought12: setShown(states, go); break;
            default: setShown(states, inProgress); break;
        }
    }
}

// Binds all three buttons whatever the state, as showTaskState decides which one can be seen.
void ActivityTaskViewImpl::bindTaskButtons(ui::Object* row, const Json::Value& task) {
    const int type = js::getInt(task, "dayTaskType"), taskID = js::getInt(task, "dayTaskID");
    const int score = js::getInt(task, "dayTaskScore");
    bindRow(child(row, "n9"), [this, type] { GotoButton(type); });
    bindRow(child(row, "n10"), [this, taskID, score] {
        requestBusy = 1;
        // requestBusy stays 1 after this reply: claimed ends in showGranted, which clears it once
        // the new list is in.
        taskData.getTaskRewardFromServer(actID, taskID, lifetime.guard([this, score](Json::Value& scores) {
            refreshRewardListByList(scores);
            claimed("领取奖励成功！获得任务奖励积分：", score);
        }));
    });
    bindRow(child(row, "n20"), [this, type, taskID, score, task] {
        if (type == taskfile::kBoughtWithGold) {
            // The question names what the gold buys and how much of it goes.
            child(part("n22"), "text_question")
                ->setText(
                    checkedFormat(LL("task_buy_question"), js::getString(task, "dayTaskName"), conditionCount(task)));
            checkDialoge(actID, taskID, score);
        }
        if (type == taskfile::kBoughtWithMoney) buyWithMoney(task);
    });
}

void ActivityTaskViewImpl::showActivity(const Json::Value& activity) {
    setText("n11", std::to_string(js::getInt(activity, "userScore")));
    showTasks(js::member(activity, "userTaskList"));
    qvData->updateTaskDataToServer();
}

// The selected day and tab are kept, so the player stays with the same tasks. activityList is not
// replaced; just the tasks and the red points are new.
void ActivityTaskViewImpl::showTasks(const Json::Value& tasks) {
    userTaskList = tasks;
    updateTaskListByList(classifyListByDayAndTab(userTaskList, selectedDay, selectedTab));
    checkRedPoint();
    updateActListByList(activityList);
    updateDayListByList(dayList, userTaskList);
    updateTabListByList(tipList);
}

void ActivityTaskViewImpl::claimed(const std::string& toast, int score) {
    GlobalPrompt::showGlobalPrompt(LL(toast) + std::to_string(score));
    showGranted();
}

void ActivityTaskViewImpl::showGranted() {
    // The yes of a claim or a payment is the service's word that the task is had: its row shows it from the task
    // lists that the yes left, whatever the list read after it meets. The yes carries no score total, so the one
    // shown stands until a list comes.
    const Json::Value& kept = taskListKind == kNewcomers ? taskData.newuserList : taskData.actList;
    showTasks(js::member(activityOf(kept, actID), "userTaskList"));
    // The second drawing brings the score total. Rows stay blocked until this list arrives or the
    // request fails.
    taskData.getActivityDataFromServer(kAllActivities, lifetime.guard([this](Json::Value& message) {
        showActivity(activityOf(listOfKind(message), actID));
        requestBusy = 0;
    }));
}

void ActivityTaskViewImpl::updateInfoPanel(const std::string& text) {
    if (!mainComponent) return;
    ui::Object* panel = part("n26");
    panel->setVisible(true);
    child(panel, "view_text/text_miaoShu")->setText(text);
    // Button and watch share one handler, so whichever closes the panel also ends the watch.
    const auto hide = [this, panel] {
        panel->setVisible(false);
        panelBack.forget();
    };
    bindSilentClick(child(panel, "btn_close"), hide);
    panelBack.watch(panel, hide);
}

// The ids are captured when the question is asked, and bindRow replaces the earlier handler, so a
// yes buys the task asked about last.
void ActivityTaskViewImpl::checkDialoge(int activity, int taskID, int score) {
    ui::Object* dialog = part("n22");
    dialog->setVisible(true);
    const auto hide = [this, dialog] {
        dialog->setVisible(false);
        panelBack.forget();
    };
    bindRow(child(dialog, "n2"), hide);
    panelBack.watch(dialog, hide);
    bindRow(child(dialog, "n3"), [this, hide, activity, taskID, score] {
        requestBusy = 1;
        taskData.yuanbaoBuyToServer(activity, taskID, lifetime.guard([this, activity, score](Json::Value& scores) {
            refreshRewardListByList(scores);
            // The reply belongs to the activity bought in, so that one is selected again before
            // claimed looks up its tasks.
            actID = activity;
            claimed("购买成功！获得任务奖励积分：", score);
        }),
                                    lifetime.guard([this, activity] {
                                        taskData.getActivityDataFromServer(
                                            kAllActivities, lifetime.guard([this, activity](Json::Value& message) {
                                                showActivity(activityOf(listOfKind(message), activity));
                                            }));
                                    }));
        hide();
    });
}

void ActivityTaskViewImpl::GotoButton(int taskType) {
    // Opens the target while the view is still in its slot and leaves last. A null event reports
    // nothing.
    const auto leaveFor = [this](const char* event, bool keepsBarAway, auto open) {
        playClickSound();
        open();
        if (keepsBarAway) Chess::getInstance()->menuBarReshow = false;
        if (event) KQDa::onEvent(event);
        leave();
    };
    switch (taskType) {
        case taskfile::kGeneralLevel:
        case taskfile::kSceneReached:
            if (modConst->OLD_UI == 0) doChubing();
            return;
        case taskfile::kForged:
            if (modConst->EDITION_DIRECT_SORTIE) return;
            return leaveFor("duanzao-click", true, [] { ForgingView::getInstance()->show(true); });
        case taskfile::kMoneySpent:
            if (modConst->OLD_UI == 0) return;
            return leaveFor("maijin-click", true, [] {
                BattleControler::refreshOwnDicSkinGoods();
                menu::attachAndShow<BuyController_yv>();
            });
        case taskfile::kMallBought:
        case taskfile::kMallBought12:
            return leaveFor("shangcheng-click", true, [] {
                getGoldNum();
                ShoppingMall::getInstance()->loadCommonMall();
            });
        case taskfile::kRecharged:
            // Recharging leads to one of two screens, and the first neither reports an event nor
            // touches menuBarReshow.
            if (modConst->OLD_UI == 0)
                return leaveFor(nullptr, false, [] {
                    getGoldNum();
                    RechargeView::getInstance()->show(true);
                });
            return leaveFor("shangcheng-click", true, [] { menu::showAndAttach<ShoppingMallController_yv>(); });
        default: return;
    }
}

void ActivityTaskViewImpl::doChubing() {
    playClickSound();
    menu::startSortie();
    KQDa::onEvent("chuzhan-click");
    close();
}

Json::Value ActivityTaskViewImpl::sortActListByIndex(const Json::Value& activities) {
    return sortedBy(activities, "actIndex");
}

Json::Value ActivityTaskViewImpl::sortRewardListByScore(const Json::Value& scores) {
    return sortedBy(scores, "dayTaskScore");
}

std::vector<Json::Value> ActivityTaskViewImpl::sortTabListByIndex(const Json::Value& tabs) {
    std::vector<Json::Value> sorted;
    int expected = 1;
    for (const Json::Value& tab : tabs)
        if (js::getInt(tab, "tipIndex") == expected) sorted.push_back(tab), ++expected;
    return sorted;
}

std::vector<Json::Value> ActivityTaskViewImpl::classifyListByDayAndTab(const Json::Value& tasks, int day, int tab) {
    // Claimed tasks sink to the bottom and both groups keep their order: statuses 2, 0, 1 come out
    // as 0, 1, 2.
    std::vector<Json::Value> open, claimed;
    for (const Json::Value& task : tasks) {
        if (js::getInt(task, "dayShowDay") != day || js::getInt(task, "tipID") != tab) continue;
        (js::getInt(task, "userStatus") == kClaimed ? claimed : open).push_back(task);
    }
    open.insert(open.end(), claimed.begin(), claimed.end());
    return open;
}

int ActivityTaskViewImpl::calcNowDay(int beginTime, int nowTime) {
    // Counts calendar days in China time, with the day of the beginning as 1, not spans of 24
    // hours. A beginning at 23:00 and a now of 01:00 the next morning are two hours apart, yet the
    // quotients differ by one and the result is 2.
    return (nowTime + kChinaOffset) / kDay - (beginTime + kChinaOffset) / kDay + 1;
}

bool ActivityTaskViewImpl::calcDayIsInTask(int day, const Json::Value& tasks) {
    for (const Json::Value& task : tasks)
        if (js::getInt(task, "dayShowDay") == day) return true;
    return false;
}

bool ActivityTaskViewImpl::calcNowActIsOutTime() {
    // Both times come from the service's list as it was when activityList was filled, so the
    // device clock plays no part and the answer can lag. The second of the end itself still counts
    // as in time.
    const Json::Value& activity = selectedActivity(activityList);
    return js::getInt(activity, "nowTime") > js::getInt(activity, "dayTaskEndTime");
}

void ActivityTaskViewImpl::checkRedPoint() {
    // A snapshot: rows show a new red point only if this runs before they are drawn.
    redPointInfo = taskData.checkTaskRedPoint();
}

bool ActivityTaskViewImpl::checkRedPointByType(int kind, int id) const {
    const auto holds = [this](const char* list, int value) {
        for (const Json::Value& held : js::getArray(redPointInfo, list))
            if (js::asInt(held) == value) return true;
        return false;
    };
    switch (kind) {
        case 1: return holds("redActList", id);
        // The keys pack several ids into one number. For activity 12, day 3 and tab 2 the day is
        // looked up as 12003 and the tab as 12003002, so day and tab ids have to stay below 1000.
        case 2: return holds("redDayList", actID * 1000 + id);
        case 3: return holds("redTabList", actID * 1'000'000 + selectedDay * 1000 + id);
        default: return false;
    }
}
