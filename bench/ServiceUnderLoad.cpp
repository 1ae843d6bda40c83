#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Guarded.h"
#include "Replies.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"

namespace {

using Clock = std::chrono::steady_clock;

/// The elixirs of the sample's pay catalogue, and their charge and price in fen.
constexpr int kElixirs = 1001;
constexpr const char* kCharge = "charge1";
constexpr int kPrice = 600;
/// The windows at the start and at the end of the run whose requests are counted, in tenths of the run.
constexpr int kTenths = 10;

int setting(const char* name, int fallback) {
    const char* given = std::getenv(name);
    return given ? std::max(1, std::atoi(given)) : fallback;
}

double residentMib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

/// What the first call that failed was, and how.
class Failure {
public:
    void note(const std::string& path, const httplib::Result& result) {
        const std::scoped_lock lock(mutex_);
        if (!what_.empty()) return;
        what_ = result ? fmt::format("{} answered {}", path, result->status)
                       : fmt::format("{}: {}", path, httplib::to_string(result.error()));
    }
    std::string what() {
        const std::scoped_lock lock(mutex_);
        return what_;
    }

private:
    std::mutex mutex_;
    std::string what_;
};

/// A player of his own account: logs in, then buys the elixirs again and again, fetching the ledger and its version
/// after each purchase, as the game does.
class Player {
public:
    Player(const std::string& address, const service::Secrets& secrets, Failure& failure)
        : client_(address), secrets_(secrets), failure_(failure) {
        bench::bePatient(client_);
    }

    bool logIn() {
        // A device of its own, as each player has.
        static std::atomic<int> devices = 0;
        const std::string text = "qvid=LCplayer-" + std::to_string(++devices) + "&visitorphone=";
        const auto reply = post("/vlogin2017", text + "&validateCode=" + service::md5(secrets_.md5Salt + text));
        token_ = reply.value("token", "");
        return !token_.empty();
    }

    /// The calls of one purchase; false when one fails.
    bool buy(std::atomic<int64_t>& calls) {
        calls_ = &calls;
        const std::string payId =
            form("/createpay", fmt::format("&paymoney={}&paytype=qdpay", kPrice)).value("payid", "");
        const bool paid =
            !payId.empty() &&
            form("/recordpayinfo2017", fmt::format("&payid={0}&buyid={1}&goldNum=1&goldID={1}&chargeID={2}&price={3}"
                                                   "&paytype=1",
                                                   payId, kElixirs, kCharge, kPrice))
                    .value("code", 0) == 1 &&
            form("/setClentResult", "&payid=" + payId).value("code", 0) == 1 &&
            form("/Download", "").value("code", 0) == 1 && form("/getVer", "").value("code", 0) == 1;
        return paid;
    }

private:
    service::Json post(const std::string& path, const std::string& body) {
        const httplib::Result result = client_.Post(path, body, "application/x-www-form-urlencoded");
        // Each call as it is answered, so that the rates of a tenth do not wait for whole purchases.
        if (calls_) ++*calls_;
        if (!result || result->status != 200) {
            failure_.note(path, result);
            return service::Json::object();
        }
        service::Json reply = service::Json::parse(result->body, nullptr, false);
        return reply.is_object() ? reply : service::Json::object();
    }
    service::Json form(const std::string& path, const std::string& fields) {
        const std::string text = "qvid=1&gameToken=" + token_ + fields;
        return post(path, "playerToken=verify&" + text + "&validateCode=" + service::md5(secrets_.md5Salt + text));
    }

    httplib::Client client_;
    const service::Secrets& secrets_;
    Failure& failure_;
    std::string token_;
    std::atomic<int64_t>* calls_ = nullptr;
};

/// Many players buy at once for a while (QVGAME_LOAD_CLIENTS, 200 at first, and QVGAME_LOAD_SECONDS, 5). It reports
/// the requests a second in the first and in the last tenth of the run and their ratio, the resident memory after the
/// first tenth and at the end, and the paid orders that each account holds by then: each account's history grows all
/// the while, and neither a call's cost nor the memory may grow with it.
void ServiceUnderLoad(benchmark::State& state) {
    const int clients = setting("QVGAME_LOAD_CLIENTS", 200);
    const auto length = std::chrono::seconds(setting("QVGAME_LOAD_SECONDS", 5));
    const service::Secrets secrets = service::gameSecrets();
    for (auto _ : state) {
        const support::TempDir folder;
        service::Service stand({folder.path(), support::contentDir("classic"), secrets});
        if (!stand.start()) return state.SkipWithError("the service did not start");

        std::atomic<int64_t> calls = 0, purchases = 0;
        std::atomic<bool> failed = false;
        Failure failure;
        const Clock::time_point start = Clock::now(), end = start + length;
        std::vector<std::jthread> players;
        for (int client = 0; client < clients; ++client)
            players.emplace_back([&] {
                Player player(stand.address(), secrets, failure);
                if (!player.logIn()) return failed.store(true);
                while (Clock::now() < end)
                    if (player.buy(calls))
                        ++purchases;
                    else
                        failed = true;
            });

        const Clock::duration tenth = std::chrono::duration_cast<Clock::duration>(length) / kTenths;
        std::this_thread::sleep_until(start + tenth);
        const int64_t early = calls;
        const double residentEarly = residentMib();
        std::this_thread::sleep_until(end - tenth);
        const int64_t late = calls;
        players.clear();
        const double seconds = std::chrono::duration<double>(tenth).count();
        const double startRate = static_cast<double>(early) / seconds;
        const double endRate = static_cast<double>(calls - late) / seconds;
        if (failed) state.SkipWithError(("a call failed, the first " + failure.what()).c_str());
        state.counters["start_per_s"] = startRate;
        state.counters["end_per_s"] = endRate;
        state.counters["end_over_start"] = endRate / startRate;
        state.counters["rss_start_mib"] = residentEarly;
        state.counters["rss_end_mib"] = residentMib();
        state.counters["orders_per_account"] = static_cast<double>(purchases) / clients;
        stand.stop();
    }
}
QV_BENCHMARK(ServiceUnderLoad)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
