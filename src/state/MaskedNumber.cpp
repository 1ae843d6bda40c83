#include "state/MaskedNumber.h"

#include <random>

uint64_t drawMaskKey() {
    thread_local std::mt19937_64 keys{std::random_device{}()};
    return keys();
}
