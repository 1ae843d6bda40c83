#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

/// The order dialog: what is bought, for whom and for how much, and the ways to pay.
class NewSelectPayView {
public:
    static NewSelectPayView* getInstance();

    void show(bool visible);
    void updateInfo(const std::string& goods, const std::string& user, const std::string& price, int yuan);
    void setWXPayVisible(bool visible);

    std::function<void(bool)> onClose;
    std::function<void()> onAlipay, onWeChat;

private:
    static constexpr const char* kRootName = "NewSelectPayView";

    /// Null while it is hidden.
    static engine::Node* view();
    void fillTexts() const;

    std::string goods_, user_, price_;
};
