#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string_view>

#include <httplib.h>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "pay/QDSupport.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/host/DesktopHost.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/DeviceAccount.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RecordingSink.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/account/login/IdentityRecords.h"
#include "ui/account/login/LoginViewController.h"
#include "ui/account/title/TitleActions.h"
#include "ui/common/CommonPopScreen.h"

namespace {

using service::Json;
using support::kHall;
using support::kPurses;
using support::Purse;
using support::readFile;
using support::Records;
using support::recordsOf;
using support::setAside;

class LoginTest : public support::RunningGame {
protected:
    LoginTest() : RunningGame(Setup{.launch = false}) {}

    LoginViewController& login() { return *LoginViewController::getInstance(); }
    std::vector<service::Request> visitorLogins() { return service().received("/vlogin2017"); }
    void launchWithForm() {
        host::DesktopHost::metadata.clear();
        launch();
    }
    /// Stops the game's service and starts, on the port that the game still calls, one on the empty folder `empty`,
    /// as a service whose accounts began anew. Null when it does not start.
    std::unique_ptr<service::Service> serviceBegunAnew(const support::TempDir& empty) {
        const std::string address = service().address();
        service().stop();
        auto anew = std::make_unique<service::Service>(service::Config{.dataFolder = empty.path(),
                                                                       .resources = support::contentDir(),
                                                                       .secrets = service::gameSecrets(),
                                                                       .now = engine::Clock::nowSeconds});
        if (!anew->start(std::stoi(address.substr(address.rfind(':') + 1)))) return nullptr;
        return anew;
    }
};

TEST_F(LoginTest, AVisitorKeepsHisNumberAndItStaysOutOfTheLog) {
    static std::string log;
    engine::log::setListener([](auto, const std::string& line) { log += line + '\n'; });
    launch();
    const std::string token = qvData->playerToken, number = qvData->visitorphone;
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(HttpManager::getInstance()->hasToken());
    EXPECT_FALSE(qvData->verifyToken.empty());
    EXPECT_EQ(ChessReadFile("fake_phone_num", true), number + '\0');
    EXPECT_EQ(visitorLogins().at(0).field("visitorphone"), "");

    login().httpSendGuestLoginInfo();
    step(4);
    engine::log::setListener({});
    EXPECT_EQ(visitorLogins().at(1).field("visitorphone"), number);
    EXPECT_EQ(qvData->playerToken, token);
    EXPECT_EQ(log.find(token), log.npos);
    EXPECT_EQ(log.find(number), log.npos);
}

// A service whose accounts began anew, as one started again on an empty folder, knows none of the tokens that it gave
// before. The first request that it refuses so tells the player, however many were out, and the device logs in again
// with its own number, as at start.
TEST_F(LoginTest, ALoginThatTheServiceNoLongerKnowsLogsInAgainAndSaysSo) {
    launch();
    const std::string token = qvData->playerToken, number = qvData->visitorphone;
    const std::string address = service().address();
    support::TempDir empty;
    const std::unique_ptr<service::Service> begunAnew = serviceBegunAnew(empty);
    ASSERT_TRUE(begunAnew);
    service::Service& anew = *begunAnew;

    play("tap Button_yh\nwait-for text \"" + LL("login_unknown") + "\"\nwait 20");
    shot("login-unknown");
    play("tap text OK\nwait 30\nexpect not text \"" + LL("login_unknown") + "\"");
    EXPECT_NE(qvData->playerToken, token);
    EXPECT_EQ(qvData->visitorphone, number);
    EXPECT_EQ(ChessReadFile("fake_phone_num", true), number + '\0');
    anew.withStore(
        [](service::Store& store) { EXPECT_TRUE(service::RowsForTests(store).peekAccount(qvData->playerToken)); });
    EXPECT_EQ(anew.received("/vlogin2017").at(0).field("visitorphone"), number);

    // The answer to a request of the earlier login that comes after the new one is no news of the new one.
    engine::HttpClient::send({.method = engine::HttpRequest::Method::Post,
                              .url = address + "/getprofile",
                              .body = "{}",
                              .headers = {"token: " + token, "Content-Type: application/json"}});
    step(4);
    play("expect not text \"" + LL("login_unknown") + "\"");
    ASSERT_EQ(anew.received("/getprofile").back().header("token"), token);

    // The new login is the service's own: the profile opens, and nobody logs in again.
    play("key back\nwait 20\ntap Button_yh\nwait-for text \"Your profile\"");
    EXPECT_EQ(anew.received("/vlogin2017").size(), 1u);
    anew.stop();
}

TEST_F(LoginTest, ALaunchLogsInWithTheNumberThatAnEarlierRunStored) {
    const std::string number = "19912345678", token = "0123456789abcdef0123456789abcdef";
    start();
    ASSERT_TRUE(visitorLogins().empty());
    data.write("fake_phone_num", std::string(number) + '\0');
    service().withStore([&](service::Store& store) {
        store.document()["visitors"][number] = token;
        service::RowsForTests(store).accounts()[token] = {{"createTime", 1}};
    });
    launch();
    ASSERT_EQ(visitorLogins().size(), 1u);
    EXPECT_EQ(visitorLogins()[0].field("visitorphone"), number);
    EXPECT_EQ(qvData->playerToken, token);
    EXPECT_EQ(qvData->visitorphone, number);
}

// A damaged record of the visitor's number is set aside: its copy in the achievement store logs the player in to his
// account again, and without a copy he hears that he plays as a new visitor.
class DamagedVisitorRecord : public LoginTest {
protected:
    explicit DamagedVisitorRecord(int width = 1350, int height = 600, const char* variant = nullptr) {
        setup.width = width;
        setup.height = height;
        if (variant) setup.variant = variant;
    }
    /// As the disk holds it, in the container or not.
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(data.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void mendOrTell() {
        launch();
        const std::string token = qvData->playerToken, number = qvData->visitorphone;
        ASSERT_FALSE(number.empty());
        const std::string damaged = number.substr(0, 3) + "\x7f" + number.substr(4) + '\0';
        // Each damaged record is set aside beside those before it.
        int setAside = 0;
        const auto aside = [&] {
            return "fake_phone_num.damaged" + (setAside == 1 ? std::string() : "." + std::to_string(setAside));
        };
        // A number cut short has lost the zero that ends every number the game writes, and names no account of his;
        // a folder in the file's place (here the empty record) cannot be read at all.
        for (const std::string& record : {damaged, number.substr(0, number.size() - 3), std::string()}) {
            std::filesystem::remove(data.path() / "fake_phone_num");
            data.write(record.empty() ? "fake_phone_num/in the way" : "fake_phone_num", record);
            login().httpSendGuestLoginInfo();
            play("wait-for text \"" + LL("visitor_record_mended") + "\"");
            shot("visitor-record-mended");
            EXPECT_EQ(visitorLogins().back().field("visitorphone"), number);
            EXPECT_EQ(qvData->playerToken, token);
            EXPECT_EQ(ChessReadFile("fake_phone_num", true), number + '\0');
            ++setAside;
            if (record.empty())
                EXPECT_TRUE(std::filesystem::is_directory(data.path() / aside()));
            else
                EXPECT_EQ(bytesOf(aside()), record);
            play("tap text OK\nwait 20");
        }

        // Without the copy, the try that made the account leads the device to it; without that try too, as on a
        // device that kept none, the player hears that he plays as a new visitor.
        for (const bool tryStands : {true, false}) {
            AchievementsManager::getInstance()->setVisitorPhone("");
            if (!tryStands) identity_records::drop(identity_records::Record::AccountTry);
            data.write("fake_phone_num", damaged);
            login().httpSendGuestLoginInfo();
            play("wait-for text \"" + LL(tryStands ? "visitor_record_found_by_try" : "visitor_record_lost") +
                 "\"\nwait 10");
            shot(tryStands ? "visitor-record-found-by-try" : "visitor-record-lost");
            EXPECT_EQ(visitorLogins().back().field("visitorphone"), "");
            if (tryStands) {
                EXPECT_EQ(qvData->playerToken, token);
                EXPECT_EQ(qvData->visitorphone, number);
            } else {
                EXPECT_NE(qvData->playerToken, token);
            }
            ++setAside;
            EXPECT_EQ(bytesOf(aside()), damaged);
            play("tap text OK\nwait 20");
        }
        // The service made the device another account, as it held one: the player reads that a new one begins.
        play("wait-for text \"" + LL("visitor_new_account") + "\"");
        shot("visitor-new-account");
    }
};

class DamagedVisitorRecordTall : public DamagedVisitorRecord {
protected:
    DamagedVisitorRecordTall() : DamagedVisitorRecord(1024, 768) {}
};

// A variant that keeps its files in the container: a file that does not open is damaged too.
class DamagedVisitorRecordInContainer : public DamagedVisitorRecord {
protected:
    DamagedVisitorRecordInContainer() : DamagedVisitorRecord(1350, 600, "modern") {}
};

TEST_F(DamagedVisitorRecordInContainer, FindsTheAccountAgainOrSaysThatItCannot) {
    mendOrTell();
}

TEST_F(DamagedVisitorRecord, FindsTheAccountAgainOrSaysThatItCannot) {
    mendOrTell();
}

TEST_F(DamagedVisitorRecordTall, FindsTheAccountAgainOrSaysThatItCannot) {
    mendOrTell();
}

TEST_F(LoginTest, ARefusedLoginChangesNothing) {
    launchWithForm();
    const std::pair<Json, const char*> refusals[] = {
        {{{"code", 1}, {"token", nullptr}}, "Something went wrong."},
        {{{"code", -1}, {"message", "closed"}}, "closed"},
        {{{"code", -1}, {"message", 7}}, "Something went wrong."},
        {{{"code", -1}, {"message", ""}}, nullptr},
        {Json::array({1}), "Something went wrong."},
    };
    for (const auto& [answer, error] : refusals) {
        support::RecordingSink sink;
        service().setHandler("/vlogin2017", [answer = answer](service::Call&) { return answer; });
        login().httpSendGuestLoginInfo();
        step(2);
        const auto failures = sink.named("login_fail");
        ASSERT_EQ(failures.size(), error ? 1u : 0u) << answer;
        if (error) {
            EXPECT_EQ(failures[0].at("strError").asText(), error);
        }
        EXPECT_EQ(qvData->playerToken, "");
        play("expect Button_dl\nexpect not login_spinner");
    }
}

// Outside the hall the login has pictures for its own few messages only; the service's words for refusing the visitor's
// login at start show as they are said, where no picture stands for them, so that a refused player learns why.
TEST_F(LoginTest, TheServicesReasonForRefusingTheVisitorAtStartShows) {
    const std::string reason =
        "This device has tried several numbers without an account of its own just now. Try again in 30 seconds.";
    start();
    service().setHandler("/vlogin2017", [&](service::Call&) { return Json{{"code", -1}, {"message", reason}}; });
    launch();
    play("wait-for text \"" + reason + "\"");
    EXPECT_EQ(qvData->playerToken, "");
    shot("login-refused");
}

TEST_F(LoginTest, TheFormWantsTheAgreementFirst) {
    launchWithForm();
    shot("login-form");
    play("tap Button_dl\nwait 40\nexpect text \"Please agree to the Terms\"");
    EXPECT_TRUE(visitorLogins().empty());
}

TEST_F(LoginTest, EachChannelLoginStartsOneRequest) {
    host::DesktopHost::metadata["NET_SDK"] = "1";
    launch();
    play("expect Button_dl\nexpect not Button_16");
    QDSupport::getInstance()->setLoginInfo(R"({"qdid": "77"})");
    QDSupport::getInstance()->setLoginOKOccour(true);
    play("wait 60\nexpect not Button_dl");
    ASSERT_EQ(visitorLogins().size(), 1u);
    EXPECT_NE(visitorLogins()[0].field("qvacp"), "");
    EXPECT_EQ(QDSupport::getInstance()->getYijieQDUserID(), "77");
    EXPECT_TRUE(engine::UserDefault::getBool("createRole"));
}

TEST_F(LoginTest, APhoneNumberAloneDoesNotLogIn) {
    launchWithForm();
    const std::string phone = "13800000000";
    service().withStore([&](service::Store& store) { store.document()["checkedPhones"][phone] = true; });
    login().httpSendLoginInfo(phone);
    step(2);
    EXPECT_TRUE(service().received("/Login2017").empty());
    play("expect login_message");

    engine::HttpResponse accepted;
    accepted.code = 200;
    accepted.body = R"({"ok": 1})";
    login().onSendVerifyCodeReply(accepted, phone);
    step(4);
    EXPECT_TRUE(qvData->accountLoggedIn);
}

TEST_F(LoginTest, TheHallsFormSendsACodeAndCountsDown) {
    setup.variant = "hall";
    launchWithForm();
    play(
        "tap TextField_sjh\ntype 1380000000\ntap Button_hqyzm\nexpect errorMessage\nwait 70\n"
        "tap TextField_sjh\ntype 0\ntap Button_hqyzm\nwait 3\nexpect text \"on its way\"\nwait 130\nexpect text 59");
    shot("login-hall");
    play("expect not Button_hqyzm\nwait 3560\nexpect Button_hqyzm");

    login().httpGetVerifyCode("1\", \"x\": \"");
    step(2);
    const auto requests = service().received("/1.1/requestSmsCode");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, R"({"mobilePhoneNumber": "13800000000"})");
    EXPECT_EQ(requests[1].json().size(), 1u);

