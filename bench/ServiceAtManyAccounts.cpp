#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Guarded.h"
#include "Replies.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"

namespace {

using Clock = std::chrono::steady_clock;
using service::Json;

constexpr int64_t kNow = 1'748'865'600;
constexpr const char* kPackage = "com.example.lanternmarch";
constexpr const char* kToken = "token-of-the-bench";
/// A data folder whose rows hold so many visitors, each with a number and an account, every fourth with achievements,
/// beside the one account that asks: written straight into its rows, as the store would write them, in one step.
std::filesystem::path prefilled(const std::filesystem::path& folder, int visitors) {
    {
        service::Store store(folder);
        service::RowsForTests(store).addAccount(kToken, {{"createTime", kNow}});
        store.entry("visitors", "19900000000") = kToken;
        if (!store.commit()) throw std::runtime_error("cannot write the bench's folder");
    }
    service::Database rows(folder / "service.db");
    bool written = rows.run("BEGIN");
    for (int visitor = 0; written && visitor < visitors; ++visitor) {
        const std::string token = fmt::format("{:032x}", visitor), number = fmt::format("199{:08}", visitor + 1);
        Json account{{"createTime", kNow}, {"gold", 480}, {"playerID", visitor + 1}};
        if (visitor % 4 == 0) account["achievements"] = {{"1", kNow}, {"2", kNow}};
        written = rows.run("INSERT INTO accounts VALUES (?, ?)", {token, account.dump()}) &&
                  rows.run("INSERT INTO members VALUES ('visitors', ?, ?)", {number, Json(token).dump()});
        for (const auto& [member, value] : account.items())
            written = written && rows.run("INSERT INTO accountMembers VALUES (?, ?, CAST(? AS INTEGER))",
                                          {member, token,
                                           std::to_string(value.is_object() ? value.size() : value.get<int64_t>())});
    }
    if (!written || !rows.run("COMMIT")) throw std::runtime_error("cannot write the bench's folder: " + rows.error());
    return folder;
}

/// A local service on such a folder.
struct Stand {
    explicit Stand(int visitors)
        : service({prefilled(folder.path(), visitors), support::contentDir("classic"), secrets, [] { return kNow; }}) {
        if (!service.start()) throw std::runtime_error("the service did not start: " + service.fault());
        client = std::make_unique<httplib::Client>(service.address());
        bench::bePatient(*client);
    }

    std::string post(const std::string& path, const std::string& body, const httplib::Headers& headers = {},
                     const char* type = "application/x-www-form-urlencoded") {
        return bench::replyOf(path, client->Post(path, headers, body, type)).failure;
    }
    std::string kqForm(const std::string& path, const std::string& text) {
        return post(path, text + "&validateCode=" + service::md5(secrets.kqMd5Salt + text));
    }
    /// The code covers the headers' fields and then the form's; the signature, the path, the token and the body.
    std::string codedForm(const std::string& path, const std::string& fields) {
        const std::string text = fmt::format("gamePackage={}&gameToken={}&platform=1{}", kPackage, kToken, fields);
        const std::string body =
            (fields.empty() ? "" : fields.substr(1) + "&") + "validateCode=" + service::md5(secrets.kqMd5Salt + text);
        return post(path, body,
                    {{"token", kToken},
                     {"gamepackage", kPackage},
                     {"platform", "1"},
                     {"signature", service::sha256(path + kToken + body + secrets.signing)}});
    }
    std::string playerForm(const std::string& path) {
        const std::string text = fmt::format("gameToken={}&gamePackage={}&platform=1", kToken, kPackage);
        return post(path, "playerToken=verify&" + text + "&validateCode=" + service::md5(secrets.kqMd5Salt + text));
    }
    std::string signedJson(const std::string& path, const Json& body) {
        const std::string text = body.dump();
        return post(path, text,
                    {{"token", kToken}, {"signature", service::sha256(path + kToken + text + secrets.signing)}},
                    "application/json");
    }

    service::Secrets secrets = service::gameSecrets();
    support::TempDir folder;
    service::Service service;
    std::unique_ptr<httplib::Client> client;
};

struct Asked {
    const char* name;
    std::function<std::string(Stand&)> send;
};

const std::vector<Asked>& calls() {
    static const std::vector<Asked> asked = {
        {"canPay",
         [](Stand& stand) {
             return stand.kqForm("/addiction_prevention/canPay",
                                 fmt::format("money=6.000000&account={}&package={}", kToken, kPackage));
         }},
        {"getTowerInfo", [](Stand& stand) { return stand.codedForm("/getTowerInfo", "&towerID=1"); }},
        {"getMwWorldBoss", [](Stand& stand) { return stand.codedForm("/getMwWorldBoss", ""); }},
        {"worldbossList", [](Stand& stand) { return stand.playerForm("/worldboss/list"); }},
        {"globalAchievements",
         [](Stand& stand) {
             return stand.signedJson("/gameglobalachievement", {{"gamePackage", kPackage}});
         }},
        {"rankinglist",
         [](Stand& stand) {
             return stand.signedJson(
                 "/rankinglist", {{"gamePackage", kPackage}, {"mode", 0}, {"platform", "android"}, {"version", "1"}});
         }},
        {"profileById",
         [](Stand& stand) {
             return stand.signedJson("/getprofile", {{"gamePlayerID", 5}});
         }},
    };
    return asked;
}

/// The visitors of the larger folder: 200,000 unless QVBENCH_VISITORS says otherwise.
int visitors() {
    const char* given = std::getenv("QVBENCH_VISITORS");
    return given ? std::max(1, std::atoi(given)) : 200'000;
}

/// The calls that read or write what every account or every visitor's number might touch, each among 200,000 visitors
/// ("many") and among 400 ("few"), in turn in one run. What counts is each "<call>_ratio", its cost among many over
/// its cost among few, which should stay at 2 or below, and "worst_ratio"; each is also given in milliseconds.
void ServiceAtManyAccounts(benchmark::State& state) {
    // As many visitors as the ranking lists have achievements in the smaller folder, so that it lists as many there.
    Stand few(400), many(visitors());
    std::map<std::string, std::pair<Clock::duration, Clock::duration>> spent;
    int64_t rounds = 0;
    for (auto _ : state) {
        for (const Asked& call : calls())
            for (const bool crowded : rounds % 2 == 0 ? std::vector{false, true} : std::vector{true, false}) {
                const Clock::time_point start = Clock::now();
                if (const std::string failed = call.send(crowded ? many : few); !failed.empty())
                    return state.SkipWithError(failed.c_str());
                (crowded ? spent[call.name].second : spent[call.name].first) += Clock::now() - start;
            }
        ++rounds;
    }
    const auto milliseconds = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(rounds);
    };
    double worst = 0;
    for (const auto& [name, costs] : spent) {
        const double ratio = milliseconds(costs.second) / milliseconds(costs.first);
        state.counters[name + "_few_ms"] = milliseconds(costs.first);
        state.counters[name + "_many_ms"] = milliseconds(costs.second);
        state.counters[name + "_ratio"] = ratio;
        worst = std::max(worst, ratio);
    }
    state.counters["worst_ratio"] = worst;
}
QV_BENCHMARK(ServiceAtManyAccounts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

}  // namespace
