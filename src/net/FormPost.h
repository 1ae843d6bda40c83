#pragma once

#include <json/value.h>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Endpoint.h"
#include "net/HttpManager.h"
#include "net/ServiceAnswer.h"
#include "platform/engine/net/HttpClient.h"

/// What came back from a form post, as the one reader (`answer`) has told it: the body, as text and as JSON, is only
/// the service's, and stays empty for a page or JSON of another peer.
struct FormReply {
    bool transferred = false;  ///< Some peer answered with an HTTP success.
    bool reached = false;      ///< Some peer answered, if only with an error; false when no connection was made.
    bool parsed = false;       ///< And the service answered, with JSON.
    std::string text;
    Json::Value json;
    Json::Value refusal;  ///< The JSON that came with an HTTP error; null otherwise.
    ServiceAnswer answer;
    /// The key that named the purchase that it answers (`FormPost::asPurchase`), by which the service is asked whether
    /// it made it; empty for any other request.
    std::string purchaseKey;

    static FormReply from(const engine::HttpResponse& response);

    /// Its body is JSON, whether it came with a success or with a refusal; a failed connection has no body.
    bool readable() const { return parsed || !refusal.isNull(); }

    /// 0 when absent.
    int code() const;
    int status() const;
    /// The service's reason, from the answer or from the JSON of an HTTP error, as `online::reasonOf` reads it.
    std::string message() const;
};

/// A form for the game's services. The verify token goes in front of its fields.
///
///     FormPost(Endpoint::CreditsGoods, "Get_Credits").addPlayer().signKq().send(onReply);
class FormPost {
public:
    using Callback = std::function<void(const FormReply&)>;

    FormPost(std::string url, std::string tag);
    FormPost(Endpoint endpoint, std::string tag);

    FormPost& add(std::string_view name, std::string_view value);
    FormPost& add(std::string_view name, int64_t value);
    /// "gameToken", "gamePackage" and "platform".
    FormPost& addPlayer();
    /// These two append the "validateCode" of the fields so far.
    FormPost& sign();
    FormPost& signKq();
    FormPost& withSpinner();
    /// For the services that know no player, such as the anti-addiction one: the form is only its fields.
    FormPost& withoutPlayerToken();
    /// For a purchase: each send names it by a key of its own, the same for its resends, which the service keeps with
    /// whether it made it, so that a purchase whose answer did not come can be asked after
    /// (`online::sayPurchaseUnheard`). One intent buys once: the same purchase, to the same address with the same
    /// body, asked for again while it is out, as by a second tap of its button, is not sent, and its callback hears
    /// nothing of it.
    FormPost& asPurchase();

    /// The form as it will be sent. A field that names the player by his token ("gameToken", "token") names him by the
    /// one that he has now, and the codes that sign it are made over that: a form that the service refused for want of
    /// a login goes again as the login's token has it.
    std::string body() const;

    /// The callback also hears of a failure, but not of a reply whose "status" says to drop it or that the account
    /// is logged in elsewhere; the latter shows its popup.
    void send(Callback callback = {});
    /// The callback hears of every reply.
    void sendWhateverStatus(Callback callback);

private:
    enum class Value { AsGiven, PlayerToken, Md5, KqMd5 };
    struct Field {
        std::string name, value;
        Value kind = Value::AsGiven;
    };

    FormPost& add(std::string_view name, std::string_view value, Value kind);
    /// The fields, "name=value" joined by "&".
    std::string fieldsText() const;
    engine::HttpRequest request() const;

    std::string url_, tag_;
    std::vector<Field> fields_;
    bool spinner_ = false, playerToken_ = true, purchase_ = false;
    std::string purchaseKey_;
};

