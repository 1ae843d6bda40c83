#pragma once

#include <cstdint>

/// Whether a general stands on the battlefield (hide, hidden). It keeps the number that scenes and saves give, which
/// may be neither.
enum class Presence : int16_t { OnField = 0, OffField = 1 };
