#include "platform/host/Host.h"

#include <algorithm>

#include "platform/engine/base/Immortal.h"
#include "platform/host/DesktopHost.h"

namespace host {
namespace {

/// The host that a caller installed, none for the desktop's own.
std::unique_ptr<Host>& installed() {
    struct Held {
        std::unique_ptr<Host> value;
    };
    return engine::immortal<Held>().value;
}

}  // namespace

Host& Host::current() {
    DesktopHost& desktop = engine::immortal<DesktopHost>();
    return installed() ? *installed() : desktop;
}

void Host::install(std::unique_ptr<Host> host) {
    installed() = std::move(host);
}

bool isWebAddress(std::string_view url) {
    const auto isVisible = [](unsigned char c) { return c > ' ' && c != 0x7F; };
    return (url.starts_with("http://") || url.starts_with("https://")) && std::ranges::all_of(url, isVisible);
}

}  // namespace host
