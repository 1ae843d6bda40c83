#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>

#include <array>
#include <chrono>
#include <memory>

#include "Guarded.h"
#include "Replies.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A local service that already holds so many accounts, each with a little of what a player leaves.
struct Stand {
    explicit Stand(int accounts) : service({folder.path(), support::contentDir("classic"), secrets}) {
        service.withStore([accounts](service::Store& store) {
            for (int account = 0; account < accounts; ++account) {
                const std::string token = fmt::format("{:032x}", account);
                service::RowsForTests(store).addAccount(token, {{"createTime", 1'748'865'600},
                                                                {"gold", 480},
                                                                {"purchases", {{"21", 2}, {"1001", 1}}},
                                                                {"receivedGoods", {{"21", 2}}},
                                                                {"specialGoods", {{"100001", 3}}},
                                                                {"playerID", account + 1}});
                store.entry("visitors", fmt::format("199{:08}", account)) = token;
            }
        });
        if (!service.start()) throw std::runtime_error("the service did not start");
        client = std::make_unique<httplib::Client>(service.address());
        bench::bePatient(*client);
    }

    /// The visitor login of a new device, then the version check that the game sends next: signed with the new
    /// token, and without its header. What failed, or nothing.
    std::string logIn() {
        // A device of its own, as each new visitor has.
        const std::string form = "qvid=LCbench-" + std::to_string(++devices) + "&visitorphone=";
        const bench::Reply login = bench::replyOf(
            "/vlogin2017", client->Post("/vlogin2017", form + "&validateCode=" + service::md5(secrets.md5Salt + form),
                                        "application/x-www-form-urlencoded"));
        if (!login) return login.failure;
        const std::string token = login.body.value("token", "");
        if (token.empty()) return "/vlogin2017 gave no token";
        const std::string code = service::md5(secrets.kqMd5Salt + "gamePackage=bench&platform=android");
        const std::string body = service::Json{{"version", "1.0"}, {"validateCode", code}}.dump();
        const std::string signature =
            service::sha256(service.address() + "/checkversioninfo" + token + body + secrets.signing);
        const httplib::Result check = client->Post(
            "/checkversioninfo", {{"gamepackage", "bench"}, {"platform", "android"}, {"signature", signature}}, body,
            "application/json");
        return bench::replyOf("/checkversioninfo", check).failure;
    }

    service::Secrets secrets = service::gameSecrets();
    support::TempDir folder;
    service::Service service;
    std::unique_ptr<httplib::Client> client;
    Clock::duration spent{};
    int devices = 0;
};

/// A login at 100 accounts and at 10,000, in turn in one run. What counts is "ratio", the second's cost over the
/// first's, which should stay at 2 or below: each is also given in milliseconds.
void ServiceLogin(benchmark::State& state) {
    Stand few(100), many(10'000);
    int64_t logins = 0;
    for (auto _ : state) {
        for (Stand* stand : logins % 2 == 0 ? std::array{&few, &many} : std::array{&many, &few}) {
            const Clock::time_point start = Clock::now();
            if (const std::string failed = stand->logIn(); !failed.empty())
                return state.SkipWithError(("a login failed: " + failed).c_str());
            stand->spent += Clock::now() - start;
        }
        ++logins;
    }
    const auto milliseconds = [&](const Stand& stand) {
        return std::chrono::duration<double, std::milli>(stand.spent).count() / static_cast<double>(logins);
    };
    state.counters["at100_ms"] = milliseconds(few);
    state.counters["at10000_ms"] = milliseconds(many);
    state.counters["ratio"] = milliseconds(many) / milliseconds(few);
}
QV_BENCHMARK(ServiceLogin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
