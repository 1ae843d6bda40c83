#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A JSON body of some 6 MiB that passes every bound of a field: two hundred objects of a few thousand members.
std::string largeBody() {
    service::Json body = service::Json::object();
    for (int field = 0; field < 200; ++field) {
        service::Json& members = body[fmt::format("f{}", field)] = service::Json::object();
        for (int member = 0; member < 3000; ++member) members[std::to_string(member)] = member;
    }
    return body.dump();
}

/// Visitor logins of new devices while another client sends large signed bodies, one after another, half of them
/// with a wrong signature. What counts is "slowest_ms", the slowest login, which should stay near a login's own cost
/// ("median_ms"): the body of another call is read and its digests taken before that call waits for the service.
void ServiceBesideLargeBodies(benchmark::State& state) {
    const service::Secrets secrets = service::gameSecrets();
    const support::TempDir folder;
    service::Service service({folder.path(), support::contentDir("classic"), secrets});
    const std::string token(32, 'b');
    service.withStore([&](service::Store& store) { store.addAccount(token, {{"createTime", 1'748'865'600}}); });
    if (!service.start()) return state.SkipWithError("the service did not start");

    std::atomic<bool> done = false;
    std::atomic<int> bodies = 0;
    std::jthread sender([&] {
        httplib::Client client(service.address());
        const std::string body = largeBody(), path = "/getprofile";
        const std::string signature = service::sha256(path + token + body + secrets.signing);
        for (int sent = 0; !done; ++sent) {
            client.Post(path, {{"token", token}, {"signature", sent % 2 == 0 ? signature : std::string(64, '0')}}, body,
                        "application/json");
            ++bodies;
        }
    });
    while (bodies == 0) std::this_thread::yield();

    httplib::Client client(service.address());
    const std::string form = "qvid=1&visitorphone=";
    const std::string login = form + "&validateCode=" + service::md5(secrets.md5Salt + form);
    std::vector<double> times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const httplib::Result answer = client.Post("/vlogin2017", login, "application/x-www-form-urlencoded");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!answer || answer->status != 200) state.SkipWithError("a login was refused");
        // Logins now and then, so that they meet the bodies at every stage of their calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    done = true;
    std::ranges::sort(times);
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["slowest_ms"] = times.back();
    state.counters["bodies"] = bodies.load();
}
BENCHMARK(ServiceBesideLargeBodies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
