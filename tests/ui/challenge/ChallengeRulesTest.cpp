/*
 * Checks the rules that decide whether a challenge group or stage is open, who may be sent to
 * fight it, and how the chosen difficulties are kept on disk. Most cases are small JSON records
 * parsed on the spot and handed to the rule functions, while the player's side is set up through
 * shared globals such as history, qvData and modConst. Because the rules read those globals, a
 * test has to set gold, flags or table values before the call that depends on them. The deployment
 * tests build on the same army of five and add a filter that is passed along with each stage
 * record.
 */
#include <gmock/gmock.h>

#include <json/reader.h>

#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "data/FunctionConst.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/SampleWorld.h"
#include "ui/challenge/Deployment.h"
#include "ui/challenge/DifficultyFile.h"
#include "ui/challenge/StageRules.h"

namespace {

using namespace support::sample;
using namespace challenge;

// A literal that does not parse fails the test but does not stop it, since EXPECT is not fatal;
// the text in the message tells which table row was at fault.
Json::Value json(std::string_view text) {
    Json::Value value;
    EXPECT_TRUE(js::parse(text, value)) << text;
    return value;
}

/// 2024-05-01 09:30 in UTC+8, a Wednesday.
constexpr double kMorning = 1714527000;

class ChallengeRules : public support::SampleWorld {
protected:
    // Levels are 10 plus the general's constant, so the five differ and a level condition can be
    // pinned to one general: 12 is met by Corwen and 13 is not. Adding a general here also shifts
    // the army-size cases, which expect 5 to be met and 6 not.
    void SetUp() override {
        history->InitHistory();
        for (const int general : {kAren, kBrisa, kCorwen, kIlvane, kMaeli})
            history->DealActorJoin(general, 10 + general, false);
    }

    // The weekday and the day of the month are given separately and are not worked out from the
    // seconds. The defaults fit kMorning; a test that moves to another date must pass its own if
    // the rule reads them.
    static ServerClock at(double seconds, int week = 3, int day = 1) {
        ServerClock clock{seconds};
        clock.timeDate["week"] = week;
        clock.timeDate["day"] = day;
        return clock;
    }
};

// Record times are in milliseconds and the clock is in seconds. An end of 1714527000000 equals
// kMorning exactly and still counts as open, while an end one second earlier is outside the dates.
// Half an hour after 09:30 the hour is 10, which the list [9] does not hold. Time models 0 and 6
// come out as outside hours, not as open.
TEST_F(ChallengeRules, AGroupsTimeCountsOnlyForItsDisplayModelAndWithinItsDates) {
    const struct {
        const char* group;
        double now;
        TimeState expected;
    } cases[] = {
        {R"({"display_model": 1, "end_time": 1000})", kMorning, TimeState::Open},
        {R"({"time_model": 1, "end_time": 1000})", kMorning, TimeState::Open},
        {R"({"display_model": 2, "time_model": 1, "start_time": 0, "end_time": 1714527000000})", kMorning,
         TimeState::Open},
        {R"({"display_model": 2, "time_model": 1, "start_time": 0, "end_time": 1714526999000})", kMorning,
         TimeState::OutsideDates},
        {R"({"display_model": 2, "time_model": 2, "time_limit": [9], "end_time": 1e13})", kMorning, TimeState::Open},
        {R"({"display_model": 2, "time_model": 2, "time_limit": [9], "end_time": 1e13})", kMorning + 1800,
         TimeState::OutsideHours},
        {R"({"display_model": 2, "time_model": 3, "time_limit": [1, 3], "end_time": 1e13})", kMorning, TimeState::Open},
        {R"({"display_model": 2, "time_model": 4, "time_limit": [2], "end_time": 1e13})", kMorning,
         TimeState::OutsideHours},
        {R"({"display_model": 2, "time_model": 5, "start_time": 1e12, "end_time": 1e13})", kMorning, TimeState::Open},
        {R"({"display_model": 2, "time_model": 0, "end_time": 1e13})", kMorning, TimeState::OutsideHours},
        {R"({"display_model": 2, "time_model": 6, "end_time": 1e13})", kMorning, TimeState::OutsideHours},
    };
    for (const auto& [group, now, expected] : cases)
        EXPECT_EQ(checkStageIsTime(json(group), at(now)), expected) << group << " at " << now;
}

TEST_F(ChallengeRules, EveryConditionKindIsReadWithoutChangingTheGame) {
    history->SetGold(1000);
    // Stage 4 is entered as reached and again as cleared, stage 5 as reached alone. The type 2
    // condition holds for 4 and fails for 5, so having reached a stage is not enough.
    history->ptrGkState = {{4, GkState::kReached}, {4, GkState::kCleared}, {5, GkState::kReached}};
    history->boolVar(301) = true;
    // Item 100009 gets no count here and is read as zero: a need of 0 is met and a need of 1 is
    // not.
    qvData->specialItemCounts[100001] = 2;
    const struct {
        const char* condition;
        bool met;
    } cases[] = {
        {R"({"type": 1})", true},
        {R"({"type": 2, "cond_id": 4})", true},
        {R"({"type": 2, "cond_id": 5})", false},
        {R"({"type": 3, "cond_id": 301})", true},
        {R"({"type": 3, "cond_id": 302})", false},
        {R"({"type": 4, "cond_id": 3, "cond_num": 12})", true},  // Corwen, the general of row 2, is at level 12
        {R"({"type": 4, "cond_id": 3, "cond_num": 13})", false},
        {R"({"type": 4, "cond_id": 7, "cond_num": 1})", false},  // Tovik is not in the army
        {R"({"type": 5, "cond_num": 5})", true},
        {R"({"type": 5, "cond_num": 6})", false},
        {R"({"type": 7, "cond_num": 1000})", true},
        {R"({"type": 7, "cond_num": 1001})", false},
        {R"({"type": 8, "cond_id": 100001, "cond_num": 2})", true},
        {R"({"type": 8, "cond_id": 100009, "cond_num": 0})", true},
        {R"({"type": 8, "cond_id": 100009, "cond_num": 1})", false},
        {R"({"type": 0})", false},
        {R"({"type": 9})", false},
    };
    for (const auto& [condition, met] : cases)
        EXPECT_EQ(checkStageIsCondition(json(std::string("[") + condition + "]")), met) << condition;
    // A null value stands for a record without conditions, which nothing holds back.
    EXPECT_TRUE(checkStageIsCondition(Json::Value()));
    EXPECT_FALSE(history->bool_variables.contains(302)) << "a test reads a flag, it does not set it";
}

TEST_F(ChallengeRules, TheTimeDecidesTheOpenStateBeforeTheConditions) {
    // Both reasons to be closed are present: the window begins at 1e13 ms, long after kMorning,
    // and type 9 is a condition that is not met. The answer names the dates, so the time is looked
    // at first.
    const Json::Value closed = json(R"({"display_model": 2, "time_model": 1, "start_time": 1e13, "end_time": 2e13,
                                        "open_condition": [{"type": 9}]})");
    EXPECT_EQ(checkStageIsOpen(closed, at(kMorning)), GroupState::OutsideDates);
    // The first condition is met and the second is not, so one unmet entry is enough to close the
    // group.
    const Json::Value unmet = json(R"({"display_model": 1, "open_condition": [{"type": 1}, {"type": 9}]})");
    EXPECT_EQ(checkStageIsOpen(unmet, at(kMorning)), GroupState::ConditionsUnmet);
    const Json::Value hours = json(R"({"display_model": 2, "time_model": 2, "time_limit": [20], "end_time": 1e13})");
    EXPECT_EQ(checkStageIsOpen(hours, at(kMorning)), GroupState::OutsideHours);
}

