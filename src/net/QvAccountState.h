#pragma once

#include <functional>

namespace Json {
class Value;
}

/// Asks the server whether this account and this client may play. A check calls back only when they may; otherwise
/// it tells the player why not.
class QvAccountState {
public:
    static QvAccountState* getInstance();

    /// A banned account's game ends. A check that nobody waits on, without `allowed`, goes quietly: the player's taps
    /// go on reaching the screen while it is out. One that a step waits on holds them until its answer.
    void checkUserGameBan(std::function<void()> allowed = {});
    /// The limit on devices. Calls back at once while the check is switched off or nobody is logged in.
    void checkUserLoginState(std::function<void()> allowed);
    void clientVersionCheck(std::function<void()> allowed);

    /// Hands a save to the server for inspection. Always 1.
    int uploadUserSave(const Json::Value& content, int index);
};
