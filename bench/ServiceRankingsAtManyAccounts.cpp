#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
constexpr const char* kOther = "token-of-another-player";
constexpr int kCrowdClients = 10;

/// A player who takes part in everything that ranks or counts the accounts: floors of the tower, a score, a recharge
/// and gold spent on the boards, blows on the world boss, the group buy's items and a ranking name.
Json playerOf(int player) {
    Json clears = Json::object();
    for (int floor = 0; floor <= player % 4; ++floor) clears[std::to_string(101 + floor)] = Json::array();
    Json bought = Json::array({{{"itemID", 28}, {"costNum", 80}, {"tickNum", 0}}});
    if (player % 3 == 0) bought.push_back({{"itemID", 11}, {"costNum", 300}, {"tickNum", 0}});
    return {{"createTime", kNow},
            {"gold", 500},
            {"name", fmt::format("P{}", player)},
            {"rankingName", fmt::format("R{}", player)},
            {"playerID", player + 1},
            {"towerClears", {{"1", clears}}},
            {"boardScores", {{"1", {{"best", player % 997 + 1}, {"at", kNow - player % 7}}}}},
            {"paidOrders", {{"fen", 600 * (player % 13 + 1)}}},
            {"goldSpent", 10 * (player % 101 + 1)},
            {"worldBossDamage", {{"1", player % 5003 + 1}}},
            {"worldBossLastHit", {{"1", kNow - player % 11}}},
            {"groupBuys", {{"1", {{"tickets", 0}, {"bought", bought}}}}}};
}

/// A data folder of so many such players beside the two that ask, written straight into its rows as an older service
/// wrote them, in one step: the service makes what it keeps beside them as it opens the folder.
std::filesystem::path prefilled(const std::filesystem::path& folder, int players) {
    {
        service::Store store(folder);
        for (const char* token : {kToken, kOther})
            service::RowsForTests(store).addAccount(token, playerOf(players / 2));
        if (!store.commit()) throw std::runtime_error("cannot write the bench's folder");
    }
    service::Database rows(folder / "service.db");
    bool written = rows.run("BEGIN") && rows.run("DROP TABLE accountMembers") && rows.run("DROP TABLE accountNames");
    for (int player = 0; written && player < players; ++player)
        written =
            rows.run("INSERT INTO accounts VALUES (?, ?)", {fmt::format("{:032x}", player), playerOf(player).dump()});
    if (!written || !rows.run("COMMIT")) throw std::runtime_error("cannot write the bench's folder: " + rows.error());
    return folder;
}

/// A local service on such a folder.
struct Stand {
    explicit Stand(int players) {
        prefilled(folder.path(), players);
        const Clock::time_point start = Clock::now();
        service = std::make_unique<service::Service>(
            service::Config{folder.path(), support::contentDir("classic"), secrets, [] { return kNow; }});
        if (!service->start()) throw std::runtime_error("the service did not start: " + service->fault());
        opening = Clock::now() - start;
    }

    /// What its first start on the older folder spent, making the rows beside the accounts' among them.
    Clock::duration opening{};

    /// Starts a new service on the folder in its place, as after a stop, and says what its start spent.
    Clock::duration restart() {
        service.reset();
        const Clock::time_point start = Clock::now();
        service = std::make_unique<service::Service>(
            service::Config{folder.path(), support::contentDir("classic"), secrets, [] { return kNow; }});
        if (!service->start()) throw std::runtime_error("the service did not start again: " + service->fault());
        return Clock::now() - start;
    }

    std::unique_ptr<httplib::Client> client() const {
        auto made = std::make_unique<httplib::Client>(service->address());
        bench::bePatient(*made);
        return made;
    }

    service::Secrets secrets = service::gameSecrets();
    support::TempDir folder;
    std::unique_ptr<service::Service> service;
};

std::string post(httplib::Client& client, const std::string& path, const std::string& body,
                 const httplib::Headers& headers = {}, const char* type = "application/x-www-form-urlencoded") {
    return bench::replyOf(path, client.Post(path, headers, body, type)).failure;
}

std::string signedJson(httplib::Client& client, const std::string& path, const Json& body,
                       const std::string& token = kToken) {
    const std::string text = body.dump();
    return post(
        client, path, text,
        {{"token", token}, {"signature", service::sha256(path + token + text + service::gameSecrets().signing)}},
        "application/json");
}

/// The code covers the headers' fields alone; the fields follow it.
std::string codedForm(httplib::Client& client, const std::string& path, const std::string& fields,
                      const std::string& token = kToken) {
    const std::string text = fmt::format("gamePackage={}&gameToken={}&platform=1", kPackage, token);
    const std::string body =
        (fields.empty() ? "" : fields + "&") + "validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text);
    return post(client, path, body,
                {{"token", token},
                 {"gamepackage", kPackage},
                 {"platform", "1"},
                 {"signature", service::sha256(path + token + body + service::gameSecrets().signing)}});
}

struct Asked {
    const char* name;
    std::function<std::string(httplib::Client&)> send;
};

