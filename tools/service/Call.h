#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "service/Config.h"
#include "service/Store.h"

namespace service {

/// Thrown by a handler or a check to end the call with an HTTP error.
struct Refusal : std::runtime_error {
    Refusal(int httpStatus, const std::string& reason) : std::runtime_error(reason), status(httpStatus) {}
    int status;
};

inline constexpr int kBadRequest = 400, kForbidden = 403, kNotFound = 404, kServerError = 500;

struct Request {
    std::string path;
    std::string body;
    std::map<std::string, std::string> headers;  ///< Names in lower case.
    std::map<std::string, std::string> fields;   ///< Of the query and the form, or the members of a JSON body as texts.

    /// Empty when absent.
    std::string header(const std::string& name) const;
    std::string field(const std::string& name) const;
    int64_t number(const std::string& name) const;
    /// Null when the body is no JSON.
    Json json() const;
};

struct Reply {
    Reply(const Json& value) : body(toText(value)) {}
    static Reply bytes(std::string content);

    int status = 200;
    std::string body;
    std::string type = "application/json";
};

/// One request, and all that its handler may use.
struct Call : Request {
    /// Which of the two salts goes in front of a "validateCode".
    enum class Salt { Plain, Kq };

    const Config& config;
    Store& store;

    int64_t now() const { return config.now(); }

    /// From the "token" header, or the form's "gameToken" or "token".
    std::string token() const;
    /// The caller's account. Refuses a token that the service never gave out.
    Json& account() const;

    /// Refuses unless the "signature" header fits one of the signed forms.
    void checkSignature() const;
    /// Refuses unless "validateCode" is the salted MD5 of the text.
    void checkCode(const std::string& text, Salt salt) const;
    /// For a signed request to the endpoint table: `checkText` is the endpoint's own tail, such as "&gkid=3".
    void checkSignedCode(const std::string& checkText = {}) const;
    /// For a form whose code covers its own text from the field `first` up to "&validateCode=".
    void checkFormCode(const std::string& first, Salt salt) const;
};

}  // namespace service
