/*
 * Checks how the progress of activity tasks is kept on disk: one file holds the progress of the
 * running game, and an archive holds a copy for each save slot. Saving copies the progress into
 * the archive and loading copies a slot back, while files of an older layout are taken over on the
 * way. A file whose signature does not fit reads as null and raises an analytics event, which the
 * fixture routes to a recording sink. The calendar arithmetic of activities and their red points
 * are checked without files.
 */
#include <json/value.h>

#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "net/KQDa.h"
#include "net/data/TaskFile.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RecordingSink.h"
#include "support/SampleWorld.h"
#include "ui/activities/ActivityTaskData.h"

namespace {

using engine::FileUtils;

// A bad text fails the test through EXPECT, not ASSERT, because ASSERT returns without a value and
// cannot stand in a function that has a result.
Json::Value json(std::string_view text) {
    Json::Value value;
    EXPECT_TRUE(js::parse(text, value)) << text;
    return value;
}

// Keeps the archive's own order, so that comparisons check the order of the slots too. A null
// archive gives an empty list.
std::vector<int> slotsOf(const Json::Value& archive) {
    std::vector<int> slots;
    for (const Json::Value& entry : archive) slots.push_back(entry["saveFileID"].asInt());
    return slots;
}

class TaskFilesTest : public support::SampleWorld {
protected:
    TaskFilesTest() {
        // The member `analytics` does not hide the namespace of that name here: a lookup before
        // `::` passes over variables. Without this listener the events raised by the task files
        // would not reach the sink, and the checks on their number would fail.
        engine::EventDispatcher::getInstance()->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent);
    }
    // Clears the whole dispatcher, not just the listener added above, so that no later test gets
    // its events handled twice.
    ~TaskFilesTest() override { engine::EventDispatcher::getInstance()->removeAllEventListeners(); }

    std::string path(const std::string& name) { return FileUtils::getWritablePath() + name; }

    /// Saves a slot with that progress as the current one.
    void saveWith(int slot, const Json::Value& progress) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(taskfile::write(taskfile::progressName(), progress));
        tasks.writeTaskDataToSaveFile(slot);
    }

    // Both readers go to the file at each call, so a comparison sees what is on disk at that
    // moment. Reading a foreign file is also what raises the report, so an extra call can change
    // the number of events a test counts.
    Json::Value archive() { return taskfile::read(taskfile::archiveName()); }
    Json::Value current() { return taskfile::read(taskfile::progressName()); }

    ActivityTaskData tasks;
    support::RecordingSink analytics;
};

TEST_F(TaskFilesTest, EachSlotKeepsItsOwnProgressInTheOrderOfItsFirstSave) {
    // Nothing has been played yet, and the slot still gets an entry, with null for its progress.
    // The next save of slot 1 replaces that entry instead of adding a second one.
    tasks.writeTaskDataToSaveFile(1);
    EXPECT_EQ(archive(), json(R"([{"saveFileID": 1, "taskInfo": null}])"));

    saveWith(1, json(R"([{"actID": 1}])"));
    saveWith(3, json(R"([{"actID": 3}])"));
    // The note holds a semicolon, the same character that parts the JSON from its digest in the
    // file, so the split must not be made at the first one.
    saveWith(2, json(R"([{"actID": 2, "note": "a;b"}])"));
    saveWith(1, json(R"([{"actID": 11}])"));
    EXPECT_EQ(slotsOf(archive()), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(archive()[0]["taskInfo"], json(R"([{"actID": 11}])"));

    tasks.readTaskDataFromSaveFile(2);
    EXPECT_EQ(current(), json(R"([{"actID": 2, "note": "a;b"}])"));
    // Slot 7 was never saved. Loading it overwrites the progress with null, so nothing of slot 2
    // stays behind, and the file written is a valid one: reading it raises no report.
    tasks.readTaskDataFromSaveFile(7);
    EXPECT_TRUE(taskfile::exists(taskfile::progressName()));
    EXPECT_TRUE(current().isNull());
    EXPECT_TRUE(analytics.named("task_check_illegal").empty());
}

TEST_F(TaskFilesTest, AFileOfAnotherAccountOrAnEditedOneCountsAsEmptyAndIsReported) {
    saveWith(1, json(R"([{"actID": 1}])"));
    // The same envelope, signed as the older layout signs it: good there, foreign here.
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, json(R"([{"actID": 5}])")));
    const std::string legacy = FileUtils::readText(path(taskfile::kLegacyProgress)).value_or("");
    // Shows that the text is good under its own name, so the null read below comes from the
    // signature and not from the content.
    EXPECT_EQ(taskfile::read(taskfile::kLegacyProgress), json(R"([{"actID": 5}])"));
    ASSERT_TRUE(FileUtils::writeFile(path(taskfile::progressName()), legacy));
    EXPECT_TRUE(current().isNull());
    ASSERT_EQ(analytics.named("task_check_illegal").size(), 1u);
    // A save prefers the older progress while that file exists, so it would take the place of what
    // the next saveWith writes.
    FileUtils::removeFile(path(taskfile::kLegacyProgress));

    // An edited archive starts again with the slot that is saved.
    ASSERT_TRUE(FileUtils::writeFile(path(taskfile::archiveName()), "bm90IGEgdGFzayBmaWxl"));
    saveWith(2, json(R"([{"actID": 2}])"));
    // Slot 1 was archived before the file was overwritten, yet only slot 2 is left: nothing is
    // carried over from an archive that fails its check.
    EXPECT_EQ(slotsOf(archive()), (std::vector<int>{2}));
}