    play("tap Button_4\ntap Image_1\nwait 4\nexpect not TextField_sjh");
    EXPECT_NE(qvData->playerToken, "");
}

TEST_F(LoginTest, VerificationOpensFromAButtonShownLaterAndLetsPlayGoOn) {
    setup.variant = "modern";
    launch();
    play("tap n18\nexpect not btn_verify");
    modConst->Pay_Without_Verify = 0;
    title::refreshVerifyButton();
    chess().isPlayAllowed = false;
    play("tap btn_verify");
    shot("verify");
    play(
        "tap Button_qd\nwait 20\nexpect text \"both fields\"\n"
        "tap TextField_xm\ntype Aren\ntap TextField_sfz\ntype 12345678901234567\ntap Button_qd\nwait 20\n"
        "expect text \"18 characters\"");
    EXPECT_FALSE(title::isIdentityVerified());
    play("tap TextField_sfz\ntype X\ntap Button_qd\nwait 4\nexpect not TextField_xm\nexpect not btn_verify");
    EXPECT_TRUE(title::isIdentityVerified());
    EXPECT_TRUE(chess().isPlayAllowed);
    EXPECT_EQ(service().received("/2019/bscheck").back().field("name"), "QXJlbg==");
}

/// The hall's login form, which shows the service's words, on a wide screen and a 4:3 one.
class LoginRefusalTest : public support::RunningGame, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    LoginRefusalTest()
        : RunningGame(
              Setup{.variant = "hall", .width = GetParam().first, .height = GetParam().second, .launch = false}) {}
};

