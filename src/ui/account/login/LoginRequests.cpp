// LoginViewController: the visitor and the phone login, and what follows them.

#include <json/value.h>

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <utility>

#include "app/ChessApplication.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/PlayerRequests.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/GiftCompletions.h"
#include "net/HttpManager.h"
#include "net/KeptList.h"
#include "net/LoginRefusal.h"
#include "net/OwedReceipts.h"
#include "net/PaymentReports.h"
#include "net/QvAccountState.h"
#include "net/StatConfig.h"
#include "pay/QDSupport.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "screens/classic/menu/MenuBarController.h"
#include "state/save/CloudCopy.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/login/IdentityRecords.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/login/LoginViewController.h"
#include "ui/account/title/TitleActions.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/DamagedFileNotice.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/NotificationController.h"
#include "update/GameHallLayer.h"

namespace {

constexpr int kAccepted = 1, kDeclined = -1;
constexpr int kCurrentLevel = -1;
constexpr const char* kUnknownError = "未知错误";
/// Long enough to read why the start goes on offline.
constexpr float kOfflineWordSeconds = 6;

bool inGameHall() {
    return gameHallConst->EnableGameHallMode;
}

bool isNumber(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// The notice that the service no longer knows the login, while it may still show.
struct UnknownLoginNotice {
    engine::Ref<CommonPopScreen> shown;
};

/// A number that the service refused for good in this run: it goes no more, whatever answers the login that follows.
struct RefusedNumber {
    std::string number;
};

std::string& refusedNumber() {
    return engine::immortal<RefusedNumber>().number;
}

/// Whether the player has read in this run that a new account begins.
struct NewAccountTold {
    bool told = false;
};

bool& newAccountTold() {
    return engine::immortal<NewAccountTold>().told;
}

/// The number that names the visitor's account, from its file or its copy in the achievement store, by the rule of
/// the records that name the account: a file missing or damaged is mended from the copy, and without a copy the
/// player is told that a new account begins. None once the service refused it for good in this run.
std::optional<std::string> storedVisitorPhone() {
    if (!refusedNumber().empty()) return std::nullopt;
    return identity_records::read(identity_records::Record::VisitorNumber);
}

/// After a visitor's login that the service refused for the number of the file, `sent`: where the copy in the
/// achievement store names another, the file was changed, and the copy names the account; the file is set aside as
/// damaged and the copy takes its place. Once a run, so that a refusal of the copy too ends there.
bool mendVisitorFileFromCopy(const std::string& sent) {
    static bool mended = false;
    std::string copy;
    if (mended || sent.empty() || !AchievementsManager::getInstance()->getVisitorPhone(copy) || !isNumber(copy) ||
        copy == sent)
        return false;
    mended = true;
    const std::string file = ChessFile::getResourcePath(LoginViewController::kVisitorFile, true, kGameResource);
    if (setDamagedFileAside(file).empty()) engine::log::error("cannot set {} aside", LoginViewController::kVisitorFile);
    engine::log::warn("the login was refused for the number of {}: the copy in the store names the visitor's account",
                      LoginViewController::kVisitorFile);
    identity_records::keep(identity_records::Record::VisitorNumber, copy);
    tellOfDamagedFile(LoginViewController::kVisitorFile, LL("visitor_record_mended"));
    return true;
}

void storeVisitorPhone(const std::string& phone) {
    // A reply without a number must not cost the player the one he has.
    if (phone.empty()) return;
    identity_records::keep(identity_records::Record::VisitorNumber, phone);
}

/// The id of the visitor's login with no number that went and has had no answer yet (`visitorLoginTry`, with its
/// copy), so that the login goes again as the same request however often it is tried, in this run or a later one: the
/// service answers a try that made an account with that account (and the device's allowance bounds how many new tries
/// make one).
std::optional<std::string> waitingTry() {
    return identity_records::read(identity_records::Record::LoginTry);
}

/// The try that made the device's account, which the service answers with that account from then on (`account_try`,
/// with its copy): read at every visitor's login, so that a copy lost or changed is mended and told.
std::optional<std::string> accountTry() {
    return identity_records::read(identity_records::Record::AccountTry);
}

/// The id of the try that the device owes an answer to, or the try that made its account, or a new one, kept before
/// the login goes. A device that lost every copy of its number still keeps the try that made its account, which leads
/// it back there: a new try would make it another account. A new one comes from the system's own randomness, as the
/// clock of a headless run stands still and its rolls repeat.
std::string keptLoginTry() {
    if (std::optional<std::string> kept = waitingTry()) return *kept;
    std::optional<std::string> id = accountTry();
    if (id) {
        engine::log::warn("no copy names the visitor's number: the try that made the account leads the device to it");
    } else {
        std::random_device device;
        id = fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
    }
    if (!identity_records::keep(identity_records::Record::LoginTry, *id))
        engine::log::warn("cannot keep the login's try: a lost answer to it may make the device a second account");
    return *id;
}

/// The setting that keeps the token of the yes that the kept try had, until the service answers a call under it: a yes
/// whose token the service never gave, as an intermediary's after the service made the account, would otherwise let
/// the try go, and the login made again as its calls are refused would make the device a second account.
constexpr const char* kLoginTryTokenKey = "visitorLoginTryToken";

/// Settings that an older game kept beside the tries, the number that their yes brought, in the clear: no copy of the
/// number stays in the settings, and none is needed, as the try alone leads the device to its account.
constexpr const char* kOlderTryNumberKeys[] = {"visitorLoginTryNumber", "visitorAccountTryNumber"};

void dropTheOlderTryNumbers() {
    static bool dropped = false;
    if (std::exchange(dropped, true)) return;
    for (const char* key : kOlderTryNumberKeys)
        if (!engine::UserDefault::getString(key).empty()) engine::UserDefault::remove(key);
}

/// The kept try waits for the service to answer under the token of its yes.
void keepTheTryFor(const std::string& loginTry, const std::string& token) {
    if (waitingTry() != loginTry) return;
    if (!engine::UserDefault::setString(kLoginTryTokenKey, token))
        engine::log::warn("cannot keep the token of the login's try: the try goes with its yes");
}

/// The service's word on the try came: the verify token of its yes, which made the device's account. A refusal for
/// good keeps it, as one that an intermediary gave in the service's place may stand where the service made the
/// account, and the service answers a try that made nothing by making the account once. The try that made the
/// account is written over only now that the account is known.
void letTheTryGo(const std::string& loginTry) {
    if (waitingTry() != loginTry) return;
    identity_records::keep(identity_records::Record::AccountTry, loginTry);
    identity_records::drop(identity_records::Record::LoginTry);
    engine::UserDefault::remove(kLoginTryTokenKey);
}

/// After a visitor's login refused for good for the number `sent`: the try that made the device's account stands
/// against it, as the service binds the account that a try makes to the device that sent it. The number was changed,
/// another device's, or one that another's yes brought, as an intermediary that replays another device's yes gives
/// it: the try goes again with no number, and the service answers it with the device's own account. The file that
/// held the number refused is set aside for support to read, and takes the account's number once it is known. Once a
/// run.
bool comeBackByTheAccountTry(const std::string& sent) {
    static bool tried = false;
    if (tried || sent.empty()) return false;
    const std::optional<std::string> made = accountTry();
    if (!made) return false;
    tried = true;
    engine::log::warn(
        "the login was refused for good for a number that the device's own try did not make: the try "
        "leads it back to its account");
    refusedNumber() = sent;
    return identity_records::keep(identity_records::Record::LoginTry, *made);
}

std::string visitorFile() {
    return ChessFile::getResourcePath(LoginViewController::kVisitorFile, true, kGameResource);
}

/// After a visitor's login refused for good for the number `sent`, where no try of the device's account stands: no
/// other record names an account, and the device goes on online in a new one. The file of the number is set aside,
/// for support to read, and told so, and the run sends it no more. Once a run.
bool beginANewAccount(const std::string& sent) {
    static bool begun = false;
    if (begun || sent.empty() || accountTry()) return false;
    begun = true;
    engine::log::warn("the login was refused for good for the device's one record of its number: a new account begins");
    refusedNumber() = sent;
    if (holdsAnything(visitorFile()))
        engine::log::warn("{} is kept as {}", LoginViewController::kVisitorFile, setDamagedFileAside(visitorFile()));
    identity_records::drop(identity_records::Record::VisitorNumber);
    tellOfFile(LoginViewController::kVisitorFile, FileFault::Refused, LL("visitor_number_led_nowhere"));
    newAccountTold() = true;
    return true;
}

/// The service's yes named the account by another number than the one that the device sent, or had refused for good,
/// as the try that made the account outweighed it: the file that held it is set aside, for support to read, and
/// told, and takes the account's number.
void setTheOutweighedNumberAside(const std::string& sent, const std::string& accounts) {
    const std::string outweighed = sent.empty() ? std::exchange(refusedNumber(), {}) : sent;
    refusedNumber().clear();
    if (outweighed.empty() || accounts.empty() || outweighed == accounts || !holdsAnything(visitorFile())) return;
    engine::log::warn("{} named another account than the device's: it is kept as {}", LoginViewController::kVisitorFile,
                      setDamagedFileAside(visitorFile()));
    tellOfFile(LoginViewController::kVisitorFile, FileFault::Outweighed, LL("visitor_record_found_by_try"));
}

bool isTrue(const Json::Value& reply, const char* member) {
    return js::member(reply, member).isBool() && js::member(reply, member).asBool();
}

/// The device's account is not the one that a record of it named: the player reads that a new one begins, once a run.
void tellOfTheNewAccount() {
    if (std::exchange(newAccountTold(), true)) return;
    engine::log::warn("no record of the device led it to its account: the service made it a new one");
    GlobalPrompt::showGlobalPrompt(LL("visitor_new_account"), {}, kOfflineWordSeconds);
}

/// A login's yes is an account: its token with it, or it is JSON of another shape.
constexpr const char* kLoginYesCarries[] = {"token"};

/// How the service's word on the login is read: by the rule of every kept entry, as its try is one.
kept_list::Word wordOnLogin(const FormReply& reply) {
    return kept_list::wordOn(reply, kLoginYesCarries);
}

bool hasCode(const Json::Value& reply, int code) {
    return js::member(reply, "code").isInt() && js::getInt(reply, "code") == code;
}

void noteIdentity(const Json::Value& verified) {
    if (!verified.isBool()) return;
    engine::UserDefault::setBool(IdentityVerifyController::kVerifiedKey, verified.asBool());
    if (!inGameHall()) title::refreshVerifyButton();
    GameHallLayer::idVerifyBtnShow();
}

void fetchPlayerData() {
    player_requests::rechargeRewards();
    player_requests::signIns();
    qvData->getCreditsExchangeListAndExchangeConditionList();
    qvData->getPlayerCreditsItemList();
    player_requests::profile();
}

}  // namespace

void LoginViewController::httpSendLoginInfo(const std::string& phone) {
    if (!phone.empty() && phone != std::exchange(checkedPhone, {})) return view->showErrorMSG(LL("yanzhengmacuowu"));
    sendLogin(Kind::Phone, phone);
}

void LoginViewController::httpSendGuestLoginInfo() {
    sendVisitorLogin(Voice::Heard);
}

void LoginViewController::sendVisitorLogin(Voice voice) {
    dropTheOlderTryNumbers();
    accountTry();
    sendLogin(Kind::Visitor, storedVisitorPhone().value_or(""), voice);
}

void LoginViewController::logInAgain() {
    engine::log::warn("the service does not know the token of this login: the game logs in again");
    // Its account is gone: the saves made under it are the device's own, and go up to the account that comes next.
    save_owner::serviceForgot(qvData->playerToken);
    // Once while it shows: the token of a second login refused so, as one that an intermediary answered again, adds
    // no second notice of the same words.
    engine::Ref<CommonPopScreen>& told = engine::immortal<UnknownLoginNotice>().shown;
    if (!told || !told->isOpen()) {
        told = CommonPopScreen::getInstance();
        told->updateInfoConfirmLayer(LL("login_unknown"), CommonPopScreen::TYPE_CONFIRM);
    }
    ChessApplication::getInstance()->showLoginLayer(true);
}

void LoginViewController::serviceAnswered(const engine::HttpResponse& answer) {
    if (online::verifiedTheToken(answer, qvData->playerToken)) refusedLoginsInARow = 0;
    if (const std::string awaited = engine::UserDefault::getString(kLoginTryTokenKey);
        !awaited.empty() && online::verifiedTheToken(answer, awaited))
        letTheTryGo(waitingTry().value_or(""));
    online::tryTheOwedLogin();
}

void LoginViewController::sendLogin(Kind kind, const std::string& phone, Voice voice) {
    if (voice == Voice::Heard) view->showProgressbar();
    const std::optional<std::string> visitorPhone = kind == Kind::Visitor ? phone : storedVisitorPhone();
    QDSupport* channel = QDSupport::getInstance();

    FormPost form(visitorPhone ? Endpoint::VisitorLogin : Endpoint::Login, "Login");
    form.add("qvid", StatConfig::getInstance()->getDeviceName())
        .add("gamePackage", online::packageName())
        .add("imei", "")
        .add("phone", phone)
        .add("platform", qvData->getPlatform());
    if (visitorPhone) form.add("visitorphone", *visitorPhone);
    // A visitor who names no number asks for a new account: the try names itself, so that a try sent again after no
    // answer came is answered with the account that it may already have made.
    const std::string loginTry = kind == Kind::Visitor && phone.empty() ? keptLoginTry() : std::string();
    if (!loginTry.empty()) form.add("loginTry", loginTry);
    // The number goes with the try that made the device's account, a witness that the device keeps apart from it:
    // where the device's files of its id were lost or came to name another device's, the try proves the account, and
    // the service names the device's own id in its yes; where the number is another account's, the try leads the
    // device to its own.
    if (kind == Kind::Visitor && !phone.empty())
        if (const std::optional<std::string> made = accountTry()) form.add("loginTry", *made);
    // The try that made the account, sent as the device knows no number of it or was refused the one it knew: an
    // account that the service makes of it is not the one it made, as after the device's id was lost.
    const bool byTheAccountTry = !loginTry.empty() && loginTry == accountTry().value_or("");
    form.add("uuid", getUUID())
        .add("source", funConst ? funConst->UserSource : "androidstore")
        .sign()
        .add("qduid", channel->getYijieQDUserID())
        .add("channelName", channel->getChannelName())
        .add("TDAccountId", channel->getTDAccountID());
    if (const Json::Value login = channel->getLoginInfo(); channel->getNetSDK() && !login.empty()) {
        channel->setNetChannelUserId(js::getString(login, "qdid"));
        form.add("qvacp", engine::base64Encode(login.toStyledString()));
    }
    ++loginsOut;
    form.sendWhateverStatus(
        [this, kind, voice, loginTry, byTheAccountTry, sent = visitorPhone.value_or("")](const FormReply& reply) {
            --loginsOut;
            if (byTheAccountTry && wordOnLogin(reply) == kept_list::Word::Yes && isTrue(reply.json, "newAccount"))
                tellOfTheNewAccount();
            // Only the service's account ends the try, once the service answers a call under the yes's token, as an
            // intermediary's yes would pass for the service's. Whatever else came, a refusal, final or not, JSON of
            // another shape, a list or no answer, the service may have made the account, and the try stays for the next
            // login, which the service answers with that account, or by making it once where the try made nothing.
            if (!loginTry.empty() && wordOnLogin(reply) == kept_list::Word::Yes)
                keepTheTryFor(loginTry, js::getString(reply.json, "token"));
            if (reply.status() == HttpManager::kLoggedInElsewhere) return online::showAndQuit(LL("yididenglu"));
            // A reply that the service asks to drop ends the login all the same for the calls that wait for it, which
            // then hear their own refusals.
            if (reply.status() == HttpManager::kSilent) {
                online::loginEnded(false);
                // The hall waits for its login, and so may a download: as after no answer, it shows with the network's
                // words, and its Retry logs in again.
                if (GameHallLayer* hall = ChessApplication::getInstance()->getGameHallLayer(); hall && inGameHall())
                    hall->showWithoutService(LL("hall_service_unreachable"));
                return;
            }
            onLoginInfoReply(kind, reply, sent, voice);
        });
}

void LoginViewController::onLoginInfoReply(Kind kind, const FormReply& reply, const std::string& visitorPhone,
                                           Voice voice) {
    view->removeProgressbar();
    const ServiceAnswer& answer = reply.answer;
    const Json::Value& account = reply.parsed ? reply.json : reply.refusal;
    if (answer.answered() && hasCode(account, kAccepted) && !js::getString(account, "token").empty()) {
        if (kind == Kind::Visitor) setTheOutweighedNumberAside(visitorPhone, js::getString(account, "visitorphone"));
        return completeLogin(kind, account);
    }
    // A visitor's login names his account by what two files of the device hold, the account id and the number, and
    // either may read as sound and no longer be the account's: a refusal of the service first asks it once which id
    // is the device's, then takes the number's copy in the store, and logs in again by what differed, before
    // anything tells of the refusal.
    if (kind == Kind::Visitor && answer.answered() && hasCode(account, kDeclined)) {
        const auto byTheCopy = [this, reply, visitorPhone, voice] {
            if (mendVisitorFileFromCopy(visitorPhone)) return sendVisitorLogin(voice);
            if (wordOnLogin(reply) == kept_list::Word::FinalNo &&
                (comeBackByTheAccountTry(visitorPhone) || beginANewAccount(visitorPhone)))
                return sendLogin(Kind::Visitor, "", voice);
            tellRefusal(Kind::Visitor, reply, visitorPhone, voice);
        };
        if (StatConfig::getInstance()->confirmAccountId([this, byTheCopy, voice](bool changed) {
                if (!changed) return byTheCopy();
                engine::log::warn("the login was refused for an account id that is not the device's: it logs in again");
                sendVisitorLogin(voice);
            }))
            return;
        return byTheCopy();
    }
    tellRefusal(kind, reply, visitorPhone, voice);
}

void LoginViewController::verifyRefused() {
    // A cache or an intermediary that answers alike gives the same yes again, whose token the service refused before
    // and refuses again: the device logs in again at once a few times, and then as a login that found no service, tried
    // quietly until the service lets it in. The player has read once that the device logs in again.
    engine::log::warn("the service refused the token of the login just made: it logs in again");
    if (++refusedLoginsInARow <= kLoginsAgainAtOnce) return logInAgain();
    if (inGameHall()) {
        if (GameHallLayer* hall = ChessApplication::getInstance()->getGameHallLayer())
            hall->showWithoutService(LL("hall_service_unreachable"));
        return;
    }
    oweTheLogin();
}

void LoginViewController::oweTheLogin() {
    online::loginOwed([this] {
        engine::log::info("the device tries the login that its start could not make");
        // The start asks for the device's account id beside its login, which the bar's plate shows and the share
        // service knows the player by: a start that found no service has none yet.
        if (StatConfig* client = StatConfig::getInstance(); client->needUpdateServerAccount())
            client->updateServerAccount();
        sendVisitorLogin(Voice::Quiet);
    });
}

void LoginViewController::tellRefusal(Kind kind, const FormReply& reply, const std::string& visitorPhone, Voice voice) {
    const ServiceAnswer& answer = reply.answer;
    const Json::Value& account = reply.parsed ? reply.json : reply.refusal;
    const bool declined = answer.answered() && hasCode(account, kDeclined);
    // No login names the device's id now: a store that waited for it begins anew.
    identity_records::setTheHeldStoreAside();
    // A refusal that the service gives however often the login goes, as for a number that is another device's: the
    // run neither tries it again nor promises the player that it will let him in.
    const bool forGood = wordOnLogin(reply) == kept_list::Word::FinalNo;
    if (kind == Kind::Visitor && forGood)
        online::loginRefusedForGood();
    else if (kind == Kind::Visitor)
        online::loginEnded(false);
    // Nothing else of the hall shows before its login: whatever came in its place, the hall shows with the service's
    // words or the network's, and offers to try again. The form of a phone login tells its own refusals.
    if (inGameHall() && (kind == Kind::Visitor || !answer.answered())) {
        if (GameHallLayer* hall = ChessApplication::getInstance()->getGameHallLayer())
            hall->showWithoutService(answer.words(LL("hall_service_unreachable")));
        if (!answer.answered()) return;
    }
    // Elsewhere a visitor goes on offline, as with no network at all, and logs in once the service lets him in: the run
    // tries the login again, quietly, until it has its token, after no answer, a page or JSON that is not the service's
    // answer, as after a refusal that may pass, as of a service being updated or one that asks him to wait. The form
    // tells a phone login why nothing came.
    if (kind == Kind::Visitor && !inGameHall() && !forGood) oweTheLogin();
    // A try of the owed login that still finds no token says nothing: the player heard at the start why he plays
    // offline, and hears nothing more until the service has let him in, or refused him for good, which ends what he
    // was promised.
    if (voice == Voice::Quiet && !forGood) return;
    if (!answer.reached()) {
        if (kind == Kind::Phone) view->showErrorMSG(answer.words());
        return;
    }
    const std::string error = declined ? LL(js::getString(account, "message", kUnknownError)) : LL(kUnknownError);
    if (error.empty()) return;
    engine::log::warn("errMes = {}", error);
    // The visitor's start goes on offline, before any form of the login shows: he hears once why, in the service's
    // words, or that it could not be reached where what answered was not the service, and that his account logs in
    // once the service answers. A refusal for good is the service's words alone.
    if (kind == Kind::Visitor && !inGameHall()) {
        if (forGood)
            GlobalPrompt::showGlobalPrompt(error, {}, kOfflineWordSeconds);
        else if (!std::exchange(toldOffline, true))
            GlobalPrompt::showGlobalPrompt(
                checkedFormat(LL("login_offline"), declined ? error : LL("login_offline_unreached")), {},
                kOfflineWordSeconds);
    } else if (!inGameHall() || kind == Kind::Phone) {
        view->showErrorMSG(error);
    }
    analytics::post("login_fail",
                    {{kind == Kind::Visitor ? "phoneNumber" : "visitorphone", visitorPhone}, {"strError", error}});
}

void LoginViewController::completeLogin(Kind kind, const Json::Value& account) {
    const bool visitor = kind == Kind::Visitor;
    const std::string token = js::getString(account, "token");
    const std::string visitorPhone = js::getString(account, "visitorphone");

    if (visitor) StatConfig::getInstance()->takeAccountIdOfTheLogin(js::getString(account, "accountId"));
    // Before anything of the login reads or writes the store, which the id that the service named may open.
    if (identity_records::takeTheIdFromTheService(visitor ? js::getString(account, "visitorDevice") : std::string()))
        StatConfig::getInstance()->deviceIdChanged();
    qvData->payRecordsBeforeLogin = visitor;
    StoreManager::getInstance()->forgetRecords();
    if (visitor) storeVisitorPhone(visitorPhone);
    // The service made the device another account, as no record of the device named the one that it holds.
    if (visitor && isTrue(account, "anotherAccount")) tellOfTheNewAccount();
    loginAccount(token, visitor);
    qvData->visitorphone = visitorPhone;
    HttpManager::getInstance()->setToken(token);
    qvData->setLoginValue({{"token", token}, {"visitorphone", visitorPhone}});
    analytics::post("login", {{"token", token}, {"visitorphone", visitorPhone}});
    noteIdentity(js::member(account, "idVerified"));

    show(false);
    if (!visitor || !inGameHall()) AchievementsManager::getInstance()->startGame(token);
    informChannel(kind, account);
    if (!visitor) {
        if (funConst) StoreManager::getInstance()->getPermission([](bool) {});
        MenuBarController::getInstance()->viewReloadMenu();
    }
    if (const auto callback = std::exchange(closeCallback, {})) callback();
    for (const auto& then : std::exchange(afterNextLogin, {})) then();
    // What the player asked while this login was owed, and the service refused for want of it, goes now, and so do the
    // reads refused under the token of the login before; the bars ask for what they offer once what follows a login
    // has been asked, as after a start that found the service, and so they do again after a token that the service
    // refused, as an intermediary's forged yes named: what they drew under it stays empty otherwise.
    const bool ended = online::loginEnded(true);
    const bool owed = online::sendWhatWaitedForTheLoginAgain() || ended;
    qvData->getVerifyTokenFromService(
        [kind, hasPurchases = js::getInt(account, "SaveNum") != 0, owed] {
            onLoginTokenVerified(kind, hasPurchases);
            if (owed) online::postUiEvent(online::kOwedLoginMade);
        },
        true);
}

void LoginViewController::informChannel(Kind kind, const Json::Value& account) {
    const bool visitor = kind == Kind::Visitor;
    const auto text = [&](const char* key) { return js::getString(account, key); };
    const auto number = [&](const char* key) -> std::optional<uint32_t> {
        if (!js::member(account, key).isNumeric()) return std::nullopt;
        return static_cast<uint32_t>(js::getInt64(account, key));
    };

    QDSupport* channel = QDSupport::getInstance();
    if (visitor)
        channel->setVisitorPhone(text("visitorphone"));
    else
        channel->setQDPhone(text("qdphone"));
    if (!text("phone").empty()) channel->setPhone(text("phone"));
    channel->setQvToken(text("token"));
    if (const auto time = number("roleCreateTime")) channel->setRoleCreateTime(*time);
    if (const auto time = number("rolevelModifyTime")) channel->setRoleLevelModifyTime(*time);
    if (const auto level = number("roleLevel")) channel->setRoleLevel(static_cast<int>(*level));
    if (!channel->getNetSDK()) return;

    HttpManager::ChannelLogin& login = HttpManager::getInstance()->channel;
    login.qduid = text("qduid");
    login.qdchannelId = text("qdchannelId");
    login.sdkName = text("sdkName");
    login.qdToken = text("qdToken");
    if (visitor)
        login.visitorphone = text("visitorphone");
    else
        login.QDPhone = text("qdphone");

    qvPlatformCall(channel->getDataForSDKAnalys("login", kCurrentLevel));
    const char* roleReported = visitor ? "createRole" : "createRole2";
    if (engine::UserDefault::getBool(roleReported)) return;
    qvPlatformCall(channel->getDataForSDKAnalys("createRole", kCurrentLevel));
    engine::UserDefault::setBool(roleReported, true);
}

void LoginViewController::onLoginTokenVerified(Kind kind, bool hasPurchases) {
    if (!inGameHall()) payment_reports::resend();
    gift_completions::resend();
    owed_receipts::fetchAtTheStart();
    if (hasPurchases && !inGameHall()) StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
    NotificationController::getInstance()->httpGetActivityData();
    if (kind == Kind::Visitor) {
        if (GameHallLayer* hall = ChessApplication::getInstance()->getGameHallLayer()) hall->afterLogin();
        StoreManager::getInstance()->getPermission([](bool) {});
    }
    if (!inGameHall()) fetchPlayerData();
    if (modConst->QVACCOUNT_STATE_CHECK == 1) QvAccountState::getInstance()->checkUserGameBan();
}
