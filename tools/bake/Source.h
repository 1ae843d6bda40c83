#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

namespace fs = std::filesystem;
using Bytes = std::string;

/// A mistake in the sources. `place` is "file" or "file:line".
struct BakeError : std::runtime_error {
    BakeError(const std::string& place, const std::string& reason) : std::runtime_error(place + ": " + reason) {}
};

struct SourceLine {
    std::string text;
    std::string place;
};

Bytes readFile(const fs::path& path);
/// Replaces the file in one step, so that other names linked to the old file keep the old bytes.
void writeFile(const fs::path& path, std::string_view bytes);
/// The files below `folder` in name order, all of them or those of one extension. A missing folder has none.
std::vector<fs::path> filesUnder(const fs::path& folder, std::string_view extension = {});
/// The text of a source file, without the byte order mark that many editors put before UTF-8. Throws BakeError for
/// a file in UTF-16, which the bake does not read.
Bytes readText(const fs::path& path);
/// The same, of a file read by its lines: throws BakeError, too, for a line that ends with a lone carriage return.
Bytes readLinedText(const fs::path& path);
/// The trimmed lines of a text file, without blank lines and "#" comment lines.
std::vector<SourceLine> readLines(const fs::path& path);
/// The lines of a file of rows, as a map's, without blank lines and "#" comment lines: each keeps the tabs and spaces
/// around its text, where a row of cells has none, and loses only its line end.
std::vector<SourceLine> readRows(const fs::path& path);
/// "file:line" of a byte offset into the file's text.
std::string placeAt(const fs::path& path, std::string_view text, std::ptrdiff_t offset);

std::string trimmed(std::string_view text);
std::vector<std::string> split(std::string_view text, char separator);
/// Splits at blanks, except inside "quotes" (which are dropped) and {braces} (which are kept).
std::vector<std::string> words(std::string_view text);
/// The choice that a misspelt word most likely meant, if one is near enough: half the word may be wrong, but never all
/// of a short one.
std::optional<std::string> nearestWord(std::string_view word, const std::vector<std::string_view>& choices);
/// "; did you mean "NEAREST"?", or nothing when no choice is near.
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& choices);
/// A count with the words that follow it, as one or as many: counted(1, "general is", "generals are") is "1 general
/// is", and 2 gives "2 generals are".
std::string counted(long long count, std::string_view one, std::string_view many);
/// Throws std::invalid_argument unless the whole text is a number.
double toNumber(std::string_view text);

/// A running checksum of everything a baked file depends on.
class Fingerprint {
public:
    Fingerprint& add(std::string_view bytes);
    Fingerprint& add(const Fingerprint& other) { return add(other.text()); }
    std::string text() const;

private:
    std::uint64_t value_ = 0;
};

}  // namespace bake
