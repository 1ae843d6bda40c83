#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/host/Host.h"

namespace host {

/// Answers in place of the Java side: device parameters, the browser, and a payment channel for tests.
/// It has no channel SDK, no sharing and no picture chooser.
class DesktopHost : public Host {
public:
    enum class PayChannel { Alipay, WeChat };
    static constexpr const char* kTestPaymentNotice = "Test payment: no money has been moved.";

    /// A payment handed to the channel, as the phone's payment sheet would show it.
    struct TestPayment {
        PayChannel channel = PayChannel::Alipay;
        std::string subject;
        std::string yuan;  ///< The price with two decimals, as the channel takes it: "6.00".
    };

    /// Hears, in the next frame, of the payment last started. It stands in for the phone's payment sheet, so it asks
    /// the player and then reports the payment made or cancelled.
    static inline std::function<void(const TestPayment&)> onTestPayment;

    /// The application's package, which the game names.
    static inline std::string packageName;

    /// In place of the manifest's. This channel shows no login form, so the game logs in as a visitor by itself.
    static inline std::map<std::string, std::string> metadata{{"CLOSE_LOGIN", "1"}};

    bool has(const Method& method) override;
    std::optional<Answer> call(const Method& method, std::span<const Argument> arguments) override;
};

}  // namespace host
