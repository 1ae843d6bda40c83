#include "Replies.h"

#include <fmt/format.h>

namespace bench {

namespace {
/// Far beyond what a call takes on an idle machine, and beyond what one under three busy loops a core took.
constexpr int kPatienceSeconds = 120;
}  // namespace

void bePatient(httplib::Client& client) {
    client.set_connection_timeout(kPatienceSeconds);
    client.set_read_timeout(kPatienceSeconds);
    client.set_write_timeout(kPatienceSeconds);
}

Reply replyOf(std::string_view path, const httplib::Result& result) {
    if (!result) return {.failure = fmt::format("{} got no answer: {}", path, httplib::to_string(result.error()))};
    if (result->status != 200) return {.failure = fmt::format("{} answered {}", path, result->status)};
    nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
    if (!body.is_object()) return {.failure = fmt::format("{} answered with no JSON object", path)};
    return {.body = std::move(body)};
}

}  // namespace bench
