#pragma once

namespace support {

/// The address sanitizer quarantines what is freed, so a process under it keeps memory that a test of memory would
/// count as kept: such a test measures only without it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kFreedMemoryIsHeldBack = true;
#else
inline constexpr bool kFreedMemoryIsHeldBack = false;
#endif

}  // namespace support
