#include "state/save/CloudCopy.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "core/ChessMD5.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "state/History.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"

namespace {

/// The logins that the service has forgotten, by digests of their tokens: a token is as good as a password while its
/// account lives, and the settings hold no password.
constexpr const char* kForgottenLogins = "logins_the_service_forgot";
/// A device meets few: a service begun anew, a test service, a move to another.
constexpr size_t kForgottenKept = 8;

/// The token as a save carries it.
std::string asStamped(std::string_view token) {
    return std::string(token.substr(0, DSaveHistory::kTokenBytes - 1));
}

std::string digestOf(std::string_view stamped) {
    return ChessMD5::ToMD5(stamped);
}

std::vector<std::string> forgottenLogins() {
    std::vector<std::string> digests;
    std::istringstream text(engine::UserDefault::getString(kForgottenLogins));
    for (std::string digest; text >> digest;) digests.push_back(digest);
    return digests;
}

bool isForgotten(std::string_view stamped) {
    const std::vector<std::string> digests = forgottenLogins();
    return std::ranges::find(digests, digestOf(stamped)) != digests.end();
}

/// Where it may go up, a copy of the save; else why not, in the log.
std::optional<CheckedSave> judged(std::optional<CheckedSave> save, std::string_view source) {
    if (!save) {
        engine::log::warn("{} does not read, and goes into no cloud", source);
        return std::nullopt;
    }
    if (save_owner::of(save->record()) != SaveOwner::AnotherAccount) return save;
    engine::log::warn("{} is another account's save, which stays out of this account's cloud", source);
    return std::nullopt;
}

}  // namespace

namespace save_owner {

SaveOwner of(const DSaveHistory& save) {
    if (save.token.empty()) return SaveOwner::Nobody;
    const std::string account = asStamped(qvData->playerToken);
    if (!account.empty() && save.token == account) return SaveOwner::ThisAccount;
    return isForgotten(save.token) ? SaveOwner::Nobody : SaveOwner::AnotherAccount;
}

void serviceForgot(const std::string& token) {
    if (token.empty()) return;
    const std::string digest = digestOf(asStamped(token));
    std::vector<std::string> digests = forgottenLogins();
    if (std::ranges::find(digests, digest) != digests.end()) return;
    digests.push_back(digest);
    if (digests.size() > kForgottenKept) digests.erase(digests.begin());
    engine::UserDefault::setString(kForgottenLogins, fmt::format("{}", fmt::join(digests, " ")));
}

}  // namespace save_owner

std::optional<CloudCopy> CloudCopy::of(std::string bytes, std::string_view source) {
    // A slot's file is compressed, the single cloud save's container not: each is read as its writer wrote it.
    const std::optional<std::string> data = SecretFile().decryptData(bytes);
    auto save = judged(data ? CheckedSave::fromSnapshot(*data, source) : std::nullopt, source);
    if (!save) return std::nullopt;
    return CloudCopy(std::move(bytes), std::move(*save));
}

std::optional<CloudCopy> CloudCopy::ofGameLoadedFrom(int slot) {
    const std::string source = fmt::format("the save loaded from slot {}", slot);
    if (!judged(CheckedSave::fromSlot(slot), source)) return std::nullopt;
    DHistoryParser parser;
    history->getHistory(&parser);
    std::optional<std::string> bytes = parser.encryptData();
    if (!bytes) {
        engine::log::warn("the running game could not be packed as slot {}'s cloud copy", slot);
        return std::nullopt;
    }
    return of(std::move(*bytes), fmt::format("the running game loaded from slot {}", slot));
}
