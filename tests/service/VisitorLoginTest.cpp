#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"

namespace {

using service::Json;

class VisitorLogin : public support::ServiceFixture {
protected:
    /// As the game sends it: the code covers the form from "qvid" on, the device's account id, or "LC" and the
    /// device's own id before it has one.
    Json logIn(const std::string& number, const std::string& qvid = "1", const std::string& loginTry = {}) {
        std::string text =
            "qvid=" + qvid + "&gamePackage=" + std::string(kPackage) + "&phone=" + number + "&visitorphone=" + number;
        if (!loginTry.empty()) text += "&loginTry=" + loginTry;
        return post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text)).body;
    }
    static bool refused(const Json& reply, const std::string& words) {
        return reply.value("code", 0) == -1 && !reply.contains("token") &&
               reply.value("message", "").find(words) != std::string::npos;
    }
    /// What follows is sent from that address of loopback, as another program of this machine sends.
    void sendFrom(const std::string& address) {
        client = std::make_unique<httplib::Client>(service.address());
        support::waitForEveryAnswer(*client);
        client->set_interface(address);
    }
    size_t accounts() { return accountsOf(service); }
    static size_t accountsOf(service::Service& on) {
        size_t count = 0;
        on.withStore([&](service::Store& store) { count = store.accountCount(); });
        return count;
    }
};

// A new visitor's number reads as a mobile number, eleven digits with "199" in front, and none is given twice; a
// number that the device sends back, of that length or of the longer kind that earlier services gave out, finds its
// account again.
TEST_F(VisitorLogin, ANewNumberHasElevenDigitsAndAnyNumberGivenOutStaysTheAccounts) {
    std::map<std::string, std::string> numbers;  // and the device that each was made on
    for (int visitor = 0; visitor < 20; ++visitor) {
        const std::string device = "LCvisitor-" + std::to_string(visitor);
        const Json reply = logIn("", device);
        ASSERT_EQ(reply.value("code", 0), 1) << reply;
        const std::string number = reply.value("visitorphone", "");
        EXPECT_THAT(number, testing::MatchesRegex("199[0-9]{8}"));
        numbers.emplace(number, device);
    }
    EXPECT_EQ(numbers.size(), 20u);

    const auto& [newer, device] = *numbers.begin();
    const std::string older = "1994817203365109274", olderToken = "token-of-an-older";
    const std::string token = logIn(newer, device).value("token", "");
    service.withStore([&](service::Store& store) {
        store.document()["visitors"][older] = olderToken;
        service::RowsForTests(store).accounts()[olderToken] = {{"createTime", 1}};
    });
    for (const auto& [number, wanted] : {std::pair{newer, token}, std::pair{older, olderToken}}) {
        const Json again = logIn(number, device);
        EXPECT_EQ(again.value("token", ""), wanted) << number;
        EXPECT_EQ(again.value("visitorphone", ""), number);
    }
}

// A visitor's account is the device's that it was made on, from the login that made it: the device comes back to it
// by its number whether it names itself by its own id or by the account id that it was given since, and another
// device with the number is refused. A login that names no device makes no account and opens none. An account made
// before its device was kept is the first device's that comes back to it, and no number alone opens it meanwhile.
TEST_F(VisitorLogin, ANumberLeadsOnlyTheDeviceThatHoldsItToItsAccount) {
    const size_t before = accounts();
    EXPECT_TRUE(refused(logIn("", ""), "names no device"));
    EXPECT_EQ(accounts(), before);

    const Json made = logIn("", "LCdevice-a");
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const std::string accountId = post("/getaccountid?device=device-a", "").body.value("qvid", "");
    ASSERT_FALSE(accountId.empty());
    for (const std::string& qvid : {std::string("LCdevice-a"), accountId})
        EXPECT_EQ(logIn(number, qvid).value("token", ""), token) << qvid;
    const std::string otherId = post("/getaccountid?device=device-b", "").body.value("qvid", "");
    for (const std::string& qvid : {std::string("LCdevice-b"), otherId, std::string("1")})
        EXPECT_TRUE(refused(logIn(number, qvid), "another device")) << qvid;
    EXPECT_TRUE(refused(logIn(number, ""), "names no device"));

    service.withStore([&](service::Store& store) {
        store.entry("visitors", "19900000077") = "token-of-an-older";
        service::RowsForTests(store).addAccount("token-of-an-older", {{"createTime", 1}});
    });
    EXPECT_TRUE(refused(logIn("19900000077", ""), "names no device"));
    EXPECT_EQ(logIn("19900000077", "LCdevice-c").value("token", ""), "token-of-an-older");
    EXPECT_TRUE(refused(logIn("19900000077", "LCdevice-d"), "another device"));
    EXPECT_EQ(logIn("19900000077", "LCdevice-c").value("token", ""), "token-of-an-older");
}