/// The calls that rank or count every player, each as the game sends it.
const std::vector<Asked>& calls() {
    static const std::vector<Asked> asked = {
        {"towerRank", [](httplib::Client& client) { return codedForm(client, "/getTowerRank", "towerID=1&rankID=1"); }},
        {"scoreBoard",
         [](httplib::Client& client) {
             return signedJson(client, "/ranksys/lbInfo", {{"lbNum", 1}});
         }},
        {"rechargeBoard",
         [](httplib::Client& client) {
             return signedJson(client, "/ranksys/lbInfoNew", {{"lbNum", 2}});
         }},
        {"spendingBoard",
         [](httplib::Client& client) {
             return signedJson(client, "/ranksys/lbInfoNew", {{"lbNum", 3}});
         }},
        {"worldBossBoard",
         [](httplib::Client& client) { return codedForm(client, "/ranksys/getMwWorldBossLb", "bossID=1"); }},
        {"rankingName",
         [](httplib::Client& client) {
             return signedJson(client, "/ranksys/setUserInfo", {{"nickName", "Own"}});
         }},
        {"groupBuy",
         [](httplib::Client& client) {
             return post(client, "/getgroupbuyinfo",
                         fmt::format("gamePackage={}&gameToken={}&platForm=1&groupBuyID=1", kPackage, kToken));
         }},
    };
    return asked;
}

/// The other player's own call, the world boss's state, beside a crowd that asks one of those.
std::string otherCall(httplib::Client& client) {
    return codedForm(client, "/getMwWorldBoss", "", kOther);
}

/// The players of the two crowded folders: 30,000 and 150,000, or a fifth of QVBENCH_VISITORS and all of it.
std::pair<int, int> crowds() {
    const char* given = std::getenv("QVBENCH_VISITORS");
    const int larger = given ? std::max(5, std::atoi(given)) : 150'000;
    return {given ? larger / 5 : 30'000, larger};
}

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

double millisecondsOf(Clock::duration spent) {
    return std::chrono::duration<double, std::milli>(spent).count();
}

/// The calls that rank the players or count what they bought, on a new folder and on folders where every one of
/// 30,000 and 150,000 players takes part in all of it, in turn in one run: each "<call>_<folder>_ms", and the excess of
/// each crowded one over the larger of three times and 3 ms more than the new folder's, which should stay at or
/// below 0 ("worst_excess_ms"). Then another player's call, timed while 10 clients ask each of them of the largest
/// folder ("beside_<call>_ms", the slowest). "load" is the machine's load average over the last minute, as the run
/// ends: a loaded machine makes every figure slower. "open_<folder>_s" is the first start of the largest folder, which
/// an older service wrote: the rows beside its accounts are made then, once; "restart_<folder>_s" a later start of it.
void ServiceRankingsAtManyAccounts(benchmark::State& state) {
    const auto [smaller, larger] = crowds();
    const double loadBefore = loadAverage();
    Stand fresh(0), some(smaller), many(larger);
    state.counters[fmt::format("open_{}_s", larger)] = std::chrono::duration<double>(many.opening).count();
    const std::vector<Stand*> stands = {&fresh, &some, &many};
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (const Stand* stand : stands) clients.push_back(stand->client());
    std::map<std::string, std::vector<Clock::duration>> spent;
    int64_t rounds = 0;
    for (auto _ : state) {
        for (const Asked& call : calls()) {
            std::vector<Clock::duration>& each = spent[call.name];
            each.resize(stands.size());
            for (size_t turn = 0; turn < stands.size(); ++turn) {
                const size_t at = (turn + static_cast<size_t>(rounds)) % stands.size();
                const Clock::time_point start = Clock::now();
                if (const std::string failed = call.send(*clients[at]); !failed.empty())
                    return state.SkipWithError(failed.c_str());
                each[at] += Clock::now() - start;
            }
        }
        ++rounds;
    }
    const std::string names[] = {"new", std::to_string(smaller), std::to_string(larger)};
    double worst = -1e9;
    for (const auto& [name, each] : spent) {
        std::vector<double> ms;
        for (size_t at = 0; at < each.size(); ++at) {
            ms.push_back(millisecondsOf(each[at]) / static_cast<double>(rounds));
            state.counters[fmt::format("{}_{}_ms", name, names[at])] = ms.back();
        }
        for (size_t at = 1; at < ms.size(); ++at) worst = std::max(worst, ms[at] - std::max(3 * ms[0], ms[0] + 3));
    }
    state.counters["worst_excess_ms"] = worst;

    state.counters[fmt::format("restart_{}_s", larger)] = std::chrono::duration<double>(many.restart()).count();

    // Another player beside a crowd of clients of one of them, on the largest folder.
    const auto otherClient = many.client();
    for (const Asked& call : calls()) {
        std::atomic<bool> done = false;
        std::atomic<int> failures = 0;
        std::vector<std::jthread> crowd;
        for (int client = 0; client < kCrowdClients; ++client)
            crowd.emplace_back([&] {
                const auto own = many.client();
                while (!done)
                    if (!call.send(*own).empty()) ++failures;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Clock::duration slowest{};
        for (int each = 0; each < 10; ++each) {
            const Clock::time_point start = Clock::now();
            if (const std::string failed = otherCall(*otherClient); !failed.empty()) {
                done = true;
                return state.SkipWithError(failed.c_str());
            }
            slowest = std::max(slowest, Clock::now() - start);
        }
        done = true;
        crowd.clear();
        if (failures > 0) return state.SkipWithError(fmt::format("the crowd of {} failed", call.name).c_str());
        state.counters[fmt::format("beside_{}_ms", call.name)] = millisecondsOf(slowest);
    }
    state.counters["load"] = std::max(loadBefore, loadAverage());
}
QV_BENCHMARK(ServiceRankingsAtManyAccounts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace
