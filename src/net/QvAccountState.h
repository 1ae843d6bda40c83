#pragma once

#include <functional>

/// Asks the server whether this account and this client may play.
class QvAccountState {
public:
    static QvAccountState* getInstance();

    void clientVersionCheck(std::function<void()> done);
};
