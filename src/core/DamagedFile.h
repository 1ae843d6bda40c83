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

/// How a kept file lies in the game's own folder: as the edition keeps its resources, in the container where it packs
/// them (`ChessWriteFile`), or plain in every edition (`FileUtils::writeFile` at `keptFilePath`).
enum class KeptForm { AsResources, Plain };

/// A small file that the game keeps in its own folder, read whole, out of its container where its form has one.
struct KeptFile {
    /// Nothing for a file that is missing or damaged.
    std::optional<std::string> text;
    /// Something lies in its place that gives no text: a container that fails its check, is cut short or is no
    /// container at all, a file emptied, a folder. The game never writes such a file, so it is no missing one.
    bool damaged = false;
};

/// The one reader of the files that the game keeps, which tells a damaged file from a missing one: every kept file is
/// read here, so that none that is damaged is taken for missing and written over unseen (`KeptFiles` in the tests of
/// the core finds one read another way). What the file must hold is its caller's to judge, and one that holds
/// something else is as damaged: set aside (`setDamagedFileAside`, `setAsideAndTell`) and told.
KeptFile readKeptFile(std::string_view name, KeptForm form = KeptForm::AsResources);

/// Where a kept file lies, by its name in the game's own folder.
std::string keptFilePath(std::string_view name);