// The service's reason for refusing a visitor's login, the longest of its limits' words, shows on the hall's form as it
// says it.
TEST_P(LoginRefusalTest, TheServicesReasonShowsOnTheForm) {
    host::DesktopHost::metadata.clear();
    launch();
    const std::string reason =
        "This device has tried several numbers without an account of its own just now. Try again in 30 seconds.";
    service().setHandler("/vlogin2017", [&](service::Call&) { return Json{{"code", -1}, {"message", reason}}; });
    LoginViewController::getInstance()->httpSendGuestLoginInfo();
    step(2);
    play("expect text \"" + reason + "\"");
    const auto [width, height] = GetParam();
    shot(fmt::format("login-refused-{}x{}", width, height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoginRefusalTest, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

/// A visitor's login as another device sends it, one that knows the number alone.
// A run whose start found no service makes its login once the service is back, as the story's menu bar looks for it.
// When a service that began anew then refuses that login's token, the login that the run makes again may find no
// service either: it is owed as the start's was, and the bar tries it again, quietly, until the service lets it in.
TEST_F(LoginTest, ALoginMadeAgainThatFindsNoServiceIsTriedAgainOnceTheServiceIsBack) {
    constexpr const char* kWhileTheBarLooks = "wait 1500";
    start();
    service().setFault("/vlogin2017", service::Service::Fault::Drop);
    launch();
    play("include " + (support::sourceDir() / "tests/play/steps/story-menu.play").string());
    ASSERT_TRUE(qvData->playerToken.empty());
    service().setFault("/vlogin2017", service::Service::Fault::None);
    play(kWhileTheBarLooks);
    const std::string token = qvData->playerToken;
    ASSERT_FALSE(token.empty()) << "the login that the start owed";

    support::TempDir empty;
    const std::unique_ptr<service::Service> begunAnew = serviceBegunAnew(empty);
    ASSERT_TRUE(begunAnew);
    service::Service& anew = *begunAnew;
    anew.setFault("/vlogin2017", service::Service::Fault::Drop);
    play("tap Button_ph\nwait-for text \"" + LL("login_unknown") + "\"\nwait 20\ntap text OK\nwait 30");
    ASSERT_EQ(anew.received("/vlogin2017").size(), 1u) << "the login made again";
    anew.setFault("/vlogin2017", service::Service::Fault::None);
    play(kWhileTheBarLooks);
    EXPECT_NE(qvData->playerToken, token);
    anew.withStore(
        [](service::Store& store) { EXPECT_TRUE(service::RowsForTests(store).peekAccount(qvData->playerToken)); });
    anew.stop();
}

Json loginOfAnotherDevice(const std::string& address, const std::string& number) {
    const std::string text =
        "qvid=LCanother-device&gamePackage=" + online::packageName() + "&phone=" + number + "&visitorphone=" + number;
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const httplib::Result result =
        client.Post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
                    "application/x-www-form-urlencoded");
    return result ? Json::parse(result->body, nullptr, false) : Json();
}

/// A new player's first start: the variant, and whether the service answers it or only a login after it.
struct FirstStart {
    const char* variant;
    bool offline;
};

std::string nameOf(const FirstStart& start) {
    return std::string(start.variant) + (start.offline ? "_offline" : "_online");
}

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const FirstStart& c, std::ostream* out) {
    *out << nameOf(c);
}

class FirstStartTest : public support::RunningGame, public testing::WithParamInterface<FirstStart> {
protected:
    FirstStartTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
    std::vector<service::Request> visitorLogins() { return service().received("/vlogin2017"); }
};

// Whatever the variant, and whether the service answers the first start or only a later login, the account that the
// device makes is its own from the login that made it: its row names the device, another device with the number gets
// nothing of it, and the device comes back to it after that.
TEST_P(FirstStartTest, TheNewAccountIsTheDevicesFromItsFirstLogin) {
    start();
    if (GetParam().offline) service().setFault("*", service::Service::Fault::ServerError);
    launch();
    if (GetParam().offline) {
        ASSERT_TRUE(qvData->visitorphone.empty());
        service().setFault("*", service::Service::Fault::None);
        LoginViewController::getInstance()->httpSendGuestLoginInfo();
        step(4);
    }
    const std::string token = qvData->playerToken, number = qvData->visitorphone;
    ASSERT_FALSE(token.empty());
    ASSERT_FALSE(number.empty());
    service().withStore([&](service::Store& store) {
        const Json* account = service::RowsForTests(store).peekAccount(token);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->value("visitorDevice", ""), online::deviceId());
    });
    const Json another = loginOfAnotherDevice(service().address(), number);
    EXPECT_FALSE(another.contains("token")) << another;
    LoginViewController::getInstance()->httpSendGuestLoginInfo();
    step(4);
    EXPECT_EQ(qvData->playerToken, token);
    EXPECT_EQ(visitorLogins().back().field("visitorphone"), number);
}

INSTANTIATE_TEST_SUITE_P(Roads, FirstStartTest,
                         testing::Values(FirstStart{"classic", false}, FirstStart{"oldest", false},
                                         FirstStart{"modern", false}, FirstStart{"newest", false},
                                         FirstStart{"classic", true}, FirstStart{"modern", true}),
                         [](const auto& info) { return nameOf(info.param); });

/// Where the visitor's first login goes: at the first start, which finds the service; or later, as the start found
/// it unreachable and the first story finds it back, at its menu or, in the newer variants, over a talk before it.
enum class Road { AtTheStart, Late };

/// A first start whose visitor's login is answered, after the service made the account, by a yes that the service
/// never gave, as an intermediary's: its token is one that the service does not know, and it names no number. `yeses`
/// such answers come before the service's own, each with a new token, or all with the same one, as a cache or an
/// intermediary that answers alike gives them; the login goes at the start or later (`road`); the `dropped` logins
/// after them find no answer; and where `anyToken`, another service answers every call under a token that the service
/// never gave with a yes of its own, as one that reads no account would, but the verify of the token, which the service
/// alone gives; where `anyVerify`, it answers that verify too, with a verify token of its own.
struct ForgedYes {
    const char* variant;
    int yeses = 1;
    bool sameToken = false;
    Road road = Road::AtTheStart;
    int dropped = 0;
    bool anyToken = false;
    bool anyVerify = false;
};

std::string nameOf(const ForgedYes& c) {
    return fmt::format("{}_{}{}{}{}{}{}", c.variant, c.yeses, c.sameToken ? "_same" : "",
                       c.road == Road::Late ? "_late" : "", c.dropped ? fmt::format("_{}_dropped", c.dropped) : "",
                       c.anyToken ? "_any_token" : "", c.anyVerify ? "_any_verify" : "");
}

void PrintTo(const ForgedYes& c, std::ostream* out) {
    *out << nameOf(c);
}

class ForgedYesTest : public support::RunningGame, public testing::WithParamInterface<ForgedYes> {
protected:
    ForgedYesTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}

    /// The common notices that stand open over the running scene.
    static size_t noticesOpen() {
        size_t open = 0;
        for (const engine::Node* child : ChessApplication::getInstance()->getSceneBySelf()->getChildren())
            if (const auto* notice = dynamic_cast<const CommonPopScreen*>(child); notice && notice->isOpen())
                open += notice->isVisibleInTree();
        return open;
    }

    /// The accounts of the service that the device's logins made.
    size_t accountsOfTheDevice() {
        size_t made = 0;
        service().withStore([&made](service::Store& store) {
            for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
                made += account.value("visitorDevice", Json()) == online::deviceId();
        });
        return made;
    }

    /// The logins after the forged yeses find no answer, as many as the case drops, and the next ones do again.
    void dropTheLoginsDue() {
        const ForgedYes& c = GetParam();
        const auto logins = static_cast<int>(service().received("/vlogin2017").size());
        const bool drop = logins >= c.yeses && logins < c.yeses + c.dropped;
        service().setFault("/vlogin2017", drop ? service::Service::Fault::Drop : service::Service::Fault::None);
    }
};

// The login's try stays until the service gives the verify token for the token of its yes: the calls under an
// intermediary's token are refused, whichever goes first, the device logs in again with the same try, and the service
// answers it with the account that it made, so that the device has one account, in every variant and in the hall,
// after one such yes or more in a row, with new tokens or the same, at the start or at a login made later, and after
// logins dropped. A yes that names a token that the service refused is no login. The player reads once that the
// device logs in again, never the service's raw "unknown token" over it, in a toast or in the hall's panel.
TEST_P(ForgedYesTest, LeavesTheDeviceOneAccount) {
    const ForgedYes& c = GetParam();
    start();
    auto forged = std::make_shared<std::atomic<int>>(c.yeses);
    service().setReplyFilter([forged, same = c.sameToken](const std::string& path, std::string& body) {
        if (path != "/vlogin2017") return;
        Json yes = Json::parse(body, nullptr, false);
        if (!yes.is_object() || !yes.contains("token") || forged->fetch_sub(1) <= 0) return;
        yes["token"] = fmt::format("{:032x}", 0xf0f0 + (same ? 0 : forged->load()));
        yes.erase("visitorphone");
        body = yes.dump();
    });
    if (c.anyToken) {
        // The game hears the answers of a tick in the order that it sent the requests, which differs by variant: a
        // yes under the forged token is heard first only where every call under it may have one, as the pay gifts'
        // was first of the oldest calls and the sign-ins' are of the newer ones.
        auto routes = std::make_shared<service::Routes>();
        service::addFeatures(*routes);
        service().setHandler("*", [routes, verify = c.anyVerify](service::Call& call) {
            const std::string token = call.token();
            if (!token.empty() && !call.peekAccount(token) && call.path == "/getPlayerInfo" && verify)
                return service::Reply(Json{{"status", 1}, {"message", {{"playerToken", "0f0f0f0f0f0f0f0f"}}}});
            if (!token.empty() && !call.peekAccount(token) && call.path != "/getPlayerInfo")
                return service::Reply(Json{{"status", 1}, {"payGiftList", Json::array()}});
            const service::Routes::Handler* own = routes->find(call.path);
            return own ? (*own)(call) : service::Reply(Json{{"status", 0}, {"message", "no such endpoint"}});
        });
    }
    const bool late = c.road == Road::Late;
    if (late) service().setFault("*", service::Service::Fault::ServerError);
    support::Told told(support::Told::Looking::EveryTick);
    launch();
    const std::string steps = (support::sourceDir() / "tests/play/steps").string();
    if (late) {
        ASSERT_TRUE(qvData->playerToken.empty());
        service().setFault("*", service::Service::Fault::None);
        // The story's first menu finds the service back, or, where the variant asks it sooner, the notice of the
        // login again comes over a talk: the walk stops there, as a player would, and reads on after its OK.
        play("include " + steps + "/new-game.play\nuntil \"view_erJi\" include " + steps + "/read-on.play");
    }
    // A dropped login is given up on the network's clock, which a loaded machine stretches over more ticks: the ticks
    // go on until the login after those dropped has come.
    const auto due = static_cast<size_t>(c.yeses + c.dropped);
    for (int tick = 0; tick < 120 || (service().received("/vlogin2017").size() <= due && tick < 3600); ++tick) {
        dropTheLoginsDue();
        step(1);
    }
    if (c.anyVerify) {
        // Nothing refuses the forged token in this run, and the verify of another's proves nothing of it: the try
        // waits, and the next login, once the service alone answers, comes into the account that it made.
        EXPECT_FALSE(engine::UserDefault::getString("visitorLoginTry").empty()) << "the try, after a forged verify";
        service().setReplyFilter({});
        service().setHandler("*", {});
        LoginViewController::getInstance()->httpSendGuestLoginInfo();
        step(10);
        EXPECT_EQ(accountsOfTheDevice(), 1u);
        service().withStore(
            [](service::Store& store) { EXPECT_TRUE(service::RowsForTests(store).peekAccount(qvData->playerToken)); });
        return;
    }
    EXPECT_EQ(noticesOpen(), 1u) << "one notice that the device logs in again";
    play("if \"text OK\" tap text OK\nwait 120\nif \"text OK\" tap text OK\nwait 120");
    EXPECT_EQ(noticesOpen(), 0u);
    if (late) play("until \"awaits menu\" include " + steps + "/read-on.play");
    service().setReplyFilter({});
    EXPECT_EQ(accountsOfTheDevice(), 1u);
    EXPECT_LE(forged->load(), 0) << "the yeses that the service never gave";
    ASSERT_FALSE(qvData->playerToken.empty());
    service().withStore(
        [](service::Store& store) { EXPECT_TRUE(service::RowsForTests(store).peekAccount(qvData->playerToken)); });
    EXPECT_TRUE(engine::UserDefault::getString("visitorLoginTry").empty()) << "the try, once the service answered";
    EXPECT_LE(told.count(LL("login_unknown")), 1);
    for (const std::string& words : told.words()) EXPECT_EQ(words.find("unknown token"), words.npos) << words;
    // What the menu read under a token that the service never gave, refused with it, it reads again under the
    // account's, so that its buttons, plate and dots show. Another service's yes to such a read is no refusal.
    if (c.anyToken) return;
    std::set<std::string> readUnderForged, readUnderOwn;
    const std::vector<service::Request> received = service().received("*");
    service::Routes routes;
    service::addFeatures(routes);
    service().withStore([&](service::Store& store) {
        for (const service::Request& request : received) {
            // The share service's calls name the device's account id, never a login's token.
            if (!routes.namesAnAccount(request.path)) continue;
            std::string token = request.header("token");
            for (const char* field : {"gameToken", "token"})
                if (token.empty()) token = request.field(field);
            if (token == qvData->playerToken)
                readUnderOwn.insert(request.path);
            else if (!token.empty() && !service::RowsForTests(store).peekAccount(token))
                readUnderForged.insert(request.path);
        }
    });
    for (const std::string& path : readUnderForged) EXPECT_TRUE(readUnderOwn.contains(path)) << path;
    // And the screens draw from the reads that went again: the oldest menu's plate names the player and offers its
    // gifts, and the newest offers its tasks.
    if (!late) return;
    const std::string variant = c.variant;
    if (variant == "oldest") {
        play("wait 120\nexpect text \"" + LL("menu_gifts") + "\"");
        EXPECT_FALSE(gamePlayerName.empty()) << "the plate's name";
    }
    if (variant == "newest") play("wait 120\nexpect text \"" + LL("menu_tasks") + "\"");

    // The next start, a program of its own on the device's files, logs into the same account, and its menus draw what
    // they read under it: the purse its gold, the oldest's plate the player's name and its Gifts, the newest's Tasks.
    const Purse& purse = *std::ranges::find(kPurses, variant, [](const Purse& p) { return std::string(p.variant); });
    service().withStore([](service::Store& store) {
        Json& account = *service::RowsForTests(store).account(qvData->playerToken);
        account["gold"] = 777;
    });
    std::string next = support::toThePurse(purse, 777);
    if (variant == "oldest")
        next += fmt::format("\nwait 60\nexpect text \"{}\"\nexpect text \"Visitor\"", LL("menu_gifts"));
    if (variant == "newest") next += fmt::format("\nwait 60\nexpect text \"{}\"", LL("menu_tasks"));
    // The device's files as this run left them, in a folder that this game holds no more.
    const support::TempDir device;
    std::filesystem::copy(data.path(), device.path(), std::filesystem::copy_options::recursive);
    const size_t accounts = accountsOfTheDevice();
    const support::GameRun again = support::runGame(variant, device.path(), next, service().address());
    EXPECT_TRUE(again.passed) << again.output;
    EXPECT_EQ(accountsOfTheDevice(), accounts);
}

constexpr ForgedYes kForgedYeses[] = {
    {"classic"},
    {"oldest"},
    {"modern"},
    {"newest"},
    {"hall"},
    {"classic", 2},
    {"oldest", 2},
    {"newest", 2},
    {"hall", 2},
    {"classic", 2, true},
    {"oldest", 2, true},
    {"modern", 2, true},
    {"newest", 2, true},
    {"hall", 2, true},
    {"classic", 3, true},
    {.variant = "oldest", .road = Road::Late},
    {.variant = "classic", .road = Road::Late},
    {.variant = "oldest", .yeses = 2, .sameToken = true, .road = Road::Late},
    {.variant = "oldest", .road = Road::Late, .anyToken = true},
    {.variant = "modern", .road = Road::Late, .anyToken = true},
    {.variant = "newest", .road = Road::Late, .anyToken = true},
    {.variant = "classic", .road = Road::Late, .dropped = 2},
    {.variant = "oldest", .road = Road::Late, .dropped = 2},
    {.variant = "newest", .yeses = 2, .sameToken = true, .road = Road::Late},
    {.variant = "modern", .road = Road::Late, .dropped = 2},
    {.variant = "newest", .road = Road::Late, .dropped = 2},
    {.variant = "classic", .anyToken = true, .anyVerify = true},
    {.variant = "oldest", .anyToken = true, .anyVerify = true},
    {.variant = "modern", .anyToken = true, .anyVerify = true},
    {.variant = "newest", .anyToken = true, .anyVerify = true},
    {.variant = "hall", .anyToken = true, .anyVerify = true},
};