/// Shared by the clients of the services.
namespace online {

/// The custom event that refreshes a badge or a picture of the menus. Its user data is an `engine::EventCustom` that
/// bears the name of what changed.
inline constexpr const char* kUiEvent = "EVENT_GAME_UI_DATA";
void postUiEvent(const std::string& name);

/// A key of its own for each purchase that is sent, a form's (`FormPost::asPurchase`) or a signed post's
/// (`HttpManager::Posting::Purchase`), which the service keeps with whether it made the purchase; and the header line
/// that carries it, beside the body.
std::string freshPurchaseKey();
std::string purchaseKeyHeader(std::string_view key);

/// Also before a module's feature table is loaded.
std::string addressOf(Endpoint endpoint);
/// A path of the main API, or of its test twin.
std::string apiAddress(std::string_view path);
std::string packageName();
std::string deviceId();

/// A popup whose button ends the game.
void showAndQuit(const std::string& text);
/// Tells the player that what he asked for needs the network, which cannot be reached: once, however many of a
/// screen's requests found no peer.
void sayUnreachable();
/// Tells the player, in a word of its own, that the service cannot be reached, such as the word of a payment that
/// waits for it: the word of the network that already shows gives way to it, and `sayUnreachable` adds nothing while
/// it shows, for `seconds` or until its screen closes.
void sayUnreachableAs(const std::string& word, float seconds);
/// Whether the last request that was answered, a form or a signed post, found the service; true before any has gone. A
/// request that cannot go for want of a login asks it whether the login was kept from the service by the network, and
/// a screen whether the service's word on what the account holds can be had.
bool serviceWasReached();
/// Tells the player why a request that he asked for could not go for want of a login: that the network is needed where
/// the network kept the login from the service (`sayUnreachable`), else that the network erred, and to try again.
void sayNotSent();
/// Notes, as its answer comes, whether a request found a peer.
void noteServiceReached(bool reached);
/// Whether the reply has a body to read, as a screen asks before it handles one. A request that found no peer has
/// none, and says so with `sayUnreachable`, where a screen would otherwise stand empty without a word.
bool heard(const FormReply& reply);

/// The reason that a service gives with a refusal: its "message" (or the "message", "err_message" or "err_msg"
/// inside that one), else its "msg", else an "err_msg" or "err_message" of its own; empty when it gives none in words.
std::string reasonOf(const Json::Value& reply);
std::string reasonOf(const nlohmann::json& reply);
/// The words of a refusal that the caller has read as the service's own: its reason, else `fallback`, else "Network
/// error." (never empty).
std::string refusalWords(const Json::Value& reply, const std::string& fallback = {});
std::string refusalWords(const nlohmann::json& reply, const std::string& fallback = {});
/// What `sayRefused` tells of a form's reply or a signed post's, for a screen that shows it in a place of its own, a
/// panel or a dialog: the service's own refusal (`refusedByTheService`) in its reason, or `fallback` ("The request
/// failed." when empty); any other answer in the network's words ("Network error."), and none in that the network is
/// needed. Never empty.
std::string refusalWords(const FormReply& reply, const std::string& fallback = {});
std::string refusalWords(const ServiceReply& reply, const std::string& fallback = {});
/// The same for a screen whose own word tells every answer that is not the service's, none too, such as the older
/// store's plea to check the connection: the service's refusal in its reason, or `fallback`; anything else `unheard`.
std::string refusalWords(const FormReply& reply, const std::string& fallback, const std::string& unheard);
/// Tells the player why a request was not granted, by the one rule of every screen: a request that found no peer says
/// that the network is needed, once (`sayUnreachable`); the service's own refusal (`refusedByTheService`) shows its
/// reason, or `fallback`, the screen's word for a refusal without one ("The request failed." when empty); any other
/// answer, a proxy's or a portal's page or JSON that is not the service's, says that the network erred ("Network
/// error."), whatever the screen's word, which is the service's refusal's alone.
void sayRefused(const FormReply& reply, const std::string& fallback = {});
/// The same for the reply of an `HttpManager` post; for as long as a reason that takes longer to read needs.
void sayRefused(const ServiceReply& reply, const std::string& fallback = {});
void sayRefused(const ServiceReply& reply, const std::string& fallback, float seconds);
/// Whether the service itself turned the request down: it answered, with a status or a code of its own, or with its
/// words. JSON of another shape, another peer's page and no answer are no refusal of its, whatever their status.
bool refusedByTheService(const ServiceReply& reply);
bool refusedByTheService(const FormReply& reply);
/// Tells the player why a request that he made came to no yes, where the caller has no word of its own for it: the
/// service's words where it gave some, else that the request failed where the service refused it, else that the
/// network erred and asks him to try again, or is needed where no peer answered.
void sayNotGranted(const ServiceReply& reply);
void sayNotGranted(const FormReply& reply);
/// Tells the player why a purchase paid with the account's yuanbao came to no yes, by the one rule of every such
/// purchase: the service's own refusal (`refusedByTheService`) in its reason, or `refused`, the screen's word for a
/// refusal without one; any other answer, none, one held past its time, a proxy's page or JSON that is not the
/// service's, is no word of the service's on it, which may have made the purchase: `unheard` (the shop's
/// "purchase_unheard" when empty) says so, never that it failed, and the purse is read again as the service holds it.
/// The goods of a purchase made so come by the road that the service owes them through, as the mall's Collect All:
/// `reread` runs once the records have been read again, for a screen that shows what waits to be collected. A purchase
/// that its form named by a key (`FormPost::asPurchase`) is told by what that read says of it, once it is heard: one
/// that the service's records show it never made as one not made, nothing paid; else as one that may have gone
/// through. Where that read brings no word on it either, it is made again once the service is back, and the player
/// then hears, once, whether the purchase was made.
void sayPurchaseUnheard(const FormReply& reply, const std::string& refused, const std::string& unheard = {},
                        std::function<void()> reread = {});
void sayPurchaseUnheard(const ServiceReply& reply, const std::string& refused, const std::string& unheard = {},
                        std::function<void()> reread = {});
/// The same for a purchase whose goods the service owes until their receipts fetch them, or counts itself, as the
/// boxes, the seals and the points: where no word of the service's came, what it owes is fetched besides the purse
/// (`owed_receipts::resend`), the player told what arrives, and the special goods are read again, so that the bag
/// holds what the service granted, once. `unheard` (the word that what it brings comes by itself when empty) says that
/// it may have gone through.
void sayOwingPurchaseUnheard(const FormReply& reply, const std::string& refused, std::function<void()> reread = {},
                             const std::string& unheard = {});
void sayOwingPurchaseUnheard(const ServiceReply& reply, const std::string& refused, std::function<void()> reread = {},
                             const std::string& unheard = {});

}  // namespace online
