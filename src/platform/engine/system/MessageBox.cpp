#include "platform/engine/system/MessageBox.h"

#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"

namespace engine {

void showMessageBox(const std::string& text, const std::string& title, MessageKind kind) {
    if (kind == MessageKind::Warning)
        log::warn("{}", text);
    else
        log::info("{}", text);
    // Nobody is there to dismiss it in a driven run, nor without a window.
    const Sdl* sdl = sdlIfLoaded();
    if (Clock::isDriven() || !sdl || !sdl->wasInit(SDL_INIT_VIDEO)) return;
    showMessageWindow(text, title, kind);
}

bool showMessageWindow(const std::string& text, const std::string& title, MessageKind kind) {
    const Sdl* sdl = engine::sdl();
    if (!sdl) return false;
    const auto flags = kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    if (sdl->showMessageBox(flags, title.c_str(), text.c_str(), nullptr) == 0) return true;
    log::warn("the message cannot be shown in a window: {}", sdl->getError());
    return false;
}

}  // namespace engine