TEST_F(ChallengeRules, OpenTimesAreDescribedByTheirFirstAndLastHourAndInFullWidthLists) {
    // The span runs from the first hour to the end of the last, 20 + 1 = 21; the gap between 13
    // and 20 is not shown.
    EXPECT_EQ(describeOpenTime(json(R"({"time_model": 2, "time_limit": [12, 13, 20]})")), "Open daily: 12:00 - 21:00");
    // An empty hour list leaves the bare prefix with its trailing space, and no hour is read from
    // it.
    EXPECT_EQ(describeOpenTime(json(R"({"time_model": 2, "time_limit": []})")), "Open daily: ");
    EXPECT_EQ(describeOpenTime(json(R"({"time_model": 3, "time_limit": [1, 3, 5]})")), "Open weekly on days 1，3，5");
    EXPECT_EQ(describeOpenTime(json(R"({"time_model": 4, "time_limit": [1, 15]})")), "Open monthly on days 1，15");
    EXPECT_EQ(describeOpenTime(json(R"({"time_model": 6})")), "");
    EXPECT_EQ(hourSpan(json("[20, 21]")), "20:00 - 22:00");
    EXPECT_FALSE(stageOpenTimeText(json(R"({"time_model": 0})")));
}

TEST_F(ChallengeRules, AStageTakesItsWindowFromTheRecordItIsGivenAndLightsStarsFromTheFirst) {
    const Json::Value stage = json(R"({"time_model": 1, "start_time": 1e13, "end_time": 2e13})");
    const Json::Value group = json(R"({"start_time": 0, "end_time": 1e13})");
    EXPECT_FALSE(isStageOpenInTime(stage, stage, at(kMorning)));
    EXPECT_TRUE(isStageOpenInTime(stage, group, at(kMorning)));
    // 1e10 seconds are 1e13 ms, exactly the group's end, which is still inside the window.
    EXPECT_TRUE(isStageOpenInTime(stage, group, at(1e10)));
    // The moment tested, 1.5e12 ms, lies between the two bounds, so a check that accepted them in
    // either order would wrongly open the stage.
    const Json::Value inverted = json(R"({"time_model": 1, "start_time": 2e12, "end_time": 1e12})");
    EXPECT_FALSE(isStageOpenInTime(inverted, inverted, at(1.5e9))) << "a window that ends before it starts";

    history->var(5010) = 3;
    const Json::Value stars = json(R"([{"model": 2, "var": 5011, "varvalue": 1}, {"model": 2, "var": 5010,
                                       "varvalue": 3}, {"model": 1, "var": 401}])");
    // Variable 5010 holds the 3 that the second entry asks for; the other two entries are unmet.
    // An unmet entry at the front therefore does not end the count.
    EXPECT_EQ(countStars(stars), 1);
    EXPECT_FALSE(history->bool_variables.contains(401));
}

class ChallengeDeployment : public ChallengeRules {
protected:
    // The 5 is the stage whose table row the battle value test changes. The filter is taken from
    // the fixture at each call, so a test sets it before deploying; `earlier` carries the choice
    // over from a previous deployment.
    Deployment deploy(std::string_view stage, const Deployment::Generals& earlier = {}) {
        return Deployment(json(stage), 5, filter, earlier);
    }
    // Keeps the order of the list, so ElementsAre on the result checks the seating order as well
    // as who is there.
    static std::vector<int> ids(const Deployment::Generals& generals) {
        std::vector<int> found;
        for (const HistoryActor* general : generals) found.push_back(general->actorId);
        return found;
    }
    HeroFilter filter;
};

