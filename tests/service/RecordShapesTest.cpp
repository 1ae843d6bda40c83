#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>
#include <type_traits>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/RecordShapeText.h"
#include "support/RowsForTests.h"

namespace {

using service::Json;

// The caller's account has no member of its own to write by hand: not by its text, nor chosen by a condition, nor
// added by emplace or changed whole by update, nor through a name bound to its JSON; the gold too changes only
// through the purchases' door. The build holds it: each concept holds of the JSON and of no account.
template <class Held>
concept WrittenByItsText = requires(Held account) {
    account["lanterns"] = 1;
};
template <class Held>
concept ChosenByACondition = requires(Held account, bool red) {
    account[red ? "redWicks" : "blueWicks"] = 1;
};
template <class Held>
concept AddedByEmplace = requires(Held account) {
    account.emplace("lanternLog", 1);
};
template <class Held>
concept ChangedWhole = requires(Held account) {
    account.update(Json::object());
};
template <class Held>
concept BoundToItsJson = std::is_convertible_v<Held&, Json&> || std::is_convertible_v<Held&, const Json&>;
static_assert(WrittenByItsText<Json&> && ChosenByACondition<Json&> && AddedByEmplace<Json&> && ChangedWhole<Json&> &&
              BoundToItsJson<Json>);
static_assert(!WrittenByItsText<service::Account> && !ChosenByACondition<service::Account> &&
              !AddedByEmplace<service::Account> && !ChangedWhole<service::Account> &&
              !BoundToItsJson<service::Account>);

// Another player's account, as a board, a profile or a ranking reads it beside the caller's, is read and never
// written: neither by hand nor through the registry's writers, which take the caller's account or one that the route
// asked for to change (`Call::otherAccount`). The caller's own reads as one too.
template <class Held>
concept WrittenThroughTheRegistry = requires(Held account) {
    service::setTextRecord(account, service::kName, "");
    service::recordToChange(account, service::kAchievements);
    service::setRecord(account, service::kAvatarId, Json(1));
    service::dropRecord(account, service::kRankingName);
    service::addGold(account, 1);
};
using Other = service::OtherAccount;
static_assert(WrittenThroughTheRegistry<service::Account> && WrittenThroughTheRegistry<Json&>);
static_assert(!WrittenByItsText<Other> && !ChosenByACondition<Other> && !AddedByEmplace<Other> &&
              !ChangedWhole<Other> && !BoundToItsJson<Other> && !WrittenThroughTheRegistry<Other> &&
              !std::is_convertible_v<Other, service::Account>);
static_assert(std::is_convertible_v<service::Account, Other>);
static_assert(std::is_same_v<decltype(std::declval<const service::Call&>().peekAccount("")), std::optional<Other>> &&
              std::is_same_v<decltype(std::declval<const service::Call&>().accountWhere(service::kPlayerId, 1)),
                             std::optional<Other>>);

// Nor does the store hand a route an account's row, by any of the names that handed it out: each stops the build in
// words that say what to write (`Store::refuseRow`). The records' registry, the call and the tests' door alone reach
// the rows, as the same requirements, held of the door, show.
template <class Rows>
constexpr bool kHandsOutARow =
    std::is_convertible_v<decltype(std::declval<Rows&>().account("")), const Json*> ||
    std::is_convertible_v<decltype(std::declval<Rows&>().peekAccount("")), const Json*> ||
    std::is_convertible_v<decltype(std::declval<Rows&>().otherAccount("")), const Json*> ||
    std::is_convertible_v<decltype(std::declval<Rows&>().accountWhere("playerId", 1)), const Json*> ||
    std::is_convertible_v<decltype(std::declval<Rows&>().addAccount("", Json::object())), const Json&> ||
    std::is_convertible_v<decltype(std::declval<Rows&>().accounts()), const Json&> ||
    std::is_convertible_v<decltype(std::declval<Rows&>().allAccounts()), const Json&>;
static_assert(!kHandsOutARow<service::Store> && !kHandsOutARow<const service::Store> &&
              kHandsOutARow<service::RowsForTests>);

/// Calls that read an account's records, of its stage starts, its wins, the goods owed to it, its daily tasks,
/// sign-ins, month cards and draws, each with where its refusal's words stand. `HostileClientFuzz` walks every route
/// over every record; these read the words where each route puts them.
class RecordShapes : public support::ServiceFixture {
protected:
    enum class Read {
        Describe,
        Start,
        Report,
        SignedReport,
        Sweep,
        OwedList,
        Receipt,
        Community,
        Letter,
        Ledger,
        DailyTask,
        SignIn,
        MonthCard,
        DrawTicket,
        DrawLog,
    };

