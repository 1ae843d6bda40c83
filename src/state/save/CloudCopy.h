#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/save/CheckedSave.h"

struct DSaveHistory;

/// Whose a save is, by the token that its writer stamped on it.
enum class SaveOwner {
    /// A save without a token, as an older game's, or one made before the device ever logged in; or one made under a
    /// login that the service has since forgotten, whose account is gone.
    Nobody,
    ThisAccount,
    /// Another account's save, as a file copied from another player's device, or one made before the device logged in
    /// to the account that is logged in now. With no login at all, every save that names one.
    AnotherAccount,
};

namespace save_owner {

SaveOwner of(const DSaveHistory& save);
/// The service said that it no longer knows the login: the saves made under it belong to no account from now on, and
/// go up into the cloud of the account that the device logs in to next.
void serviceForgot(const std::string& token);

}  // namespace save_owner

/// A save on its way up into the cloud of the account that is logged in. Every upload of a save takes one, and only the
/// checks below make one: of the account's own save or of one that no account owns, never of another account's, which
/// stays on the device.
class CloudCopy {
public:
    /// A save's container as it goes up: a slot's file, or the running game packed. None where it does not read or is
    /// another account's. `source` names it in the log.
    static std::optional<CloudCopy> of(std::string bytes, std::string_view source);
    /// The running game, packed as a slot's file, just after a load of the slot brought it: judged by the save that was
    /// loaded too, since the writer may stamp the account's token on a game loaded from another account's save.
    static std::optional<CloudCopy> ofGameLoadedFrom(int slot);

    const std::string& bytes() const { return bytes_; }
    const DSaveHistory& record() const { return save_.record(); }

private:
    CloudCopy(std::string bytes, CheckedSave save) : bytes_(std::move(bytes)), save_(std::move(save)) {}

    std::string bytes_;
    CheckedSave save_;
};
