#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/common/notices/NotificationModel.h"

/// Public notices, and the exclamation marks of bonuses and achievements.
class NotificationController {
public:
    using NotifyCode = NotificationView::NotifyCode;

    NotificationController() { model.reloadConfig(); }
    static NotificationController* getInstance();

    void addNotificationView(NotificationView* view);
    bool isNotificationView(const NotificationView* view) const;
    /// The player has seen that kind: its marks go.
    void removeNotificationView(NotifyCode code);
    void setNotification(NotifyCode code, int state) { model.setNotification(code, state); }
    bool isNeedNotificationView(NotifyCode code) const { return model.getNotification(code); }

    static std::string publicNoticeUrl();
    /// `announce` runs for the first two replies that carry a notice.
    void httpGetPublicNotice(std::function<void()> announce);
    void httpGetActivityData();

    NotificationModel model;

private:
    friend class NotificationView;

    /// Not owned: a view takes itself off when it is destroyed.
    static std::vector<NotificationView*>& views();
};
