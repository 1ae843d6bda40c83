#include "platform/engine/system/MessageBox.h"

#include <SDL.h>

#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"

namespace engine {

void showMessageBox(const std::string& text, const std::string& title) {
    log::warn("{}", text);
    // Nobody is there to dismiss it in a driven run.
    if (Clock::isDriven() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

}  // namespace engine
