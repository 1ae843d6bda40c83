/*
 * Keeps the table that leads a request's path to its handler, and wraps handlers in the checks
 * that run around them. Every registration ends in `keep`, which holds the path against its
 * declared kind and then fills `handlers_` and `routes_` together, so both have the same keys.
 * `addSigned` builds on `add`, while `addForAccountIds` goes to `keep` directly and so gets no
 * token check. When a call comes, `find` picks the handler, and the wrappers run from the outside
 * in.
 */
#include "service/Routes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/EndpointPaths.h"
#include "service/Ledger.h"

namespace service {

namespace {

std::string nameOf(RouteKind kind) {
    switch (kind) {
        case RouteKind::GamesOwn: return "RouteKind::GamesOwn";
        case RouteKind::Players: return "RouteKind::Players";
        case RouteKind::OwedGrant: return "RouteKind::OwedGrant";
        case RouteKind::PaidInItsAnswer: return "RouteKind::PaidInItsAnswer";
    }
    // Reached only by a value that no case names: 7 would read "RouteKind(7)".
    return "RouteKind(" + std::to_string(static_cast<int>(kind)) + ")";
}

/// The registering file from the checkout's root, as "tools/service/features/Tower.cpp", or as the compiler named it
/// where it is outside the service's folder.
std::string checkoutFileOf(const std::source_location& where) {
    const std::string_view file = where.file_name();
    // The last occurrence counts, so "/home/tools/service/x/tools/service/Routes.cpp" still gives
    // "tools/service/Routes.cpp".
    const size_t folder = file.rfind("tools/service/");
    return std::string(folder == std::string_view::npos ? file : file.substr(folder));
}

}  // namespace

void Routes::keep(RouteKind kind, const std::string& path, Handler handler, const std::source_location& where) {
    Route route{path, kind, checkoutFileOf(where), static_cast<unsigned>(where.line())};
    const std::string place = " (" + route.file + ":" + std::to_string(route.line) + ")";
    const std::optional<RouteKind> declared = kindOfPath(path);
    if (!declared)
        throw std::logic_error(path + place +
                               ": declare what it is, beside its endpoint in kEndpointPaths or in kPostedPaths "
                               "(src/data/EndpointPaths.h), with the kind that registers it, " +
                               nameOf(kind));
    if (*declared != kind)
        throw std::logic_error(path + place + ": registered as " + nameOf(kind) + " and declared " + nameOf(*declared) +
                               " in src/data/EndpointPaths.h: register it with the kind that it is declared with, or "
                               "declare it with the kind that it is");
    // A second registration of a path throws here, before `routes_` is touched, and the first
    // handler stays.
    if (!handlers_.emplace(path, std::move(handler)).second) throw std::logic_error("two features serve " + path);
    routes_.emplace(path, std::move(route));
}

void Routes::add(RouteKind kind, const std::string& path, Handler handler, std::source_location where) {
    keep(
        kind, path,
        [handler = std::move(handler)](Call& call) {
            // An empty token passes: a call without one reaches the handler, which must cope with
            // having no account.
            if (const std::string token = call.token(); !token.empty() && !call.peekAccount(token))
                throw Refusal(kForbidden, "unknown token");
            return handler(call);
        },
        where);
}

namespace {

/// The share service's routes, the only ones whose "token" is no login's token: any other passing by this door would
/// be spared the check of every token.
constexpr std::string_view kAccountIdPaths[] = {"/getmyactivity", "/lqactivity", "/shareresult"};

}  // namespace

void Routes::addForAccountIds(RouteKind kind, const std::string& path, Handler handler, std::source_location where) {
    // Checked before `keep`, so a path refused here leaves nothing registered.
    if (std::ranges::find(kAccountIdPaths, path) == std::end(kAccountIdPaths))
        throw std::logic_error(path +
                               " is no route of the share service, whose token is an account id: register it with "
                               "add or addSigned, so that a token that the service never gave is refused");
    keep(kind, path, std::move(handler), where);
    forAccountIds_.insert(path);
}

// The token check of `add` wraps this one, so an unknown token is refused before the signature is
// looked at. `where` is handed on because its default, taken here, would name this line instead of
// the feature's.
void Routes::addSigned(RouteKind kind, const std::string& path, Handler handler, std::source_location where) {
    add(
        kind, path,
        [handler = std::move(handler)](Call& call) {
            call.checkSignature();
            return handler(call);
        },
        where);
}

Routes::Handler wordedAs(Routes::Handler handler, std::function<Json(const std::string& message)> words) {
    return [handler = std::move(handler), words = std::move(words)](Call& call) {
        // Set before the handler runs, since `Service::answer` reads it after the handler has
        // returned or thrown. `words` is copied, not moved, because the same handler serves later
        // calls too.
        call.refusalWords = [words](const std::string& message) { return Reply(words(message)); };
        return handler(call);
    };
}

Routes::Handler readsRecords(Routes::Handler handler, std::function<Json(const std::string& message)> words) {
    return [handler = std::move(handler), words = std::move(words)](Call& call) {
        try {
            return handler(call);
        } catch (const UnreadableRecord& unreadable) {
            // The exception ends here, so `Service::answer` sees an ordinary reply and goes on to
            // commit; without this rollback it would keep what the handler had half changed.
            call.store.rollback();
            noteUnreadable(call, unreadable);
            return Reply(words(unreadable.what()));
        }
    };
}

// A prefix sorts before whatever extends it, so for "/a/b/c" the walk meets "/a/b/" before "/a/".
// The pointer leads into `handlers_` and is null where nothing matches, which `Service::answer`
// turns into a refusal.
const Routes::Handler* Routes::find(const std::string& path) const {
    // Backwards, so that the longest match comes first.
    for (auto route = handlers_.rbegin(); route != handlers_.rend(); ++route)
        if (path == route->first || (route->first.ends_with('/') && path.starts_with(route->first)))
            return &route->second;
    return nullptr;
}

// Compares the path exactly, and is also true for a path that was never registered.
bool Routes::namesAnAccount(const std::string& path) const {
    return !forAccountIds_.contains(path);
}

std::vector<Route> Routes::table() const {
    std::vector<Route> table;
    for (const auto& [path, route] : routes_) table.push_back(route);
    return table;
}

std::vector<std::string> Routes::paths() const {
    std::vector<std::string> paths;
    for (const auto& [path, handler] : handlers_) paths.push_back(path);
    return paths;
}

}  // namespace service
