#pragma once

#include "platform/engine/scene/Sprite.h"

/// An exclamation mark. Its screen adds it to a node and registers it with the `NotificationController`.
class NotificationView : public engine::Sprite {
public:
    enum NotifyCode : int { ePublicNotice = 0, eSign = 1, eWXShare = 2, eAchievement = 3 };

    explicit NotificationView(NotifyCode kind);
    ~NotificationView() override;
    static NotificationView* create(NotifyCode code) { return engine::create<NotificationView>(code); }

    void setCode(NotifyCode kind) { code = kind; }
    bool isCode(NotifyCode kind) const { return code == kind; }

private:
    NotifyCode code;
};
