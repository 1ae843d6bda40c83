#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "service/Call.h"
#include "service/Shares.h"

namespace service {

/// The endpoints by path, whatever the method. A path that ends in '/' serves everything below it.
class Routes {
public:
    using Handler = std::function<Reply(Call&)>;

    /// A form post or a plain download; the handler makes its own checks.
    void add(const std::string& path, Handler handler);
    /// The signature is checked before the handler runs.
    void addSigned(const std::string& path, Handler handler);

    const Handler* find(const std::string& path) const;
    /// Every path served, in order.
    std::vector<std::string> paths() const;

private:
    std::map<std::string, Handler> handlers_;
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