    Answer send(Read call) {
        switch (call) {
            case Read::Describe: return postSigned("/getuserstartgkinfo", {{"gkid", 7}});
            case Read::Start:
                return postSigned("/userstartgkinfo",
                                  {{"gkid", 7}, {"cycle", 1}, {"difficulty", 1}, {"startTry", "t"}});
            case Read::Report:
            case Read::SignedReport:
                return postSigned("/updateusergkreward", {{"gkid", call == Read::Report ? 1 : 7},
                                                          {"cycle", 1},
                                                          {"difficulty", 1},
                                                          {"sign", call == Read::Report ? "" : "s"},
                                                          {"rewardFlag", ""}});
            case Read::Sweep:
                return postCodedForm("/sweepUserGKReward2024", {{"gkid", "7"}, {"cycle", "1"}, {"difficulty", "1"}},
                                     {{"gk_id", "7"}, {"cycleNum", "1"}});
            case Read::OwedList: return postBuyerForm("/owedGoods", "");
            case Read::Receipt:
                return postBuyerForm("/checkItem", "&itemID=22&getNum=0&surplusNum=1&owed=1&receiptID=r");
            case Read::Community: return postCodedForm("/getuserkqshequactivitylist", {});
            case Read::Letter: return postSigned("/getemailgoods", {{"emailID", 9}});
            case Read::Ledger: return postBuyerForm("/Download", "");
            case Read::DailyTask:
                return postCodedForm("/updateuserdaytaskscorereward", {{"actID", "1"}, {"score", "20"}});
            case Read::SignIn: return postPlayerForm("/sign/newBieGetAward", {});
            case Read::MonthCard: return postSigned("/updateusermonthcardgift", {{"cardID", 1}});
            case Read::DrawTicket: return post("/getdrawtick", "drawID=1&gameToken=" + std::string(kToken));
            case Read::DrawLog: return post("/getuserdrawlog", "drawID=1&gameToken=" + std::string(kToken));
        }
        return {};
    }
    /// The words of the route's refusal; empty where the reply is none.
    static std::string refusalOf(Read call, const Answer& answer) {
        if (answer.status != 200) return {};
        switch (call) {
            case Read::Describe:
            case Read::Start:
                return answer.body.value("status", 0) == -11 ? answer.body["message"].value("err_msg", "") : "";
            case Read::Report:
            case Read::SignedReport:
            case Read::Sweep:
                return answer.body["message"].value("status", 1) == 0 ? answer.body["message"].value("err_msg", "")
                                                                      : "";
            case Read::Community:
            case Read::DailyTask:
                return answer.body.value("status", 1) == 0 ? answer.body["message"].value("err_msg", "") : "";
            case Read::MonthCard:
                return answer.body.value("status", 1) == 0 ? answer.body["message"].value("message", "") : "";
            // The draws' refusals have no words: their failure, and the log names the record.
            case Read::DrawTicket:
            case Read::DrawLog: return answer.body.value("code", 0) == -1 && answer.body.size() == 1 ? "failed" : "";
            case Read::Letter:
                return answer.body.value("status", 0) == 1 && answer.body["message"].is_string()
                           ? answer.body.value("message", "")
                           : "";
            case Read::OwedList:
            case Read::Receipt:
            case Read::Ledger:
            case Read::SignIn:
                // Not for good: the receipt is kept and sent again once the record is mended.
                return answer.body.value("code", 0) == -1 && !answer.body.contains("final")
                           ? answer.body.value("message", "")
                           : "";
        }
        return {};
    }

