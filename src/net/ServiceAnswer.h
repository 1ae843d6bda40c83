#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
struct HttpResponse;
}
namespace Json {
class Value;
}

/// How the game reads every answer of its services, whatever the request: an answer of the service, which the
/// request's own rules tell a grant from a refusal, or no answer of the service at all. A refusal may carry the
/// service's own words; what is no answer of the service carries none, and the player reads the network's.
class ServiceAnswer {
public:
    enum class Kind {
        /// A JSON object or list from the service, with an HTTP success or with an error.
        Answered,
        /// No connection, or no answer in time.
        Unreachable,
        /// Some peer answered, but not as the service does: an HTTP error without the service's JSON (a proxy's
        /// "502 Bad Gateway" page), a page that is not JSON even with status 200 (a hotel's or a café's portal), or
        /// JSON that is neither an object nor a list.
        NotTheService,
    };

    /// Reads the body itself.
    static ServiceAnswer read(const engine::HttpResponse& response);
    /// As the caller has already parsed the body; null when it is not JSON.
    static ServiceAnswer read(const engine::HttpResponse& response, const nlohmann::json& body);
    static ServiceAnswer read(const engine::HttpResponse& response, const Json::Value& body);
    /// An answer that the service gave before, as a cache kept it.
    static ServiceAnswer kept(const nlohmann::json& body);

    Kind kind() const { return kind_; }
    bool answered() const { return kind_ == Kind::Answered; }
    bool reached() const { return kind_ != Kind::Unreachable; }
    /// The service's own words, as `online::reasonOf` reads them; empty when it gave none.
    const std::string& reason() const { return reason_; }
    /// What the player reads when the request's own rules find no grant in it: the service's words, else
    /// `networkWords`, which the place that shows them chooses ("Network error. Please try again." when empty).
    std::string words(const std::string& networkWords = {}) const;

private:
    template <class J>
    static ServiceAnswer readAs(const engine::HttpResponse& response, const J& body);

    Kind kind_ = Kind::Unreachable;
    std::string reason_;
};
