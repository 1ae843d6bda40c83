/*
 * Parses the options, runs the desktop game and returns its status; a restart status without a
 * play file replaces the process by itself, after the lambda's end has destroyed the Desktop.
 */
#include <unistd.h>

#include <cstdlib>

#include "Desktop.h"
#include "platform/engine/Director.h"

int main(int argc, char** argv) {
    const auto parsed = desktop::parseOptions(argc, argv, desktop::tellInMessageWindow);
    if (const int* status = std::get_if<int>(&parsed)) return *status;

    const int status = [&] {
        desktop::Desktop desktop(std::get<desktop::Options>(parsed));
        return desktop.start() ? desktop.run() : EXIT_FAILURE;
    }();
    // A play file would only ask for the same restart again.
    if (status == engine::Director::kRestartStatus && std::get<desktop::Options>(parsed).playFile.empty())
        execv("/proc/self/exe", argv);
    return status;
}
