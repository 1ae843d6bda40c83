#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/scene/Layer.h"

namespace engine {
class Sprite;
}

/// The rows of the sign-in and share panels, which the controller answers from its model.
class ActivityViewDataSource {
public:
    virtual void cellForRowAtIndexPath_sign(int row, engine::Sprite*& icon, int& count, bool& special, bool& canClaim,
                                            int& goodsId) = 0;
    virtual int numberOfRowsInSection_sign() = 0;
    virtual void cellForRowAtIndexPath_share(int row, engine::Sprite*& icon, bool& claimed, int& needThumbs,
                                             bool& canClaim, int& count, int& goodsId) = 0;
    virtual int numberOfRowsInSection_share() = 0;

protected:
    ~ActivityViewDataSource() = default;
};

/// Marks the controller as the view's delegate; it has nothing to answer.
class ActivityViewDelegate {
protected:
    ~ActivityViewDelegate() = default;
};

/// The activity screen as its controller sees it. The controller makes it once and fills the callbacks.
class ActivityView : public engine::Layer {
public:
    /// Made and initialised; the caller keeps it.
    static ActivityView* create();

    virtual void reload(int) = 0;
    virtual void show(bool visible) = 0;
    virtual void setSignNextIndex(int index) = 0;
    virtual void setWebViewURL(std::string url) = 0;
    virtual void setReportDiscriptionText(std::string text) = 0;
    virtual void setShareRecieveCount(int count) = 0;
    virtual void setShareRewardCount(int received, int total) = 0;
    virtual void setShareNextTime(long long time) = 0;
    virtual void mouseMove(engine::Vec2 point) = 0;
    virtual void mouseScroll(float amount, engine::Vec2 point) = 0;

    ActivityViewDataSource* dataSource = nullptr;
    ActivityViewDelegate* delegate = nullptr;
    std::function<void(int)> signInCallback, shareCallback, shareButtonCallback;
    std::function<void(std::string)> giftCodeCallback;
    /// False closes the screen.
    std::function<void(bool)> showCallback;
    /// Both when the screen has slid in, in this order.
    std::function<void()> signInDataCallback, publicNoticeCallback;
};
