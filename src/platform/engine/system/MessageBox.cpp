#include "platform/engine/system/MessageBox.h"

#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"

namespace engine {

void showMessageBox(const std::string& text, const std::string& title, MessageKind kind) {
    const bool warning = kind == MessageKind::Warning;
    if (warning)
        log::warn("{}", text);
    else
        log::info("{}", text);
    // Nobody is there to dismiss it in a driven run, nor without a window.
    const Sdl* sdl = sdlIfLoaded();
    if (Clock::isDriven() || !sdl || !sdl->wasInit(SDL_INIT_VIDEO)) return;
    sdl->showMessageBox(warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                        nullptr);
}

}  // namespace engine
