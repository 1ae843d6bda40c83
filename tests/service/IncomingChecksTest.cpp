#include <fmt/format.h>
#include <gmock/gmock.h>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "support/RowsForTests.h"

namespace {

using service::Json;

constexpr int64_t kMost = INT64_MAX;
constexpr int kSeal = 100001, kEmberSeal = 100002;

std::string nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

using IncomingChecks = support::ServiceFixture;

TEST_F(IncomingChecks, JsonThatNestsTooDeepIsRefusedAnywhereAndTheServiceAnswersOn) {
    for (const char* path : {"/getprofile", "/no/such/path", "/uploadachievement"}) {
        const Answer answer = post(path, nested(100'000), {}, "application/json");
        EXPECT_EQ(answer.status, service::kBadRequest) << path;
        EXPECT_THAT(answer.text, testing::HasSubstr("nests too deep"));
    }
    // The parser passes over a byte-order mark and blanks before the value, and so does the limit.
    const std::string deepest = R"({"a":)" + nested(100'000) + "}";
    for (const std::string& before : {std::string("\xEF\xBB\xBF"), std::string("\xEF\xBB\xBF \r\n\t")}) {
        const Answer answer = post("/getVer", before + deepest, {}, "application/json");
        EXPECT_EQ(answer.status, service::kBadRequest) << answer.text;
        EXPECT_TRUE(service::parseJson(before + deepest).is_discarded());
        EXPECT_TRUE(service::parseJson(before + "{\"a\":" + nested(service::kDeepestJson) + "}").is_discarded());
        EXPECT_EQ(service::parseJson(before + nested(service::kDeepestJson)).size(), 1u) << "the limit itself passes";
    }
    const std::string deepMember = R"({"emailID":1,"more":)" + nested(service::kDeepestJson) + "}";
    EXPECT_EQ(postSigned("/reademail", Json::parse(deepMember)).status, service::kBadRequest);
    EXPECT_TRUE(service::Request{.body = deepMember}.json().is_null());
    EXPECT_TRUE(service::Request{.body = R"({"a":")" + nested(100) + R"("})"}.json().is_object())
        << "brackets in a text are no nesting";

    // A form's field that the service reads as JSON has the same limit.
    const Answer tasks = postCodedForm("/updatetaskprogress", {{"taskInfoList", nested(100'000)}});
    EXPECT_EQ(tasks.status, service::kBadRequest);
    EXPECT_FALSE(account().contains("taskProgress"));
    EXPECT_EQ(postSigned("/getemaillist", Json::object()).status, 200);
}

TEST_F(IncomingChecks, ABodyLargerThanAnyRouteNeedsIsRefusedAndTheRecordStaysSmall) {
    const std::string huge(9 << 20, 'x');
    const Answer answer = post("/cloudsave/upload", "saveFile=" + huge);
    EXPECT_TRUE(answer.status == service::kTooLarge || answer.status == 0) << answer.status;
    EXPECT_TRUE(service.received("/cloudsave/upload").empty());

    // Bodies that pass are kept only up to a budget of bytes, the latest first.
    const std::string large(6 << 20, 'y');
    for (int body = 0; body < 10; ++body) post("/uploadreplay", fmt::format("n={}&replayFile={}", body, large));
    const std::vector<service::Request> kept = service.received("/uploadreplay");
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), 3u);
    EXPECT_EQ(kept.back().field("n"), "9");
    EXPECT_EQ(postSigned("/getemaillist", Json::object()).status, 200);
}

TEST_F(IncomingChecks, ABodyThatCannotBeReadIsRefusedAsBadInputAndTheServiceAnswersOn) {
    struct Unreadable {
        const char* what;
        std::string body;
        httplib::Headers headers;
        std::string type;
    };
    const Unreadable bodies[] = {
        {"a multipart form",
         "--X\r\nContent-Disposition: form-data; name=\"device\"\r\n\r\nabc\r\n--X--\r\n",
         {},
         "multipart/form-data; boundary=X"},
        {"a multipart form without its boundary", "--X\r\n\r\nabc", {}, "multipart/form-data; boundary="},
        {"a compressed body that is not",
         "\x01\x02 no deflate",
         {{"Content-Encoding", "deflate"}},
         "application/x-www-form-urlencoded"},
    };
    for (const Unreadable& unreadable : bodies) {
        const Answer answer = post("/getaccountid", unreadable.body, unreadable.headers, unreadable.type);
        EXPECT_EQ(answer.status, service::kBadRequest) << unreadable.what << ": " << answer.text;
        EXPECT_TRUE(answer.body.is_object() && !answer.body.value("message", "").empty()) << unreadable.what;
        EXPECT_EQ(post("/getaccountid", "device=after").status, 200) << unreadable.what;
    }
}

TEST_F(IncomingChecks, FieldsAreCheckedAsTheyArriveSoThatNoLaterCallFails) {
    // A decisive battle reported by no number is refused, and the history of the account still answers.
    const auto report = [&](const std::string& battle) {
        return postCodedForm(
            "/setBossBattleWarEnd",
            {{"battleID", battle}, {"warID", "0"}, {"stage", "0"}, {"score", "10"}, {"resetTimes", "0"}});
    };
    for (const std::string battle : {"abc", "1.5", "99999999999999999999", " 3", "1%00", "1%00abc"})
        EXPECT_EQ(report(battle).status, service::kBadRequest) << battle;
    EXPECT_EQ(report("1").status, 200);
    // And so is each of a list of them.
    const auto cleared = [&](const std::string& generals) {
        return postCodedForm("/setTowerWarEnd", {{"towerID", "1"}, {"warID", "101"}, {"win", "1"}, {"hids", generals}});
    };
    for (const std::string generals : {"3,99999999999999999999", "-", "3,--"})
        EXPECT_EQ(cleared(generals).status, service::kBadRequest) << generals;
    ASSERT_EQ(cleared("3,7").status, 200);
    EXPECT_EQ(account()["towerClears"]["1"]["101"], Json::array({3, 7}));
    // An account that some older service let keep such a key still reads.
    changeAccount([](Json& account) { account["decisiveScores"]["abc"] = 5; });
    const Answer history = postCodedForm("/getBossBattleHistoryScore", {});
    ASSERT_EQ(history.status, 200) << history.text;
    EXPECT_EQ(history.body["message"]["juezhan"]["historyScore"]["1"]["score"], 10);
    EXPECT_FALSE(history.body["message"]["juezhan"]["historyScore"].contains("abc"));

    // Broken UTF-8 arrives as the store writes it, so that what a handler keeps of it reads back the same.
    post("/plain", "name=%ff%fe&plain=Base64+/=");
    EXPECT_EQ(service.received("/plain").back().field("name"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(service.received("/plain").back().field("plain"), "Base64+/=");

    // Ids that name a map's key are numbers too.
    EXPECT_EQ(postCodedForm("/updateUserGKReward2024", {}, {{"gkid", "x"}}).status, service::kBadRequest);
    EXPECT_EQ(postCodedForm("/userStartGKInfo2024", {{"gkid", "1e3"}}).status, service::kBadRequest);
    EXPECT_FALSE(account().contains("stageWins"));
    EXPECT_FALSE(account().contains("stageStarts"));
}

TEST_F(IncomingChecks, ALetterWithoutItsIdIsNoLetterAndItsGoodsWaitForTheRightOne) {
    for (const char* path : {"/reademail", "/getemailgoods"})
        for (const Json& body : {Json::object(), Json{{"emailID", "1"}}, Json{{"emailID", Json::array()}}, Json()}) {
            const Answer answer = postSigned(path, body);
            EXPECT_EQ(answer.status, 200) << path << " " << body;
            EXPECT_EQ(answer.body.value("message", ""), "There is no such letter.") << path << " " << body;
        }
    const Answer collected = postSigned("/getemailgoods", {{"emailID", 1}});
    EXPECT_EQ(collected.body["goods"], Json::parse(R"([{"gold_id":21,"num":1}])"));
}

// The goods of a letter are counted by the service where the game's bag counts them itself, the special items but gold
// and the appearance above them, and owed to the game's receipts where the bag takes them through the mall's rows:
// gold, and the ids between the two, which are the mall's too.
TEST_F(IncomingChecks, ALettersGoodsAreCountedOrOwedAsTheBagTakesThem) {
    const struct {
        int goldId;
        bool counted;
    } goods[] = {{21, false},     {100000, false}, {100001, true}, {109999, true}, {110000, false},
                 {150000, false}, {200000, false}, {200001, true}, {430001, true}};
    Json letter = {{"emailID", 9}, {"status", 0}, {"received", false}, {"goods", Json::array()}};
    for (const auto& [goldId, counted] : goods) letter["goods"].push_back({{"gold_id", goldId}, {"num", 2}});
    changeAccount([&](Json& account) { account["mails"] = Json::array({letter}); });
    ASSERT_TRUE(postSigned("/getemailgoods", {{"emailID", 9}}).body.contains("goods"));
    const Json after = account();
    for (const auto& [goldId, counted] : goods) {
        const std::string id = std::to_string(goldId);
        EXPECT_EQ(after.value("specialGoods", Json::object()).value(id, 0), counted ? 2 : 0) << goldId;
        EXPECT_EQ(service::owedGoodsOf(after).value(id, 0), counted ? 0 : 2) << goldId;
    }
}

TEST_F(IncomingChecks, TheWheelsExchangeIsBoundedByItsRowAfterAFairOne) {
    changeAccount([](Json& account) { account["luckyDraw"]["1"] = {{"points", 100}}; });
    const auto exchange = [&](const std::string& count) {
        return post("/exchangeitem", playerForm({{"drawID", "1"}, {"itemID", "27"}, {"itemNum", count}}));
    };
    ASSERT_EQ(exchange("1").body["code"], 1);
    for (const std::string count : {"9223372036854775807", "4611686018427387904", "3", "-1", "0"})
        EXPECT_EQ(exchange(count).body["code"], -1) << count;
    const Json draw = account()["luckyDraw"]["1"];
    EXPECT_EQ(draw["points"], 80);
    EXPECT_EQ(draw["taken"]["27"], 1);
    EXPECT_EQ(exchange("2").body["code"], 1) << "what the row has left";
}

TEST_F(IncomingChecks, TheTreasureHuntsShopIsBoundedByItsRowAndEachProductIsChecked) {
    changeAccount([](Json& account) { account["specialGoods"] = {{std::to_string(kSeal), 10}}; });
    const auto exchange = [&](const std::string& id, const std::string& count) {
        return postCodedForm("/getMonthTaskActivityShopReward", {{"id", id}, {"num", count}});
    };
    ASSERT_EQ(exchange("1", "1").body["status"], 1);
    for (const std::string count : {"9223372036854775807", "4611686018427387904", "3", "-1"}) {
        const Answer answer = exchange("1", count);
        EXPECT_NE(answer.body.value("status", 0), 1) << count;
        EXPECT_LT(answer.status, 500) << count;
    }
    Json goods = account()["specialGoods"];
    EXPECT_EQ(goods[std::to_string(kSeal)], 8);
    EXPECT_EQ(goods[std::to_string(kEmberSeal)], 1);
    EXPECT_EQ(account()["hunt"]["shop"]["1"], 1);
    EXPECT_EQ(exchange("1", "2").body["status"], 1) << "what the row has left";
}

TEST(Costs, AProductBeyond64BitsOrBelowZeroIsRefused) {
    EXPECT_EQ(service::costOf(3, 7), 21);
    EXPECT_EQ(service::costOf(0, kMost), 0);
    for (const auto& [count, price] :
         {std::pair{kMost, int64_t{2}}, {int64_t{1} << 32, int64_t{1} << 31}, {-1, 5}, {5, -1}})
        EXPECT_THROW(service::costOf(count, price), service::Refusal) << count << " at " << price;
}

TEST(Members, AWholeNumberIsReadOnlyWhereItsKindHoldsIt) {
    const auto read = [](const char* text) { return service::memberOf(Json::parse(text), "n", int64_t{-1}); };
    EXPECT_EQ(read(R"({"n":7})"), 7);
    EXPECT_EQ(read(R"({"n":-9223372036854775808})"), INT64_MIN);
    EXPECT_EQ(read(R"({"n":9223372036854775807})"), INT64_MAX);
    EXPECT_EQ(read(R"({"n":3.0})"), 3) << "a whole float";
    EXPECT_EQ(read(R"({})"), -1);
    for (const char* beyond : {R"({"n":18446744073709551615})", R"({"n":9223372036854775808})", R"({"n":1e300})",
                               R"({"n":-1e19})", R"({"n":2.5})", R"({"n":"7"})", R"({"n":[7]})"})
        EXPECT_THROW(read(beyond), service::BadInput) << beyond;
    EXPECT_THROW(service::memberOf(Json{{"n", int64_t{1} << 40}}, "n", 0), service::BadInput) << "beyond an int";
    EXPECT_THROW(service::memberOf(Json{{"n", -1}}, "n", uint64_t{0}), service::BadInput);
    EXPECT_EQ(service::memberOf(Json{{"n", UINT64_MAX}}, "n", uint64_t{0}), UINT64_MAX);
}

// The share service's claim names the device by its account id, which the player's profile shows to anyone, and
// proves the account by the token of its login, a visitor's or a phone's alike. A stranger who knows the account id
// and not the login is refused, and takes nothing of the account's: its own login then claims the bonus, once. A
// claim under an account id that the service never gave out is refused whatever login it carries.
TEST_F(IncomingChecks, TheShareBonusGoesOnlyToTheLoginOfItsAccountOnce) {
    const auto claim = [&](const std::string& id, const std::string& token) {
        Json body{{"id", "welcome"}, {"api_version", 1}};
        if (!token.empty()) body["gameToken"] = token;
        return post("/lqactivity", body.dump(), {{"token", id}}, "application/json");
    };
    const auto claimed = [&](const std::string& id, const std::string& token) {
        const Json body = post("/getmyactivity", Json{{"api_version", 1}, {"gameToken", token}}.dump(), {{"token", id}},
                               "application/json")
                              .body;
        for (const Json& activity : body.value("results", Json::array()))
            if (activity.value("id", "") == "welcome") return activity.value("lingqu", false);
        ADD_FAILURE() << "no activity welcome: " << body;
        return false;
    };
    service.withStore([](service::Store& store) {
        store.entry("accountIds", "older-device") = "100002";
        store.entry("accountIds", "oldest-device") = "100004";
        store.entry("activityClaims", "100004") = {{"welcome", true}};
    });
    for (const std::string id : {"", "LCmade-up-device", "100001"}) {
        const Answer answer = claim(id, kToken);
        EXPECT_EQ(answer.status, service::kForbidden) << id;
        EXPECT_FALSE(answer.body.contains("bouns"));
    }
    const std::string given = post("/getaccountid", "device=of-the-test").body.value("qvid", "");
    ASSERT_FALSE(given.empty());
    for (const std::string stranger : {"", "token-never-given", "00112233445566778899aabbccddeeff"}) {
        const Answer answer = claim(given, stranger);
        EXPECT_EQ(answer.status, service::kForbidden) << stranger;
        EXPECT_THAT(answer.text, testing::HasSubstr("unknown token"));
        EXPECT_FALSE(answer.body.contains("bouns"));
    }
    EXPECT_FALSE(claimed(given, kToken)) << "nothing of the account's taken";
    EXPECT_EQ(claim(given, kToken).body["bouns"].size(), 2u);
    EXPECT_TRUE(claim(given, kToken).body["bouns"].empty()) << "once";
    EXPECT_TRUE(claimed(given, kToken));

    // A phone's login proves its account as a visitor's does.
    service.withStore([](service::Store& store) { store.document()["checkedPhones"]["13800000001"] = true; });
    const std::string login = "qvid=" + given + "&gamePackage=" + std::string(kPackage) + "&phone=13800000001";
    const std::string phone =
        post("/Login2017", login + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + login))
            .body.value("token", "");
    ASSERT_FALSE(phone.empty());
    EXPECT_FALSE(claimed(given, phone));
    EXPECT_EQ(claim(given, phone).body["bouns"].size(), 2u);
    EXPECT_TRUE(claim(given, phone).body["bouns"].empty()) << "once";

    // An id that an older service gave out before it kept each with its device is still one that it gave out, and
    // a bonus that an older service gave under the account id alone stays given.
    EXPECT_EQ(claim("100002", phone).body["bouns"].size(), 0u) << "the phone's account has had it";
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).addAccount("token-of-an-older", {{"createTime", 1}});
    });
    EXPECT_EQ(claim("100002", "token-of-an-older").body["bouns"].size(), 2u);
    EXPECT_TRUE(claimed("100004", "token-of-an-older"));
    EXPECT_TRUE(claim("100004", "token-of-an-older").body["bouns"].empty());
    EXPECT_EQ(claim("100003", "token-of-an-older").status, service::kForbidden);
}

}  // namespace

namespace {

TEST_F(IncomingChecks, AnIdThatNamesWhatTheServiceKeepsIsRefusedWhenLongerThanAnyDevicesOrNumber) {
    // Each would be kept whole, as a key, at no cost to whoever sent it.
    const auto keptBytes = [&] {
        size_t size = 0;
        service.withStore([&](service::Store& store) {
            size = service::toText(service::RowsForTests(store).allAccounts()).size() +
                   service::toText(store.document()).size();
        });
        return size;
    };
    const auto visitor = [&](const std::string& number) {
        const std::string text = "qvid=1&visitorphone=" + number;
        return post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text));
    };
    const std::function<Answer(const std::string&)> keepers[] = {
        [&](const std::string& id) { return post("/getaccountid", "device=" + id); },
        [&](const std::string& id) {
            return post("/checkLoginDevice", playerForm({{"deviceID", id}}));
        },
        visitor,
    };
    for (const auto& keep : keepers) {
        const size_t before = keptBytes();
        const Answer refused = keep(std::string(100'000, '7'));
        EXPECT_EQ(refused.status, service::kBadRequest) << refused.text.substr(0, 200);
        EXPECT_EQ(keptBytes(), before);
        EXPECT_EQ(keep(std::string(service::kLongestKey, '7')).status, 200);
    }
}

TEST_F(IncomingChecks, ACallThatThrowsHalfwayKeepsNothingOfWhatItChangedWhateverItThrows) {
    changeAccount([](Json& account) { account = {{"gold", 5}}; });
    const std::pair<int, std::function<void()>> throws[] = {
        {400, [] { throw service::Refusal(400, "refused"); }},   {400, [] { throw service::BadInput("bad field"); }},
        {500, [] { (void)Json::object().at("missing"); }},       {500, [] { (void)Json("text").get<int>(); }},
        {500, [] { (void)std::stoll("99999999999999999999"); }}, {500, [] { throw std::runtime_error("fault"); }},
    };
    for (const auto& [status, fault] : throws) {
        service.setHandler("/halfway", [&fault](service::Call& call) -> service::Reply {
            // The account read as a route reads it, then its row written by hand through the tests' door, which
            // alone reaches it so.
            (void)call.account();
            Json& account = *service::RowsForTests(call.store).account(call.token());
            account["gold"] = 1'000'000;
            account["newMember"] = 1;
            call.store.entry("halfway", "written") = true;
            call.store.order(kToken, "halfway-order") = {{"paid", true}};
            EXPECT_TRUE(call.store.putBlobAtCommit("halfway-file", "bytes", ""));
            fault();
            return Json::object();
        });
        const Answer answer = post("/halfway", "gameToken=" + std::string(kToken));
        EXPECT_EQ(answer.status, status) << answer.text;
        EXPECT_FALSE(answer.body.value("message", "").empty()) << answer.text;
    }
    service.setHandler("/halfway", {});
    EXPECT_EQ(account(), (Json{{"gold", 5}}));
    // Neither what the service holds nor what it wrote.
    service.withStore([](service::Store& store) {
        EXPECT_TRUE(store.peek("halfway").is_null());
        EXPECT_FALSE(store.findOrder(kToken, "halfway-order"));
        EXPECT_FALSE(store.blob("halfway-file"));
    });
    // Nor what its rows keep, which the next service on the folder reads.
    service::Database written(folder.path() / "service" / "service.db");
    std::vector<std::string> rows;
    const auto collect = [&](const service::Database::Row& row) { rows.push_back(row[0]); };
    ASSERT_TRUE(written.run("SELECT data FROM accounts WHERE token = ?", {kToken}, collect));
    ASSERT_TRUE(written.run("SELECT name FROM sections WHERE name = 'halfway'", {}, collect));
    ASSERT_TRUE(written.run("SELECT key FROM members WHERE section = 'halfway'", {}, collect));
    EXPECT_THAT(rows, testing::ElementsAre(R"({"gold":5})"));
}

TEST_F(IncomingChecks, AFaultOfTheServicesOwnDataIs500WhileARequestsOwnBadFieldStays400) {
    // A member of the wrong kind in what the request sent is the request's fault.
    const std::pair<const char*, Json> badFields[] = {
        {"/checkUserPopGiftCount", {{"gift_id", "the second"}}},
        {"/updateUserPopGiftBuyLog", {{"_id", 7}, {"status", 0}}},
        {"/getprofile", {{"gamePlayerID", "someone"}}},
    };
    for (const auto& [path, body] : badFields) {
        const Answer answer = postSigned(path, body);
        EXPECT_EQ(answer.status, 400) << path << ": " << answer.text;
    }
    const Json before = account();

    // The same kind of error in the account's own rows is the service's, with its reason.
    changeAccount([](Json& account) { account["worldBossFights"] = "damaged"; });
    const Answer broken = postCodedForm("/getMwWorldBoss", {});
    EXPECT_EQ(broken.status, 500) << broken.text;
    EXPECT_FALSE(broken.body.value("message", "").empty()) << broken.text;
    EXPECT_EQ(account()["worldBossFights"], "damaged") << "the refusal keeps nothing";
}

}  // namespace

namespace {

// What a call adds to the account stays within a bound that what the game reads back allows.
TEST_F(IncomingChecks, WhatACallAddsToTheAccountStaysBounded) {
    // Only the game's own achievements count: the sample has seven, from 1.
    ASSERT_EQ(post("/uploadachievement", playerForm({{"achievements", R"({"1":5,"999999":6,"abc":7})"}})).status, 200);
    EXPECT_EQ(account()["achievements"], (Json{{"1", 5}}));

    // The wheel's log keeps the latest hundred draws.
    changeAccount([](Json& account) { account["gold"] = 1'000'000; });
    for (int ten = 0; ten < 12; ++ten) {
        now += 1;
        ASSERT_EQ(post("/userDrawTen", playerForm({{"drawID", "1"}})).body.value("code", 0), 1);
    }
    const Json log = post("/getuserdrawlog", playerForm({{"drawID", "1"}})).body["logList"];
    ASSERT_EQ(log.size(), 100u);
    EXPECT_EQ(log.back().value("drawDate", int64_t{0}), now) << "the latest stay";
    EXPECT_EQ(log.front().value("drawDate", int64_t{0}), now - 9) << "the oldest go";
    // Asking after the log of a wheel that was never spun keeps nothing.
    EXPECT_TRUE(post("/getuserdrawlog", playerForm({{"drawID", "12345"}})).body["logList"].empty());
    EXPECT_FALSE(account()["luckyDraw"].contains("12345"));

    // The record of forges keeps the latest 64.
    const Json forge = {{"hecheng", 1},
                        {"hechengcount", 1},
                        {"material", {{{"goodid", 1}, {"goodcount", 1}}, {{"goodid", 36}, {"goodcount", 2}}}}};
    for (int made = 0; made < 70; ++made) ASSERT_EQ(postSigned("/savecomposeinfo", forge).body.value("status", 1), 0);
    EXPECT_EQ(account()["forges"].size(), 64u);
}

}  // namespace

namespace {

/// A form of the fixture's account that begins with "qvid", as the ledger's and the orders' are made.
std::string buyerForm(const std::string& fields) {
    const std::string text = "qvid=1&gameToken=token-of-the-test" + fields;
    return "playerToken=verify&" + text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text);
}

}  // namespace

// What one request names is bounded by what the game sends, so that no call costs more than the game's: the open
// orders that the service keeps, and the tasks of the daily tasks' table.
TEST_F(IncomingChecks, WhatOneRequestMayNameIsBoundedByWhatTheGameSends) {
    const std::string payId = post("/createpay", buyerForm("&paymoney=600&paytype=qdpay")).body.value("payid", "");
    ASSERT_FALSE(payId.empty());
    const auto ended = [&](const std::vector<std::string>& named) {
        Json records = Json::array();
        for (const std::string& id : named) records.push_back({{"payid", id}, {"buyid", 1001}});
        return post("/getpaybyid", buyerForm("&payids=" + records.dump()));
    };
    std::vector<std::string> named(63, "T1n1");
    named.push_back(payId);
    EXPECT_EQ(ended(named).body.value("list", Json()), (Json{{{"payid", payId}, {"paid", false}}})) << "the 64th";
    named.insert(named.begin(), "T1n2");
    EXPECT_EQ(ended(named).body.value("list", Json()), Json::array()) << "the 65th waits for the next call";
    EXPECT_EQ(ended(std::vector<std::string>(2000, payId)).status, service::kBadRequest);

    // A task is kept once, only of the table and with the goods of its conditions; a check reads the same.
    const Json sent = Json::parse(R"([
        {"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 4}, {"cid": 99, "num": 9}]},
        {"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 7}]},
        {"actID": 1, "taskID": 999, "tpList": [{"cid": 21, "num": 9}]},
        {"actID": 2, "taskID": 101, "tpList": [{"cid": -1, "num": 9}]},
        {"actID": 1, "taskID": 101, "tpList": [{"cid": -1, "num": 1}]}])");
    ASSERT_EQ(postCodedForm("/updatetaskprogress", {{"taskInfoList", sent.dump()}}).status, 200);
    EXPECT_EQ(account()["taskProgress"], Json::parse(R"([
        {"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 4}]},
        {"actID": 1, "taskID": 101, "tpList": [{"cid": -1, "num": 1}]}])"));
    struct Check {
        const char* list;
        bool passes;
    };
    for (const Check& check : {
             Check{R"([{"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 4}]}])", true},
             Check{R"([{"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 3}]}])", false},
             Check{R"([{"actID": 1, "taskID": 101, "tpList": [{"cid": -1, "num": 0}]}])", false},
             Check{R"([{"actID": 1, "taskID": 101, "tpList": [{"cid": -1, "num": 2}]},
                       {"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 5}]}])",
                   true},
             Check{R"([{"actID": 1, "taskID": 999, "tpList": [{"cid": 21, "num": 0}]}])", true},
         }) {
        const Answer answer = post("/checktaskprogress", playerForm({{"taskInfoList", check.list}}));
        EXPECT_EQ(answer.body.value("isPass", !check.passes), check.passes) << check.list << answer.text;
    }
    Json many = Json::array();
    while (many.dump().size() <= 64 << 10) many.push_back(sent[0]);
    EXPECT_EQ(postCodedForm("/updatetaskprogress", {{"taskInfoList", many.dump()}}).status, service::kBadRequest);
    EXPECT_EQ(post("/checktaskprogress", playerForm({{"taskInfoList", many.dump()}})).status, service::kBadRequest);
    EXPECT_EQ(account()["taskProgress"].size(), 2u);
}

