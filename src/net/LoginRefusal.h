#pragma once

namespace engine {
struct HttpResponse;
}

namespace online {

/// Whether the answer says that the service does not know the token of the current login, as a service whose store
/// began anew answers every request of a device that logged in before, and so does one that the device's folder never
/// spoke to. True once a token: the other requests that were out with it lead to no second login, nor do answers to
/// requests of an earlier login that come after a new one.
bool refusesTheLogin(const engine::HttpResponse& response);
/// Whether the answer is the service's own (`ServiceAnswer`), a grant or a refusal in its words, from the host of the
/// game's own calls: by it the run learns that the service can be reached again after a call found it gone. A page of
/// a portal or of an error is none, nor is the answer of another host.
bool answeredByTheService(const engine::HttpResponse& response);

}  // namespace online
