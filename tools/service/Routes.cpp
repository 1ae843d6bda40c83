#include "service/Routes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "service/Ledger.h"

namespace service {

void Routes::keep(const std::string& path, Handler handler) {
    if (!handlers_.emplace(path, std::move(handler)).second) throw std::logic_error("two features serve " + path);
}

void Routes::add(const std::string& path, Handler handler) {
    keep(path, [handler = std::move(handler)](Call& call) {
        if (const std::string token = call.token(); !token.empty() && !call.store.peekAccount(token))
            throw Refusal(kForbidden, "unknown token");
        return handler(call);
    });
}

namespace {

/// The share service's routes, the only ones whose "token" is no login's token: any other passing by this door would
/// be spared the check of every token.
constexpr std::string_view kAccountIdPaths[] = {"/getmyactivity", "/lqactivity", "/shareresult"};

}  // namespace

void Routes::addForAccountIds(const std::string& path, Handler handler) {
    if (std::ranges::find(kAccountIdPaths, path) == std::end(kAccountIdPaths))
        throw std::logic_error(path +
                               " is no route of the share service, whose token is an account id: register it with "
                               "add or addSigned, so that a token that the service never gave is refused");
    keep(path, std::move(handler));
    forAccountIds_.insert(path);
}

void Routes::addSigned(const std::string& path, Handler handler) {
    add(path, [handler = std::move(handler)](Call& call) {
        call.checkSignature();
        return handler(call);
    });
}

Routes::Handler wordedAs(Routes::Handler handler, std::function<Json(const std::string& message)> words) {
    return [handler = std::move(handler), words = std::move(words)](Call& call) {
        call.refusalWords = [words](const std::string& message) { return Reply(words(message)); };
        return handler(call);
    };
}

Routes::Handler readsRecords(Routes::Handler handler, std::function<Json(const std::string& message)> words) {
    return [handler = std::move(handler), words = std::move(words)](Call& call) {
        try {
            return handler(call);
        } catch (const UnreadableRecord& unreadable) {
            call.store.rollback();
            noteUnreadable(call, unreadable);
            return Reply(words(unreadable.what()));
        }
    };
}

const Routes::Handler* Routes::find(const std::string& path) const {
    // Backwards, so that the longest match comes first.
    for (auto route = handlers_.rbegin(); route != handlers_.rend(); ++route)
        if (path == route->first || (route->first.ends_with('/') && path.starts_with(route->first)))
            return &route->second;
    return nullptr;
}

bool Routes::namesAnAccount(const std::string& path) const {
    return !forAccountIds_.contains(path);
}

std::vector<std::string> Routes::paths() const {
    std::vector<std::string> paths;
    for (const auto& [path, handler] : handlers_) paths.push_back(path);
    return paths;
}

}  // namespace service
