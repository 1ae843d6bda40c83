#include "platform/host/DesktopHost.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "platform/host/AnalyticsSink.h"

namespace host {
namespace {

using Arguments = std::span<const Argument>;

Answer deviceParameter(Arguments arguments) {
    enum { kDeviceInfo = 0, kPackageName = 2, kVersionName = 3, kChannelName = 9, kUserSource = 11 };
    switch (std::get<int>(arguments[0])) {
        case kDeviceInfo: return {0, "model=desktop&deviceId=" + AnalyticsSink::current().deviceId()};
        case kPackageName: return {0, DesktopHost::packageName};
        case kVersionName: return {0, "1.0.0"};
        case kChannelName:
        case kUserSource: return {0, "desktop"};
        default: return {};
    }
}

Answer openInBrowser(Arguments arguments) {
    const std::string& url = std::get<std::string>(arguments[0]);
    if (!isWebAddress(url)) return {};
    engine::log::info("opening {}", url);
    const engine::Runtime* runtime = engine::Runtime::current();
    // SDL starts the browser itself, with no shell in between.
    if (runtime && !runtime->isHeadless() && engine::sdl() && engine::sdl()->openUrl(url.c_str()) != 0) {
        engine::log::warn("no browser: {}", engine::sdl()->getError());
    }
    return {};
}

/// The arguments are the account, the order, the subject, its description and the price.
template <DesktopHost::PayChannel channel>
Answer payForTest(Arguments arguments) {
    const auto text = [arguments](size_t index) {
        const auto* value = index < arguments.size() ? std::get_if<std::string>(&arguments[index]) : nullptr;
        return value ? *value : std::string();
    };
    DesktopHost::TestPayment payment{channel, text(2), text(4)};
    engine::MainThread::post([payment = std::move(payment)] {
        engine::log::info("{}", DesktopHost::kTestPaymentNotice);
        if (DesktopHost::onTestPayment) DesktopHost::onTestPayment(payment);
    });
    return {1, ""};
}

Answer metadataValue(Arguments arguments) {
    const auto found = DesktopHost::metadata.find(std::get<std::string>(arguments[0]));
    return found == DesktopHost::metadata.end() ? Answer{} : Answer{0, found->second};
}

Answer answerNothing(Arguments) {
    return {};
}

struct Service {
    std::string_view name;
    Answer (*answer)(Arguments);
};

constexpr Service kServices[] = {
    {"getDeviceParams", deviceParameter},
    {"openBrowserURL", openInBrowser},
    {"startAlipay", payForTest<DesktopHost::PayChannel::Alipay>},
    {"startwxpay", payForTest<DesktopHost::PayChannel::WeChat>},
    {"getApplicationMetaStr", metadataValue},
    {"canOpenURL", answerNothing},
    {"isKWELInstalled", answerNothing},
    {"isDORNInstalled", answerNothing},
};

const Service* findService(const Method& method) {
    const auto* found = std::ranges::find(kServices, method.name, &Service::name);
    return found == std::end(kServices) ? nullptr : found;
}

}  // namespace

bool DesktopHost::has(const Method& method) {
    return findService(method) != nullptr;
}

std::optional<Answer> DesktopHost::call(const Method& method, Arguments arguments) {
    const Service* service = findService(method);
    return service ? std::optional(service->answer(arguments)) : std::nullopt;
}

}  // namespace host