INSTANTIATE_TEST_SUITE_P(Variants, ForgedYesTest, testing::ValuesIn(kForgedYeses),
                         [](const auto& info) { return nameOf(info.param); });

/// A first start whose visitor's login the service answers with an account, and an intermediary with a final refusal in
/// its place.
class ForgedFinalRefusalTest : public support::RunningGame, public testing::WithParamInterface<Purse> {
protected:
    ForgedFinalRefusalTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
};

// The refusal keeps the login's try, which the next start, a process of its own, sends again: the service answers it
// with the account that it made, and the device has that one account.
TEST_P(ForgedFinalRefusalTest, KeepsTheTryThatMadeTheAccount) {
    start();
    auto forged = std::make_shared<std::atomic<bool>>(false);
    service().setReplyFilter([forged](const std::string& path, std::string& body) {
        if (path != "/vlogin2017" || !Json::parse(body, nullptr, false).contains("token") || forged->exchange(true))
            return;
        body = R"({"code":-1,"message":"This number belongs to another device.","final":true})";
    });
    const support::TempDir device;
    const support::GameRun first =
        support::runGame(GetParam().variant, device.path(), support::toTheLogin(GetParam()), service().address());
    ASSERT_TRUE(first.passed) << first.output;
    ASSERT_TRUE(forged->load());
    service().setReplyFilter({});
    const support::GameRun next =
        support::runGame(GetParam().variant, device.path(), support::toTheLogin(GetParam()), service().address());
    EXPECT_TRUE(next.passed) << next.output;
    const std::vector<service::Request> logins = service().received("/vlogin2017");
    ASSERT_GE(logins.size(), 2u);
    EXPECT_EQ(logins.back().field("loginTry"), logins.front().field("loginTry"));
    service().withStore([&](service::Store& store) {
        EXPECT_EQ(recordsOf(store, readFile(device.path() / "device_id")).ofTheDevice, 1u) << "accounts made";
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, ForgedFinalRefusalTest,
                         testing::Values(kPurses[0], kPurses[1], kPurses[2], kPurses[3], kHall),
                         [](const auto& info) { return std::string(info.param.variant); });

/// The id that the service gave the device.
constexpr const char* kAccountId = "4719305528316604";

/// What the file of the device's account id holds at a start, and whether it is damaged: an older service's id that
/// the service still names as the device's is not.
struct StoredAccountId {
    const char* what;
    std::string bytes;
    bool damaged = true;
};

class AccountIdFileTest : public support::RunningGame, public testing::WithParamInterface<StoredAccountId> {
protected:
    AccountIdFileTest() : RunningGame(Setup{.launch = false}) {}
    std::vector<service::Request> visitorLogins() { return service().received("/vlogin2017"); }
};

// A second start whose file of the account id was cut short or overwritten: what it holds is not taken for the id,
// nor sent, nor shown; the login names the device by its own id and comes in; the service names the device's id
// again, which the file then holds, and the damaged one is set aside with the notice of damaged files. An older
// service's id, shorter, that the service names as the device's, stays and is not told of.
TEST_P(AccountIdFileTest, OnlyTheServicesIdForTheDeviceIsTaken) {
    const std::string number = "19912345678", token = "0123456789abcdef0123456789abcdef";
    const std::string id = GetParam().damaged ? kAccountId : GetParam().bytes;
    data.write("account_id.dat", GetParam().bytes);
    start();
    // As the game writes it, in the container where the variant keeps its files there.
    ASSERT_TRUE(ChessWriteFile(LoginViewController::kVisitorFile, number + '\0'));
    const std::string device = online::deviceId();
    service().withStore([&](service::Store& store) {
        store.entry("accountIds", device) = id;
        store.entry(service::kAccountIdDevices, id) = device;
        store.entry("visitors", number) = token;
        service::RowsForTests(store).addAccount(token, {{"createTime", 1}, {"visitorDevice", device}});
    });
    launch();
    EXPECT_EQ(qvData->playerToken, token);
    for (const service::Request& login : visitorLogins())
        EXPECT_NE(login.field("qvid"), GetParam().damaged ? GetParam().bytes : std::string("")) << "sent";
    EXPECT_EQ(StatConfig::getInstance()->getAccountName(), id);
    EXPECT_EQ(ChessDirectReadFile("account_id.dat", true), id);
    const std::string told = checkedFormat(LL("device_file_damaged"), "account_id.dat", LL("account_id_damaged"));
    std::ifstream kept(data.path() / "account_id.dat.damaged", std::ios::binary);
    if (GetParam().damaged) {
        play("wait-for text \"" + told + "\"\nwait 10");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), GetParam().bytes) << "what support can read";
        play("tap text OK\nwait 20");
    } else {
        play("wait 30\nexpect not text \"" + told + "\"");
        EXPECT_FALSE(kept.is_open());
    }
    // The next login too names the account by the service's id.
    LoginViewController::getInstance()->httpSendGuestLoginInfo();
    step(4);
    EXPECT_EQ(visitorLogins().back().field("qvid"), id);
    EXPECT_EQ(qvData->playerToken, token);
}

void PrintTo(const StoredAccountId& stored, std::ostream* out) {
    *out << stored.what;
}

INSTANTIATE_TEST_SUITE_P(Files, AccountIdFileTest,
                         testing::Values(StoredAccountId{"cut", std::string(kAccountId, 8)},
                                         StoredAccountId{"cut_to_one", "4"},
                                         StoredAccountId{"longer", std::string(kAccountId) + "7"},
                                         StoredAccountId{"other_bytes", "\x7f\x01 no id"},
                                         StoredAccountId{"spaced", std::string(kAccountId) + "\n"},
                                         StoredAccountId{"older", "100007", false}),
                         [](const auto& info) { return std::string(info.param.what); });

/// A file that names the device's account, changed into one of the form that the game reads: the device's account
/// id, one digit changed or another device's whole id, or the visitor's number, one digit changed.
enum class Changed {
    IdDigit,
    AnotherDevicesId,
    NumberDigit,
};

const char* nameOf(Changed changed) {
    return changed == Changed::IdDigit            ? "id_digit_changed"
           : changed == Changed::AnotherDevicesId ? "another_devices_id"
                                                  : "number_digit_changed";
}

void PrintTo(Changed changed, std::ostream* out) {
    *out << nameOf(changed);
}

/// The same text with its last digit changed.
std::string withLastDigitChanged(std::string digits) {
    digits.back() = static_cast<char>('0' + (digits.back() - '0' + 1) % 10);
    return digits;
}

