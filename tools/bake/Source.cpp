/*
 * Reads and writes the baker's files and gives its steps small tools for text. Reading is layered:
 * raw bytes, then text checked for its encoding, then text checked for its line ends, then
 * numbered lines or rows, so a caller picks the strictest layer that its format needs. Mistakes in
 * a file are thrown as BakeError with the place where they stand. The word helpers turn a misspelt
 * name into a suggestion, and Fingerprint condenses inputs into a short text that can be compared.
 */
#include "Source.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>

namespace bake {

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BakeError(path.string(), "cannot be read");
    Bytes bytes(fs::file_size(path), '\0');
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) throw BakeError(path.string(), "cannot be read");
    return bytes;
}

void writeFile(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    // The partial file lies beside the target so that the rename stays within one file system and
    // can replace the old file at once.
    const fs::path partial = path.string() + ".partial";
    std::ofstream out(partial, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only here; the check has to
    // come after it and before the rename.
    out.close();
    if (!out) throw BakeError(path.string(), "cannot be written");
    fs::rename(partial, path);
}

std::vector<fs::path> filesUnder(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
        if (extension.empty() || entry.path().extension() == extension) files.push_back(entry.path());
    }
    // The directory iterator promises no order, and without the sort the same folder could give
    // its files in a different order elsewhere.
    std::ranges::sort(files);
    return files;
}

Bytes readText(const fs::path& path) {
    Bytes text = readFile(path);
    // Many editors begin a file saved as UTF-8 with the byte order mark, which says nothing to us.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Looked for before the search for zero bytes, so that the message can name the mark. That
    // search covers the first 64 bytes at most; with no zero byte `find` gives npos, which is
    // never below the limit, so an empty file passes.
    const bool littleEnd = text.starts_with("\xFF\xFE"), bigEnd = text.starts_with("\xFE\xFF");
    // Text of letters in UTF-16 has a zero byte beside each of them.
    const bool zeros = text.find('\0') < std::min<std::size_t>(text.size(), 64);
    if (littleEnd || bigEnd || zeros)
        throw BakeError(path.string() + ":1", fmt::format("this file is in UTF-16{}, which the bake does not read: "
                                                          "save it as UTF-8",
                                                          littleEnd ? " (its first bytes are FF FE)"
                                                          : bigEnd  ? " (its first bytes are FE FF)"
                                                                    : ", with a zero byte beside each letter"));
    return text;
}

Bytes readLinedText(const fs::path& path) {
    Bytes text = readText(path);
    // A carriage return passes only with a line feed right after it: "a\r\nb" is accepted, while
    // "a\rb" and a file ending in "\r" are refused.
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
        if (at + 1 == text.size() || text[at + 1] != '\n')
            throw BakeError(placeAt(path, text, std::ptrdiff_t(at)),
                            "this line ends with a lone carriage return, as the old Mac editors ended lines, and the "
                            "bake would read the lines after it as one: save the file with Unix (LF) or Windows "
                            "(CR LF) line ends");
    return text;
}

std::vector<SourceLine> readLines(const fs::path& path) {
    std::vector<SourceLine> lines;
    int number = 0;
    for (const auto& raw : split(readLinedText(path), '\n')) {
        // Counted before blank and comment lines are skipped, so that the place agrees with the
        // line an editor shows.
        ++number;
        std::string text = trimmed(raw);
        if (text.empty() || text[0] == '#') continue;
        lines.push_back({std::move(text), fmt::format("{}:{}", path.string(), number)});
    }
    return lines;
}

std::vector<SourceLine> readRows(const fs::path& path) {
    std::vector<SourceLine> rows;
    int number = 0;
    for (std::string raw : split(readLinedText(path), '\n')) {
        ++number;
        if (raw.ends_with('\r')) raw.pop_back();
        // The trimmed copy only decides whether the line counts; the row itself keeps its outer
        // tabs, since these stand for empty cells.
        const std::string text = trimmed(raw);
        if (text.empty() || text[0] == '#') continue;
        rows.push_back({std::move(raw), fmt::format("{}:{}", path.string(), number)});
    }
    return rows;
}

