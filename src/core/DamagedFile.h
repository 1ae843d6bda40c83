#pragma once

#include <string>

/// Moves a file that does not read aside, beside it under a name of its own: ".damaged" after its name, then
/// ".damaged.2" and on to ".damaged.9", so that what is written in its place later takes nothing of it; past that
/// the last copy gives way. Gives the name it took, empty when it could not be moved.
std::string setDamagedFileAside(const std::string& path);
