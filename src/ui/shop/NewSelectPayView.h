#pragma once

#include <functional>
#include <string>

/// The order dialog: what is bought, for whom and for how much, and the ways to pay.
class NewSelectPayView {
public:
    static NewSelectPayView* getInstance();

    void show(bool visible);
    void updateInfo(const std::string& goods, const std::string& user, const std::string& price, int yuan);
    void setWXPayVisible(bool visible);

    std::function<void(bool)> onClose;
    std::function<void()> onAlipay, onWeChat;
};
