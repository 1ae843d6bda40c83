#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"

namespace {

using service::Json;
namespace fs = std::filesystem;

/// What a client may make the service keep: only what the game itself can send, or a bounded number of it.
class ClientData : public support::ServiceFixture {
protected:
    /// The service's data beside the accounts, and the files it keeps.
    Json document() {
        Json copy;
        service.withStore([&](service::Store& store) { copy = store.document(); });
        return copy;
    }
    size_t filesKept() const {
        const fs::path blobs = folder.path() / "service" / "blobs";
        return fs::exists(blobs) ? std::ranges::distance(fs::directory_iterator(blobs), fs::directory_iterator()) : 0;
    }
    Answer variable(const std::string& type, const std::string& number) {
        return postCodedForm("/updateGlobalVar", {}, {{"type", type}, {"var", number}, {"value", "7"}});
    }
    Answer inspectedSave(const std::string& slot) {
        return postCodedForm("/userGameDownload", {}, {{"index", slot}, {"content", "{}"}});
    }
    Answer towerFloor(const std::string& tower, const std::string& floor) {
        return postCodedForm("/setTowerWarEnd", {{"towerID", tower}, {"warID", floor}, {"win", "1"}, {"hids", "1"}});
    }
    Answer decisiveBattle(const std::string& battle) {
        return postCodedForm(
            "/setBossBattleWarEnd",
            {{"battleID", battle}, {"warID", "0"}, {"stage", "0"}, {"score", "10"}, {"resetTimes", "0"}});
    }
    /// The anti-addiction forms, which name the account themselves.
    Answer onlineReport(const std::string& name) {
        return post("/addiction_prevention/report_online", kqForm({{"account", name}, {"gamePackage", kPackage}}));
    }
    Answer payCheck(const std::string& name) {
        return post("/addiction_prevention/canPay",
                    kqForm({{"money", "6.000000"}, {"account", name}, {"package", kPackage}}));
    }
    static std::string kqForm(const Fields& fields) {
        const std::string text = formText(fields);
        return text + "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text);
    }
    struct Sent {
        const char* what;
        std::function<Answer()> send;
    };