// A login with no number that the game sends again, as no answer came to it, names the same try: it comes into the
// account that the try made, whether the device names itself by its own id or by the account id given it since, and
// makes no other. The try leads only its own device: another that sends it gets an account of its own. A device that
// sends no try, or a new one, as one that lost its number, gets a new account; so does a try older than the service
// remembers.
TEST_F(VisitorLogin, ALoginTriedAgainComesIntoTheAccountThatItMadeOnItsOwnDevice) {
    constexpr const char* kTry = "00112233445566778899aabbccddeeff";
    const Json made = logIn("", "LCdevice-a", kTry);
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const size_t before = accounts();
    const std::string accountId = post("/getaccountid?device=device-a", "").body.value("qvid", "");
    ASSERT_FALSE(accountId.empty());
    for (const std::string& qvid : {std::string("LCdevice-a"), accountId}) {
        const Json again = logIn("", qvid, kTry);
        EXPECT_EQ(again.value("token", ""), token) << qvid << ": " << again;
        EXPECT_EQ(again.value("visitorphone", ""), number) << qvid;
    }
    EXPECT_EQ(accounts(), before) << "accounts made by the try sent again";

    const std::set<std::string> others = {
        logIn("", "LCdevice-b", kTry).value("token", ""),
        logIn("", "LCdevice-a").value("token", ""),
        logIn("", "LCdevice-a", "ffeeddccbbaa99887766554433221100").value("token", ""),
    };
    EXPECT_EQ(others.size(), 3u);
    EXPECT_FALSE(others.contains(token));
    EXPECT_FALSE(others.contains(""));
    const std::string ofDeviceB = logIn("", "LCdevice-b", kTry).value("token", "");
    EXPECT_TRUE(others.contains(ofDeviceB)) << "the other device's own try, sent again";
    service.withStore([&](service::Store& store) {
        const Json* ofB = service::RowsForTests(store).peekAccount(ofDeviceB);
        ASSERT_TRUE(ofB);
        EXPECT_EQ(ofB->value("visitorDevice", ""), "device-b");
    });
    EXPECT_EQ(accounts(), before + 3);

    constexpr int64_t kMonth = int64_t{31} * 24 * 60 * 60;
    constexpr const char* kOldTry = "0123456789abcdef0123456789abcdef";
    const std::string old = logIn("", "LCdevice-c", kOldTry).value("token", "");
    ASSERT_FALSE(old.empty());
    now += kMonth;
    const std::string later = logIn("", "LCdevice-c", kOldTry).value("token", "");
    EXPECT_FALSE(later.empty());
    EXPECT_NE(later, old) << "a try of a month ago";
}

// The yes of a login that proves the try that made the account, with its number or without, names the device that the
// account was made on, so that a device whose files came to name another's id opens its own store again: also past the
// month that the service remembers the try, by the account's own. No login with the number alone, with the account id
// that the profile shows and another try, or into an account that one who named the device made from elsewhere, whose
// try he knows, is told it; and the service's log never names it.
TEST_F(VisitorLogin, TheDevicesIdComesBackOnlyToALoginThatProvesTheTryOfItsAccount) {
    constexpr const char* kTry = "00112233445566778899aabbccddeeff";
    constexpr const char* kDevice = "0a1b2c3d4e5f6a7b";
    testing::internal::CaptureStderr();
    const std::string accountId = post(fmt::format("/getaccountid?device={}", kDevice), "").body.value("qvid", "");
    const Json made = logIn("", accountId, kTry);
    const std::string number = made.value("visitorphone", "");
    ASSERT_FALSE(number.empty()) << made;
    EXPECT_FALSE(made.contains("visitorDevice")) << "the login that made it";
    EXPECT_EQ(logIn("", accountId, kTry).value("visitorDevice", ""), kDevice);
    EXPECT_EQ(logIn(number, accountId, kTry).value("visitorDevice", ""), kDevice);
    now += int64_t{31} * 24 * 60 * 60;
    EXPECT_EQ(logIn(number, accountId, kTry).value("visitorDevice", ""), kDevice) << "a try of a month ago";
    for (const Json& reply : {logIn(number, accountId), logIn(number, accountId, "ffeeddccbbaa99887766554433221100"),
                              logIn(number, std::string("LC") + kDevice)}) {
        EXPECT_EQ(reply.value("token", ""), made.value("token", "")) << reply;
        EXPECT_FALSE(reply.contains("visitorDevice")) << reply;
    }

    sendFrom("127.0.0.2");
    constexpr const char* kStrangersTry = "0123456789abcdef0123456789abcdef";
    const Json strangers = logIn("", accountId, kStrangersTry);
    ASSERT_TRUE(strangers.contains("token")) << strangers;
    for (const Json& reply :
         {logIn("", accountId, kStrangersTry), logIn(strangers.value("visitorphone", ""), accountId, kStrangersTry)}) {
        EXPECT_TRUE(reply.contains("token")) << reply;
        EXPECT_FALSE(reply.contains("visitorDevice")) << reply;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(kDevice), std::string::npos) << "the device's id, logged";
}