TEST_F(TaskFilesTest, ASaveMovesTheOlderFilesOverAndKeepsTheSlotsAlreadyArchived) {
    saveWith(1, json(R"([{"actID": 1}])"));
    saveWith(2, json(R"([{"actID": 2}])"));
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, json(R"([{"actID": 30}])")));
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyArchive, json(R"([{"saveFileID": 2, "taskInfo": [{"actID": 20}]},
                                                                  {"saveFileID": 4, "taskInfo": [{"actID": 40}]}])")));
    // Merges both layouts before it saves. Slot 2 is in both archives and keeps the current entry,
    // 2 and not 20; slot 4 is only in the older one and is added behind. Slot 3 comes last and
    // gets the older progress, 30, although the current file holds 2.
    tasks.writeTaskDataToSaveFile(3);
    EXPECT_EQ(archive(), json(R"([{"saveFileID": 1, "taskInfo": [{"actID": 1}]},
                                  {"saveFileID": 2, "taskInfo": [{"actID": 2}]},
                                  {"saveFileID": 4, "taskInfo": [{"actID": 40}]},
                                  {"saveFileID": 3, "taskInfo": [{"actID": 30}]}])"));
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyProgress));
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyArchive));
}

TEST_F(TaskFilesTest, ALoadTakesTheOlderArchiveWhileItExistsAndLeavesTheCurrentOneAlone) {
    saveWith(4, json(R"([{"actID": 1}])"));
    const Json::Value before = archive();
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, json(R"([{"actID": 9}])")));
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyArchive, json(R"([{"saveFileID": 4, "taskInfo": [{"actID": 40}]}])")));
    // Slot 4 is in both archives, with 1 in the current and 40 in the older one, and the older one
    // wins. The older progress, 9, is dropped unused, since the loaded slot replaces it.
    tasks.readTaskDataFromSaveFile(4);
    EXPECT_EQ(current(), json(R"([{"actID": 40}])"));
    EXPECT_EQ(archive(), before);
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyProgress));
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyArchive));

    // An older archive whose digest holds text that is no JSON is reported as such, and leaves nothing to restore.
    const std::string notJson = "{not";
    // Signs the text as the older layout does, with the digest taken over salt, text and suffix.
    // The signature therefore holds and the load gets as far as parsing, which is the step meant
    // to fail here.
    const std::string digest =
        ChessMD5::ToKqMD5(settings::get(settings::kTaskFileSalt) + notJson + settings::get(settings::kTaskFileSuffix));
    ASSERT_TRUE(FileUtils::writeFile(path(taskfile::kLegacyArchive), engine::base64Encode(notJson + ';' + digest)));
    tasks.readTaskDataFromSaveFile(4);
    // The current archive still has 1 for slot 4, but it is not used as a fallback once the older
    // archive has passed its signature.
    EXPECT_TRUE(current().isNull());
    // ASSERT, because the next line takes element 0 and must not run on an empty list.
    ASSERT_EQ(analytics.named("load_save_error").size(), 1u);
    EXPECT_EQ(analytics.named("load_save_error")[0].at("err_loc"), "/readTaskDataFromSaveFile 643 response err");
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyArchive));

    // One that is damaged, without its digest, goes aside for support to read, and the current archive stands.
    ASSERT_TRUE(FileUtils::writeFile(path(taskfile::kLegacyArchive), "e25vdA=="));
    tasks.readTaskDataFromSaveFile(4);
    EXPECT_EQ(current(), json(R"([{"actID": 1}])"));
    EXPECT_EQ(FileUtils::readText(path(taskfile::kLegacyArchive) + ".damaged"), "e25vdA==");
    // Still the one event from the case before: setting a damaged file aside does not raise this
    // one.
    EXPECT_EQ(analytics.named("load_save_error").size(), 1u);
}

