#include <cstdlib>

#include "Desktop.h"

int main(int argc, char** argv) {
    const auto parsed = desktop::parseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;

    desktop::Desktop desktop(std::get<desktop::Options>(parsed));
    return desktop.start() ? desktop.run() : EXIT_FAILURE;
}