std::string placeAt(const fs::path& path, std::string_view text, std::ptrdiff_t offset) {
    const auto before = text.substr(0, std::size_t(std::max<std::ptrdiff_t>(offset, 0)));
    return fmt::format("{}:{}", path.string(), 1 + std::ranges::count(before, '\n'));
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Empty parts are kept, and there is always at least one part: "a,,b" gives three, "a\n" split at
// line feeds gives "a" and "", and an empty text gives one empty part.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

namespace {

/// How many letters must be put in, taken out, changed or swapped with the next to make one word of the other.
std::size_t editDistance(std::string_view from, std::string_view to) {
    // `cost[i][j]` is the distance between the first `i` letters of `from` and the first `j` of
    // `to`, so the first row and column are plain counts of letters.
    std::vector<std::vector<std::size_t>> cost(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
    for (std::size_t i = 0; i <= from.size(); ++i) cost[i][0] = i;
    for (std::size_t j = 0; j <= to.size(); ++j) cost[0][j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i)
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t changed = cost[i - 1][j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1, changed});
            // Two neighbours swapped count as one mistake: "dci" is 1 away from "dic", where two
            // changed letters would make it 2.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                cost[i][j] = std::min(cost[i][j], cost[i - 2][j - 2] + 1);
        }
    return cost[from.size()][to.size()];
}

std::string withoutJoiners(std::string_view word) {
    std::string letters;
    for (const char c : word)
        if (c != '_' && c != '-') letters += c;
    return letters;
}

}  // namespace

std::optional<std::string> nearestWord(std::string_view word, const std::vector<std::string_view>& choices) {
    // Of two as near, the one that differs only by a joiner: "buy_id" is "buyid" rather than "buyhid".
    const std::size_t furthest = std::max<std::size_t>(1, word.size() / 2);
    const std::string letters = withoutJoiners(word);
    std::optional<std::string> nearest;
    // Starts just past the limit, so that only a distance within it can win. For a word of six
    // letters the limit is 3 and the start is (4, 0), which a choice at distance 4 cannot beat.
    std::pair best(furthest + 1, std::size_t{0});
    for (const std::string_view choice : choices) {
        const std::pair distance(editDistance(word, choice), editDistance(letters, withoutJoiners(choice)));
        // Pairs compare by the full distance first, then by the one without joiners; on a complete
        // tie the earlier choice stays.
        if (distance < best) {
            best = distance;
            nearest = std::string(choice);
        }
    }
    return nearest;
}

std::string didYouMean(std::string_view word, const std::vector<std::string_view>& choices) {
    const auto nearest = nearestWord(word, choices);
    return nearest ? fmt::format("; did you mean \"{}\"?", *nearest) : "";
}

std::string counted(long long count, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", count, count == 1 || count == -1 ? one : many);
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    std::string word;
    bool quoted = false;
    int depth = 0;
    for (const char c : text) {
        // Quotes are dropped inside braces too. The text say "two words" {a b} gives the three
        // words say, two words and {a b}.
        if (c == '"') {
            quoted = !quoted;
        } else if ((c == ' ' || c == '\t') && !quoted && depth == 0) {
            if (!word.empty()) result.push_back(word);
            word.clear();
        } else {
            depth += (c == '{') - (c == '}');
            word += c;
        }
    }
    if (!word.empty()) result.push_back(word);
    return result;
}

double toNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px" stops at the "p" and throws, as do an empty text, a
    // leading blank or plus sign, and a value out of range.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(fmt::format("'{}' is not a number", text));
    return value;
}

Fingerprint& Fingerprint::add(std::string_view bytes) {
    constexpr std::uint64_t kOddMultiplier = 0x9E3779B97F4A7C15;
    // The old value is mixed in, so the order of the calls matters. Adding 1 keeps the initial
    // zero from cancelling the multiplication.
    value_ = (value_ + 1) * kOddMultiplier ^ std::hash<std::string_view>()(bytes);
    return *this;
}

std::string Fingerprint::text() const {
    return fmt::format("{:016x}", value_);
}

}  // namespace bake