class AccountFindsItselfTest : public support::RunningGame,
                               public testing::WithParamInterface<std::tuple<Purse, Changed>> {
protected:
    AccountFindsItselfTest() : RunningGame(Setup{.variant = purse().variant, .launch = false}) {}
    static const Purse& purse() { return std::get<0>(GetParam()); }
    static Changed changed() { return std::get<1>(GetParam()); }
    static bool numberChanged() { return changed() == Changed::NumberDigit; }
    /// The file changed, and the login's field that sends what it holds.
    static const char* file() { return numberChanged() ? LoginViewController::kVisitorFile : "account_id.dat"; }
    static const char* field() { return numberChanged() ? "visitorphone" : "qvid"; }
    /// What the notice of damaged files says of it.
    static std::string told() {
        // A file that reads, one digit changed or another device's, names another value, which the device's other
        // records outweigh.
        return checkedFormat(LL("device_file_outweighed"), file(),
                             LL(numberChanged() ? "visitor_record_mended" : "account_id_damaged"));
    }

    /// A service on the folder's data, as a start of the game leaves it.
    static service::Config serviceOn(const std::filesystem::path& folder) {
        return {.dataFolder = folder / "service",
                .resources = support::contentDir(purse().variant),
                .secrets = service::gameSecrets()};
    }

    static std::string toThePurse(int64_t gold) { return support::toThePurse(purse(), gold); }
};

