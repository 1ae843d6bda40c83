#pragma once

#include <json/value.h>

#include <vector>

#include "ui/activities/ActivityTaskData.h"
#include "ui/activities/ActivityTaskView.h"
#include "ui/common/PanelBack.h"

namespace ui {
class List;
}

class ActivityTaskViewImpl : public ActivityTaskView {
public:
    bool init() override;
    void onPayResult(void* result) override;
    void close() override;

    void loadResource();
    void initListFromResponse();
    void updateActListByList(const Json::Value& activities);
    void updateRewardListByList(const Json::Value& scores);
    void refreshRewardListByList(const Json::Value& scores);
    void updateDayListByList(const Json::Value& days, const Json::Value& tasks);
    void updateTabListByList(const Json::Value& tabs);
    void updateTaskListByList(const std::vector<Json::Value>& tasks);
    void updateInfoPanel(const std::string& text);
    void checkDialoge(int activity, int taskID, int score);
    void GotoButton(int taskType);
    void doChubing();
    /// A task of type 3: its goods item of the payment catalogue, bought with money.
    void buyWithMoney(const Json::Value& task);
    /// 1 for the ordinary activities, 2 for the newcomer's.
    static int listKind();

    static Json::Value sortActListByIndex(const Json::Value& activities);
    static Json::Value sortRewardListByScore(const Json::Value& scores);
    static std::vector<Json::Value> sortTabListByIndex(const Json::Value& tabs);
    static std::vector<Json::Value> classifyListByDayAndTab(const Json::Value& tasks, int day, int tab);
    static int calcNowDay(int beginTime, int nowTime);
    static bool calcDayIsInTask(int day, const Json::Value& tasks);
    bool calcNowActIsOutTime();
    void checkRedPoint();
    bool checkRedPointByType(int kind, int id) const;

    int nowDay = 0;
    int selectedDay = 0;
    int selectedTab = 0;
    int requestBusy = 0;
    Json::Value activityList;
    Json::Value scoreList;
    Json::Value dayList;
    Json::Value tipList;
    Json::Value userTaskList;
    Json::Value redPointInfo;
    ActivityTaskData taskData;

private:
    /// The shown activity: `actID`'s, or the first when none is chosen.
    const Json::Value& selectedActivity(const Json::Value& activities);
    void bindRow(ui::Object* button, std::function<void()> action);
    void showTaskRow(ui::Object* row, const Json::Value& task);
    void showTaskRewards(ui::List* rewards, const Json::Value& rewardList);
    /// The progress bar, or the price of a task that is bought.
    void showTaskCondition(ui::Object* row, const Json::Value& task);
    /// Which one of the state images and buttons shows.
    void showTaskState(ui::Object* row, const Json::Value& task);
    void bindTaskButtons(ui::Object* row, const Json::Value& task);
    /// A claim or a purchase that the service granted: told, shown, and the list read again for the score.
    void claimed(const std::string& toast, int score);
    /// A grant, claim or payment, shown in the rows from the kept lists; then the list is read again for the score.
    void showGranted();
    /// The activity's score and tasks again, after a claim or a purchase, with the lists that depend on them; then
    /// the progress goes up to the service.
    void showActivity(const Json::Value& activity);
    /// The tasks, and the red points, days and tabs that depend on them.
    void showTasks(const Json::Value& tasks);
    void leave();
    void giveUp();

    ui::Component* mainComponent = nullptr;
    ui::List* actListView = nullptr;
    ui::List* rewardListView = nullptr;
    ui::List* tabListView = nullptr;
    ui::List* dayListView = nullptr;
    ui::List* taskListView = nullptr;
    /// The question of a task bought with gold, or the notes, while one shows.
    PanelBack panelBack;
};