// The number with the try that made its account proves the account whatever id the device names itself by, as only
// the device that it was made on keeps that try: a device whose files of its id were lost or came to name another's
// comes in and is told its own id, and the devices' records keep the account its device's. The number with another
// try, or an account that a stranger made from elsewhere, stays refused to another device. Where the device's try
// made another account of it than the one that its number names, the try leads it to its own account.
TEST_F(VisitorLogin, TheTryThatMadeTheAccountProvesItFromAnyIdAndOutweighsAnotherNumber) {
    constexpr const char* kTry = "00112233445566778899aabbccddeeff";
    const Json made = logIn("", "LCdevice-a", kTry);
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const Json others = logIn("", "LCdevice-b", "ffeeddccbbaa99887766554433221100");
    ASSERT_TRUE(others.contains("token")) << others;
    const size_t before = accounts();

    for (const std::string& qvid : {std::string("LCdevice-b"), std::string("LCdevice-new")}) {
        const Json again = logIn(number, qvid, kTry);
        EXPECT_EQ(again.value("token", ""), token) << qvid << ": " << again;
        EXPECT_EQ(again.value("visitorDevice", ""), "device-a") << qvid;
    }
    EXPECT_TRUE(refused(logIn(number, "LCdevice-b", "0123456789abcdef0123456789abcdef"), "another device"));
    EXPECT_TRUE(refused(logIn(number, "LCdevice-b"), "another device"));
    service.withStore([&](service::Store& store) {
        EXPECT_EQ(store.peekEntry("visitorDeviceAccounts", "device-b"), others.value("token", ""));
        EXPECT_TRUE(store.peekEntry("visitorDeviceAccounts", "device-new").is_null());
        EXPECT_EQ(service::RowsForTests(store).peekAccount(token)->value("visitorDevice", ""), "device-a");
    });

    // The number of device b's account, with device a's own try: device a's account.
    const Json outweighed = logIn(others.value("visitorphone", ""), "LCdevice-a", kTry);
    EXPECT_EQ(outweighed.value("token", ""), token) << outweighed;
    EXPECT_EQ(outweighed.value("visitorphone", ""), number);
    EXPECT_EQ(accounts(), before) << "accounts made";

    const std::string accountId = post("/getaccountid?device=device-c", "").body.value("qvid", "");
    ASSERT_TRUE(logIn("", "LCdevice-c").contains("token"));
    const std::string idOfA = post("/getaccountid?device=device-a", "").body.value("qvid", "");
    EXPECT_EQ(logIn(number, idOfA, kTry).value("visitorDevice", ""), "device-a") << "from the holder's address";
    EXPECT_FALSE(logIn(number, idOfA, kTry).contains("accountId")) << "the device's own";
    EXPECT_EQ(logIn(number, "LCdevice-b", kTry).value("accountId", ""), idOfA) << "the account's device's";
    sendFrom("127.0.0.2");
    EXPECT_FALSE(logIn(number, idOfA, kTry).contains("visitorDevice"))
        << "one who names the device by its account id from elsewhere";
    constexpr const char* kStrangersTry = "0123456789abcdef0123456789abcdef";
    const Json strangers = logIn("", accountId, kStrangersTry);
    ASSERT_TRUE(strangers.contains("token")) << strangers;
    EXPECT_TRUE(refused(logIn(strangers.value("visitorphone", ""), "LCdevice-d", kStrangersTry), "another device"))
        << "an account made from elsewhere, whose try a stranger knows";
}

// One who knows a device's account id, as its profile shows it, sends logins with no number that name the device, each
// with a try of his own, twice as many as the device may make accounts at once: none pushes out the try of the device's
// own start whose answer was lost, which still comes into the account that it made for the month that a try is kept.
// The service keeps as many tries of the device as it may make accounts at once.
TEST_F(VisitorLogin, AStrangerWhoNamesTheDeviceCannotPushOutTheTryOfItsOwnLostAnswer) {
    const int allowance = service::LoginLimits().newAccountsPerDevice.burst;
    constexpr const char* kTry = "00112233445566778899aabbccddeeff";
    const std::string accountId = post("/getaccountid?device=device-a", "").body.value("qvid", "");
    const Json made = logIn("", accountId, kTry);
    const std::string token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const auto kept = [&] {
        Json tries;
        service.withStore([&](service::Store& store) { tries = store.peekEntry("visitorLoginTries", "device-a"); });
        return tries;
    };
    for (int stranger = 0; stranger < 2 * allowance; ++stranger) {
        now += service::LoginLimits().newAccountsPerDevice.refillSeconds;
        const Json pushed = logIn("", accountId, fmt::format("{:032x}", stranger + 1));
        EXPECT_NE(pushed.value("token", token), token) << pushed;
    }
    ASSERT_TRUE(kept().is_array()) << kept();
    EXPECT_EQ(kept().size(), size_t(allowance));
    EXPECT_EQ(kept()[0].value("try", ""), kTry) << kept();
    for (const std::string& qvid : {accountId, std::string("LCdevice-a")})
        EXPECT_EQ(logIn("", qvid, kTry).value("token", ""), token) << qvid;

    // A month on, the device's tries are forgotten, and one kept by an older service, alone, is read as before.
    now += int64_t{31} * 24 * 60 * 60;
    EXPECT_NE(logIn("", accountId, kTry).value("token", token), token);
    EXPECT_EQ(kept().size(), 1u) << "the month's tries, forgotten";
    constexpr const char* kOlderTry = "ffeeddccbbaa99887766554433221100";
    service.withStore([&](service::Store& store) {
        store.entry("visitorLoginTries", "device-a") = {
            {"try", kOlderTry}, {"number", made.value("visitorphone", "")}, {"made", now}};
    });
    EXPECT_EQ(logIn("", accountId, kOlderTry).value("token", ""), token);
}

// A stranger who knows only the account id that the device's profile shows makes, from another address, as many
// accounts bound to the device as it may make at once, and fills the record of its tries with his own. The device's
// holder, from the address that made its account, still makes one of his own at once, and its try is remembered: sent
// again after its answer was lost, it comes into that account and makes no other.
TEST_F(VisitorLogin, AStrangerWhoNamesTheDeviceFromElsewhereNeitherPushesOutNorHoldsBackItsHoldersTry) {
    const int allowance = service::LoginLimits().newAccountsPerDevice.burst;
    const std::string accountId = post("/getaccountid?device=device-a", "").body.value("qvid", "");
    ASSERT_FALSE(logIn("", accountId, "00112233445566778899aabbccddeeff").value("token", "").empty());
    sendFrom("127.0.0.2");
    int made = 0;
    for (int stranger = 0; stranger <= allowance; ++stranger)
        made += logIn("", accountId, fmt::format("{:032x}", stranger + 1)).contains("token");
    EXPECT_EQ(made, allowance) << "the stranger's own allowance";
    const size_t before = accounts();

    sendFrom("127.0.0.1");
    constexpr const char* kHoldersTry = "ffeeddccbbaa99887766554433221100";
    const Json first = logIn("", accountId, kHoldersTry);
    ASSERT_TRUE(first.contains("token")) << first;
    const Json again = logIn("", accountId, kHoldersTry);
    EXPECT_EQ(again.value("token", ""), first.value("token", "")) << again;
    EXPECT_EQ(accounts(), before + 1);
}

