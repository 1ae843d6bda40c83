#pragma once

#include <functional>

/// Public notices and the badges of the activities.
class NotificationController {
public:
    static NotificationController* getInstance();
    void httpGetPublicNotice(std::function<void()> done);
    void httpGetActivityData();
};
