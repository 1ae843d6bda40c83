#include "platform/host/DesktopHost.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/system/MessageBox.h"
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

template <DesktopHost::PayChannel channel>
Answer payForTest(Arguments) {
    engine::MainThread::post([] {
        // The channel is meant to pay without money: saying so is news for the tester, not a fault of the run.
        engine::showMessageBox(DesktopHost::kTestPaymentNotice, "Test payment channel",
                               engine::MessageKind::Information);
        if (DesktopHost::onTestPayment) DesktopHost::onTestPayment(channel);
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
