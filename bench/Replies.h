#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bench {

/// A client of a service on this machine that waits as long as a loaded machine may make it wait: a slow answer is
/// the figure a benchmark measures, never its failure.
void bePatient(httplib::Client& client);

/// What a call answered: its JSON object, or why there is none (no answer, a status other than 200, a body that is
/// not a JSON object), in words that name the call.
struct Reply {
    nlohmann::json body = nlohmann::json::object();
    std::string failure;

    explicit operator bool() const { return failure.empty(); }
};

Reply replyOf(std::string_view path, const httplib::Result& result);

}  // namespace bench