// A stranger who knows only the account id that the device's profile shows makes an account on the device from each of
// four addresses, and logs in with its number and with its try: the account that he made himself proves nothing, and
// his addresses do not become the holder's, nor push the holder's out. The holder, whose number is lost, makes his
// new account from his own address at once, and its try sent again after its answer was lost comes into it.
TEST_F(VisitorLogin, AnAccountThatAStrangerMadeOnTheDeviceMakesHimNoHolder) {
    const std::string accountId = post("/getaccountid?device=device-a", "").body.value("qvid", "");
    ASSERT_FALSE(logIn("", accountId).value("token", "").empty());
    const auto holders = [&] {
        Json kept;
        service.withStore([&](service::Store& store) { kept = store.peekEntry("deviceHolders", "device-a"); });
        return kept;
    };
    ASSERT_EQ(holders(), Json::array({"127.0.0.1"}));
    for (int address = 2; address <= 5; ++address) {
        sendFrom(fmt::format("127.0.0.{}", address));
        const std::string strangersTry = fmt::format("{:032x}", address);
        const Json made = logIn("", accountId, strangersTry);
        ASSERT_TRUE(made.contains("token")) << made;
        EXPECT_EQ(logIn(made.value("visitorphone", ""), accountId).value("token", ""), made.value("token", ""));
        EXPECT_EQ(logIn("", accountId, strangersTry).value("token", ""), made.value("token", ""));
    }
    EXPECT_EQ(holders(), Json::array({"127.0.0.1"})) << "the stranger's addresses";

    sendFrom("127.0.0.1");
    const int allowance = service::LoginLimits().newAccountsPerDevice.burst;
    constexpr const char* kHoldersTry = "ffeeddccbbaa99887766554433221100";
    const size_t before = accounts();
    for (int attempt = 0; attempt < allowance; ++attempt) {
        const Json own = logIn("", accountId, kHoldersTry);
        ASSERT_TRUE(own.contains("token")) << own;
    }
    EXPECT_EQ(accounts(), before + 1) << "the holder's lost answers";
}

/// A damage to the folder's record of the devices' login tries alone, as a partial restore or an operator's hand leaves
/// it, in statements on the service's database; and, for a record that cannot be made again, what the refusal to start
/// names.
struct TriesDamage {
    const char* name;
    std::vector<std::string> statements;
    const char* refused = nullptr;
    /// The folder is first an older service's, whose accounts name no try, and a service opens it before the damage.
    bool older = false;
};

// A device's login with no number made its account and its answer was lost; then the folder's record of the tries is
// damaged alone. A record that is lost, its members or its section's row with them, is made again from the accounts as
// the service starts, and the same try comes into the account that it made; so it does in the folder of an older
// service, whose accounts did not yet name their tries, once a service has opened it. A member of another shape keeps
// the service from starting, naming the file, the section and the device, and the file is left as it was.
TEST_F(VisitorLogin, ALostRecordOfTheTriesIsMadeAgainAndOneOfAnotherShapeIsRefusedByName) {
    constexpr const char* kTry = "00112233445566778899aabbccddeeff";
    const std::string token = logIn("", "LCdevice-a", kTry).value("token", "");
    ASSERT_FALSE(token.empty());
    const std::string lostMembers = "DELETE FROM members WHERE section = 'visitorLoginTries'";
    const auto shaped = [](const std::string& value) {
        return "UPDATE members SET data = '" + value + "' WHERE section = 'visitorLoginTries'";
    };
    const TriesDamage damages[] = {
        {"members lost", {lostMembers}},
        {"section lost", {lostMembers, "DELETE FROM sections WHERE name = 'visitorLoginTries'"}},
        {"an older service's, members lost", {lostMembers}, nullptr, true},
        {"a text", {shaped(R"("x")")}, R"(section visitorLoginTries holds "x" for the device device-a)"},
        {"a try without its number",
         {shaped(R"([{"try":"t","made":1}])")},
         R"(section visitorLoginTries holds [{"made":1,"try":"t"}] for the device device-a)"},
    };
    const size_t accountsMade = accounts();
    client.reset();
    service.stop();
    for (const TriesDamage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::filesystem::path data = folder.path() / damage.name, file = data / "service.db";
        std::filesystem::copy(folder.path() / "service", data, std::filesystem::copy_options::recursive);
        const service::Config config{data, support::contentDir("classic"), service::gameSecrets(),
                                     [this] { return now; }};
        if (damage.older) {
            {
                service::Service older(config);
                ASSERT_TRUE(older.start()) << older.fault();
                older.withStore([&](service::Store& store) {
                    service::RowsForTests(store).accounts()[token].erase(service::Store::kLoginTry);
                });
            }
            service::Service opened(config);
            ASSERT_TRUE(opened.start()) << opened.fault();
        }
        for (const std::string& statement : damage.statements)
            ASSERT_TRUE(service::Database(file).run(statement)) << statement;
        service::Service again(config);
        if (damage.refused) {
            EXPECT_FALSE(again.start());
            EXPECT_THAT(again.fault(), testing::HasSubstr(file.string() + "'s " + damage.refused));
            continue;
        }
        ASSERT_TRUE(again.start()) << again.fault();
        client = std::make_unique<httplib::Client>(again.address());
        support::waitForEveryAnswer(*client);
        EXPECT_EQ(logIn("", "LCdevice-a", kTry).value("token", ""), token) << "the account that the try made";
        EXPECT_EQ(accountsOf(again), accountsMade);
        client.reset();
        again.stop();
    }
}

