#pragma once

#include <functional>

namespace engine {
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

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

/// The run owes the visitor's login that its start could not make for want of a service, which it makes once the
/// service answers a call of the run (`loginBegun`).
void loginOwed();
/// The visitor's login that the run owes since its start found no service is being made, quietly, now that the
/// service answers: a call that it refuses for want of that login waits for its end (`sendCall`).
void loginBegun();
/// That login has ended, with a token or without one. The calls that waited for it go again, or hear their refusal.
void loginEnded(bool loggedIn);
/// Keeps `send`, a request of the game's own accord that cannot go without a token, for the end of the login that the
/// run owes: it goes once that login has brought one, and is dropped when the login ends without. False when the run
/// owes no login, and nothing is kept.
bool afterTheOwedLogin(std::function<void()> send);

/// Sends a call of the game's services, which names the player by the token that he has as `request` makes it. A call
/// that the service refuses for want of the login being made (one that carried no token, or not the one that login
/// brought) goes once more when that login has its token, and its callback hears that answer alone; without a token the
/// callback hears the refusal. The service's refusal granted nothing, so nothing is granted twice.
void sendCall(std::function<engine::HttpRequest()> request, std::function<void(const engine::HttpResponse&)> callback);

}  // namespace online
