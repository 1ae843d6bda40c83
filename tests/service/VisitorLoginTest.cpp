#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"

namespace {

using service::Json;

class VisitorLogin : public support::ServiceFixture {
protected:
    /// As the game sends it: the code covers the form from "qvid" on, the device's account id, or "LC" and the
    /// device's own id before it has one.
    Json logIn(const std::string& number, const std::string& qvid = "1") {
        const std::string text =
            "qvid=" + qvid + "&gamePackage=" + std::string(kPackage) + "&phone=" + number + "&visitorphone=" + number;
        return post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text)).body;
    }
    static bool refused(const Json& reply, const std::string& words) {
        return reply.value("code", 0) == -1 && !reply.contains("token") &&
               reply.value("message", "").find(words) != std::string::npos;
    }
    size_t accounts() {
        size_t count = 0;
        service.withStore([&](service::Store& store) { count = store.accountCount(); });
        return count;
    }
};

// A new visitor's number reads as a mobile number, eleven digits with "199" in front, and none is given twice; a
// number that the device sends back, of that length or of the longer kind that earlier services gave out, finds its
// account again.
TEST_F(VisitorLogin, ANewNumberHasElevenDigitsAndAnyNumberGivenOutStaysTheAccounts) {
    std::set<std::string> numbers;
    for (int visitor = 0; visitor < 20; ++visitor) {
        const Json reply = logIn("");
        ASSERT_EQ(reply.value("code", 0), 1) << reply;
        const std::string number = reply.value("visitorphone", "");
        EXPECT_THAT(number, testing::MatchesRegex("199[0-9]{8}"));
        numbers.insert(number);
    }
    EXPECT_EQ(numbers.size(), 20u);

    const std::string newer = *numbers.begin(), older = "1994817203365109274", olderToken = "token-of-an-older";
    const std::string token = logIn(newer).value("token", "");
    service.withStore([&](service::Store& store) {
        store.document()["visitors"][older] = olderToken;
        store.accounts()[olderToken] = {{"createTime", 1}};
    });
    for (const auto& [number, wanted] : {std::pair{newer, token}, std::pair{older, olderToken}}) {
        const Json again = logIn(number);
        EXPECT_EQ(again.value("token", ""), wanted) << number;
        EXPECT_EQ(again.value("visitorphone", ""), number);
    }
}

// A visitor's account is the device's that it was made on: the device comes back to it by its number whether it names
// itself by its own id or by the account id that it was given since, and another device with the number is refused.
// An account made before its device was kept is the first device's that comes back to it.
TEST_F(VisitorLogin, ANumberLeadsOnlyTheDeviceThatHoldsItToItsAccount) {
    const Json made = logIn("", "LCdevice-a");
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    ASSERT_FALSE(token.empty()) << made;
    const std::string accountId = post("/getaccountid?device=device-a", "").body.value("qvid", "");
    ASSERT_FALSE(accountId.empty());
    for (const std::string& qvid : {std::string("LCdevice-a"), accountId})
        EXPECT_EQ(logIn(number, qvid).value("token", ""), token) << qvid;
    const std::string otherId = post("/getaccountid?device=device-b", "").body.value("qvid", "");
    for (const std::string& qvid : {std::string("LCdevice-b"), otherId, std::string("1"), std::string()})
        EXPECT_TRUE(refused(logIn(number, qvid), "another device")) << qvid;

    service.withStore([&](service::Store& store) {
        store.entry("visitors", "19900000077") = "token-of-an-older";
        store.addAccount("token-of-an-older", {{"createTime", 1}});
    });
    EXPECT_EQ(logIn("19900000077", "LCdevice-c").value("token", ""), "token-of-an-older");
    EXPECT_TRUE(refused(logIn("19900000077", "LCdevice-d"), "another device"));
    EXPECT_EQ(logIn("19900000077", "LCdevice-c").value("token", ""), "token-of-an-older");
}

// A guesser is held to a few tries an hour: a number whose account is another device's to five from anyone, and each
// peer to twenty numbers that lead to no account of its own, after which a guess makes no account and keeps nothing.
// The device that holds its number still comes in meanwhile, and the tries come back once the hour has passed.
TEST_F(VisitorLogin, GuessesAreLimitedByNumberAndByPeerAndTheHoldersDeviceStillComesIn) {
    const Json made = logIn("", "LCholder");
    const std::string number = made.value("visitorphone", ""), token = made.value("token", "");
    for (int guess = 0; guess < 5; ++guess) EXPECT_TRUE(refused(logIn(number, "LCguesser"), "another device"));
    EXPECT_TRUE(refused(logIn(number, "LCguesser"), "tried too often"));
    EXPECT_EQ(logIn(number, "LCholder").value("token", ""), token);

    // Five misses so far; fifteen more numbers that no account holds each make one.
    for (int guess = 0; guess < 15; ++guess)
        EXPECT_FALSE(logIn(std::to_string(19'955'500'000LL + guess), "LCguesser").value("token", "").empty());
    const size_t before = accounts();
    for (const std::string& guess : {std::string("19955501234"), number}) {
        const Json reply = logIn(guess, "LCguesser");
        EXPECT_TRUE(refused(reply, "Too many logins from here failed")) << reply;
    }
    EXPECT_EQ(accounts(), before);
    service.withStore(
        [&](service::Store& store) { EXPECT_TRUE(store.peekEntry("visitors", "19955501234").is_null()); });
    EXPECT_EQ(logIn(number, "LCholder").value("token", ""), token);

    now += 3600;
    EXPECT_TRUE(refused(logIn(number, "LCguesser"), "another device"));
    EXPECT_FALSE(logIn("19955501234", "LCguesser").value("token", "").empty());
}

// Each peer makes so many accounts an hour, and then none until the hour has passed.
TEST_F(VisitorLogin, APeerMakesSoManyAccountsAnHour) {
    for (int visitor = 0; visitor < 300; ++visitor)
        ASSERT_FALSE(logIn("", "LCdevice-" + std::to_string(visitor)).value("token", "").empty()) << visitor;
    const size_t before = accounts();
    EXPECT_TRUE(refused(logIn("", "LCanother"), "Too many accounts were made from here"));
    EXPECT_EQ(accounts(), before);
    now += 3600;
    EXPECT_FALSE(logIn("", "LCanother").value("token", "").empty());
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
