#include <algorithm>

#include "service/ChinaTime.h"
#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

constexpr int kCodesPerDay = 5;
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

/// `book` leads from numbers to tokens; a new number gets an account, and its token is drawn from the system's
/// random source, so that knowing other tokens, the clock or the number of accounts tells nothing of it.
Reply logIn(Call& call, const char* book, const std::string& number) {
    Json& token = call.store.entry(book, number);
    Json* found = token.is_string() ? call.store.account(token.get<std::string>()) : nullptr;
    // The number stays with its account, whose row an operator may yet mend.
    if (!found && token.is_string() && call.store.isUnreadable(token.get<std::string>()))
        return Json{{"code", -1},
                    {"message", "This account cannot be read now. Nothing of it is lost; try again later."}};
    if (!found) {
        token = randomHex(kTokenBytes);
        found = &call.store.addAccount(token.get<std::string>(), {{"createTime", call.now()}});
        // A new player starts with the sample's gift boxes.
        for (const Json& box : table(call, "boxes"))
            if (box.value("held", 0) > 0) addSpecialGoods(*found, box.value("boxID", 0), box.value("held", 0));
    }
    const Json& account = *found;
    // There is always a ledger to fetch, as an account starts with some gold.
    return accepted({{"token", token},
                     {"SaveNum", 1},
                     {"visitorphone", number},
                     {"phone", call.field("phone")},
                     {"idVerified", account.value("idVerified", false)},
                     {"roleCreateTime", account.value("createTime", int64_t{0})},
                     {"roleLevel", 1},
                     {"qduid", call.field("qduid")},
                     {"qdchannelId", call.field("channelName")}});
}

Reply visitorLogin(Call& call) {
    call.checkFormCode("qvid", Call::Salt::Plain);
    const std::string sent = call.key("visitorphone");
    return logIn(call, "visitors", sent.empty() ? newVisitorPhone(call) : sent);
}

/// No SMS leaves this service, so only a number listed under "checkedPhones" counts as proven.
Reply phoneLogin(Call& call) {
    call.checkFormCode("qvid", Call::Salt::Plain);
    if (!call.store.section("checkedPhones").contains(call.field("phone")))
        return Json{{"code", -1}, {"message", "This number has not been checked."}};
    return logIn(call, "phones", call.field("phone"));
}

Reply smsRefusal(int code, const char* error) {
    Reply reply(Json{{"code", code}, {"error", error}});
    reply.status = kBadRequest;
    return reply;
}

Reply requestSmsCode(Call& call) {
    const std::string phone = call.field("mobilePhoneNumber");
    if (phone.size() != kPhoneDigits || !std::ranges::all_of(phone, [](char c) { return c >= '0' && c <= '9'; }))
        return smsRefusal(kBadPhone, "This is no mobile number.");
    const int64_t today = chinaDayOf(call.now());
    Json& sent = call.store.entry("smsCodes", phone);
    sent["count"] = (sent["day"] == today ? sent.value("count", 0) : 0) + 1;
    sent["day"] = today;
    if (sent["count"] > kCodesPerDay) return smsRefusal(kTooManyCodes, "Too many codes.");
    return Json::object();
}

/// Any card number of the right length passes. Neither it nor the name is kept.
Reply checkIdentity(Call& call) {
    Json& account = call.account();
    const std::string card = call.field("cardno");
    if (call.field("name").empty() || card.size() != kEncodedCardLength || card.ends_with('='))
        return Json{{"code", 0}, {"msg", "A card number has 18 characters."}};
    account["idVerified"] = true;
    if (Json& time = call.store.section("onlineTime"); time.contains(call.token())) time[call.token()].erase("limit");
    return accepted({{"msg", "You are verified."}});
}

Reply bindToHall(Call& call) {
    Json& account = call.account();
    if (!call.store.peekAccount(call.field("appToken"))) return Json{{"message", "No such hall account."}};
    account["hallToken"] = call.field("appToken");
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
    routes.add("/vlogin2017", visitorLogin);
    routes.add("/Login2017", phoneLogin);
    routes.add("/1.1/requestSmsCode", requestSmsCode);
    routes.add("/2019/bscheck", checkIdentity);
    routes.add("/gamebind", bindToHall);
    routes.add("/service.htm", page("User agreement"));
    routes.add("/qvyinsi.html", page("Privacy policy"));
    routes.add("/children.html", page("Children's privacy"));
    routes.add("/qvyinsigongxiang0427v2.html", page("Data shared with others"));
    routes.add("/qvyinsigeren0427v2.html", page("Personal data collected"));
}

}  // namespace service
