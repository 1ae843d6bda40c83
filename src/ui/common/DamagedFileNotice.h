#pragma once

#include <string>

/// Tells the player that a file that the game keeps on the device is damaged, by its name and with what he can do, in
/// the notice over whatever shows. A file found damaged while the notice shows joins it, so that one OK takes the
/// notice of them all; one told again says in its place what holds of it now. Found damaged again after the OK, it is
/// told again.
void tellOfDamagedFile(const std::string& file, const std::string& whatToDo);