namespace {

/// A list of `entry`, repeated until its text is longer than `bytes`.
std::string listPast(size_t bytes, const std::string& entry, const char* open = "[", const char* close = "]") {
    std::string list = open + entry;
    while (list.size() <= bytes) list += "," + entry;
    return list + close;
}

}  // namespace

// A list that a route keeps, or checks entry by entry, is as long as the game's at most: a longer one, of a form or of
// a JSON body, is refused before the service takes it up, and the account keeps what it had. So is a request of more
// fields than any game sends.
TEST_F(IncomingChecks, AListLongerThanAnyGamesIsRefusedAndNothingOfItIsKept) {
    struct Route {
        const char* name;
        std::function<Answer(const std::string& list)> send;
        std::string entry, open, close;
    };
    const std::vector<Route> routes{
        {"offers shown", [&](const std::string& list) { return post("/Upload", buyerForm("&info=" + list)); }, "7",
         R"({"eggs_list":[)", "]}"},
        {"a floor's generals",
         [&](const std::string& list) {
             return postCodedForm("/setTowerWarEnd",
                                  {{"towerID", "1"}, {"warID", "101"}, {"win", "1"}, {"hids", list}});
         },
         "3", "", ""},
        {"achievements",
         [&](const std::string& list) {
             return postPlayerForm("/uploadachievement", {{"achievements", list}});
         },
         R"("1":1)", "{", "}"},
        {"offers popped up",
         [&](const std::string& list) {
             return post("/uploadUserPopGiftPopLog", R"({"user_pop_gift_list":)" + list + "}",
                         {{"token", kToken},
                          {"signature",
                           signatureOf("/uploadUserPopGiftPopLog", kToken, R"({"user_pop_gift_list":)" + list + "}")}},
                         "application/json");
         },
         R"({"gift_id":1})", "[", "]"},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_EQ(route.send(route.open + route.entry + route.close).status, 200);
        const Json before = account();
        const std::string longest =
            listPast(service::kLongestList + 1, route.entry, route.open.c_str(), route.close.c_str());
        EXPECT_EQ(route.send(longest).status, service::kBadRequest);
        EXPECT_EQ(account(), before);
        EXPECT_EQ(route.send(listPast(1000, route.entry, route.open.c_str(), route.close.c_str())).status, 200);
    }

    // The document of an older save is kept whole, as a file, and a full camp's is longer; only that route takes one.
    const std::string document = listPast(service::kLongestList + 1, R"({"good_id":1})", R"({"goods":[)", "]}");
    EXPECT_EQ(postCodedForm("/userGameDownload", {}, {{"index", "3"}, {"content", document}}).status, 200);
    EXPECT_EQ(account()["inspectedSaves"].size(), 1u);
    EXPECT_EQ(postSigned("/getprofile", Json{{"content", Json::parse(document)}}).status, service::kBadRequest);

    Json many = Json::object();
    for (size_t field = 0; field <= service::kMostFields; ++field) many[fmt::format("f{}", field)] = field;
    EXPECT_EQ(postSigned("/getprofile", many).status, service::kBadRequest);
    EXPECT_EQ(postSigned("/getprofile", Json::object()).status, 200);
}