// A gold condition gives its seats once when the amount is reached, whereas goods give seats per
// full portion: 350 at 100 each make 3. A portion of 0 gives none instead of dividing by zero. The
// pair of flag entries yields 1, not the 6 that adding both would give, and a seat type of 7 adds
// nothing.
TEST_F(ChallengeDeployment, SeatConditionsAddSeatsByTheirType) {
    history->SetGold(1000);
    history->setConsumeGoodNum(kHerb, 0, 350);
    history->boolVar(310) = true;
    const struct {
        const char* seats;
        int extra;
    } cases[] = {
        {R"([{"type": 1, "condList": [{"type": 1, "require_num": 1000, "extra_seat_num": 2}]}])", 2},
        {R"([{"type": 1, "condList": [{"type": 1, "require_num": 1001, "extra_seat_num": 2}]}])", 0},
        {R"([{"type": 2, "condList": [{"type": 3, "require": 21, "require_num": 100, "extra_seat_num": 1}]}])", 3},
        {R"([{"type": 2, "condList": [{"type": 3, "require": 21, "require_num": 0, "extra_seat_num": 1}]}])", 0},
        {R"([{"type": 3, "condList": [{"require": 310, "require_num": 1, "extra_seat_num": 5},
                                      {"require": 311, "require_num": 0, "extra_seat_num": 1}]}])",
         1},
        {R"([{"type": 3, "condList": [{"require": 310, "require_num": 0, "extra_seat_num": 1}]}])", 0},
        {R"([{"type": 3, "condList": []}, {"type": 7, "condList": [{"type": 1, "extra_seat_num": 9}]}])", 0},
    };
    for (const auto& [seats, extra] : cases) EXPECT_EQ(Deployment::updateSeatList(json(seats)), extra) << seats;
}

TEST_F(ChallengeDeployment, TheLeadGeneralIsARealGeneralWhoCanBeFixed) {
    const Deployment fixedLead = deploy(R"({"fight_limit": 4, "fix_hid": [7, 1, 3]})");
    // The fixed generals come in the order of fix_hid, with the absent one dropped and no seat
    // held for him.
    EXPECT_THAT(ids(fixedLead.fixedHeroes()), testing::ElementsAre(kAren, kCorwen)) << "Tovik is not in the army";
    EXPECT_EQ(fixedLead.fightLimit(), 4);
    EXPECT_EQ(fixedLead.minFightCount(), 2);
    // Holds before any toggle, as the two fixed generals are already seated.
    EXPECT_TRUE(fixedLead.canStart());

    const Deployment wide = deploy(R"({"fight_limit": 20, "avoid_hid": [2]})");
    // Five generals less the avoided one leave 4, which caps the 20 seats of the record.
    EXPECT_EQ(wide.fightLimit(), 4) << "no more seats than generals who may go";
    EXPECT_THAT(ids(wide.availableHeroes()), testing::Not(testing::Contains(kBrisa)));
    // No one is fixed and no one has been chosen yet.
    EXPECT_FALSE(wide.canStart());
}

TEST_F(ChallengeDeployment, ARebuildKeepsTheChoiceAndTheFilterNarrowsOnlyTheList) {
    // The one general of the second nation in the army.
    history->DealActorJoin(kGrask, 20, false);
    // Three seats, one of them taken by the fixed general, so two toggles fill the roster and the
    // third is refused.
    Deployment first = deploy(R"({"fight_limit": 3, "fix_hid": [1]})");
    ASSERT_TRUE(first.toggle(history->actor(kMaeli)));
    ASSERT_TRUE(first.toggle(history->actor(kBrisa)));
    EXPECT_FALSE(first.toggle(history->actor(kCorwen))) << "the seats are full";
    EXPECT_FALSE(first.toggle(history->actor(kAren))) << "a fixed general stays";

    filter = {.nation = 2, .key = HeroFilter::kAttack, .direction = HeroFilter::kLowToHigh};
    const Deployment rebuilt = deploy(R"({"fight_limit": 3, "fix_hid": [1]})", first.selectedHeroes());
    // The chosen generals stay seated although the new filter lists neither of them: first the
    // fixed one, then the others in the order they were chosen.
    EXPECT_THAT(ids(rebuilt.roster().seated()), testing::ElementsAre(kAren, kMaeli, kBrisa));
    EXPECT_THAT(ids(rebuilt.listedHeroes()), testing::ElementsAre(kGrask)) << "the second nation's alone";
    for (const HistoryActor* general : rebuilt.listedHeroes()) {
        const HeroInfo* info =
            qvData->dicHeroInfo.findIf([&](const HeroInfo& row) { return row.hid == general->actorId; });
        // Must be fatal, because the next line dereferences the row.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->nation, 2);
    }
}

