/*
 * Opens a zip archive read-only through libzip and gives its entries back in memory or as files.
 * open() lists the entry names in the archive's order and refuses the whole archive over one bad
 * name, so the later methods use the names without checking them again. read() and extractEntry()
 * inflate one entry piece by piece under the same size limit, while extractTo() walks the list and
 * stops at the first failure, leaving what it has already unpacked.
 */
#include "platform/engine/system/ZipReader.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/engine/system/Log.h"

namespace engine {
namespace {

// 1 GiB of inflated bytes for one entry; an entry of exactly that size still passes.
constexpr size_t kMaxEntrySize = size_t{1} << 30;

// Whole segments are compared, so "a..b" passes, while "a/../b" is refused although it would end
// up inside. A backslash is refused outright: where it is no separator, "..\x" would count as a
// single segment other than "..".
bool staysInside(const std::string& entry) {
    const std::filesystem::path path(entry);
    return !entry.empty() && path.is_relative() && entry.find('\\') == entry.npos &&
           std::none_of(path.begin(), path.end(), [](const auto& segment) { return segment == ".."; });
}

}  // namespace

std::optional<ZipReader> ZipReader::open(const std::string& path, Refusal* why) {
    const auto refuse = [why](Refusal refusal) {
        if (why) *why = refusal;
        return std::nullopt;
    };
    zip_t* archive = zip_open(FileUtils::fullPathForFilename(path).c_str(), ZIP_RDONLY, nullptr);
    if (!archive) {
        log::warn("{} is not a readable zip archive", path);
        return refuse(Refusal::Unreadable);
    }
    ZipReader reader;
    // The deleter closes the archive without writing back, also when a bad entry ends open()
    // early. Copies of the reader share this one handle.
    reader.archive_.reset(archive, zip_discard);
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        const char* name = zip_get_name(archive, index, 0);
        if (!name || !staysInside(name)) {
            log::warn("{} has an entry outside its folder", path);
            return refuse(Refusal::EntryOutside);
        }
        reader.entries_.emplace_back(name);
    }
    return reader;
}

std::optional<Bytes> ZipReader::read(const std::string& entry) const {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive_.get(), entry.c_str(), 0),
                                                                  zip_fclose);
    if (!file) return std::nullopt;

    // The size in the directory is the archive's own claim, so the buffer grows with what really arrives.
    Bytes content;
    std::array<uint8_t, 32768> block;
    while (content.size() <= kMaxEntrySize) {
        const zip_int64_t count = zip_fread(file.get(), block.data(), block.size());
        // An empty entry ends here at once and gives empty content, not nothing.
        if (count == 0) return content;
        if (count < 0) break;
        content.insert(content.end(), block.begin(), block.begin() + count);
    }
    log::warn("the archive's entry {} is damaged", entry);
    return std::nullopt;
}

bool ZipReader::extractTo(const std::string& folder, const std::function<void(size_t, size_t)>& progress) const {
    size_t done = 0;
    for (const std::string& entry : entries_) {
        // An absolute entry would replace the folder in this join, hence the relative names that
        // open() insists on.
        const std::string target = std::filesystem::path(folder) / entry;
        if (entry.ends_with('/')) {
            if (!FileUtils::createDirectory(target)) return false;
        } else if (!extractEntry(entry, target)) {
            return false;
        }
        if (progress) progress(++done, entries_.size());
    }
    return true;
}

bool ZipReader::extractEntry(const std::string& entry, const std::string& target) const {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive_.get(), entry.c_str(), 0),
                                                                  zip_fclose);
    if (!file) return false;
    // The bytes go to the file as they are inflated, so an entry of any size takes one buffer; the archive's checksum
    // is tested as the last of them is read.
    size_t written = 0;
    const bool whole = FileUtils::writeFile(target, [&](std::span<uint8_t> buffer) -> int64_t {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        // Only positive counts are added: a negative one, cast to size_t, would be huge.
        if (count > 0 && (written += static_cast<size_t>(count)) > kMaxEntrySize) return -1;
        return count;
    });
    if (!whole) log::warn("cannot unpack the archive's entry {}: it is damaged, or the folder is full", entry);
    return whole;
}

}  // namespace engine
