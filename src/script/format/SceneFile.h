#pragma once

/// The frame of a scene file; integers are little-endian.
///
///     file     header, a 32-bit offset for each list, the lists
///     list     16-bit count of sections, the sections
///     section  filler, commands up to the block end that closes the section
///     command  16-bit code, parameters
///
/// The first command after one or more block begins is followed by filler. A note (ScriptCode::ChildInfo) anywhere
/// else claims the next block end, which is followed by filler and closes nothing. Every list, section and code takes
/// the next serial number, from 0.
namespace scene_file {

constexpr int kHeaderBytes = 10;
constexpr int kOffsetBytes = 4;
constexpr int kFillerBytes = 2;

}  // namespace scene_file
