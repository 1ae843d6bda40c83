#pragma once

#include <functional>
#include <map>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include "data/Request.h"
#include "service/Call.h"
#include "service/Shares.h"

namespace service {

/// What a route is declared to be beside its path (`kEndpointPaths`, `kPostedPaths`): the game's own read or report, a
/// request of the player's such as a purchase, a grant that the service owes or one that it pays in its answer alone.
using RouteKind = ::Request;

/// A route as the service registered it: its path, its kind and the line that registered it, from the checkout's root
/// ("tools/service/features/Tower.cpp", 292).
struct Route {
    std::string path;
    RouteKind kind;
    std::string file;
    unsigned line;
};

/// The endpoints by path, whatever the method. A path that ends in '/' serves everything below it.
///
/// A call names its account by the token that the service gave its login (`Call::token`), and a route refuses any
/// other with 403 "unknown token" before it reads anything else of the call, whether it reads the account or not: the
/// game takes the service's answer under a login's token for the service's word that it gave that token, and an
/// intermediary's yes names one that it never gave. Only the share service's routes carry something else in their
/// "token" header, the account id of the device, which they check themselves (`addForAccountIds`).
class Routes {
public:
    using Handler = std::function<Reply(Call&)>;

    /// Each route is registered with the kind that its path is declared with: a path declared with another kind, or
    /// with none, is the service's fault (`std::logic_error`, in words that say what to write), as the service starts.
    ///
    /// A form post or a plain download; the handler makes its own checks.
    void add(RouteKind kind, const std::string& path, Handler handler,
             std::source_location where = std::source_location::current());
    /// The signature is checked before the handler runs.
    void addSigned(RouteKind kind, const std::string& path, Handler handler,
                   std::source_location where = std::source_location::current());
    /// A route whose "token" is an account id that "/getaccountid" gave out, which the handler checks: one of the share
    /// service's three; any other path is the service's fault (`std::logic_error`), as the service starts.
    void addForAccountIds(RouteKind kind, const std::string& path, Handler handler,
                          std::source_location where = std::source_location::current());

    const Handler* find(const std::string& path) const;
    /// Every path served, in order.
    std::vector<std::string> paths() const;
    /// Every route registered, in the order of their paths.
    std::vector<Route> table() const;
    /// Whether the route's token names an account, and one that the service never gave is refused.
    bool namesAnAccount(const std::string& path) const;

private:
    void keep(RouteKind kind, const std::string& path, Handler handler, const std::source_location& where);

    std::map<std::string, Handler> handlers_;
    std::map<std::string, Route> routes_;
    std::set<std::string> forAccountIds_;
};

/// The handler, with the refusals that the service makes for it once it is done (`Call::refusalWords`) worded as
/// `words` words them, as the route's own refusals read.
Routes::Handler wordedAs(Routes::Handler handler, std::function<Json(const std::string& message)> words);

/// The handler, with a record of the account that it reads in another shape than the service writes
/// (`UnreadableRecord`) refused in `words`, as the route's own refusals read, and nothing that it changed kept.
Routes::Handler readsRecords(Routes::Handler handler, std::function<Json(const std::string& message)> words);

/// Adds the endpoints of every feature.
void addFeatures(Routes& routes);
/// What every feature's boards rank of an account, as the variant's tables have them, which the store keeps beside its
/// row: each feature's share is defined beside the routes that read its boards.
AccountIndex::Rule featureStandings(const Config& config);

}  // namespace service
