#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Shares.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"

namespace {

using service::Json;

/// Mutated requests for each route; QVGAME_MUTATIONS sets a larger dose.
int mutationsPerRoute() {
    const char* dose = std::getenv("QVGAME_MUTATIONS");
    return dose && std::atoi(dose) > 0 ? std::atoi(dose) : 12;
}

/// The names that the handlers read from a JSON body of their own, beside those they ask of the fields.
const char* const kBodyNames[] = {"_id",     "aID",           "attribute", "boxID",        "cardID",
                                  "collIDs", "emailID",       "extra",     "gamePlayerID", "gid",
                                  "gids",    "gift_id",       "hecheng",   "hechengcount", "hid",
                                  "id",      "isCustomAward", "itemlist",  "judge_mode",   "material",
                                  "num",     "payID",         "rate",      "status",       "user_pop_gift_list",
                                  "viewers"};

/// Fair values where 1 would be refused before anything else is read: the files that routes keep, as Base64 text, and
/// the digest that a save is checked by.
Json fairValue(const std::string& name) {
    static const std::map<std::string, std::string> files = {{"replayFile", "UkVQTEFZ"}, {"saveFile", "U0FWRQ=="}};
    if (name == "fileMd5") return service::md5(service::gameSecrets().kqMd5Salt + files.at("saveFile"));
    return files.contains(name) ? Json(files.at(name)) : Json(1);
}

/// What the envelopes themselves fill in, which a fair request leaves to them.
const std::set<std::string> kEnvelopeNames = {"gameToken", "token",       "playerToken", "validateCode",
                                              "qvid",      "gamePackage", "platform"};

/// Fields that a request the game sends leaves out, so that a request without one is a fair one of its own: a stage's
/// first win, which no start signs, is reported without a sign, as the older sortie reports every victory.
const std::set<std::pair<std::string, std::string>> kLeftOutByAFairRequest = {
    {"/updateusergkreward", "sign"},
    {"/updateUserGKReward2024", "sign"},
};

std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

/// Values that no field of the game ever carries: a count that is negative or beyond any row, no number, the wrong
/// kind of JSON, nesting, a huge text.
std::vector<std::string> malformedTexts() {
    return {"-1",
            "-9223372036854775808",
            "9223372036854775807",
            "4611686018427387904",
            "99999999999999999999",
            "1e309",
            "1.5",
            "-0.5",
            "abc",
            "0x10",
            " 7",
            "true",
            "null",
            "[]",
            "{}",
            "[-1,-2]",
            R"([{"id":-1,"num":9223372036854775807,"gid":"x"}])",
            R"({"killPeople":-5,"a":{"b":[]}})",
            nested(40),
            nested(200),
            std::string(70000, '9'),
            std::string(3000, 'x'),
            "../../../etc/passwd",
            "%00%ff%fe"};
}

std::vector<Json> malformedValues() {
    std::vector<Json> values;
    for (const std::string& text : malformedTexts()) {
        values.emplace_back(text);
        // As JSON too, but not where that makes a fair count of it, as " 7" does.
        if (const Json parsed = Json::parse(text, nullptr, false);
            !parsed.is_discarded() && text.size() < 1000 && !(parsed.is_number_integer() && parsed >= 0))
            values.push_back(parsed);
    }
    for (const Json& more : {Json(-1), Json(INT64_MIN), Json(INT64_MAX), Json(UINT64_MAX), Json(-2.5), Json(1e300),
                             Json(false), Json::array({Json::object()}), Json::object({{"num", -3}})})
        values.push_back(more);
    return values;
}

/// As JSON, but broken UTF-8 goes as it is, as a hostile client would send it.
std::string jsonText(const Json& value) {
    try {
        return value.dump();
    } catch (const Json::type_error&) {
        return "\"" + value.get<std::string>() + "\"";
    }
}

/// As a form carries it.
std::string formValue(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

/// The envelopes that the service checks, each made right, and then each made wrong. A coded form to the endpoint
/// table is signed as well.
enum class Envelope { SignedJson, PlayerForm, BuyerForm, SignedCode, CodedForm, TokenOnly, Count };

/// What the account holds that a grant or a charge would change; a count of none is no holding.
Json goodsOf(const Json& account) {
    Json goods = Json::object();
    if (!account.is_object()) return goods;
    for (const char* name : {"gold", "goldSpent"})
        if (account.contains(name)) goods[name] = account[name];
    for (const char* name : {"purchases", "owedGoods", "owedPieces", "specialGoods", "usedGifts"}) {
        if (!account.contains(name)) continue;
        if (!account[name].is_object()) {
            goods[name] = account[name];
            continue;
        }
        for (const auto& [id, count] : account[name].items())
            if (count != 0) goods[name][id] = count;
    }
    return goods;
}

class HostileClientFuzz : public support::ServiceFixture {
protected:
    HostileClientFuzz() {
        service::Routes routes;
        service::addFeatures(routes);
        for (const std::string& path : routes.paths()) paths.push_back(path.ends_with('/') ? path + "fuzz" : path);
        // Learn the names that each handler asks for, as it asks, so that the mutations reach them.
        service.setHandler("*", [this, routes = std::move(routes)](service::Call& call) {
            const service::Routes::Handler* handler = routes.find(call.path);
            if (!handler) throw service::Refusal(service::kNotFound, "no such endpoint");
            struct Learn {
                service::Call& call;
                std::set<std::string>& names;
                ~Learn() { names.insert(call.fieldsAsked.begin(), call.fieldsAsked.end()); }
            } learn{call, namesOf[call.path]}, learnAll{call, names};
            // And the text that its code covers, which the handler may make of any fields, in its own order.
            struct LearnCode {
                service::Call& call;
                std::optional<service::Call::CodedText>& coded;
                ~LearnCode() { coded = call.lastCoded; }
            } learnCode{call, coded};
            return (*handler)(call);
        });
        names.insert(std::begin(kBodyNames), std::end(kBodyNames));
        // Nothing to spend, so that no request that is read as it should be can buy anything either.
        changeAccount([](Json& account) { account = {{"gold", 0}}; });
    }

    /// One request in an envelope; `broken` spoils its digest, signature or token. A code that the route checks over
    /// a text of its own is made as the handler made it, and the request sent again, as a client that knows the salts
    /// and the game's texts would, so that every route is reached behind its checks.
    Answer send(const std::string& path, Envelope envelope, const std::vector<std::pair<std::string, Json>>& fields,
                bool broken) {
        const std::string token = broken && random() % 3 == 0 ? "token-nobody-was-given" : kToken;
        coded.reset();
        const Answer first = sendOnce(path, envelope, fields, broken, token, {});
        if (!coded || first.status != service::kForbidden) return first;
        const auto& secrets = service::gameSecrets();
        const std::string& salt = coded->salt == service::Call::Salt::Kq ? secrets.kqMd5Salt : secrets.md5Salt;
        return sendOnce(path, envelope, fields, broken, token, service::md5(salt + coded->text));
    }

    /// `code`, when given, is the "validateCode" sent, in place of the envelope's own.
    Answer sendOnce(const std::string& path, Envelope envelope, const std::vector<std::pair<std::string, Json>>& fields,
                    bool broken, const std::string& token, const std::string& code) {
        Fields form;
        for (const auto& [name, value] : fields) form.emplace_back(name, formValue(value));
        const auto spoiled = [&](std::string made) {
            if (broken) made[0] = made[0] == '0' ? '1' : '0';
            return made;
        };
        const auto codeOr = [&](const std::string& own) { return spoiled(code.empty() ? own : code); };
        const std::string headerText = "gamePackage=" + std::string(kPackage) + "&gameToken=" + token + "&platform=1";
        const httplib::Headers codeHeaders{{"token", token}, {"gamepackage", kPackage}, {"platform", "1"}};
        switch (envelope) {
            case Envelope::SignedJson: {
                std::string body = "{";
                for (const auto& [name, value] : fields)
                    body += (body.size() > 1 ? "," : "") + Json(name).dump() + ":" + jsonText(value);
                if (!code.empty())
                    body += std::string(body.size() > 1 ? "," : "") + "\"validateCode\":" + Json(code).dump();
                body += "}";
                httplib::Headers headers = codeHeaders;
                headers.emplace("signature", spoiled(signatureOf(path, token, body)));
                return post(path, body, headers, "application/json");
            }
            case Envelope::PlayerForm: {
                Fields signedFields{{"gameToken", token}, {"gamePackage", kPackage}, {"platform", "1"}};
                signedFields.insert(signedFields.end(), form.begin(), form.end());
                const std::string signedText = formText(signedFields);
                return post(path, "playerToken=verify&" + signedText + "&validateCode=" +
                                      codeOr(service::md5(service::gameSecrets().kqMd5Salt + signedText)));
            }
            case Envelope::BuyerForm: {
                Fields coded{{"qvid", "1"}, {"gameToken", token}};
                coded.insert(coded.end(), form.begin(), form.end());
                const std::string signedText = formText(coded);
                return post(path, "playerToken=verify&" + signedText + "&validateCode=" +
                                      codeOr(service::md5(service::gameSecrets().md5Salt + signedText)));
            }
            case Envelope::SignedCode:
            case Envelope::CodedForm: {
                form.emplace_back("validateCode", codeOr(service::md5(service::gameSecrets().kqMd5Salt + headerText)));
                const std::string body = formText(form);
                httplib::Headers headers = codeHeaders;
                if (envelope == Envelope::CodedForm) headers.emplace("signature", signatureOf(path, token, body));
                return post(path, body, headers);
            }
            default: {
                form.emplace_back("gameToken", token);
                if (!code.empty()) form.emplace_back("validateCode", spoiled(code));
                return post(path, formText(form));
            }
        }
    }

    /// Some of the names, mostly those that the route reads, each with a malformed value, now and then twice.
    std::vector<std::pair<std::string, Json>> mutation(const std::string& path) {
        std::vector<std::pair<std::string, Json>> fields;
        const std::vector<std::string> all(names.begin(), names.end());
        const std::vector<std::string> own(namesOf[path].begin(), namesOf[path].end());
        const size_t count = 1 + random() % 6;
        for (size_t each = 0; each < count; ++each) {
            const std::vector<std::string>& known = own.empty() || random() % 4 == 0 ? all : own;
            const std::string& name = known[random() % known.size()];
            fields.emplace_back(name, values[random() % values.size()]);
            if (random() % 8 == 0) fields.emplace_back(name, values[random() % values.size()]);
        }
        return fields;
    }

    /// Each name that the route reads, but those of the envelopes and `except`, with a fair value.
    std::vector<std::pair<std::string, Json>> fairFor(const std::string& path, const std::string& except = "") {
        std::vector<std::pair<std::string, Json>> fields;
        for (const std::string& name : namesOf[path])
            if (!kEnvelopeNames.contains(name) && name != except) fields.emplace_back(name, fairValue(name));
        return fields;
    }

    /// The envelopes that each route takes, as fair requests find them: each is sent twice, so that what it
    /// legitimately gives once is given, and the names that a handler reads only behind fair ones are learnt.
    std::map<std::string, std::vector<Envelope>> learnEnvelopes() {
        std::map<std::string, std::vector<Envelope>> takes;
        for (const std::string& path : paths) {
            for (int envelope = 0; envelope < static_cast<int>(Envelope::Count); ++envelope) {
                const Answer answer = send(path, static_cast<Envelope>(envelope), fairFor(path), false);
                expectSound(path, answer, "fair fields");
                const bool isForm = envelope != static_cast<int>(Envelope::SignedJson);
                if (answer.status != service::kForbidden &&
                    !(isForm &&
                      std::ranges::any_of(takes[path], [](Envelope taken) { return taken != Envelope::SignedJson; })))
                    takes[path].push_back(static_cast<Envelope>(envelope));
            }
            if (takes[path].empty()) takes[path].push_back(Envelope::SignedJson);
        }
        for (const std::string& path : paths)
            for (const Envelope envelope : takes[path])
                expectSound(path, send(path, envelope, fairFor(path), false), "fair fields");
        return takes;
    }

    /// The account as the service holds it in memory, without the settled orders that only their rows keep: quicker
    /// to read than `account` where a walk reads it after every request.
    Json heldAccount() {
        Json copy;
        service.withStore([&](service::Store& store) {
            if (const Json* held = service::RowsForTests(store).peekAccount(kToken)) copy = *held;
        });
        return copy;
    }

    /// Forms and bodies that no game sends: empty, broken, of repeated or empty names, cut short, of another JSON than
    /// an object, nested too deep, of a broken escape or of no text at all.
    std::vector<std::string> damagedBodies() {
        return {"",
                "&&&===&",
                "a=1&a=2&a=%zz&=&validateCode=",
                "playerToken=&gameToken=&validateCode=&validateCode=x",
                std::string("{\"gameToken\":\"") + kToken + "\",",
                "[1,2,3]",
                "\"text\"",
                "{\"a\":" + nested(60) + "}",
                nested(100'000),
                std::string(100'000, '{'),
                "{\"x\":\"\\ud800\"}",
                std::string("\xff\xfe\x00\x01", 4)};
    }

    /// Sends the route each damaged form and body, as a form and as a signed body of the caller's token: one that
    /// gives goods for it is named, with what to write, and its goods are taken back.
    void sendDamaged(const std::string& path) {
        for (const std::string& body : damagedBodies()) {
            const Json before = account();
            const std::string shown = fmt::format("\"{}\"", body.substr(0, 40));
            expectSound(path, post(path, body), "a damaged form");
            expectSound(path,
                        post(path, body, {{"token", kToken}, {"signature", signatureOf(path, kToken, body)}},
                             "application/json"),
                        "a damaged, signed body");
            if (goodsOf(account()) == goodsOf(before)) continue;
            faults.push_back(fmt::format(
                "{} gave goods for a damaged form or body {}: read what it grants from the fields that the game sends, "
                "and refuse (400) a request that lacks them (call.count(name, least, most) refuses one absent), before "
                "it books anything: {}",
                path, shown, service::toText(Json::diff(goodsOf(before), goodsOf(account()))).substr(0, 200)));
            changeAccount([&](Json& held) { held = before; });
        }
    }

    void expectSound(const std::string& path, const Answer& answer, const std::string& what) {
        if (answer.status == 0 || answer.status >= 500)
            faults.push_back(
                fmt::format("{} answered {} to {}: {}", path, answer.status, what, answer.text.substr(0, 200)));
    }

    std::vector<std::string> paths;
    std::set<std::string> names;
    std::map<std::string, std::set<std::string>> namesOf;
    std::optional<service::Call::CodedText> coded;
    const std::vector<Json> values = malformedValues();
    std::mt19937 random{47};
    std::vector<std::string> faults;
};

TEST_F(HostileClientFuzz, NoRouteFailsOrGrantsAnythingForMalformedFieldsInAnyEnvelope) {
    // Whatever a bare request to a route legitimately gives is given first, twice, so that what follows starts level.
    for (int round = 0; round < 2; ++round)
        for (const std::string& path : paths)
            for (int envelope = 0; envelope < static_cast<int>(Envelope::Count); ++envelope)
                expectSound(path, send(path, static_cast<Envelope>(envelope), {}, false), "a bare request");
    const Json before = goodsOf(account());
    const Json wholeBefore = account();

    const int dose = mutationsPerRoute();
    for (const std::string& path : paths) {
        for (int each = 0; each < dose; ++each) {
            const auto envelope = static_cast<Envelope>(random() % static_cast<int>(Envelope::Count));
            const bool broken = random() % 4 == 0;
            const auto fields = mutation(path);
            const Json accountBefore = account();
            const Answer answer = send(path, envelope, fields, broken);
            const std::string what = fmt::format("{} in envelope {}{}", service::toText(Json(fields)).substr(0, 300),
                                                 static_cast<int>(envelope), broken ? ", broken" : "");
            expectSound(path, answer, what);
            if (answer.status >= 400 && account() != accountBefore)
                faults.push_back(fmt::format("{} refused {} yet changed the account: {}", path, what,
                                             service::toText(Json::diff(accountBefore, account()))));
            if (goodsOf(account()) != before) {
                faults.push_back(
                    fmt::format("{} changed the goods for {}: {}", path, what, service::toText(goodsOf(account()))));
                changeAccount([&](Json& account) { account = wholeBefore; });
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << fmt::format("{}",
                                               fmt::join(faults.begin(),
                                                         faults.begin() + std::min<size_t>(faults.size(), 25), "\n"));
}

TEST_F(HostileClientFuzz, FairIdsWithHostileCountsNeitherWrapNorSinkAnyHolding) {
    // Enough to pay for fair requests, so that an unfair one can reach the sums and products behind them.
    changeAccount([](Json& account) {
        account = {{"gold", 1000}, {"specialGoods", Json::object()}};
        for (int id = 100001; id <= 100010; ++id) account["specialGoods"][std::to_string(id)] = 50;
    });
    const std::vector<Json> fair = {"1", "2", "3", "21", "22", "25", "27", "1001", "7001", "100001", "100002", 1, 2, 3};
    const std::vector<Json> hostile = {"9223372036854775807",
                                       "4611686018427387904",
                                       "4294967297",
                                       "2147483648",
                                       "-1",
                                       "-9223372036854775807",
                                       INT64_MAX,
                                       int64_t{1} << 62,
                                       -5};
    const auto sane = [](const Json& count) {
        return count.is_number_integer() && count.get<int64_t>() >= 0 && count.get<int64_t>() <= (int64_t{1} << 53);
    };
    const int dose = mutationsPerRoute();
    for (const std::string& path : paths) {
        // The envelopes that the route takes, as a bare request finds them: one that it refuses for its fields, not
        // for its envelope, is taken too.
        std::vector<Envelope> taken;
        for (int envelope = 0; envelope < static_cast<int>(Envelope::Count); ++envelope)
            if (send(path, static_cast<Envelope>(envelope), {}, false).status != service::kForbidden)
                taken.push_back(static_cast<Envelope>(envelope));
        if (taken.empty()) taken.push_back(Envelope::SignedJson);
        for (int each = 0; each < dose; ++each) {
            const std::vector<std::string> own(namesOf[path].begin(), namesOf[path].end());
            std::vector<std::pair<std::string, Json>> fields;
            for (const std::string& name : own)
                if (!kEnvelopeNames.contains(name))
                    fields.emplace_back(
                        name, random() % 3 == 0 ? hostile[random() % hostile.size()] : fair[random() % fair.size()]);
            const Envelope envelope = taken[random() % taken.size()];
            const Answer answer = send(path, envelope, fields, false);
            const std::string what = fmt::format("{} in envelope {}", service::toText(Json(fields)).substr(0, 300),
                                                 static_cast<int>(envelope));
            expectSound(path, answer, what);
            const Json goods = goodsOf(account());
            if (goods.contains("gold") && !sane(goods["gold"]))
                faults.push_back(fmt::format("{} left the gold at {} for {}", path, goods["gold"].dump(), what));
            for (const char* group : {"purchases", "owedGoods", "owedPieces", "specialGoods"}) {
                const Json counts = goods.value(group, Json::object());
                for (const auto& [id, count] : counts.items())
                    if (!sane(count))
                        faults.push_back(
                            fmt::format("{} left {} {} at {} for {}", path, group, id, count.dump(), what));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << fmt::format("{}",
                                               fmt::join(faults.begin(),
                                                         faults.begin() + std::min<size_t>(faults.size(), 25), "\n"));
}

/// One wrong shape of a field: `value` stands in for it, or it is left out when `value` is discarded. `alone` marks
/// the shapes that each field is also sent in by itself, beside fair ones.
struct Shape {
    const char* what;
    Json value;
    bool alone = false;
    /// Sent twice, a fair value first.
    bool twice = false;
};

std::vector<Shape> wrongShapes() {
    return {{"left out", Json(Json::value_t::discarded), true},
            {"empty", ""},
            {"a word", "abc", true},
            {"not a number", "NaN"},
            {"beyond 64 bits", "9223372036854775808", true},
            {"a number beyond 64 bits", Json::parse("18446744073709551616")},
            {"beyond any double", "1e309"},
            {"negative", "-1", true},
            {"a negative number", -7},
            {"a fraction", 2.5},
            {"null", nullptr},
            {"an array", Json::array({1, 2})},
            {"an object", Json{{"id", 1}, {"num", -1}}},
            {"an array of objects", Json::parse(R"([{"id":"x","num":{}},[]])")},
            {"deep", Json::parse(nested(60))},
            {"a number and a zero byte", std::string("1\0", 2)},
            {"form escapes", "%00%2"},
            {"a plus", "1+1"},
            {"an unfinished escape", "1%"},
            {"broken UTF-8", "\xC3\x28\xFF"},
            {"long", std::string(4'000, '7')},
            {"twice", "abc", false, true}};
}

/// Everything that the service keeps: the accounts, each feature's data, and its files, each of which a write leaves
/// with a new time even where the bytes stay the same.
Json wholeStore(service::Service& service, const std::filesystem::path& folder) {
    Json whole;
    service.withStore([&](service::Store& store) {
        whole = {{"accounts", service::RowsForTests(store).allAccounts()},
                 {"rest", store.document()},
                 {"files", Json::object()}};
    });
    std::error_code none;
    for (const auto& file : std::filesystem::directory_iterator(folder / "service" / "blobs", none))
        whole["files"][file.path().filename().string()] = {
            {"bytes", service::sha256(service::readFile(file.path()).value_or(""))},
            {"written", file.last_write_time().time_since_epoch().count()}};
    return whole;
}

TEST_F(HostileClientFuzz, EachFieldOfEachRouteInEachWrongShapeIsRefusedOrHarmlessAndARefusalKeepsNothing) {
    // Every name that a route reads, in each shape at once, and in some shapes one by one beside fair ones, in its
    // JSON envelope and its form, where it takes them. A refusal keeps nothing, and a request that is not refused
    // gives no more than the fair one would.
    const std::vector<Shape> shapes = wrongShapes();
    const std::map<std::string, std::vector<Envelope>> takes = learnEnvelopes();
    changeAccount([](Json& account) { account["gold"] = 0; });
    // Another player, whom no request of this one reaches, and whose token, which is all that a request needs to act
    // as him, no reply tells.
    const char* const bystander = "token-of-another-player";
    changeAccount(
        [](Json& account) {
            account = {{"gold", 500},
                       {"specialGoods", {{"100001", 3}}},
                       {"playerID", 7},
                       {"achievements", {{"1", kNow}}},
                       {"towerClears", {{"1", {{"101", {1}}}}}},
                       {"worldBossDamage", {{"1", 100}, {"2", 100}}}};
        },
        bystander);
    service.withStore([&](service::Store& store) {
        store.document()["towerFirstClears"]["1"]["101"] = {{"token", bystander}, {"nickName", "Another"}};
    });
    Json after = wholeStore(service, folder.path());
    const auto attempt = [&](const std::string& path, Envelope envelope,
                             const std::vector<std::pair<std::string, Json>>& fields, const std::string& what,
                             const std::string& fairlyLeftOut = "") {
        const Json before = std::move(after);
        const Answer answer = send(path, envelope, fields, false);
        const std::string said = fmt::format("{} in envelope {}", what, static_cast<int>(envelope));
        expectSound(path, answer, said);
        after = wholeStore(service, folder.path());
        if (after["accounts"][bystander] != before["accounts"][bystander])
            faults.push_back(fmt::format("{} changed another player's account for {}", path, said));
        if (answer.text.find(bystander) != std::string::npos)
            faults.push_back(fmt::format("{} told another player's token for {}", path, said));
        if (answer.status >= 400 && after != before)
            faults.push_back(fmt::format("{} refused {} yet kept {}", path, said,
                                         service::toText(Json::diff(before, after)).substr(0, 300)));
        const Json account = before["accounts"][kToken], goods = goodsOf(after["accounts"][kToken]);
        if (answer.status >= 400 || goods == goodsOf(account)) return;
        // From the same account, the fair request.
        changeAccount([&](Json& held) { held = account; });
        send(path, envelope, fairFor(path, fairlyLeftOut), false);
        after = wholeStore(service, folder.path());
        if (goodsOf(after["accounts"][kToken]) != goods)
            faults.push_back(fmt::format("{} gave for {} what the fair request does not: {}", path, said,
                                         service::toText(Json::diff(goodsOf(account), goods))));
    };
    for (const std::string& path : paths)
        for (const Envelope envelope : takes.at(path)) {
            std::vector<std::string> own;
            for (const auto& [name, fair] : fairFor(path, "")) own.push_back(name);
            if (envelope == Envelope::SignedJson) own.insert(own.end(), std::begin(kBodyNames), std::end(kBodyNames));
            for (const Shape& shape : shapes) {
                std::vector<std::pair<std::string, Json>> each;
                for (const std::string& name : own) {
                    if (shape.twice) each.emplace_back(name, 1);
                    if (!shape.value.is_discarded()) each.emplace_back(name, shape.value);
                }
                attempt(path, envelope, each, fmt::format("each field {}", shape.what));
            }
            for (const auto& [name, fair] : fairFor(path, ""))
                for (const Shape& shape : shapes) {
                    if (!shape.alone) continue;
                    std::vector<std::pair<std::string, Json>> fields = fairFor(path, name);
                    if (!shape.value.is_discarded()) fields.emplace_back(name, shape.value);
                    const bool fair = shape.value.is_discarded() && kLeftOutByAFairRequest.contains({path, name});
                    attempt(path, envelope, fields, fmt::format("\"{}\" {}", name, shape.what), fair ? name : "");
                }
        }
    // Whatever the account keeps after all that, every route still reads it, and tells no other player's token.
    for (const std::string& path : paths)
        for (const Envelope envelope : takes.at(path)) {
            const Answer answer = send(path, envelope, fairFor(path, ""), false);
            expectSound(path, answer, "fair fields at the end");
            if (answer.text.find(bystander) != std::string::npos)
                faults.push_back(fmt::format("{} told another player's token", path));
        }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << fmt::format("{}",
                                               fmt::join(faults.begin(),
                                                         faults.begin() + std::min<size_t>(faults.size(), 25), "\n"));
}

TEST_F(HostileClientFuzz, NoRouteKeepsATextFarLongerThanAnyThatAGameSendsNorPassesASharedListsBounds) {
    // Each field that a route reads, and the envelope's own that a route may keep, far beyond any text that a game
    // sends: as a text, and as a list or an object that holds one, the rest of the request fair. Nothing that is kept
    // of it, in an account's row, an order or a section, holds such a text, and each list that every player reads
    // stays within its bounds, whether the call is refused or not.
    const std::map<std::string, std::vector<Envelope>> takes = learnEnvelopes();
    const std::string far((100 << 10) + 1, 'Q'), beyond(service::kLongestText + 1, 'Q');
    const Json many = Json(std::vector<std::string>(48, std::string(1000, 'q')));
    const Shape kept[] = {{"a text far beyond", far},
                          {"a list that holds one", Json::array({1, beyond})},
                          {"an object named by one", Json{{beyond, 1}}},
                          {"a list of many texts", many}};
    const auto keeps = [&](const std::string& path, const std::string& said) {
        std::string whole;
        service.withStore([&](service::Store& store) {
            whole = service::toText(service::RowsForTests(store).allAccounts()) + service::toText(store.document());
            for (const service::Shares::SharedList& list : service::Shares::kSharedLists) {
                const Json& entries = store.peek(std::string(list.section));
                if (entries.size() > list.mostEntries)
                    faults.push_back(
                        fmt::format("{} left {} entries in {} for {}", path, entries.size(), list.section, said));
                for (const Json& entry : entries)
                    if (service::toText(entry).size() > list.longestEntry)
                        faults.push_back(fmt::format("{} kept an entry of {} bytes in {} for {}", path,
                                                     service::toText(entry).size(), list.section, said));
            }
        });
        if (whole.find(beyond) != std::string::npos)
            faults.push_back(fmt::format("{} kept a text longer than any that a game sends for {}", path, said));
    };
    for (const std::string& path : paths) {
        std::vector<std::string> names = {"platform", "qvid"};
        for (const auto& [name, fair] : fairFor(path)) names.push_back(name);
        for (const Envelope envelope : takes.at(path))
            for (const std::string& name : names)
                for (const Shape& shape : kept) {
                    // The game's package in the body too, where a route reads it there.
                    std::vector<std::pair<std::string, Json>> fields = fairFor(path, name);
                    fields.emplace(fields.begin(), "gamePackage", kPackage);
                    fields.emplace_back(name, shape.value);
                    const std::string said =
                        fmt::format("\"{}\" as {} in envelope {}", name, shape.what, static_cast<int>(envelope));
                    expectSound(path, send(path, envelope, fields, false), said);
                    keeps(path, said);
                }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << fmt::format("{}",
                                               fmt::join(faults.begin(),
                                                         faults.begin() + std::min<size_t>(faults.size(), 25), "\n"));
}

TEST_F(HostileClientFuzz, DamagedFormsAndBodiesAreRefusedOrIgnoredEverywhere) {
    const Json before = goodsOf(account());
    for (const std::string& path : paths) sendDamaged(path);
    EXPECT_EQ(goodsOf(account()), before);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << fmt::format("{}",
                                               fmt::join(faults.begin(),
                                                         faults.begin() + std::min<size_t>(faults.size(), 25), "\n"));
}

// A newcomer's claim that reads no field of its request, and so grants for a body that a client damaged, is named with
// its route and what to write; the same claim that reads what it grants, and refuses a request without it, passes.
TEST_F(HostileClientFuzz, AClaimThatGrantsForADamagedBodyIsNamedWithItsRoute) {
    const auto claim = [](const std::function<int64_t(service::Call&)>& reads) {
        return [reads](service::Call& call) {
            if (!call.peekAccount(call.token())) throw service::Refusal(service::kForbidden, "unknown token");
            service::oweGoods(call.account(), static_cast<int>(reads(call)), 1);
            return service::accepted();
        };
    };
    service.setHandler("/getemailgoods", claim([](service::Call&) { return 100001; }));
    sendDamaged("/getemailgoods");
    ASSERT_FALSE(faults.empty());
    EXPECT_THAT(faults.front(),
                testing::MatchesRegex("/getemailgoods gave goods for a damaged form or body .*: read what it grants "
                                      "from the fields that the game sends, and refuse .* a request that lacks them "
                                      ".*before it books anything.*"));
    faults.clear();
    service.setHandler("/getemailgoods", claim([](service::Call& call) { return 100000 + call.count("id", 1, 9); }));
    sendDamaged("/getemailgoods");
    EXPECT_THAT(faults, testing::IsEmpty());
}

/// The fair value with its first plain value, depth first, of another kind: a text for a number or true, a number
/// for a text; null where it holds none.
Json spoiltLeaf(Json fair) {
    Json* leaf = &fair;
    while (leaf->is_structured() && !leaf->empty()) leaf = &*leaf->begin();
    if (leaf->is_structured() || leaf->is_null()) return nullptr;
    *leaf = leaf->is_string() ? Json(7) : Json("no");
    return fair;
}

/// A value of another shape than the record's, as a hand may leave it: the fair value that the routes wrote with its
/// first plain value spoilt, or, where they wrote none, one of another kind or whose entries are. Null for a record
/// that takes anything.
Json otherShape(const service::Record& record, const Json& fair) {
    const auto misfits = [&](const Json& value) { return !service::fitsShape(value, record.shape); };
    if (const Json spoilt = spoiltLeaf(fair); !spoilt.is_null() && misfits(spoilt)) return spoilt;
    for (const Json& shape : {Json::array({"no"}), Json{{"1", "no"}}, Json("no"), Json(7)})
        if (misfits(shape)) return shape;
    return nullptr;
}

/// A hand-edited record of the account: every route, asked fairly in each envelope that it takes, either refuses the
/// call in words that name the record and keeps nothing, or answers as it does and leaves the record as the hand left
/// it; no crash, and no 500 in the JSON library's words. The same of each record set to null, which a route either
/// refuses or reads as none, as the record's shape says, in the first envelope that it takes. The records walked are
/// every one that the service keeps
/// (`accountRecords`), each member that a fair walk of the routes writes has its record, and those records take what
/// the routes write, so that a route or a member added later is walked too. The records are walked in shares, each a
/// test of its own, which run side by side.
class RecordsOfAnotherShape : public HostileClientFuzz, public testing::WithParamInterface<size_t> {
public:
    static constexpr size_t kShares = 4;
};

TEST_P(RecordsOfAnotherShape, EveryRouteRefusesARecordOfAnotherShapeInWordsOrLeavesIt) {
    const size_t share = GetParam();
    changeAccount([](Json& account) {
        account = {{"gold", 100'000}, {"specialGoods", Json::object()}};
        for (int id = 100001; id <= 100010; ++id) account["specialGoods"][std::to_string(id)] = 50;
    });
    const auto takes = learnEnvelopes();
    const Json fair = heldAccount();
    for (const auto& [member, value] : fair.items())
        EXPECT_TRUE(std::ranges::any_of(service::accountRecords(),
                                        [&](const service::Record* record) { return record->member == member; }))
            << member << " is kept by a route and has no record in accountRecords";
    const service::Record* misfit = service::misshapenOf(fair);
    ASSERT_EQ(misfit, nullptr) << misfit->member << " is written by the routes in another shape than its record's: "
                               << fair[misfit->member].dump();
    ASSERT_TRUE(faults.empty()) << faults.front();

    const auto records = service::accountRecords();
    for (size_t index = share; index < records.size(); index += kShares) {
        const service::Record* record = records[index];
        const std::string words = service::UnreadableRecord(*record).what();
        // Another shape, and null, which a route reads as none where the record may be none, and else refuses; in the
        // first envelope that each route takes.
        std::vector<Json> shapes;
        if (Json other = otherShape(*record, fair.value(record->member, Json())); !other.is_null())
            shapes.push_back(std::move(other));
        shapes.emplace_back();
        for (const Json& shape : shapes) {
            const bool none = shape.is_null();
            changeAccount([&](Json& account) {
                account = fair;
                account[record->member] = shape;
            });
            Json before = heldAccount();
            for (const std::string& path : paths)
                for (const Envelope envelope : takes.at(path)) {
                    if (none && envelope != takes.at(path).front()) continue;
                    const Answer answer = send(path, envelope, fairFor(path), false);
                    const std::string what = fmt::format("{} of {}, {} in envelope {}", record->member, shape.dump(),
                                                         path, static_cast<int>(envelope));
                    const bool told = answer.text.find(words) != std::string::npos;
                    if (answer.status == 0 || (answer.status >= 500 && !told))
                        faults.push_back(
                            fmt::format("{} answered {}: {}", what, answer.status, answer.text.substr(0, 200)));
                    const Json after = heldAccount();
                    if (after == before) continue;
                    if (told)
                        faults.push_back(fmt::format("{} was refused yet changed the account: {}", what,
                                                     service::toText(Json::diff(before, after)).substr(0, 300)));
                    else if (!none && after.value(record->member, Json()) != shape)
                        faults.push_back(fmt::format("{} changed the record to {}", what,
                                                     after.value(record->member, Json()).dump().substr(0, 200)));
                    changeAccount([&](Json& account) { account = before; });
                    // As the store holds it once more: an order that a route made stays in its rows.
                    before = heldAccount();
                }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << fmt::format("{}",
                                               fmt::join(faults.begin(),
                                                         faults.begin() + std::min<size_t>(faults.size(), 25), "\n"));
}

INSTANTIATE_TEST_SUITE_P(Shares, RecordsOfAnotherShape, testing::Range<size_t>(0, RecordsOfAnotherShape::kShares));

/// The forms that a hand may leave a record in, beside the fair value that the routes wrote: another kind, null, none
/// at all, and one beyond what the service writes (a number past 64 bits, a text of 64 KiB), at its first plain value.
std::vector<std::pair<std::string, std::optional<Json>>> handForms(const service::Record& record, const Json& fair) {
    std::vector<std::pair<std::string, std::optional<Json>>> forms;
    if (Json other = otherShape(record, fair); !other.is_null()) forms.emplace_back("another kind", std::move(other));
    forms.emplace_back("null", Json());
    forms.emplace_back("missing", std::nullopt);
    Json huge = fair;
    Json* leaf = &huge;
    while (leaf->is_structured() && !leaf->empty()) leaf = &*leaf->begin();
    *leaf = leaf->is_string() ? Json(std::string(64 * 1024, 'x')) : Json(std::numeric_limits<uint64_t>::max());
    forms.emplace_back("huge", std::move(huge));
    return forms;
}

// A folder whose rows a hand left with each record of an account in each form that a hand leaves (another kind, null,
// missing, huge), one row for each, beside a fair player's: the service opens it and starts, names each row whose
// record leaves its shape for the operator, by its mark, and refuses that row's calls in its record's words; a row
// whose record is missing or null where the record may be none is served; and the fair player is served as before.
// The rows are every record of the registry (`accountRecords`), so that a record added later is opened too.
TEST_F(HostileClientFuzz, AFolderOpensWithEachRecordOfARowInEachShapeThatAHandLeaves) {
    changeAccount([](Json& account) {
        account = {{"gold", 100'000}, {"specialGoods", Json::object()}};
        for (int id = 100001; id <= 100010; ++id) account["specialGoods"][std::to_string(id)] = 50;
    });
    learnEnvelopes();
    Json fair = heldAccount();
    // Its orders are rows of their own, which the folder does not hold: none are made or counted.
    for (const char* member : {"orders", "orderRows", "ordersMade", "paidOrders"}) fair.erase(member);
    ASSERT_EQ(service::misshapenOf(fair), nullptr);

    const std::filesystem::path opened = folder.path() / "opened";
    { const service::Store made(opened); }
    service::Database rows(opened / "service.db");
    // Each row is a visitor's, as a game's first start makes it: its device, and its number in the visitors' book,
    // which the folder's opening reads the rows' records for.
    Json visitors = Json::object();
    const auto asAVisitor = [&](Json row, const std::string& token) {
        row[service::Store::kVisitorDevice] = "device-of-" + token;
        visitors[fmt::format("{}", 10'000 + visitors.size())] = token;
        return row;
    };
    ASSERT_TRUE(
        rows.run("INSERT INTO accounts (token, data) VALUES (?, ?)", {kToken, asAVisitor(fair, kToken).dump()}));
    struct Row {
        std::string token, what;
        const service::Record* record;
        bool misfits;
    };
    std::vector<Row> hands;
    for (const service::Record* record : service::accountRecords())
        for (const auto& [form, value] : handForms(*record, fair.value(record->member, Json()))) {
            // A text of the try of a visitor's login or of its device names what the folder's books hold: one that
            // they lack is a folder cut short, which the service refuses whole, in words.
            const bool namesABook = std::string_view(record->member) == service::Store::kLoginTry ||
                                    std::string_view(record->member) == service::Store::kVisitorDevice;
            if (namesABook && value && value->is_string()) continue;
            const std::string token = fmt::format("token-of-a-hand-{}", hands.size());
            Json row = asAVisitor(fair, token);
            if (value)
                row[record->member] = *value;
            else
                row.erase(record->member);
            Row hand{token, fmt::format("{} {}", record->member, form), record, service::misshapenOf(row) != nullptr};
            if (hand.misfits) {
                ASSERT_EQ(service::misshapenOf(row), record) << hand.what;
            }
            ASSERT_TRUE(rows.run("INSERT INTO accounts (token, data) VALUES (?, ?)", {hand.token, row.dump()}));
            hands.push_back(std::move(hand));
        }
    ASSERT_TRUE(rows.run("INSERT INTO sections (name, data) VALUES (?, '{}')", {service::Store::kVisitorBook}));
    for (const auto& [number, token] : visitors.items())
        ASSERT_TRUE(rows.run("INSERT INTO members (section, key, data) VALUES (?, ?, ?)",
                             {service::Store::kVisitorBook, number, token.dump()}));

    testing::internal::CaptureStderr();
    std::string log;
    {
        service::Service again(
            {opened, support::contentDir("classic"), service::gameSecrets(), [this] { return now; }});
        const bool started = again.start();
        client = std::make_unique<httplib::Client>(again.address());
        support::waitForEveryAnswer(*client);
        const auto describe = [&](const std::string& token) {
            return postSigned("/getuserstartgkinfo", {{"gkid", 7}}, token);
        };
        if (started) {
            const Answer player = describe(kToken);
            EXPECT_EQ(player.status, 200) << player.text;
            EXPECT_THAT(player.text, testing::Not(testing::HasSubstr("cannot be read now")));
            for (const Row& hand : hands) {
                const Answer answer = describe(hand.token);
                const std::string words = service::UnreadableRecord(*hand.record).what();
                EXPECT_TRUE(answer.status > 0 && answer.status < 500) << hand.what << ": " << answer.text;
                EXPECT_EQ(answer.text.find(words) != std::string::npos, hand.misfits)
                    << hand.what << ": " << answer.text.substr(0, 300);
            }
        }
        client.reset();
        again.stop();
        log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started) << again.fault() << log.substr(0, 3000);
    }
    for (const Row& hand : hands) {
        const std::string named = fmt::format("[service] to mend by hand: the account {}'s {} is of another shape",
                                              service::tokenMark(hand.token), hand.record->member);
        EXPECT_EQ(log.find(named) != std::string::npos, hand.misfits) << hand.what;
    }
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("token-of-a-hand-")));
}

// Another player's account, beside the caller's on every board and list that the routes keep, with a record that a
// hand left in another shape: no route of the caller's that shows that player fails for it, or writes over the record.
TEST_F(HostileClientFuzz, AnotherAccountsRecordOfAnotherShapeFailsNoRouteOfTheCallers) {
    changeAccount([](Json& account) {
        account = {{"gold", 100'000}, {"specialGoods", Json::object()}};
        for (int id = 100001; id <= 100010; ++id) account["specialGoods"][std::to_string(id)] = 50;
    });
    const auto takes = learnEnvelopes();
    ASSERT_TRUE(faults.empty()) << faults.front();
    const Json fair = heldAccount();
    Json others = fair;
    others["playerID"] = fair.value("playerID", 0) + 1;
    others["name"] = others["rankingName"] = "Another player";
    const std::string other = "token-of-another-player";
    changeAccount([&](Json& account) { account = others; }, other);
    // The routes that show that player, as their answers name it.
    std::vector<std::pair<std::string, Envelope>> showing;
    for (const std::string& path : paths)
        for (const Envelope envelope : takes.at(path))
            if (send(path, envelope, fairFor(path), false).text.find("Another player") != std::string::npos)
                showing.emplace_back(path, envelope);
    ASSERT_FALSE(showing.empty());

    for (const service::Record* record : service::accountRecords()) {
        const Json shape = otherShape(*record, others.value(record->member, Json()));
        if (shape.is_null()) continue;
        changeAccount(
            [&](Json& account) {
                account = others;
                account[record->member] = shape;
            },
            other);
        for (const auto& [path, envelope] : showing) {
            const Answer answer = send(path, envelope, fairFor(path), false);
            expectSound(path, answer,
                        fmt::format("the other player's {} of {} in envelope {}", record->member, shape.dump(),
                                    static_cast<int>(envelope)));
            if (const Json after = account(other); after.value(record->member, Json()) != shape)
                faults.push_back(fmt::format("{} changed the other player's {} to {}", path, record->member,
                                             after.value(record->member, Json()).dump().substr(0, 200)));
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n"
                                << fmt::format("{}",
                                               fmt::join(faults.begin(),
                                                         faults.begin() + std::min<size_t>(faults.size(), 25), "\n"));
}

}  // namespace

namespace {

/// Sends the request as it arrived at the service, on connections of its own, all at once; the bodies of the replies,
/// or "" for none, after the status.
std::vector<std::pair<int, std::string>> sendAtOnce(const std::string& address, const service::Request& request,
                                                    int times) {
    std::vector<std::pair<int, std::string>> replies(times);
    std::vector<std::jthread> senders;
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers)
        if (name != "content-length" && name != "host") headers.emplace(name, value);
    const std::string type =
        request.headers.contains("content-type") ? request.header("content-type") : "application/x-www-form-urlencoded";
    for (int each = 0; each < times; ++each)
        senders.emplace_back([&, each] {
            httplib::Client client(address);
            support::waitForEveryAnswer(client);
            if (const httplib::Result result = client.Post(request.path, headers, request.body, type))
                replies[each] = {result->status, result->body};
        });
    senders.clear();
    return replies;
}

TEST_F(HostileClientFuzz, TheSameRequestSentAtOnceOnSeveralConnectionsIsAnsweredAndGrantsOnce) {
    // Every route, its fair request four times at once.
    changeAccount([](Json& account) { account = {{"gold", 100'000}}; });
    for (const std::string& path : paths) {
        std::vector<std::pair<std::string, Json>> fields;
        for (const std::string& name : namesOf[path])
            if (!kEnvelopeNames.contains(name)) fields.emplace_back(name, 1);
        for (int envelope = 0; envelope < static_cast<int>(Envelope::Count); ++envelope) {
            if (send(path, static_cast<Envelope>(envelope), fields, false).status == service::kForbidden) continue;
            const std::vector<service::Request> sent = service.received(path);
            ASSERT_FALSE(sent.empty()) << path;
            for (const auto& [status, body] : sendAtOnce(service.address(), sent.back(), 4))
                if (status == 0 || status >= 500)
                    faults.push_back(fmt::format("{} answered {} at once: {}", path, status, body.substr(0, 200)));
            break;
        }
    }
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));

    // Gold for one bargain buys one, and a share bonus is given once, however many connections ask at once.
    changeAccount([](Json& account) { account = {{"gold", 15}}; });
    sendAtOnce(
        service.address(),
        {.path = "/buydiscountitem", .body = formText({{"gameToken", kToken}, {"itemid", "3"}, {"itemnum", "1"}})}, 8);
    EXPECT_EQ(account()["gold"], 5);
    EXPECT_EQ(account()["purchases"], (Json{{"23", 1}}));

    const std::string id = post("/getaccountid", "device=of-the-test").body.value("qvid", "");
    const auto claims = sendAtOnce(service.address(),
                                   {.path = "/lqactivity",
                                    .body = Json{{"id", "welcome"}, {"api_version", 1}, {"gameToken", kToken}}.dump(),
                                    .headers = {{"token", id}, {"content-type", "application/json"}}},
                                   8);
    EXPECT_EQ(
        std::ranges::count_if(claims,
                              [](const auto& reply) {
                                  return !Json::parse(reply.second, nullptr, false).value("bouns", Json()).empty();
                              }),
        1);
}

}  // namespace
