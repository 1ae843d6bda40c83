#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "service/ChinaTime.h"
#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"
#include "service/Tries.h"

namespace service {
namespace {

/// Codes a day to one number from one sender, and from all of them.
constexpr int kCodesPerDay = 5, kCodesPerNumberPerDay = 20;
constexpr int kTooManyCodes = 601, kBadPhone = 127;
constexpr size_t kPhoneDigits = 11;
constexpr size_t kEncodedCardLength = 24;  // 18 characters in Base64
/// 128 bits, as 32 hexadecimal digits.
constexpr size_t kTokenBytes = 16;

/// A number under "visitors" that no account has yet: eight digits after "199", as long as a mobile number. Only the
/// hexadecimal digits that are decimal ones are kept, so that each digit is as likely as another.
std::string newVisitorPhone(Call& call) {
    for (;;) {
        std::string phone = "199";
        while (phone.size() < kPhoneDigits)
            for (const char digit : randomHex(kPhoneDigits - phone.size()))
                if (digit <= '9' && phone.size() < kPhoneDigits) phone += digit;
        if (call.store.entry("visitors", phone).is_null()) return phone;
    }
}

constexpr const char* kDeviceAccounts = Store::kDeviceAccounts;
/// The section that keeps, for each phone, the addresses from which it came into its account: its holder's.
constexpr const char* kPhoneHolders = "phoneHolders";
/// The section that keeps, for each device, the addresses from which it came into its account by what a stranger who
/// names the device by its account id, which its profile shows, lacks: the account's number, the try that made it,
/// or as the device's first account. Its holder's: a login with no number from one of them spends tries of the
/// device's own, and its try is remembered among the holder's, which a stranger's from elsewhere never fill.
constexpr const char* kDeviceHolders = "deviceHolders";
/// A visitor's account made from an address that was not its device's holder's (`kMadeElsewhere`): one who names the
/// device by its account id, from elsewhere, may have made it, and knows its number, so that coming into it proves
/// nothing.
/// How many of a phone's or a device's holder's addresses are kept, the latest ones.
constexpr size_t kHolderAddressesKept = 4;
/// The device that sends the login, as its "qvid" tells it: the account id that "/getaccountid" gave the device, or
/// before it has one "LC" and the device's own id. An id given out before each was kept with its device stands for
/// itself. Empty when the form names none.
std::string deviceOf(const Call& call) {
    const std::string qvid = call.key("qvid");
    if (qvid.empty()) return {};
    if (qvid.starts_with("LC")) return qvid.substr(2);
    const Json& device = call.store.peekEntry(kAccountIdDevices, qvid);
    return device.is_string() ? device.get<std::string>() : "id:" + qvid;
}

/// The address of a login that came into the phone's or the device's account (`section`) is its holder's, the latest
/// few of them.
void keepHolderAddress(Call& call, const char* section, const std::string& key) {
    const Json& kept = call.store.peekEntry(section, key);
    if (kept.is_array() && !kept.empty() && kept.back() == call.address) return;
    Json& holders = call.store.entry(section, key);
    if (!holders.is_array()) holders = Json::array();
    Json latest = Json::array();
    for (const Json& address : holders)
        if (address != call.address) latest.push_back(address);
    latest.push_back(call.address);
    holders = std::move(latest);
    if (holders.size() > kHolderAddressesKept) holders.erase(holders.begin());
}

bool isHoldersAddress(const Call& call, const char* section, const std::string& key) {
    const Json& holders = call.store.peekEntry(section, key);
    return holders.is_array() && std::ranges::find(holders, Json(call.address)) != holders.end();
}

/// Whether `sentTry` is the try that made the account, of a device that its own id names: not of an account made
/// from elsewhere, whose try a stranger knows, nor of a device known by an account id alone.
bool provesItsTry(const Account& account, const std::string& sentTry) {
    const Json& ofDevice = heldRecord(account, kLoginDevice);
    return !sentTry.empty() && textRecordOf(account, kAccountTry) == sentTry &&
           heldRecord(account, kMadeElsewhere) != true && ofDevice.is_string() &&
           !ofDevice.get<std::string>().starts_with("id:");
}

/// A refusal that the game tries again quietly, as one that asks to wait; one that the same login meets however often
/// the device sends it is `declinedForGood`, which the game tells and stops there.
Reply refusedLogin(const std::string& message) {
    return declined(message);
}

/// `book` leads from numbers to tokens; a new number gets an account, and its token is drawn from the system's
/// random source, so that knowing other tokens, the clock or the number of accounts tells nothing of it.
///
/// A visitor's account is the device's that made it, from its first login on: a visitor's login that names no device
/// opens and makes nothing, so that no number alone ever opens an account. An account made before its device was kept
/// is the first device's that comes back to it.
///
/// A number that no account holds makes an account only for a device that holds none here, as one whose account a
/// service on another folder kept: the device of an account is named by its account id, which the profile shows, so
/// that a stranger who sends that id with guessed numbers makes nothing under them, nor binds anything to its device.
///
/// A visitor's number is all that his login names besides the device, so it is tried only so often (`LoginLimits`):
/// each peer and each device may make so many accounts and miss so often, with tries that come back within seconds;
/// a number whose account another device holds may be missed so often by the others. The holder's own device that
/// proves itself is never refused for what others spent, so that a stranger who knows a number keeps nobody out of
/// it: what guards the account against a guesser is its device's id, drawn from a random source, which the limits of
/// the guesser's address let him try only so often.
Reply logIn(Call& call, const char* book, const std::string& number, bool byItsTry = false,
            const std::string& sentTry = {}) {
    const LoginLimits& limits = call.config.loginLimits;
    const bool visitor = std::string_view(book) == "visitors";
    std::string device = visitor ? deviceOf(call) : std::string();
    if (visitor && device.empty()) return declinedForGood("This login names no device. Please start the game again.");
    Tries newAccounts(call, "newAccounts", call.peer, limits.newAccountsPerPeer);
    // The device's holder makes its accounts by tries of his own, which a stranger's from elsewhere leave him; the
    // device's first login is its holder's.
    const bool holder = visitor && (isHoldersAddress(call, kDeviceHolders, device) ||
                                    call.store.peekEntry(kDeviceAccounts, device).is_null());
    Tries newOfDevice(call, "newAccountsOfDevice", holder ? "holder " + device : device, limits.newAccountsPerDevice);
    Tries misses(call, "peerMisses", call.peer, limits.missesPerPeer);
    Tries missesOfDevice(call, "deviceMisses", device, limits.missesPerDevice);
    // The same words whether the number is held or not, so that they tell a guesser nothing; and the peer's own do
    // not tell a player that he failed, as the others of his address may have.
    const auto missedTooOften = [&] {
        if (missesOfDevice.spent())
            return refusedLogin(
                fmt::format("This device has tried several numbers without an account of its own just "
                            "now. Try again in {}.",
                            waitWords(missesOfDevice.secondsLeft())));
        return refusedLogin(
            fmt::format("Many logins have failed just now. Please try again in {}.", waitWords(misses.secondsLeft())));
    };
    const auto mayMiss = [&] { return !misses.spent() && !missesOfDevice.spent(); };
    const auto miss = [&] {
        misses.add();
        missesOfDevice.add();
    };
    // Read, not made, so that a refused login keeps nothing of the number.
    const Json& held = call.store.peekEntry(book, number);
    // Whether the login made the account: a device that sent the try of its account and gets a new one lost it, as one
    // whose id changed; and one made for a device that holds one here, which lost every record of its number and its
    // try. Its player hears that a new account begins.
    bool made = false, madeAnother = false;
    // Whether the login named another device than the account's, which the try proved to be the account's own.
    bool adopted = false;
    std::string token = held.is_string() ? held.get<std::string>() : std::string();
    std::optional<Account> found = token.empty() ? std::nullopt : call.otherAccount(token);
    if (found) call.store.noteInUse(token);
    // The number stays with its account, whose row an operator may yet mend: one that does not read, and one that a
    // hand emptied or cut down, in which the login would go on as a new player's (`Store::isUnreadable`). The
    // operator hears which, and why.
    if (const std::string why = found || token.empty() ? std::string() : call.store.unreadableWhy(token);
        !why.empty()) {
        fmt::print(stderr, "[service] to mend by hand: the account {}'s row {}: {} refused until it is mended\n",
                   tokenMark(token), why, call.path);
        return refusedLogin("This account cannot be read now. Nothing of it is lost; try again later.");
    }
    // So is a record of it that a hand left in another shape, which the login would read or write over.
    if (const std::optional<UnreadableRecord> unreadable = found ? unreadableIn(*found) : std::nullopt) {
        noteUnreadable(call, *unreadable, token);
        return refusedLogin(unreadable->what());
    }
    if (found && visitor) {
        Json kept = heldRecord(*found, kLoginDevice);
        // An id given out before each was kept with its device stood for itself: it is its device's still, which is
        // now known by it, whether the device names itself by that id or by its own, as before the service's answer.
        const Json& given = call.store.peekEntry(Store::kAccountIds, device);
        const bool givenHere = given.is_string() && kept == "id:" + given.get<std::string>();
        if (kept.is_string() && (kept == "id:" + call.key("qvid") || givenHere) && kept != device) {
            setTextRecord(*found, kLoginDevice, device);
            kept = device;
        }
        // The try that made the account is a secret that only the device it was made on keeps, so that with the
        // number it proves that device from any id of its own: one whose files came to name another device's id, or
        // lost every copy of it, comes in as the account's own device, and is told that device's id below.
        if (kept.is_string() && kept != device && provesItsTry(*found, sentTry)) {
            device = kept.get<std::string>();
            adopted = true;
        }
        if (kept.is_string() && kept != device) {
            // The others' tries of the number: they never reach its holder, who comes in however often they missed.
            Tries ofNumber(call, "numberMisses", number, limits.missesPerNumber);
            if (ofNumber.spent())
                return refusedLogin(fmt::format("This number was tried too often. Try again in {}.",
                                                waitWords(ofNumber.secondsLeft())));
            if (!mayMiss()) return missedTooOften();
            // Counted only for a number that is missed, so that the logins of its holders leave no trace.
            ofNumber.add();
            miss();
            return declinedForGood("This number belongs to another device.");
        }
        if (!kept.is_string()) setTextRecord(*found, kLoginDevice, device);
    }
    if (!found) {
        // A number that the device sent, and that no account holds, is one miss: a guess, or a device whose account a
        // service on another folder kept.
        const bool missed = visitor && !call.field("visitorphone").empty();
        if (missed && !mayMiss()) return missedTooOften();
        if (missed && !call.store.peekEntry(kDeviceAccounts, device).is_null()) {
            miss();
            return declinedForGood("This number belongs to no account of this device.");
        }
        if (visitor && newOfDevice.spent())
            return refusedLogin(fmt::format("This device has made several accounts just now. Try again in {}.",
                                            waitWords(newOfDevice.secondsLeft())));
        if (visitor && newAccounts.spent())
            return refusedLogin(fmt::format("Many new players are joining just now. Please try again in {}.",
                                            waitWords(newAccounts.secondsLeft())));
        newAccounts.add();
        if (visitor) newOfDevice.add();
        made = visitor;
        madeAnother = visitor && !call.store.peekEntry(kDeviceAccounts, device).is_null();
        if (missed) miss();
        token = randomHex(kTokenBytes);
        call.store.entry(book, number) = token;
        found = call.newAccount(token);
        setNumberRecord(*found, kCreateTime, call.now());
        if (visitor) setTextRecord(*found, kLoginDevice, device);
        if (visitor && !holder) setRecord(*found, kMadeElsewhere, true);
        // A new player starts with the sample's gift boxes.
        for (const Json& box : table(call, "boxes"))
            if (box.value("held", 0) > 0) addSpecialGoods(*found, box.value("boxID", 0), box.value("held", 0));
    }
    const Account account = *found;
    // Where it came in: the device's account and, by its number, its try or as its first, its holder's address; or an
    // address of the phone's holder. The number or the try of an account made from elsewhere are a stranger's as
    // well as the holder's, and prove nothing.
    const bool proven =
        ((!call.field("visitorphone").empty() || byItsTry) && heldRecord(account, kMadeElsewhere) != true) ||
        call.store.peekEntry(kDeviceAccounts, device).is_null();
    if (visitor && proven) keepHolderAddress(call, kDeviceHolders, device);
    if (visitor && call.store.peekEntry(kDeviceAccounts, device) != token)
        call.store.entry(kDeviceAccounts, device) = token;
    else if (!visitor)
        keepHolderAddress(call, kPhoneHolders, number);
    // There is always a ledger to fetch, as an account starts with some gold.
    Json yes = accepted({{"token", token},
                         {"SaveNum", 1},
                         {"visitorphone", number},
                         {"phone", call.field("phone")},
                         {"idVerified", heldRecord(account, kIdVerified) == true},
                         {"roleCreateTime", numberRecordOf(account, kCreateTime)},
                         {"roleLevel", 1},
                         {"qduid", call.field("qduid")},
                         {"qdchannelId", call.field("channelName")}});
    if (made) yes["newAccount"] = true;
    if (madeAnother) yes["anotherAccount"] = true;
    // The account id that "/getaccountid" gave the account's device, which the profile shows: the device's files named
    // another's.
    if (const Json& given = call.store.peekEntry(Store::kAccountIds, device); adopted && given.is_string())
        yes["accountId"] = given;
    // The try that made the account is a secret of the device that sent it, which neither the account id that the
    // profile shows nor the number gives: a login that proves it is told the id of the device that the account was
    // made on, by which the device opens its own store again where its files came to name another device's id. Only
    // the account's own try proves it, not another that the device sent once; not for an account made from
    // elsewhere, whose try a stranger knows, nor where the device is known by an account id alone; a login that names
    // the device by the account id that its profile shows is told it only from an address of the device's holder.
    // The id is never logged.
    if (visitor && !made && provesItsTry(account, sentTry) && (call.key("qvid").starts_with("LC") || holder))
        yes[Store::kVisitorDevice] = heldRecord(account, kLoginDevice);
    return yes;
}

/// The section that keeps, for each device, the logins with no number that made it an account: for each, the id that
/// the game gave that try, the number of the account, and when it was made. The account names its try too, so that the
/// section is made again from the accounts where it lost members.
constexpr const char* kLoginTries = Store::kLoginTries;
/// How long a try is remembered: longer than a game stays closed after a start whose login's answer it never heard.
constexpr int64_t kLoginTryKeptSeconds = int64_t{30} * 24 * 60 * 60;

/// The device's tries that are remembered still, the oldest first. An older service kept one, as an object.
Json triesOf(const Call& call, const std::string& device) {
    Json kept = call.store.peekEntry(kLoginTries, device);
    if (kept.is_object()) kept = Json::array({kept});
    Json remembered = Json::array();
    for (Json& made : kept.is_array() ? kept : Json::array())
        if (made.is_object() && call.now() - made.value("made", int64_t{0}) <= kLoginTryKeptSeconds)
            remembered.push_back(std::move(made));
    return remembered;
}

/// The number of the account that the device's login with no number made under the id `tryId`, if it is remembered
/// and its account still holds it; empty otherwise. The try is looked up under the device that sends it, so that its id
/// leads no other device anywhere.
std::string numberOfTry(const Call& call, const std::string& device, const std::string& tryId) {
    if (device.empty() || tryId.empty()) return {};
    for (const Json& made : triesOf(call, device)) {
        if (made.value("try", "") != tryId) continue;
        const std::string number = made.value("number", "");
        return call.store.peekEntry("visitors", number).is_string() ? number : std::string();
    }
    return {};
}

/// Remembers the try that made an account for the device. Each of its tries is kept for its time, as many as the
/// device may make accounts at once (`LoginLimits::newAccountsPerDevice`) from its holder's addresses (`holder`), and
/// as many from elsewhere: a login beyond them pushes out none of those kept, and is itself not remembered, so that one
/// who names another's device, as its account id lets him, cannot push out the try of a game whose answer was lost,
/// nor keep the holder's next try from being remembered.
void rememberTry(Call& call, const std::string& device, const std::string& tryId, const std::string& number,
                 bool holder) {
    Json kept = triesOf(call, device);
    const auto alike =
        std::ranges::count_if(kept, [holder](const Json& made) { return made.value("holder", false) == holder; });
    if (std::cmp_greater_equal(alike, call.config.loginLimits.newAccountsPerDevice.burst)) {
        if (kept != call.store.peekEntry(kLoginTries, device)) call.store.entry(kLoginTries, device) = std::move(kept);
        return;
    }
    kept.push_back({{"try", tryId}, {"number", number}, {"made", call.now()}});
    if (holder) kept.back()["holder"] = true;
    call.store.entry(kLoginTries, device) = std::move(kept);
    if (const std::optional<Account> account =
            call.otherAccount(call.store.peekEntry("visitors", number).get<std::string>()))
        setTextRecord(*account, kAccountTry, tryId);
}

/// A visitor's login names his number, or none for a new account. A login that names none may carry the id of its try
/// ("loginTry"), which the game keeps until an answer comes and sends again with each try of the same login: the
/// service answers a try that it has already made an account for with that account, as a login with its number, so
/// that an answer lost on the way back makes no second account for the device.
Reply visitorLogin(Call& call) {
    call.checkFormCode("qvid", Call::Salt::Plain);
    const std::string sent = call.key("visitorphone"), device = deviceOf(call), tryId = call.key("loginTry");
    // A number comes with the try that made the device's account, which the device keeps apart from it: where the
    // try made another account of this device than the one that the number names, the number was changed or came
    // from another device, and the try, which no other device keeps, leads the device to its own.
    if (!sent.empty()) {
        const std::string ofTry = numberOfTry(call, device, tryId);
        if (!ofTry.empty() && ofTry != sent) return logIn(call, "visitors", ofTry, true, tryId);
        return logIn(call, "visitors", sent, ofTry == sent, tryId);
    }
    if (const std::string made = numberOfTry(call, device, tryId); !made.empty())
        return logIn(call, "visitors", made, true, tryId);
    const std::string number = newVisitorPhone(call);
    Reply reply = logIn(call, "visitors", number);
    // Only a try that made its account is remembered: a refused one made nothing, and goes again as a new one.
    if (!device.empty() && !tryId.empty() && call.store.peekEntry("visitors", number).is_string())
        rememberTry(call, device, tryId, number, isHoldersAddress(call, kDeviceHolders, device));
    return reply;
}

/// No SMS leaves this service, so only a number listed under "checkedPhones" counts as proven.
Reply phoneLogin(Call& call) {
    call.checkFormCode("qvid", Call::Salt::Plain);
    const std::string phone = call.field("phone");
    if (!call.store.peek("checkedPhones").contains(phone))
        return Json{{"code", -1}, {"message", "This number has not been checked."}};
    return logIn(call, "phones", phone);
}

Reply smsRefusal(int code, const std::string& error) {
    Reply reply(Json{{"code", code}, {"error", error}});
    reply.status = kBadRequest;
    return reply;
}

Reply requestSmsCode(Call& call) {
    const std::string phone = call.field("mobilePhoneNumber");
    if (phone.size() != kPhoneDigits || !std::ranges::all_of(phone, [](char c) { return c >= '0' && c <= '9'; }))
        return smsRefusal(kBadPhone, "This is no mobile number.");
    // Each number that is sent a code is kept for good: a peer sends codes to as many new numbers as it may make
    // accounts, so that a flood of numbers does not fill the folder.
    if (call.store.peekEntry("smsCodes", phone).is_null()) {
        Tries newNumbers(call, "newNumbers", call.peer, call.config.loginLimits.newAccountsPerPeer);
        if (newNumbers.spent())
            return smsRefusal(kTooManyCodes,
                              fmt::format("Codes are being sent to many new numbers just now. Please try again in {}.",
                                          waitWords(newNumbers.secondsLeft())));
        newNumbers.add();
    }
    // A number's codes are counted by who asks for them, so that one who knows it spends his own; all of them
    // together are sent only so many, so that a flood from many addresses cannot send a number codes without bound
    // either. The holder, from an address that came into the number's account before, is held to his own codes
    // alone: however many addresses a stranger asks from, he leaves the holder his.
    const int64_t today = chinaDayOf(call.now());
    Json& sent = call.store.entry("smsCodes", phone);
    if (sent["day"] != today) sent = {{"day", today}, {"count", 0}, {"senders", Json::object()}};
    if (!sent["senders"].is_object()) sent["senders"] = Json::object();
    Json& bySender = sent["senders"][call.address];
    const int own = bySender.is_number_integer() ? bySender.get<int>() : 0;
    if (own >= kCodesPerDay ||
        (sent.value("count", 0) >= kCodesPerNumberPerDay && !isHoldersAddress(call, kPhoneHolders, phone))) {
        if (own == 0) sent["senders"].erase(call.address);
        return smsRefusal(kTooManyCodes, "Too many codes.");
    }
    bySender = own + 1;
    sent["count"] = sent.value("count", 0) + 1;
    return Json::object();
}

/// Any card number of the right length passes. Neither it nor the name is kept.
Reply checkIdentity(Call& call) {
    Account account = call.account();
    const std::string card = call.field("cardno");
    if (call.field("name").empty() || card.size() != kEncodedCardLength || card.ends_with('='))
        return Json{{"code", 0}, {"msg", "A card number has 18 characters."}};
    setRecord(account, kIdVerified, true);
    if (call.store.peekEntry("onlineTime", call.token()).is_object())
        call.store.entry("onlineTime", call.token()).erase("limit");
    return accepted({{"msg", "You are verified."}});
}

Reply bindToHall(Call& call) {
    Account account = call.account();
    if (!call.peekAccount(call.field("appToken"))) return Json{{"message", "No such hall account."}};
    setTextRecord(account, kHallToken, call.field("appToken"));
    return accepted();
}

Routes::Handler page(const std::string& title) {
    return [title](Call&) {
        Reply reply = Reply::bytes("<!doctype html><title>" + title + "</title><h1>" + title +
                                   "</h1><p>A published game has its own text here.");
        reply.type = "text/html";
        return reply;
    };
}

}  // namespace

void addLogin(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/vlogin2017", visitorLogin);
    routes.add(RouteKind::Players, "/Login2017", phoneLogin);
    routes.add(RouteKind::Players, "/1.1/requestSmsCode", requestSmsCode);
    routes.add(RouteKind::Players, "/2019/bscheck", checkIdentity);
    routes.add(RouteKind::GamesOwn, "/gamebind", bindToHall);
    routes.add(RouteKind::GamesOwn, "/service.htm", page("User agreement"));
    routes.add(RouteKind::GamesOwn, "/qvyinsi.html", page("Privacy policy"));
    routes.add(RouteKind::GamesOwn, "/children.html", page("Children's privacy"));
    routes.add(RouteKind::GamesOwn, "/qvyinsigongxiang0427v2.html", page("Data shared with others"));
    routes.add(RouteKind::GamesOwn, "/qvyinsigeren0427v2.html", page("Personal data collected"));
}

}  // namespace service
