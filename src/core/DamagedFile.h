#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Moves a file that does not read aside, beside it under a name of its own: ".damaged" after its name, then
/// ".damaged.2" and on to ".damaged.9", so that what is written in its place later takes nothing of it; past that
/// the last copy gives way. Gives the name it took, empty when it could not be moved.
std::string setDamagedFileAside(const std::string& path);

/// Whether anything lies at the path: a file, also one that cannot be read, a folder, a link that leads nowhere. A
/// place of a file that holds anything but the file is damaged, as a file cut short is.
bool holdsAnything(const std::string& path);

/// A small file that the game keeps in its own folder, read as `ChessReadFile` reads it: out of its container while
/// resources are encrypted.
struct KeptFile {
    /// Nothing for a file that is missing or damaged.
    std::optional<std::string> text;
    /// Something lies in its place that gives no text: a container that fails its check, is cut short or is no
    /// container at all, a file emptied, a folder. The game never writes such a file, so it is no missing one.
    bool damaged = false;
};
KeptFile readKeptFile(std::string_view name);