TEST_F(ChallengeDeployment, TheBattleValueStateWeighsTheAverageOverEverySeat) {
    qvData->dicGk.find(5)->battle_value = 1'000'000;
    const Deployment weak = deploy(R"({"fight_limit": 4})");
    EXPECT_EQ(weak.getPjBattleValueState(), 0);
    EXPECT_EQ(weak.getBattleValueState(), SortieRoster::Strength::TooWeak) << "without a limit a player may insist";
    // The same deployment answers differently from here on, so the state is worked out at each
    // call from the current tables rather than kept from construction.
    modConst->Max_Difference = 500;
    EXPECT_EQ(weak.getBattleValueState(), SortieRoster::Strength::FarTooWeak);
    qvData->dicGk.find(5)->battle_value = 0;
    EXPECT_EQ(weak.getBattleValueState(), SortieRoster::Strength::Enough);
}

// The file is base64 over the records as JSON, a semicolon and a digest. A missing file gives back
// the caller's fallback, but a file that fails its check gives null, so the two outcomes can be
// told apart.
TEST_F(ChallengeRules, TheDifficultyFileKeepsItsRecordsOnlyWhileItsDigestHolds) {
    using namespace difficulty_file;
    const Json::Value kept = json(R"([{"diffid": 9}])");
    EXPECT_EQ(floadDifficult(kept), kept) << "no file yet";

    const Json::Value records = json(R"([{"diffid": 2, "gamepackage": "lantern", "gkid": 7, "gpid": 1}])");
    ASSERT_TRUE(fwriteDifficult(records));
    // The fallback is null here, so the records can have come from nowhere but the file.
    EXPECT_EQ(floadDifficult(Json::Value()), records);

    const auto decoded = engine::base64Decode(*engine::FileUtils::readText(path()));
    ASSERT_TRUE(decoded);
    const std::string text(decoded->begin(), decoded->end());
    EXPECT_EQ(text.substr(0, text.find(';')), "[{\"diffid\":2,\"gamepackage\":\"lantern\",\"gkid\":7,\"gpid\":1}]\n");

    // A failed ASSERT in the lambda leaves just the lambda; the test itself runs on.
    const auto rewrite = [](std::string content) {
        ASSERT_TRUE(engine::FileUtils::writeFile(path(), engine::base64Encode(content)));
    };
    std::string edited = text;
    // The first 2 in the text is the value of diffid, so the JSON stays well formed and the old
    // digest is what no longer fits.
    edited[edited.find('2')] = '3';
    rewrite(edited);
    EXPECT_TRUE(floadDifficult(kept).isNull()) << "an edited record";

    std::string upper = text;
    // Starts after the semicolon, leaving the records untouched and changing nothing but the case
    // of the digest's letters.
    for (size_t i = upper.find(';') + 1; i < upper.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
    rewrite(upper);
    EXPECT_TRUE(floadDifficult(kept).isNull()) << "the digest is compared as it stands";

    // Puts the original content back, so that the changed package name is the one difference the
    // load can object to.
    rewrite(text);
    funConst->PackageName += "-other";
    EXPECT_TRUE(floadDifficult(kept).isNull()) << "another package's file";
    rewrite(text.substr(0, text.find(';')));
    EXPECT_TRUE(floadDifficult(kept).isNull()) << "no digest";
    ASSERT_TRUE(engine::FileUtils::writeFile(path(), ""));
    EXPECT_TRUE(floadDifficult(kept).isNull()) << "an emptied file";
    // Loading the empty file also removes it from its path, so a later load finds no file there.
    EXPECT_FALSE(engine::FileUtils::isFileExist(path())) << "set aside";
}

}  // namespace
