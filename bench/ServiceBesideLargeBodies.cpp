#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Guarded.h"
#include "Replies.h"
#include "platform/engine/system/Base64.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"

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
/// with a wrong signature, and a third downloads a large named save again and again. What counts is "slowest_ms", the
/// slowest login, which should stay near a login's own cost ("median_ms"): the body of another call is read and its
/// digests taken before that call waits for the service, and a file that goes out is read through after.
void ServiceBesideLargeBodies(benchmark::State& state) {
    const service::Secrets secrets = service::gameSecrets();
    const support::TempDir folder;
    service::Service service({folder.path(), support::contentDir("classic"), secrets});
    const std::string token(32, 'b');
    service.withStore([&](service::Store& store) {
        service::RowsForTests(store).addAccount(token, {{"createTime", 1'748'865'600}});
    });
    if (!service.start()) return state.SkipWithError("the service did not start");

    std::atomic<int> bodies = 0;
    // Each thread stops when it leaves scope, on every road out of the benchmark.
    std::jthread sender([&](const std::stop_token& done) {
        httplib::Client client(service.address());
        const std::string body = largeBody(), path = "/getprofile";
        const std::string signature = service::sha256(path + token + body + secrets.signing);
        for (int sent = 0; !done.stop_requested(); ++sent) {
            client.Post(path, {{"token", token}, {"signature", sent % 2 == 0 ? signature : std::string(64, '0')}}, body,
                        "application/json");
            ++bodies;
        }
    });
    // A named save of some 6.7 MiB, which another client of the account reads again and again.
    std::string save(5 << 20, '\0');
    for (size_t at = 0; at < save.size(); ++at) save[at] = static_cast<char>(at * 7919 % 251);
    httplib::Client reader(service.address());
    bench::bePatient(reader);
    const auto signedPost = [&](httplib::Client& client, const std::string& path, const std::string& body) {
        return client.Post(path,
                           {{"token", token}, {"signature", service::sha256(path + token + body + secrets.signing)}},
                           body, "application/json");
    };
    const std::string package = R"({"gamePackage":"com.example.lanternmarch"})";
    const bench::Reply uploaded =
        bench::replyOf("/uploadsavefile", signedPost(reader, "/uploadsavefile",
                                                     service::Json{{"gamePackage", "com.example.lanternmarch"},
                                                                   {"index", 1},
                                                                   {"saveFile", engine::base64Encode(save)}}
                                                         .dump()));
    if (!uploaded) return state.SkipWithError(("the save was not kept: " + uploaded.failure).c_str());
    const bench::Reply listed = bench::replyOf("/getsavefilelist", signedPost(reader, "/getsavefilelist", package));
    if (!listed) return state.SkipWithError(("the saves were not listed: " + listed.failure).c_str());
    const service::Json& saves = listed.body["data"];
    if (!saves.is_array() || saves.empty() || !saves[0].is_object() || !saves[0]["saveFile"].is_string())
        return state.SkipWithError("the list of saves did not hold the save just kept");
    const std::string saved = "/downloadsavefile/" + saves[0]["saveFile"].get<std::string>();
    std::atomic<int> downloads = 0;
    std::jthread downloader([&](const std::stop_token& done) {
        while (!done.stop_requested()) {
            signedPost(reader, saved, "{}");
            ++downloads;
        }
    });
    while (bodies == 0 || downloads == 0) std::this_thread::yield();

    httplib::Client client(service.address());
    bench::bePatient(client);
    std::vector<double> times;
    int devices = 0;
    for (auto _ : state) {
        // A device of its own, as each new visitor has.
        const std::string form = "qvid=LCbench-" + std::to_string(++devices) + "&visitorphone=";
        const std::string login = form + "&validateCode=" + service::md5(secrets.md5Salt + form);
        const Clock::time_point start = Clock::now();
        const httplib::Result answer = client.Post("/vlogin2017", login, "application/x-www-form-urlencoded");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (const bench::Reply reply = bench::replyOf("/vlogin2017", answer); !reply)
            return state.SkipWithError(("a login failed: " + reply.failure).c_str());
        // Logins now and then, so that they meet the bodies at every stage of their calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sender.request_stop();
    downloader.request_stop();
    std::ranges::sort(times);
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["slowest_ms"] = times.back();
    state.counters["bodies"] = bodies.load();
    state.counters["downloads"] = downloads.load();
}
QV_BENCHMARK(ServiceBesideLargeBodies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