// An account's row that a hand emptied or cut down in the service's file holds nothing of the account that the number
// names, and would go on as a new player's: the login is refused in the words of an account that cannot be read,
// by its number and by the try that made it alike, makes no account in its place, and the service's log names the
// row and what it lacks for the operator, by the account's mark and never its token. Nothing that the service writes
// as it opens the folder goes into the row, as the try that the section of tries names. So is a record that a route
// reads through, as a playthrough's wins set to null. The row mended, the device comes into its account again.
TEST_F(VisitorLogin, AnEmptiedRowIsRefusedAndNamedForTheOperator) {
    constexpr const char* kTry = "try-of-the-hollow-row";
    const Json made = logIn("", "LCdevice-a", kTry);
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const size_t accountsMade = accounts();
    client.reset();
    service.stop();
    const std::string mark = service::tokenMark(token);
    const struct {
        const char* what;
        std::function<std::string(const Json& kept)> row;
        std::string logged;
        const char* words = "This account cannot be read now.";
    } cases[] = {
        {"emptied", [](const Json&) { return std::string("{}"); },
         fmt::format("[service] to mend by hand: the account {}'s row is empty", mark)},
        {"one member left", [](const Json&) { return std::string(R"({"createTime":1})"); },
         fmt::format("[service] to mend by hand: the account {}'s row names no visitorDevice", mark)},
        {"the rest without its time",
         [](Json kept) {
             kept.erase("createTime");
             return kept.dump();
         },
         fmt::format("[service] to mend by hand: the account {}'s row holds no createTime", mark)},
        {"a playthrough's wins null",
         [](Json kept) {
             kept["gameWins"] = Json::array({Json(), {{"game", "g"}, {"wins", Json::array({1})}}});
             return kept.dump();
         },
         fmt::format("[service] to mend by hand: the account {}'s gameWins is of another shape than the service "
                     "writes (/0 holds null",
                     mark),
         "This account's record of its won stages cannot be read now."},
    };
    for (const auto& hollow : cases) {
        SCOPED_TRACE(hollow.what);
        // A copy of its folder, which the fixture's service holds still.
        const std::filesystem::path data = folder.path() / hollow.what, file = data / "service.db";
        std::filesystem::copy(folder.path() / "service", data, std::filesystem::copy_options::recursive);
        const auto rowOf = [&] {
            std::optional<std::string> kept;
            service::Database(file).run("SELECT data FROM accounts WHERE token = ?", {token},
                                        [&](const service::Database::Row& row) { kept = row[0]; });
            return kept;
        };
        const std::optional<std::string> kept = rowOf();
        ASSERT_TRUE(kept);
        const std::string left = hollow.row(Json::parse(*kept));

        const auto rowHolds = [&](const std::string& text) {
            ASSERT_TRUE(service::Database(file).run("UPDATE accounts SET data = ? WHERE token = ?", {text, token}));
        };
        rowHolds(left);
        const service::Config config{data, support::contentDir("classic"), service::gameSecrets(),
                                     [this] { return now; }};
        {
            testing::internal::CaptureStderr();
            service::Service emptied(config);
            ASSERT_TRUE(emptied.start()) << emptied.fault();
            client = std::make_unique<httplib::Client>(emptied.address());
            support::waitForEveryAnswer(*client);
            EXPECT_TRUE(refused(logIn(number, "LCdevice-a"), hollow.words));
            EXPECT_TRUE(refused(logIn("", "LCdevice-a", kTry), hollow.words));
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_THAT(log, testing::HasSubstr(hollow.logged));
            EXPECT_THAT(log, testing::HasSubstr("/vlogin2017 refused until it is mended"));
            EXPECT_THAT(log, testing::Not(testing::HasSubstr(token)));
            EXPECT_EQ(accountsOf(emptied), accountsMade) << "no new player in its place";
            client.reset();
        }
        EXPECT_EQ(rowOf(), left) << "the row as the hand left it";
        rowHolds(*kept);
        service::Service mended(config);
        ASSERT_TRUE(mended.start()) << mended.fault();
        client = std::make_unique<httplib::Client>(mended.address());
        support::waitForEveryAnswer(*client);
        EXPECT_EQ(logIn(number, "LCdevice-a").value("token", ""), token);
        client.reset();
    }
}

// A refusal that the same login meets again however often the device sends it says so, and the game tries it no more;
// one that passes, as one that asks the device to wait a while, does not, and the game tries it again as it waits.
TEST_F(VisitorLogin, ARefusalThatHoldsSaysSoAndOneThatPassesDoesNot) {
    const std::string number = logIn("", "LCdevice-a").value("visitorphone", "");
    ASSERT_FALSE(number.empty());
    Json flooded;
    for (int each = 0; each <= service::LoginLimits().newAccountsPerDevice.burst && !flooded.contains("message");
         ++each)
        flooded = logIn("", "LCflooder");
    const struct {
        const char* what;
        Json reply;
        bool holds;
    } refusals[] = {
        {"a login that names no device", logIn("", ""), true},
        {"another device's number", logIn(number, "LCdevice-b"), true},
        {"a number of no account of the device", logIn("19955500001", "LCdevice-a"), true},
        {"the device's new accounts spent", flooded, false},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(refusal.reply.value("code", 0), -1) << refusal.what << ": " << refusal.reply;
        EXPECT_FALSE(refusal.reply.value("message", "").empty()) << refusal.what;
        EXPECT_EQ(refusal.reply.value("final", false), refusal.holds) << refusal.what;
    }
}

