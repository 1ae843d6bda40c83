#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

class ServiceAnswer;

namespace online {

/// The service's own words for a token that it does not know. The player never reads them: the device logs in again,
/// which its notice tells once (`LoginViewController::logInAgain`), and the game's word stands in a screen's own place.
inline constexpr const char* kUnknownToken = "unknown token";

/// Whether the answer says that the service does not know the token of the current login, as a service whose store
/// began anew answers every request of a device that logged in before, and so does one that the device's folder never
/// spoke to. True once a token: the other requests that were out with it lead to no second login, nor do answers to
/// requests of an earlier login that come after a new one.
bool refusesTheLogin(const engine::HttpResponse& response);
/// Whether the answer is the service's refusal of the request's token as one that it does not know, whichever login
/// the token is of.
bool refusesTheToken(const engine::HttpResponse& response);
/// Whether the request went to an update host of its own, apart from the host of the game's own calls: it did not give
/// the login its token, and its refusal of the token says nothing of the login, which the service still knows.
bool toAnUpdateHostOfItsOwn(const engine::HttpRequest& request);
/// Whether the answer is the service's own (`ServiceAnswer`), a grant or a refusal in its words, from the host of the
/// game's own calls: by it the run learns that the service can be reached again after a call found it gone. A page of
/// a portal or of an error is none, nor is the answer of another host.
bool answeredByTheService(const engine::HttpResponse& response);
/// Whether the answer is the service's verify token (`/getPlayerInfo`, `message.playerToken`) for a call under
/// `token`, bound to that token by its `tokenCheck`: the service gives it only for a token that it gave, which is then
/// no intermediary's. Another route's answer
/// proves nothing of the kind, as a service may answer one that reads no account under any token.
bool verifiedTheToken(const engine::HttpResponse& response, const std::string& token);
/// Whether the service refused `token` in this run as a token that it does not know (`refusesTheLogin`), which its
/// later refusals then leave to the login that was made again.
bool refusedAsUnknown(const std::string& token);
/// Whether the service's answer, as a signed post's reply reads it, refuses the request's token as one that it does
/// not know (`refusesTheToken`).
bool refusesTheToken(const ServiceAnswer& answer);

/// Heard by the menu bars (`postUiEvent`) once the login that the run owed has its token, and what follows a login has
/// been asked: they ask again what a start that found the service asks for their buttons, offers and ranks.
inline constexpr const char* kOwedLoginMade = "owed_login_made";

/// The run owes the visitor's login that its start could not make for want of a service: `makeLogin` makes it,
/// quietly, each time that it is tried (`tryTheOwedLogin`), and ends it with `loginEnded`. Nothing changes while a
/// login is owed; once it is made, a later login that finds no service, as after the service forgot the token, is owed
/// anew.
void loginOwed(std::function<void()> makeLogin);
/// Tries the owed login now, unless the run owes none or a try is under way: as a call of the run finds the service
/// back, and as the player comes back to a menu bar. Nothing goes once the login has its token.
void tryTheOwedLogin();
/// Called as a menu bar shows: tries the owed login now, and again every little while of the game's clock for as long
/// as `bar` stays shown, whenever a login is owed, so that the run finds the service back without a call of the
/// player's. A bar that is gone or hidden tries nothing.
void lookForTheService(engine::Node& bar);
/// A try of the owed login, or a login made otherwise, has ended. With a token the login is paid: the calls that
/// waited for it go again, and the reads kept for it go. Without one the login stays owed: the calls that waited for
/// this try hear their refusal, and the reads kept for it wait for the next try. True where this login paid the one
/// that the run owed, after which the bars are to hear `kOwedLoginMade`.
bool loginEnded(bool loggedIn);
/// The service refused the login in words that hold however often it is tried, as for a number that is another
/// device's: the run owes it no more, and nothing tries it again. The calls that waited for the try hear their
/// refusal, and the reads kept for it are dropped, as a start refused so keeps none.
void loginRefusedForGood();
/// Keeps `send`, a read of the game's own accord that the service refused with `sentUnder` as a token that it does not
/// know, for the login made again: it goes once that login has its token (`sendWhatWaitedForTheLoginAgain`), or at
/// once where the run has another token already. False for a read that went under no token.
bool afterTheLoginAgain(const std::string& sentUnder, std::function<void()> send);
/// A login has its token: the reads refused under the one before go again. Gives whether any waited, so that what
/// asks for itself once a login is made, as the menus' bars, asks again under the new token.
bool sendWhatWaitedForTheLoginAgain();
/// Keeps `send`, a request of the game's own accord that cannot go without a token, for the end of the login that the
/// run owes: it goes once that login has brought one, however many tries that takes. False when the run owes no login,
/// and nothing is kept.
bool afterTheOwedLogin(std::function<void()> send);

/// Keeps `read`, a read of the game's own accord whose answer was none of the service's (no peer, or a page in its
/// place), under `name`, to go again once the service is back: as a call of the run hears the service, and as a menu
/// bar shows and every little while after (`lookForTheService`), so that what the bar shows from it comes back without
/// a tap. It goes once; a read that fails again keeps itself again. A later keep of the same name takes the place of
/// the earlier one. Nothing goes while the run owes its login, after which the reads go anew.
void readAgainOnceTheServiceIsBack(const std::string& name, std::function<void()> read);
/// Keeps `read`, a read of the game's own accord that the service refused in words that it did not mark final, as a
/// busy service's, under `name`, to go again on the bars' clock alone: as a menu bar shows and every little while
/// after, as a read that found no service goes, but not as a call hears the service, which its own refusal was. A
/// later keep of the same name, of either kind, takes the place of the earlier one.
void readAgainOnTheBarsClock(const std::string& name, std::function<void()> read);
/// The read of that name had the service's answer: it waits no more.
void readAnswered(const std::string& name);
/// Whether the last read of that name came to no answer of the service's that holds, and waits to go again.
bool readWaitsForTheService(const std::string& name);
/// Sends the reads that wait for the service, as a call hears it.
void sendTheReadsThatWait();

/// Sends a call of the game's services, which names the player by the token that he has as `request` makes it. A call
/// that the service refuses for want of the login being made (one that carried no token, or not the one that login
/// brought) goes once more when that login has its token, and its callback hears that answer alone; without a token the
/// callback hears the refusal. The service's refusal granted nothing, so nothing is granted twice.
void sendCall(std::function<engine::HttpRequest()> request, std::function<void(const engine::HttpResponse&)> callback);

}  // namespace online