// A file that names the device's account holds what reads as its own, one digit changed, or another device's whole
// account id. A number that its copy in the achievement store contradicts is taken from the copy before any login; an
// id goes once, with the number and the try that made the account, which prove it, and the service's yes names the
// device's own account id. The file is set aside and named once in the notice of the device's files, and the device
// is in the account that the first start made: the camp shows its gold, and the service keeps no new account. Every
// later start names the account as the service does, and says nothing.
TEST_P(AccountFindsItselfTest, ALoginRefusedForWhatAFileNamedLeadsTheDeviceBackToItsAccount) {
    // The first start, the game's own program: the service names the device's id and the login makes its account.
    const support::GameRun first =
        support::runGame(purse().variant, data.path(),
                         purse().node ? "wait-for bglayer\nwait 60" : "wait-for text \"Accept and enter\"\nwait 60");
    ASSERT_TRUE(first.passed) << first.output;
    const std::string id = readFile(data.path() / "account_id.dat");
    const bool keepsId = purse().node != nullptr;
    ASSERT_EQ(id.size(), keepsId ? std::string_view(kAccountId).size() : 0) << id;
    std::string changedId = id;
    if (changed() == Changed::IdDigit) changedId = withLastDigitChanged(id);
    if (changed() == Changed::AnotherDevicesId) {
        service::Service kept(serviceOn(data.path()));
        ASSERT_TRUE(kept.start()) << kept.fault();
        httplib::Client client(kept.address());
        support::waitForEveryAnswer(client);
        const httplib::Result named = client.Get("/getaccountid?device=another-device");
        ASSERT_TRUE(named);
        changedId = Json::parse(named->body, nullptr, false).value("qvid", "");
        ASSERT_EQ(changedId.size(), id.size());
    }
    if (keepsId) data.write("account_id.dat", changedId);

    // The next start, this process.
    start();
    const std::string device = online::deviceId();
    Records before;
    service().withStore([&](service::Store& store) { before = recordsOf(store, device); });
    ASSERT_FALSE(before.token.empty());
    ASSERT_FALSE(before.number.empty());
    ASSERT_EQ(before.id, id);
    const std::string changedNumber = numberChanged() ? withLastDigitChanged(before.number) : before.number;
    // As the game writes it, in the container where the variant keeps its files there.
    ASSERT_TRUE(ChessWriteFile(LoginViewController::kVisitorFile, changedNumber + '\0'));
    const std::string& sentBefore = numberChanged() ? changedNumber : changedId;
    const std::string& sentNow = numberChanged() ? before.number : id;
    ASSERT_NE(sentBefore, sentNow);
    launch();
    play("wait-for text \"" + told() + "\"\nwait 10\ntap text OK\nwait 20\nexpect not text \"" + told() + "\"");
    EXPECT_EQ(qvData->playerToken, before.token);
    const std::vector<service::Request> logins = service().received("/vlogin2017");
    ASSERT_FALSE(logins.empty());
    // A number that its copy in the store contradicts is mended before it goes; an id that reads as one goes once.
    EXPECT_EQ(
        std::ranges::count(logins, sentBefore, [](const service::Request& login) { return login.field(field()); }),
        numberChanged() ? 0 : 1)
        << "logins that sent what the file held";
    // The login by an id that the file named goes with the try that made the account, which proves it: the service
    // names the device's own account id in its yes, and no login goes again.
    if (numberChanged()) {
        EXPECT_EQ(logins.back().field("qvid"), keepsId ? id : "LC" + device);
    }
    EXPECT_EQ(logins.back().field("visitorphone"), before.number);
    EXPECT_EQ(service().received("/getaccountid").size(), 0u);
    EXPECT_EQ(readFile(data.path() / "account_id.dat"), id);
    EXPECT_EQ(ChessReadFile(LoginViewController::kVisitorFile, true), before.number + '\0');
    EXPECT_EQ(setAside(data.path(), file()), 1u) << "what support can read";
    play(toThePurse(before.gold) + "\nexpect not text \"belongs to\"");
    service().withStore([&](service::Store& store) {
        const Records after = recordsOf(store, device);
        EXPECT_EQ(after.accounts, before.accounts) << "accounts made";
        EXPECT_EQ(after.token, before.token);
        EXPECT_EQ(after.id, id);
        if (keepsId) {
            EXPECT_EQ(after.deviceOfId, device);
        }
    });

    // A later start, the game's own program again, on what this one left.
    service().stop();
    const support::TempDir later;
    std::filesystem::copy(data.path(), later.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const support::GameRun again = support::runGame(
        purse().variant, later.path(), toThePurse(before.gold) + fmt::format("\nexpect not text \"{}\"", told()));
    EXPECT_TRUE(again.passed) << again.output;
    EXPECT_EQ(readFile(later.path() / "account_id.dat"), id);
    EXPECT_EQ(setAside(later.path(), file()), 1u) << "set aside once";
    service::Service kept(serviceOn(later.path()));
    kept.withStore([&](service::Store& store) {
        const Records after = recordsOf(store, device);
        EXPECT_EQ(after.accounts, before.accounts) << "accounts made";
        EXPECT_EQ(after.token, before.token);
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, AccountFindsItselfTest,
                         testing::Combine(testing::ValuesIn(kPurses),
                                          testing::Values(Changed::IdDigit, Changed::AnotherDevicesId,
                                                          Changed::NumberDigit)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).variant) + "_" +
                                    nameOf(std::get<1>(info.param));
                         });
INSTANTIATE_TEST_SUITE_P(Hall, AccountFindsItselfTest, testing::Values(std::tuple(kHall, Changed::NumberDigit)),
                         [](const auto& info) { return std::string("hall_") + nameOf(std::get<1>(info.param)); });

/// The yes of another device's account, its token and its number, that an intermediary gives a new device's first
/// login in place of the service's, after the service made the device an account of its own.
class ReplayedYesTest : public support::RunningGame, public testing::WithParamInterface<Purse> {
protected:
    ReplayedYesTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
};

// The device plays that run in the other account, whose number it keeps; its next start sends that number with the
// try that made its own account, which outweighs it: the try leads it back to the account that the service made it,
// the file of the other number is set aside and told once, the camp shows that account's gold, the service keeps no
// new account, and the start after it logs in with the device's own number and hears no refusal.
TEST_P(ReplayedYesTest, LeavesTheDeviceItsOwnAccountByItsNextStart) {
    const std::string victimToken = "00112233445566778899aabbccddeeff", victimNumber = "19955501234";
    start();
    service().withStore([&](service::Store& store) {
        service::RowsForTests(store).addAccount(victimToken,
                                                {{"createTime", 1}, {"visitorDevice", "LCanother-device"}});
        store.entry("visitors", victimNumber) = victimToken;
    });
    auto replayed = std::make_shared<std::atomic<bool>>(false);
    service().setReplyFilter([=](const std::string& path, std::string& body) {
        Json yes = Json::parse(body, nullptr, false);
        if (path != "/vlogin2017" || !yes.is_object() || !yes.contains("token") || replayed->exchange(true)) return;
        yes["token"] = victimToken;
        yes["visitorphone"] = victimNumber;
        body = yes.dump();
    });
    launch();
    play("wait 60");
    service().setReplyFilter({});
    ASSERT_TRUE(replayed->load());
    EXPECT_EQ(qvData->playerToken, victimToken) << "the run in the other account";
    const std::string device = online::deviceId();
    Records own;
    service().withStore([&](service::Store& store) {
        own = recordsOf(store, device);
        service::Json& account = *service::RowsForTests(store).account(own.token);
        account["gold"] = 777;
        own.gold = 777;
    });
    ASSERT_FALSE(own.token.empty());
    ASSERT_NE(own.number, victimNumber);

    // The next starts, the game's own program, on a copy of what this one left, against the same service.
    const support::TempDir later;
    std::filesystem::copy(data.path(), later.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const std::string outweighed = checkedFormat(LL("device_file_outweighed"), LoginViewController::kVisitorFile,
                                                 LL("visitor_record_found_by_try"));
    const std::string camp = fmt::format(R"(wait-for text "{4}"
        wait 10
        tap text OK
        wait 20
        include {0}/story-menu.play
        {1}
        wait-for node {2}
        wait 30
        expect node {2} text {3}
        expect not text "belongs to")",
                                         (support::sourceDir() / "tests/play/steps").string(), GetParam().opening,
                                         GetParam().node, own.gold, outweighed);
    const support::GameRun next = support::runGame(GetParam().variant, later.path(), camp, service().address());
    EXPECT_TRUE(next.passed) << next.output;
    const size_t loginsBefore = service().received("/vlogin2017").size();
    const support::GameRun after = support::runGame(
        GetParam().variant, later.path(),
        fmt::format("wait-for bglayer\nwait 60\nexpect not text \"belongs to\"\nexpect not text \"{}\"", outweighed),
        service().address());
    EXPECT_TRUE(after.passed) << after.output;
    const std::vector<service::Request> logins = service().received("/vlogin2017");
    ASSERT_GT(logins.size(), loginsBefore);
    EXPECT_EQ(logins.back().field("visitorphone"), own.number);
    service().withStore([&](service::Store& store) {
        const Records now = recordsOf(store, device);
        EXPECT_EQ(now.token, own.token);
        size_t ofTheDevice = 0;
        for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
            ofTheDevice += account.value("visitorDevice", Json()) == device;
        EXPECT_EQ(ofTheDevice, 1u) << "accounts made";
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, ReplayedYesTest, testing::ValuesIn(kPurses),
                         [](const auto& info) { return std::string(info.param.variant); });

/// A device whose settings were copied from another device, as a player copies his game's folder over: the settings
/// name the other device's id.
class CopiedSettingsTest : public support::RunningGame, public testing::WithParamInterface<Purse> {
protected:
    CopiedSettingsTest() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
};

// The next start keeps the device's own id, which its file holds, opens the stores that the id is the key of, and
// logs into the account that the service made the device: the service makes no account, nor an id, for the other
// device's id.
TEST_P(CopiedSettingsTest, LeaveTheDeviceItsOwnIdAndItsAccount) {
    const support::GameRun first =
        support::runGame(GetParam().variant, data.path(),
                         GetParam().node ? "wait-for bglayer\nwait 60" : "wait-for text \"Accept and enter\"\nwait 60");
    ASSERT_TRUE(first.passed) << first.output;
    const std::string own = readFile(data.path() / "device_id");
    ASSERT_FALSE(own.empty());
    {
        // The other device's settings, as its game writes them, with their check.
        const support::TempDir other;
        engine::FileUtils::setWritablePath(other.path().string());
        ASSERT_TRUE(engine::UserDefault::setString("deviceId", "0123456789abcdef"));
        std::filesystem::copy_file(other.path() / "settings.plist", data.path() / "settings.plist",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    start();
    Records before;
    service().withStore([&](service::Store& store) { before = recordsOf(store, own); });
    ASSERT_FALSE(before.token.empty());
    launch();
    EXPECT_EQ(online::deviceId(), own);
    EXPECT_EQ(readFile(data.path() / "device_id"), own);
    EXPECT_EQ(qvData->playerToken, before.token);
    play("wait 60");
    EXPECT_EQ(setAside(data.path(), "achievement.db"), 0u) << "the store that the device's id opens";
    service().withStore([&](service::Store& store) {
        EXPECT_EQ(store.accountCount(), before.accounts) << "accounts made";
        EXPECT_TRUE(store.peekEntry("accountIds", "0123456789abcdef").is_null());
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, CopiedSettingsTest, testing::Values(kPurses[0], kHall),
                         [](const auto& info) { return std::string(info.param.variant); });

}  // namespace
