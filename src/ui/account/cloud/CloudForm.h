#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/Endpoint.h"
#include "net/ServiceAnswer.h"

namespace engine {
struct HttpResponse;
}

struct CloudReply {
    int httpCode = 0;
    bool transferred = false;  ///< The service answered with an HTTP success.
    bool parsed = false;       ///< The body is JSON, also that of a failure.
    Json::Value json;
    /// Whether it came from the service at all, by the one reading of every answer.
    ServiceAnswer answer;

    bool accepted() const;
    std::string message() const;
    /// Whether the service itself turned the request down, in words or by a code of its own: another peer's page, JSON
    /// of another shape and no answer are no refusal of its.
    bool refusedByTheService() const;
    /// Tells the player why what he asked of the cloud could not be had, by the one rule of every screen: the
    /// service's refusal in its words, or `fallback` where it gave none ("The request failed." when empty); another
    /// peer's page, JSON of another shape or an empty success in the network's words; no answer, that the network is
    /// needed, once, as every screen says it.
    void sayNotHad(const std::string& fallback = {}) const;
};

/// A form for the cloud-save service, with the spinner up while it is out. It starts with the game token, the package
/// and the platform; these and the added fields are signed, while the verify token and the file are not.
class CloudForm {
public:
    /// Where the verify token goes: the service's endpoints differ in this.
    enum class Token { InFront, Behind, BothEnds, Absent };

    CloudForm(Endpoint endpoint, std::string tag, Token token = Token::InFront);

    CloudForm& add(std::string_view name, std::string_view value);
    CloudForm& add(std::string_view name, int64_t value);
    /// "qvid"
    CloudForm& addAccount();
    /// The scene, event and level of the running game, and the account.
    CloudForm& addSummary();
    CloudForm& withFile(std::string base64);
    /// Without the spinner, for what a screen asks of its own accord and nobody waits on.
    CloudForm& quietly();

    /// The callback does not hear of a reply whose "status" says to drop it or that the account is logged in elsewhere.
    void send(std::function<void(const CloudReply&)> callback) const;
    /// Calls back with the Base64 text of a save; of any failure it tells the player.
    void download(bool withDialog, std::function<void(const std::string&)> callback) const;

    static constexpr int kHttpOk = 200, kHttpBadRequest = 400, kHttpNotFound = 404;

private:
    std::string body() const;
    void post(std::function<void(const engine::HttpResponse&)> callback) const;

    Endpoint endpoint_;
    std::string tag_;
    Token token_;
    std::string signed_;  ///< The signed fields that follow the game token.
    std::string file_;
    bool spinner_ = true;
};