    Answer postBuyerForm(const std::string& path, const std::string& fields) {
        const std::string text = "qvid=1&gameToken=" + std::string(kToken) + fields;
        return post(path, "playerToken=verify&" + text +
                              "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text));
    }
};

// A record that a hand edited into another shape than the service writes refuses the calls that read it in their own
// words, naming the record, and changes nothing, where they answered 500 with the JSON library's words; the
// receipt's refusal is not for good, so that the game keeps it until the record is mended. The draws answer their
// failure, as every refusal of theirs.
TEST_F(RecordShapes, ARecordOfAnotherShapeRefusesItsCallsInWords) {
    const std::string starts =
        "This account's record of its stage starts cannot be read now. Nothing of it is lost; "
        "try again later.";
    const std::string wins =
        "This account's record of its won stages cannot be read now. Nothing of it is lost; try "
        "again later.";
    const std::string gifts =
        "This account's record of its exchange gifts cannot be read now. Nothing of it is lost; try again later.";
    const std::string owed =
        "This account's record of the goods owed to it cannot be read now. Nothing of it is lost; "
        "try again later.";
    const auto wordsOf = [](const char* keeps) {
        return fmt::format("This account's record of {} cannot be read now. Nothing of it is lost; try again later.",
                           keeps);
    };
    const struct {
        const char* member;
        Json value;
        std::vector<Read> calls;
        std::string words;
    } cases[] = {
        {"stageStarts", 5, {Read::Describe, Read::Start}, starts},
        {"stageStarts", {{"7", 3}}, {Read::Describe, Read::Start}, starts},
        {"stageStarts", {{"7", {{"day", 20'241}, {"count", "two"}}}}, {Read::Describe, Read::Start}, starts},
        {"stageTries", Json::array({1}), {Read::Describe, Read::Start, Read::SignedReport}, starts},
        {"stageTries", {{"7", {{"try", 5}, {"sign", "s"}}}}, {Read::Describe, Read::Start, Read::SignedReport}, starts},
        {"stageTries", {{"7", {{"try", "t"}, {"sign", "s"}, {"paid", "yes"}}}}, {Read::Describe, Read::Start}, starts},
        {"stageWins", "1", {Read::Report, Read::Sweep}, wins},
        {"stageWins", {{"1", "once"}}, {Read::Report, Read::Sweep, Read::Community}, wins},
        // A playthrough's wins that a hand left null, holding null, with its game emptied or listed twice, where the
        // report would read it as none and pay its stages again.
        {"gameWins", Json::array({{{"game", "g"}, {"wins", nullptr}}}), {Read::Report, Read::SignedReport}, wins},
        {"gameWins", Json::array({{{"game", "g"}, {"wins", {nullptr}}}}), {Read::Report}, wins},
        {"gameWins", Json::array({{{"game", ""}, {"wins", {1}}}}), {Read::Report}, wins},
        {"gameWins",
         Json::array({{{"game", "g"}, {"wins", {1}}}, {{"game", "g"}, {"wins", Json::array()}}}),
         {Read::Report},
         wins},
        {"owedGoods", Json::array(), {Read::Report, Read::OwedList, Read::Receipt}, owed},
        {"owedGoods", {{"22", "one"}}, {Read::Report, Read::OwedList, Read::Receipt, Read::Letter}, owed},
        {"usedGifts", {{"1", "yes"}}, {Read::Ledger}, gifts},
        {"dayTasks",
         {{"1", {{"since", 1'748'793'600}, {"tasks", "none"}}}},
         {Read::DailyTask},
         wordsOf("its daily tasks")},
        {"signIns", {{"newcomer", {{"signs", {"2025-06-01"}}}}}, {Read::SignIn}, wordsOf("its sign-ins")},
        {"monthCards", {{"1", {{"counted", "one"}}}}, {Read::MonthCard}, wordsOf("its month cards")},
        {"luckyDraw", {{"1", {{"log", "spun"}}}}, {Read::DrawLog, Read::DrawTicket}, "failed"},
        // A record that none of the calls reads for itself refuses them all the same: no call reads an account that
        // holds one of another shape.
        {"gold",
         "plenty",
         {Read::Describe, Read::OwedList, Read::Letter, Read::DailyTask, Read::SignIn, Read::MonthCard},
         wordsOf("its gold")},
    };
    // The service's log names the account so that an operator can mend it, never by its token, which is its login.
    testing::internal::CaptureStderr();
    for (const auto& test : cases) {
        SCOPED_TRACE(fmt::format("{} {}", test.member, test.value.dump()));
        changeAccount([&](Json& kept) {
            for (const char* member : {"stageStarts", "stageTries", "stageWins", "owedGoods", "stageSigns", "usedGifts",
                                       "dayTasks", "signIns", "monthCards", "luckyDraw"})
                kept.erase(member);
            // A letter whose goods are the mall's, owed to the game's receipts.
            kept["mails"] = Json::array(
                {{{"emailID", 9}, {"status", 0}, {"received", false}, {"goods", {{{"gold_id", 22}, {"num", 1}}}}}});
            // The signed report's start, so that it reads the tries.
            kept["stageSigns"] = {{"7", "s"}};
            kept["gold"] = 1'000;
            kept[test.member] = test.value;
        });
        const Json before = account();
        for (const Read call : test.calls) {
            const Answer answer = send(call);
            EXPECT_EQ(refusalOf(call, answer), test.words) << static_cast<int>(call) << ": " << answer.text;
        }
        EXPECT_EQ(account(), before);
    }
    // It says where the record leaves its shape and what it holds there, by its kind alone, on a line of its own that
    // the operator finds among the calls' lines.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, testing::HasSubstr(fmt::format(
                         "\n[service] to mend by hand: the account {}'s dayTasks is of another shape than the service "
                         "writes (/1/tasks holds a text "
                         "where the service writes [int]): /updateuserdaytaskscorereward refused until it is mended",
                         service::tokenMark(kToken))));
    EXPECT_THAT(log, testing::HasSubstr("gold is of another shape than the service writes (the record holds a text "
                                        "where the service writes int)"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr(kToken)));
}

// A route that left a record of the caller's account in another shape than the check reads, as from a table of the
// operator's that the service copies, would have every later call of the account refused, and one that added a member
// without its record would leave it to no check, a hand's edit of it to the JSON library's words: either call fails as
// the service's fault and keeps nothing, and the account plays on.
TEST_F(RecordShapes, ACallThatWouldWriteARecordOfAnotherShapeKeepsNothingAndLocksNoOneOut) {
    const std::string path = "/getuserstartgkinfo";
    const struct {
        const char* name;
        std::function<void(Json& account)> write;
        std::string words, log;
    } cases[] = {
        {"a record of another shape",
         [](Json& account) {
             account["dayTasks"] = {{"1", {{"tasks", Json::array({"first"})}}}};
         },
         path + " wrote dayTasks in another shape than the service reads",
         fmt::format("{} wrote the account {}'s dayTasks in another shape than the service reads (/1/tasks/0 holds a "
                     "text where the service writes int): undone",
                     path, service::tokenMark(kToken))},
        {"a member without its record", [](Json& account) { account["redLanterns"] = 1; },
         path + " wrote redLanterns, which has no record in accountRecords",
         fmt::format("{} wrote the account {}'s redLanterns, which has no record in accountRecords: undone", path,
                     service::tokenMark(kToken))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.setHandler(path, [&](service::Call& call) {
            // The account read as a route reads it, then its row written by hand through the tests' door, which
            // alone reaches it so.
            (void)call.account();
            Json& account = *service::RowsForTests(call.store).account(call.token());
            account["gold"] = 7;
            c.write(account);
            return service::Reply(service::accepted());
        });
        const Json before = account();
        testing::internal::CaptureStderr();
        const Answer written = send(Read::Describe);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written.status, 500);
        EXPECT_THAT(written.text, testing::HasSubstr(c.words));
        EXPECT_THAT(log, testing::HasSubstr(c.log));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr(kToken)));
        EXPECT_EQ(account(), before);

        service.setHandler(path, {});
        const Answer read = send(Read::Describe);
        EXPECT_EQ(read.status, 200) << read.text;
        EXPECT_EQ(refusalOf(Read::Describe, read), "") << read.text;
    }
}

// A record that a route changes through its accessor is held to its shape where each value is written, not only as the
// call ends: the accessors hand a `RecordEntry`, of which no `Json&` is to be had (the build stops one asked for in
// words that say what to write), and a value of another shape at any place within it fails the call as the
// service's fault, in words that name the record, the place and the shape to write there, and keeps nothing; so does a
// member that an object's shape of named members does not name, by its key or within a value written whole, through
// the entry or the accessor that writes the record whole (`setRecord`). A value of the record's shape is kept.
static_assert(std::is_same_v<decltype(service::recordToChange(std::declval<service::Account>(), service::kWashes)),
                             service::RecordEntry> &&
              std::is_same_v<decltype(service::listRecordToChange(std::declval<service::Account>(), service::kForges)),
                             service::RecordEntry> &&
              std::is_convertible_v<service::RecordEntry, const Json&>);
// A shape that does not read, as one a bracket short, stops the build at its record (`service::ShapeText`), so that
// no call meets it: these are read as the build reads every record's.
static_assert(service::shape_text::reads("[{game:str!,wins:[int]}!]") && service::shape_text::reads("int?") &&
              service::shape_text::reads("{{{any}}}") && !service::shape_text::reads("{days:[int],colours:{int}") &&
              !service::shape_text::reads("[int]]") && !service::shape_text::reads("{a:}") &&
              !service::shape_text::reads("{a:int,}") && !service::shape_text::reads("inte") &&
              !service::shape_text::reads(""));
TEST_F(RecordShapes, AWriteThroughARecordIsHeldToItsShapeWhereItIsWritten) {
    const std::string path = "/getuserstartgkinfo";
    const struct {
        const char* name;
        std::function<void(service::Account account)> write;
        std::string words;
    } cases[] = {
        {"a text where the record keeps whole numbers",
         [](service::Account account) { service::recordToChange(account, service::kWashes)["7"] = "many"; },
         "the account's washes at /7 written as a text where its record gives the shape int: write a value of that "
         "shape there"},
        {"a member that the record names, of another shape",
         [](service::Account account) {
             service::recordToChange(account, service::kCodex)["tasks"] = Json::array({1});
         },
         "the account's codex at /tasks written as a list where its record gives the shape {any}"},
        {"an entry of a list of another shape",
         [](service::Account account) {
             service::listRecordToChange(account, service::kForges).push_back({{"recipe", "iron"}});
         },
         "the account's forges at /0 written as an object where its record gives the shape "
         "{recipe:int,times:int,at:int}"},
        {"a member that the record's shape does not name",
         [](service::Account account) { service::recordToChange(account, service::kCodex)["colour"] = 1; },
         "the account's codex written with a member at /colour that its record's shape {tasks:{any},grades:{any}} "
         "does not name: write the members that it names (tasks, grades), or name the member in the record's shape"},
        {"an entry written whole with a member that its shape does not name",
         [](service::Account account) {
             service::listRecordToChange(account, service::kForges)
                 .push_back({{"recipe", 1}, {"times", 1}, {"at", 5}, {"colour", "red"}});
         },
         "the account's forges written with a member at /0/colour that its record's shape "
         "{recipe:int,times:int,at:int} does not name: write the members that it names (recipe, times, at)"},
        {"the record whole of another shape",
         [](service::Account account) { service::recordToChange(account, service::kWashes) = Json::array(); },
         "the account's washes written as a list where its record gives the shape {int}"},
        {"the record written whole by its accessor with a member that its shape does not name",
         [](service::Account account) {
             service::setRecord(account, service::kCodex, {{"tasks", Json::object()}, {"colour", 1}});
         },
         "the account's codex written with a member at /colour that its record's shape {tasks:{any},grades:{any}} "
         "does not name: write the members that it names (tasks, grades), or name the member in the record's shape"},
        {"the record written whole by its accessor in another shape",
         [](service::Account account) { service::setRecord(account, service::kWashes, Json::array()); },
         "the account's washes written as a list where its record gives the shape {int}: write a value of that shape "
         "there"},
        {"a value of the record's shape",
         [](service::Account account) {
             service::recordToChange(account, service::kWashes)["7"] = 2;
             service::listRecordToChange(account, service::kForges).push_back({{"recipe", 1}, {"times", 1}, {"at", 5}});
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changeAccount([](Json& kept) {
            kept.erase("washes");
            kept.erase("forges");
        });
        service.setHandler(path, [&](service::Call& call) {
            c.write(call.account());
            return service::Reply(service::accepted());
        });
        const Json before = account();
        const Answer written = send(Read::Describe);
        service.setHandler(path, {});
        if (c.words.empty()) {
            EXPECT_EQ(written.status, 200) << written.text;
            EXPECT_EQ(account().value("washes", Json()), (Json{{"7", 2}}));
            EXPECT_EQ(account().value("forges", Json()), Json::array({{{"recipe", 1}, {"times", 1}, {"at", 5}}}));
            continue;
        }
        EXPECT_EQ(written.status, 500);
        EXPECT_THAT(written.text, testing::HasSubstr(c.words));
        EXPECT_EQ(account(), before);
    }
}

}  // namespace

// The scene and the companion that a player puts in the showcase are kept and shown from then on, each the one that he
// chose and holds, where the choice answered 500 and was undone: neither had its record, so the call that wrote it was
// the service's fault.
TEST_F(RecordShapes, TheShowcasesSceneAndCompanionAreKeptAsChosen) {
    for (const auto& [add, field] :
         {std::pair{"/board/addboard", "board_id"}, {"/board/addboardman", "board_man_id"}}) {
        SCOPED_TRACE(field);
        const Answer shown = postPlayerForm("/board/get", {});
        ASSERT_EQ(shown.body.value("code", 0), 1) << shown.text;
        const int64_t chosen = shown.body["message"]["rs"].value(field, int64_t{0}) + 1;
        ASSERT_EQ(postPlayerForm(add, {{"id", std::to_string(chosen)}}).body.value("code", 0), 1);

        const Answer changed = postPlayerForm("/board/changeBoard", {{field, std::to_string(chosen)}});
        EXPECT_EQ(changed.status, 200) << changed.text;
        EXPECT_EQ(changed.body["message"]["rs"].value(field, int64_t{0}), chosen) << changed.text;
        EXPECT_EQ(postPlayerForm("/board/get", {}).body["message"]["rs"].value(field, int64_t{0}), chosen);
        EXPECT_EQ(account().value(field, int64_t{0}), chosen);
    }
}