TEST_F(TaskFilesTest, ANewGameDropsOnlyTheOlderProgress) {
    saveWith(1, json(R"([{"actID": 1}])"));
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, json(R"([{"actID": 9}])")));
    tasks.clearTaskTxt();
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyProgress));
    EXPECT_EQ(current(), json(R"([{"actID": 1}])"));
}

TEST(TaskDays, CountCalendarDaysOfUtcPlusEight) {
    struct Case {
        int begin, now, day;
    };
    // Days change at midnight of UTC+8, which is 16:00 UTC. Second 0 is 08:00 there, so 57599 is
    // the last second of day 1 and 57600 begins day 2. A time on the calendar day before the begin
    // gives 0. Only the first entry names its type, which settles the type of the whole list.
    for (const Case& c : {Case{0, 57599, 1}, {0, 57600, 2}, {1'600'000'000, 1'600'000'000, 1}, {100'000, 0, 0}})
        EXPECT_EQ(ActivityTaskData::calcNowDay(c.begin, c.now), c.day) << c.begin << " " << c.now;

    struct Start {
        int begin, day, start;
    };
    // Day 3 begins 2 * 86400 = 172800 seconds after the begin. Day 0 gives the begin itself, as
    // day 1 does, which tasks without a start day rely on.
    for (const Start& s : {Start{1'600'000'000, 3, 1'600'172'800},
                           {1'600'000'000, 0, 1'600'000'000},
                           {1'600'000'000, 1, 1'600'000'000},
                           {1'699'999'999, 8, 1'700'604'798}})
        EXPECT_EQ(ActivityTaskData::calcTimeFromDay(s.begin, s.day), s.start) << s.begin << " day " << s.day;

    // The accepted types are 4 to 8 and 11. Only tasks of such types get a record when an activity
    // is written to the progress file.
    for (int type = 0; type <= 12; ++type)
        EXPECT_EQ(ActivityTaskData::checkActivityIsClient(type), (type >= 4 && type <= 8) || type == 11) << type;
}

TEST(TaskDays, RedPointsNameEachActivityDayAndTabOnce) {
    ActivityTaskData tasks;
    // Activity 12 is on day 3, as now is 172800 seconds after its begin. Its two equal tasks give
    // one day, 12 * 1000 + 3 = 12003, and one tab, 12003 * 1000 + 2 = 12003002. The task of day 4
    // and the one with status 2 give nothing. Activity 13 is listed for its score entry alone, and
    // activity 14, on day 1 with a task of day 3, is not listed.
    tasks.activityMessage = json(R"({"actList": [
        {"dayTaskActivityID": 12, "dayTaskBeginTime": 1600000000, "nowTime": 1600172800, "userTaskList": [
            {"userStatus": 1, "dayShowDay": 3, "tipID": 2}, {"userStatus": 1, "dayShowDay": 3, "tipID": 2},
            {"userStatus": 1, "dayShowDay": 4, "tipID": 1}, {"userStatus": 2, "dayShowDay": 1, "tipID": 1}]},
        {"dayTaskActivityID": 13, "dayTaskBeginTime": 1600000000, "nowTime": 1600000000,
         "userTaskList": [{"dayShowDay": 0}], "userScoreList": [{"userStatus": 1}]}],
        "newuserList": [{"dayTaskActivityID": 14, "dayTaskBeginTime": 1600000000, "nowTime": 1600000000,
            "userTaskList": [{"userStatus": 1, "dayShowDay": 3, "tipID": 1}]}]})");
    const Json::Value red = tasks.checkTaskRedPoint();
    EXPECT_EQ(red["redActList"], json("[12, 13]"));
    EXPECT_EQ(red["redDayList"], json("[12003]"));
    EXPECT_EQ(red["redTabList"], json("[12003002]"));

    tasks.activityMessage = json(R"({"actList": [{"dayTaskActivityID": 13, "userScoreList": [{"userStatus": 1}]}]})");
    const Json::Value scoreOnly = tasks.checkTaskRedPoint();
    EXPECT_EQ(scoreOnly["redActList"], json("[13]"));
    // With no task to point at, the day and tab lists stay null rather than becoming empty arrays,
    // so a reader has to accept both.
    EXPECT_TRUE(scoreOnly["redDayList"].isNull());
    EXPECT_TRUE(scoreOnly["redTabList"].isNull());
}

TEST_F(TaskFilesTest, ANewActivityGetsARecordOfTheTasksThatTheGameCounts) {
    history->InitHistory();
    history->actors[4].SetActorLv(17);
    const Json::Value entry = json(R"({"dayTaskActivityID": 7, "dayTaskBeginTime": 1600000000,
        "dayTaskEndTime": 1600500000, "userTaskList": [
        {"dayTaskType": 1, "dayTaskID": 70, "dayStartDay": 1, "dayEndDay": 1},
        {"dayTaskType": 4, "dayTaskID": 71, "dayStartDay": 1, "dayEndDay": 3, "condition": [{"cid": 5}, {"cid": -1}]},
        {"dayTaskType": 5, "dayTaskID": 72, "dayStartDay": 2, "dayEndDay": 2, "condition": [{"cid": 5}]},
        {"dayTaskType": 11, "dayTaskID": 73}]})");
    EXPECT_FALSE(tasks.checkActivityIsExistFromTaskTxt(7));
    tasks.writeActivityIsExistToTaskTxt(entry);
    EXPECT_TRUE(tasks.checkActivityIsExistFromTaskTxt(7));
    // Task 70 is left out for its type. Times count from the activity's begin: task 71 ends after
    // day 3, at 1600000000 + 3 * 86400 - 1 = 1600259199. The level 17 of actors[4] becomes the
    // starting count of cid 5 for type 4, while type 5 starts the same cid at 0. Task 73 has no
    // days, which read as 0, so its end falls one second before its begin.
    EXPECT_EQ(current(), json(R"([{"actID": 7, "beginTime": 1600000000, "endTime": 1600500000, "taskList": [
        {"taskID": 71, "taskEvent": 4, "beginTime": 1600000000, "endTime": 1600259199,
         "tpList": [{"cid": 5, "num": 17}, {"cid": -1, "num": 0}]},
        {"taskID": 72, "taskEvent": 5, "beginTime": 1600086400, "endTime": 1600172799, "tpList": [{"cid": 5, "num": 0}]},
        {"taskID": 73, "taskEvent": 11, "beginTime": 1600000000, "endTime": 1599999999, "tpList": null}]}])"));

    // An activity without a task to count is recorded all the same, behind the first one.
    tasks.writeActivityIsExistToTaskTxt(json(R"({"dayTaskActivityID": 8, "userTaskList": [{"dayTaskType": 2}]})"));
    EXPECT_TRUE(current()[1]["taskList"].isNull());
}