    Answer dataState(int type) {
        return postPlayerForm("/updateuserdatastate", {{"type", std::to_string(type)}, {"value", "1"}});
    }
};

// Numbers and names that the game never sends are refused, or answered without a trace, so that no client can grow
// its account or the service's data by choosing new ones; what the game does send is kept as before.
TEST_F(ClientData, OnlyWhatTheGameCanSendIsKept) {
    const Sent refused[] = {
        {"a variable of no kind", [this] { return variable("3", "20001"); }},
        {"a variable below the band", [this] { return variable("2", "20000"); }},
        {"a variable above the band", [this] { return variable("1", "30000"); }},
        {"a save of no slot", [this] { return inspectedSave("101"); }},
        {"a save of a named slot", [this] { return inspectedSave("x/y"); }},
        {"a floor of no tower", [this] { return towerFloor("9", "101"); }},
        {"a floor that its tower lacks", [this] { return towerFloor("1", "999"); }},
        {"a decisive battle that is none", [this] { return decisiveBattle("2"); }},
    };
    const Sent silent[] = {
        {"online time of a made-up account", [this] { return onlineReport("someone-else"); }},
        {"a payment of a made-up account", [this] { return payCheck("someone-else"); }},
    };
    const Json accountBefore = account(), documentBefore = document();
    const size_t filesBefore = filesKept();
    for (const Sent& sent : refused) EXPECT_EQ(sent.send().status, service::kBadRequest) << sent.what;
    for (const Sent& sent : silent) {
        const Answer answer = sent.send();
        EXPECT_EQ(answer.body.value("code", 0), 1) << sent.what << ": " << answer.text;
    }
    EXPECT_EQ(account(), accountBefore);
    EXPECT_EQ(document(), documentBefore);
    EXPECT_EQ(filesKept(), filesBefore);

    const Sent kept[] = {
        {"a variable", [this] { return variable("2", "29999"); }},
        {"the automatic save", [this] { return inspectedSave("100"); }},
        {"a floor", [this] { return towerFloor("1", "101"); }},
        {"the decisive battle", [this] { return decisiveBattle("1"); }},
        {"online time", [this] { return onlineReport(kToken); }},
        {"a payment", [this] { return payCheck(kToken); }},
    };
    for (const Sent& sent : kept) EXPECT_EQ(sent.send().status, 200) << sent.what;
    const Json after = account();
    EXPECT_EQ(after["scriptVariables"].size(), 1u);
    EXPECT_EQ(after["towerFloors"]["1"], 101);
    EXPECT_EQ(after["decisiveScores"]["1"], 10);
    EXPECT_TRUE(document()["onlineTime"].contains(kToken));
    EXPECT_TRUE(document()["paySpent"].contains(kToken));
    EXPECT_EQ(filesKept(), filesBefore + 1);
}

// A floor won anew leaves its mall goods owed, in pieces, once: the same floor reported again pays in its answer alone,
// until a reset of the tower lets it be cleared anew.
TEST_F(ClientData, AFloorWonOwesItsGoodsOnceForEachClear) {
    const auto owed = [this] { return account().value("owedPieces", Json::object()).value("22", 0); };
    const auto owedSaid = [](const Answer& answer) { return answer.body["message"]["tower"].value("owed", false); };
    EXPECT_TRUE(owedSaid(towerFloor("1", "101")));
    EXPECT_EQ(owed(), 1);
    const Answer again = towerFloor("1", "101");
    EXPECT_EQ(again.body.value("status", -1), 0) << "reported again, refused: " << again.text;
    EXPECT_FALSE(again.body["message"].contains("tower")) << "and pays nothing";
    EXPECT_EQ(owed(), 1);
    ASSERT_EQ(postCodedForm("/resetTower", {{"towerID", "1"}}).status, 200);
    EXPECT_TRUE(owedSaid(towerFloor("1", "101")));
    EXPECT_EQ(owed(), 2);
}

// No part of the game reports a data state: an account keeps a few kinds, each replaced as it comes again.
TEST_F(ClientData, AnAccountKeepsAFewKindsOfDataState) {
    for (int type = 1; type <= 64; ++type) ASSERT_EQ(dataState(type).status, 200) << type;
    EXPECT_EQ(dataState(65).status, service::kBadRequest);
    EXPECT_EQ(dataState(64).status, 200);
    EXPECT_EQ(account()["dataState"].size(), 64u);
}

// The replay list is the whole of every player's uploads: an account's latest are in it, the oldest making room, with
// only what the game sends of each, and only for the games that the service serves.
TEST_F(ClientData, AnAccountsLatestReplaysAreListed) {
    constexpr const char* kOther = "token-of-another";
    changeAccount([](Json& account) { account = Json::object(); }, kOther);
    const auto upload = [&](int n, const std::string& token = kToken, const std::string& package = kPackage) {
        return postSigned("/uploadreplay",
                          {{"checkpoint", 3},
                           {"gamePackage", package},
                           {"mode", 0},
                           {"platform", "android"},
                           {"replayFile", fmt::format("QUJD{:04d}", n)},
                           {"replayVersion", 1002},
                           {"rounds", 4},
                           {"score", 9},
                           {"version", "1.0.0"},
                           {"padding", std::string(1000, 'x')}},
                          token);
    };
    const auto listed = [&] {
        return postSigned("/getreplaylist", {{"gamePackage", kPackage}, {"replayVersion", 1002}, {"sortType", 0}})
            .body["data"];
    };
    for (int n = 0; n <= 100; ++n) ASSERT_EQ(upload(n).body["status"], 0) << n;
    ASSERT_EQ(upload(0, kOther).body["status"], 0) << "the same bytes from another account";
    const Json list = listed();
    ASSERT_EQ(list.size(), 101u);
    EXPECT_EQ(filesKept(), 101u);
    EXPECT_FALSE(list[0].contains("padding"));
    EXPECT_EQ(list[0]["rounds"], 4);
    const auto file = [&](int n, const std::string& token = kToken) {
        return postSigned("/replayfile/" + service::md5(token + "/" + fmt::format("QUJD{:04d}", n)) + ".rpl", nullptr)
            .status;
    };
    EXPECT_EQ(file(0), service::kNotFound) << "the oldest made room";
    EXPECT_EQ(file(1), 200);
    EXPECT_EQ(file(0, kOther), 200);

    for (const char* package : {"com.example.other", ""})
        EXPECT_EQ(upload(200, kToken, package).status, service::kBadRequest) << package;
    EXPECT_EQ(listed().size(), 101u);
    EXPECT_EQ(filesKept(), 101u);
}

}  // namespace
