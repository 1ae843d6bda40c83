#pragma once

#include <optional>
#include <string>

#include <json/value.h>

#include "ui/common/Popup.h"

/// The VIP levels: what each one's privileges are, its reward to collect and its gift to buy.
class VipView : public Popup {
public:
    /// Made on first use, and built only by `init`.
    static VipView* getInstance();

    /// Builds the screen and asks the service for the levels.
    bool init() override;
    /// Builds it when it is not open.
    void show(bool visible);
    bool popView() override;

private:
    void request();
    void showLevels();
    /// A gift for gold, and what it brings, by name.
    struct Gift {
        int price = 0;
        std::string goods;
    };
    /// A level's reward, or its gift.
    void offer(widgets::Widget* button, bool reached, bool done, int level, std::optional<Gift> gift = {});
    void claim(int level, bool gift);
    void openRecharge();

    Json::Value levels{Json::arrayValue};
};
