#pragma once

#include <string>

/// Moves a file that does not read aside, beside it under a name of its own: ".damaged" after its name, then
/// ".damaged.2" and on to ".damaged.9", so that what is written in its place later takes nothing of it; past that
/// the last copy gives way. Gives the name it took, empty when it could not be moved.
std::string setDamagedFileAside(const std::string& path);

/// Whether anything lies at the path: a file, also one that cannot be read, a folder, a link that leads nowhere. A
/// place of a file that holds anything but the file is damaged, as a file cut short is.
bool holdsAnything(const std::string& path);
