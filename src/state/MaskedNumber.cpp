#include "state/MaskedNumber.h"

#include <random>

uint64_t drawMaskKey() {
    // Numbers are written all the time and a key need only differ from the last: a small mixing generator does,
    // seeded from the system once in each thread.
    thread_local uint64_t state = 0;
    if (state == 0) {
        std::random_device device;
        state = (static_cast<uint64_t>(device()) << 32 | device()) | 1;
    }
    state += 0x9E3779B97F4A7C15u;
    uint64_t key = state;
    key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9u;
    key = (key ^ (key >> 27)) * 0x94D049BB133111EBu;
    return key ^ (key >> 31);
}