/// A limit that the login's tries are held to, and how one more try is spent: it gives the words of its refusal, or
/// none when it passed.
struct Limit {
    const char* name;
    service::Bucket service::LoginLimits::*bucket;
    std::function<std::optional<std::string>(int each)> tryOnce;
    const char* refusal;
    /// A try of another device of the same address, which a device's own limit leaves alone; none for the
    /// address's limits.
    std::function<std::optional<std::string>()> another = {};
};

// Every limit of the visitor's login and of what it names anew, by address, by device and by number: each lets a
// flood spend its tries at once, and then gives one back within seconds, not an hour, so that whoever comes after the
// flood is kept waiting for as long. A device that floods spends its own tries, and another device of the same
// address still comes in. No refusal tells a player that he made what others of his address made, and none keeps a
// holder's own device out of his account: whatever a stranger spent, of his number's tries too, slows the stranger.
TEST_F(VisitorLogin, EachLimitGivesItsTriesBackWithinSecondsAndADevicesFloodLeavesOthersIn) {
    const service::LoginLimits limits;
    int fresh = 0;
    const auto newDevice = [&] { return "LCfresh-" + std::to_string(++fresh); };
    // The words of a refused login, none for one that made or found an account.
    const auto login = [&](const std::string& number, const std::string& qvid) -> std::optional<std::string> {
        const Json reply = logIn(number, qvid);
        if (!reply.value("token", "").empty()) return std::nullopt;
        return reply.value("message", "");
    };
    const Json holder = logIn("", "LCholder");
    const std::string held = holder.value("visitorphone", ""), heldToken = holder.value("token", "");
    const Limit walked[] = {
        {"new accounts of an address", &service::LoginLimits::newAccountsPerPeer,
         [&](int) { return login("", newDevice()); }, "Many new players are joining just now"},
        {"new accounts of a device", &service::LoginLimits::newAccountsPerDevice,
         [&](int) { return login("", "LCflooder"); }, "This device has made several accounts just now",
         [&] { return login("", newDevice()); }},
        {"numbers of an address that lead to no account", &service::LoginLimits::missesPerPeer,
         [&](int each) { return login(std::to_string(19'955'500'000LL + each), newDevice()); },
         "Many logins have failed just now"},
        {"numbers of a device that lead to no account", &service::LoginLimits::missesPerDevice,
         [&](int each) -> std::optional<std::string> {
             // The first makes the device's account; those after it make nothing.
             const std::optional<std::string> said = login(std::to_string(19'955'600'000LL + each), "LCguesser");
             if (said && *said == "This number belongs to no account of this device.") return std::nullopt;
             return said;
         },
         "This device has tried several numbers",
         [&] { return login(std::to_string(19'955'700'000LL + fresh), newDevice()); }},
        {"tries of another device's number", &service::LoginLimits::missesPerNumber,
         [&](int) -> std::optional<std::string> {
             const std::optional<std::string> said = login(held, newDevice());
             if (said && *said == "This number belongs to another device.") return std::nullopt;
             return said.value_or("it came in");
         },
         "This number was tried too often"},
        {"new devices named", &service::LoginLimits::newAccountsPerPeer,
         [&](int) -> std::optional<std::string> {
             const Json reply = post("/getaccountid?device=" + newDevice(), "").body;
             if (reply.contains("qvid")) return std::nullopt;
             return reply.value("message", "");
         },
         "Many new devices are being named just now"},
        {"new numbers sent a code", &service::LoginLimits::newAccountsPerPeer,
         [&](int) -> std::optional<std::string> {
             const Answer sent = post("/1.1/requestSmsCode",
                                      Json{{"mobilePhoneNumber", std::to_string(13'000'000'000 + ++fresh)}}.dump(), {},
                                      "application/json");
             if (sent.status == 200) return std::nullopt;
             return sent.body.value("error", "");
         },
         "Codes are being sent to many new numbers just now"},
    };
    for (const Limit& limit : walked) {
        SCOPED_TRACE(limit.name);
        const service::Bucket bucket = limits.*limit.bucket;
        // What the limits before left spent comes back first.
        now += 3600;
        int each = 0;
        while (each < bucket.burst && !limit.tryOnce(each)) ++each;
        EXPECT_EQ(each, bucket.burst) << "refused before its tries were spent";
        const size_t before = accounts();
        const std::optional<std::string> refusal = limit.tryOnce(++each);
        ASSERT_TRUE(refusal) << "passed beyond its tries";
        EXPECT_THAT(*refusal, testing::HasSubstr(limit.refusal));
        EXPECT_THAT(*refusal, testing::Not(testing::HasSubstr("from here")));
        EXPECT_EQ(accounts(), before) << "a refused try made an account";
        EXPECT_EQ(logIn(held, "LCholder").value("token", ""), heldToken) << "the holder was kept out";
        if (limit.another) {
            EXPECT_EQ(limit.another(), std::nullopt) << "another device of the address was refused with this one";
        }
        now += bucket.refillSeconds - 1;
        EXPECT_TRUE(limit.tryOnce(++each)) << "a try came back early";
        now += 1;
        EXPECT_EQ(limit.tryOnce(++each), std::nullopt) << "no try came back within " << bucket.refillSeconds << " s";
        EXPECT_TRUE(limit.tryOnce(++each)) << "more than one try came back";
    }
}

// Whatever of the holder's a stranger can name, from another address of this machine: his number, his device's account
// id, his phone. The stranger spends its tries and is slowed; the holder, from his own address and with his own device,
// still comes in and still gets his codes. A crowd of addresses sends one phone only so many codes a day.
TEST_F(VisitorLogin, AStrangerWhoNamesWhatIsTheHoldersSlowsHimselfAndNeverTheHolder) {
    const std::string holderId = post("/getaccountid?device=holder", "").body.value("qvid", "");
    const Json made = logIn("", holderId);
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const std::string phone = "13912345678";
    const auto codeFor = [&](const std::string& to) {
        const Answer sent = post("/1.1/requestSmsCode", Json{{"mobilePhoneNumber", to}}.dump(), {}, "application/json");
        return sent.status == 200 ? std::string() : sent.body.value("error", "no reply");
    };
    const auto words = [](const Json& reply) { return reply.contains("token") ? "" : reply.value("message", ""); };
    const auto comesIn = [&] { return logIn(number, holderId).value("token", "") == token ? "" : "kept out"; };
    int fresh = 0;
    const struct {
        const char* name;
        /// One try of the stranger: the words of its refusal, empty when it passed.
        std::function<std::string()> stranger;
        const char* refusal;
        /// What the holder's own device does with the same, from his own address: empty when it passed.
        std::function<std::string()> holder;
    } walked[] = {
        {"his number's tries", [&] { return words(logIn(number, "LCstranger-" + std::to_string(++fresh))); },
         "This number was tried too often", comesIn},
        {"his device's misses, by its account id",
         [&] { return words(logIn(std::to_string(19'944'400'000LL + ++fresh), holderId)); },
         "This device has tried several numbers", comesIn},
        {"his address's misses",
         [&] {
             const int64_t each = ++fresh;
             return words(logIn(std::to_string(19'944'500'000LL + each), "LCstranger-" + std::to_string(each)));
         },
         "Many logins have failed just now", comesIn},
        {"his phone's codes", [&] { return codeFor(phone); }, "Too many codes.", [&] { return codeFor(phone); }},
    };
    for (const auto& limit : walked) {
        SCOPED_TRACE(limit.name);
        now += 3600;
        sendFrom("127.0.0.2");
        std::string said;
        for (int each = 0; each < 100 && said.find(limit.refusal) == said.npos; ++each) said = limit.stranger();
        EXPECT_THAT(said, testing::HasSubstr(limit.refusal)) << "the stranger was never slowed";
        EXPECT_THAT(limit.stranger(), testing::HasSubstr(limit.refusal)) << "the stranger's tries came back at once";
        sendFrom("127.0.0.1");
        EXPECT_EQ(limit.holder(), "") << "the holder was kept out";
        EXPECT_EQ(limit.holder(), "") << "the holder was kept out the second time";
    }
    // The stranger has had five codes of the day and the holder two; ever more addresses send the phone the rest.
    int codes = 5 + 2;
    for (int address = 3; address <= 10; ++address) {
        sendFrom("127.0.0." + std::to_string(address));
        while (codes < 100 && codeFor(phone).empty()) ++codes;
    }
    sendFrom("127.0.0.1");
    EXPECT_EQ(codeFor(phone), "Too many codes.");
    EXPECT_EQ(codes, 20) << "codes sent to one phone in a day";

    // Once the holder has come into the phone's account from his address, the crowd's codes leave him his own: the
    // rest of his five of the day, and none more; the crowd still gets none.
    service.withStore([&](service::Store& store) { store.document()["checkedPhones"][phone] = true; });
    const std::string login = "qvid=" + holderId + "&gamePackage=" + std::string(kPackage) + "&phone=" + phone;
    const Json in =
        post("/Login2017", login + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + login)).body;
    ASSERT_FALSE(in.value("token", "").empty()) << in;
    for (int own = 2; own < 5; ++own) EXPECT_EQ(codeFor(phone), "") << "the holder's code " << own + 1;
    EXPECT_EQ(codeFor(phone), "Too many codes.");
    sendFrom("127.0.0.11");
    EXPECT_EQ(codeFor(phone), "Too many codes.");
}

// A stranger who has the holder's account id, which the holder's profile shows, and guesses numbers with it, from
// another address: a number that no account holds makes nothing, and nothing more is bound to the holder's device; he
// is slowed by the device's tries of numbers, which guard its own. The holder still comes in by his number, and his
// device still makes a new account when it lost its number. A device that holds no account here, as one whose
// account a service on another folder kept, still gets one under the number that it sends.
TEST_F(VisitorLogin, AStrangerWithTheHoldersAccountIdAndGuessedNumbersMakesNothing) {
    const std::string holderId = post("/getaccountid?device=holder", "").body.value("qvid", "");
    const Json made = logIn("", holderId);
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const size_t before = accounts();
    constexpr int kGuesses = 15;
    const service::LoginLimits limits;
    sendFrom("127.0.0.2");
    for (int guess = 0; guess < kGuesses; ++guess) {
        const Json reply = logIn(std::to_string(19'933'300'000LL + guess), holderId);
        EXPECT_TRUE(refused(reply, guess < limits.missesPerDevice.burst ? "belongs to no account of this device"
                                                                        : "This device has tried several numbers"))
            << guess << ": " << reply;
    }
    EXPECT_EQ(accounts(), before) << "accounts made under the guesses";
    service.withStore([&](service::Store& store) {
        for (const auto& [each, account] : service::RowsForTests(store).allAccounts().items())
            EXPECT_TRUE(each == token || account.value("visitorDevice", "") != "holder") << each;
    });
    sendFrom("127.0.0.1");
    EXPECT_EQ(logIn(number, holderId).value("token", ""), token);
    const Json anew = logIn("", holderId);
    EXPECT_FALSE(anew.value("token", "").empty()) << "the holder's device made no account after the guesses: " << anew;
    EXPECT_NE(anew.value("token", ""), token);

    const Json returning = logIn("19933399999", "LCreturning");
    EXPECT_EQ(returning.value("visitorphone", ""), "19933399999") << returning;
    EXPECT_FALSE(returning.value("token", "").empty());
}

// The id that proves a device at the login comes from the system's random source: knowing one's own id, or many,
// tells nothing of another device's. A guesser who knows a number and tries the ids about its holder's, or those that
// an older service gave out in order, never comes in: once the number's tries are spent it is refused to every other
// device until a try comes back, while the holder comes in all along. The devices that an older service gave ids in
// order come back to their accounts by them, or by their own ids, as the rows of the service and the ids on the devices
// agree.
TEST_F(VisitorLogin, TheIdThatProvesADeviceCannotBeGuessedAndANumbersTriesNeverKeepItsHolderOut) {
    std::vector<int64_t> ids;
    for (int device = 0; device < 50; ++device) {
        const std::string id = post("/getaccountid?device=device-" + std::to_string(device), "").body.value("qvid", "");
        ASSERT_THAT(id, testing::MatchesRegex("[1-9][0-9]{15}"));
        ids.push_back(std::stoll(id));
    }
    std::ranges::sort(ids);
    for (size_t at = 1; at < ids.size(); ++at) EXPECT_GT(ids[at] - ids[at - 1], 1000) << "ids close to each other";

    const std::string holderId = post("/getaccountid?device=holder", "").body.value("qvid", "");
    const Json made = logIn("", holderId);
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    std::vector<std::string> guesses;
    for (int64_t guess = 100'001; guess <= 100'040; ++guess) guesses.push_back(std::to_string(guess));
    for (int64_t near = -20; near <= 20; ++near)
        if (near != 0) guesses.push_back(std::to_string(std::stoll(holderId) + near));
    for (const std::string& guess : guesses) {
        const Json reply = logIn(number, guess);
        EXPECT_FALSE(reply.contains("token")) << guess << " came in";
    }
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(logIn(number, holderId).value("token", ""), token);
        EXPECT_TRUE(refused(logIn(number, holderId + "0"), "This number was tried too often"));
    }
    now += service::LoginLimits().missesPerNumber.refillSeconds;
    EXPECT_TRUE(refused(logIn(number, "LCanother"), "another device"));
    EXPECT_EQ(logIn(number, holderId).value("token", ""), token);

    // An older service's devices: one whose id was kept with it, and one given its id before that was kept.
    service.withStore([&](service::Store& store) {
        store.entry("accountIds", "older-device") = "100007";
        store.entry(service::kAccountIdDevices, "100007") = "older-device";
        store.entry("visitors", "19900000071") = "token-older";
        service::RowsForTests(store).addAccount("token-older", {{"createTime", 1}, {"visitorDevice", "older-device"}});
        store.entry("accountIds", "oldest-device") = "100003";
        store.entry("visitors", "19900000072") = "token-oldest";
        service::RowsForTests(store).addAccount("token-oldest", {{"createTime", 1}, {"visitorDevice", "id:100003"}});
    });
    for (const char* device : {"older-device", "oldest-device"})
        EXPECT_THAT(post(std::string("/getaccountid?device=") + device, "").body.value("qvid", ""),
                    testing::MatchesRegex("10000[37]"));
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(logIn("19900000071", "100007").value("token", ""), "token-older");
        EXPECT_EQ(logIn("19900000072", "100003").value("token", ""), "token-oldest");
    }
    EXPECT_TRUE(refused(logIn("19900000072", "LColdest-device-guess"), "another device"));
    // Such a device that names itself by its own id, as before the service has answered its start, is known too.
    service.withStore([&](service::Store& store) {
        store.entry("accountIds", "oldest-device-2") = "100004";
        store.entry("visitors", "19900000073") = "token-oldest-2";
        service::RowsForTests(store).addAccount("token-oldest-2", {{"createTime", 1}, {"visitorDevice", "id:100004"}});
    });
    EXPECT_TRUE(refused(logIn("19900000073", "LColdest-device"), "another device"));
    EXPECT_EQ(logIn("19900000073", "LColdest-device-2").value("token", ""), "token-oldest-2");
    EXPECT_EQ(post("/getaccountid?device=oldest-device-2", "").body.value("qvid", ""), "100004");
    EXPECT_EQ(logIn("19900000073", "100004").value("token", ""), "token-oldest-2");
}

// What a request names anew is kept for good, a device's name or a number that is sent a code: a peer names as many
// within the hour as it may make accounts, and the folder keeps no more of a flood than that; one named before is
// answered meanwhile, and the next hour takes new ones again.
TEST_F(VisitorLogin, APeerNamesSoManyNewDevicesOrNumbersAnHourAndEachNamedOneIsAnsweredStill) {
    const struct {
        const char* section;
        std::function<bool(int each)> name;
    } named[] = {
        {"accountIds",
         [&](int each) {
             return post("/getaccountid?device=device-" + std::to_string(each), "").body.contains("qvid");
         }},
        {"smsCodes",
         [&](int each) {
             return post("/1.1/requestSmsCode",
                         Json{{"mobilePhoneNumber", std::to_string(13'000'000'000 + each)}}.dump(), {},
                         "application/json")
                        .status == 200;
         }},
    };
    for (const auto& [section, name] : named) {
        const auto kept = [&] {
            size_t count = 0;
            service.withStore([&](service::Store& store) { count = store.peek(section).size(); });
            return count;
        };
        ASSERT_TRUE(name(0)) << section;
        for (int each = 1; each < 1000; ++each) name(each);
        EXPECT_EQ(kept(), 300u) << section;
        EXPECT_TRUE(name(0)) << section << ": one named before";
        EXPECT_FALSE(name(999)) << section;
        now += 3600;
        EXPECT_TRUE(name(999)) << section;
        EXPECT_EQ(kept(), 301u) << section;
    }
}

}  // namespace