TEST_F(TaskFilesTest, TheOlderProgressIsReadUntilTheFirstRecordMovesItOver) {
    ASSERT_TRUE(taskfile::write(taskfile::progressName(), json(R"([{"actID": 1}])")));
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, json(R"([{"actID": 2}])")));
    // While the older file exists it alone is consulted: activity 1 of the current file is not
    // found. A check leaves both files as they are; only the write below moves the older one over,
    // and activity 1 is lost with the file it replaces.
    EXPECT_TRUE(tasks.checkActivityIsExistFromTaskTxt(2));
    EXPECT_FALSE(tasks.checkActivityIsExistFromTaskTxt(1));
    EXPECT_TRUE(taskfile::exists(taskfile::kLegacyProgress));
    tasks.writeActivityIsExistToTaskTxt(json(R"({"dayTaskActivityID": 3})"));
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyProgress));
    EXPECT_EQ(current(), json(R"([{"actID": 2}, {"actID": 3, "beginTime": 0, "endTime": 0, "taskList": null}])"));

    // A foreign file is replaced by the records of the activities listed now.
    ASSERT_TRUE(FileUtils::writeFile(path(taskfile::progressName()), "bm90IGEgdGFzayBmaWxl"));
    EXPECT_FALSE(tasks.checkActivityIsExistFromTaskTxt(2));
    tasks.writeActivityIsExistToTaskTxt(json(R"({"dayTaskActivityID": 4})"));
    EXPECT_EQ(current().size(), 1u);
}

}  // namespace
