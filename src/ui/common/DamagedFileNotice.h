#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

/// Tells the player that a file that the game keeps on the device is damaged, by its name and with what he can do, in
/// the notice over whatever shows. A file found damaged while the notice shows joins it, so that one OK takes the
/// notice of them all; one told again says in its place what holds of it now. Found damaged again after the OK, it is
/// told again.
void tellOfDamagedFile(const std::string& file, const std::string& whatToDo);

/// What the notice says first of a file that it tells: that it is damaged, that it is missing, that it names another
/// device's or account's record, which the device's other records outweigh, or that it names an account that the
/// game's service refuses to this device, or that the device's id in use does not open it.
enum class FileFault { Damaged, Missing, Outweighed, Refused, Unopened };

/// Tells of the file as `tellOfDamagedFile` does, by what became of it.
void tellOfFile(const std::string& file, FileFault fault, const std::string& whatToDo);

/// Lays the notice out again, where it shows, for a screen whose size changed beneath it, as the game hall chooses
/// its own once it is built: it stands in the middle of that screen as large as over the game's.
void fitDamagedFileNotice();

/// A file of the game's own folder and the key of the strings table that says what the player can do when it is
/// damaged: what it held, and what stands in its place.
using DamagedFileWords = std::pair<const char*, const char*>;

/// For a file of the game's own folder that does not read: sets it aside, where what is written later takes nothing
/// of it, logs that it `holds` no such thing and where it went, and tells the player with its words among `words`.
void setAsideAndTell(const char* file, std::string_view holds, std::span<const DamagedFileWords> words);
