#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Json {
class Value;
}

/// What can be charged: the prices and the channels that take them.
class QvPayInfo {
public:
    enum ChannelId { kAlipay = 1, kYibao = 2, kFirstSms = 3, kLastSms = 7, kWeChat = 11 };
    static constexpr int kFullPrice = 100;

    struct QvChargeChannel {
        int channel_id = 0;
        int discount = kFullPrice;  ///< The percentage of the price that is paid.
    };

    struct QvChargeItem {
        std::string charge_id, subject, body;
        int price = 0;  ///< In fen.
        std::vector<QvChargeChannel> channel;

        const QvChargeChannel* findChannelItemById(int id) const;
    };

    void loadJsonValue(const Json::Value& rows);
    const QvChargeItem* findChargeItem(std::string_view chargeId) const;

private:
    std::vector<QvChargeItem> items_;
};

using QvChargeItem = QvPayInfo::QvChargeItem;
