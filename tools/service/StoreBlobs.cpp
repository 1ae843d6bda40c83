#include "service/Store.h"

#include <fstream>

#include "service/Digests.h"
#include "service/KeptFiles.h"
#include "service/StoreRows.h"

namespace fs = std::filesystem;

namespace service {

using namespace rows;

namespace {

bool replaceFile(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const fs::path temporary = fs::path(file) += ".tmp";
    std::ofstream stream(temporary, std::ios::binary);
    stream << bytes;
    stream.close();
    if (stream) fs::rename(temporary, file, error);
    return stream && !error;
}

}  // namespace

std::vector<std::string> rows::fileNames(const std::vector<std::string>& keys) {
    std::vector<std::string> names;
    for (const std::string& key : keys)
        if (!key.empty()) names.push_back(sha256(key));
    return names;
}

fs::path Store::blobFile(const std::string& key) const {
    return folder_ / "blobs" / sha256(key);
}

bool Store::putBlob(const std::string& key, const std::string& bytes) const {
    return replaceFile(blobFile(key), bytes);
}

std::optional<std::string> Store::blob(const std::string& key) const {
    return readFile(blobFile(key));
}

std::shared_ptr<std::FILE> Store::openBlob(const std::string& key) const {
    std::error_code ignored;
    if (!fs::is_regular_file(blobFile(key), ignored)) return nullptr;
    std::FILE* opened = std::fopen(blobFile(key).c_str(), "rb");
    return opened ? std::shared_ptr<std::FILE>(opened, &std::fclose) : nullptr;
}

uintmax_t Store::blobSize(const std::string& key) const {
    std::error_code missing;
    const uintmax_t size = fs::file_size(blobFile(key), missing);
    return missing ? 0 : size;
}

void Store::removeBlob(const std::string& key) const {
    std::error_code ignored;
    fs::remove(blobFile(key), ignored);
}

bool Store::putBlobAtCommit(const std::string& key, const std::string& bytes, const std::string& replaced) {
    std::error_code missing;
    if (key == replaced)
        return fs::exists(blobFile(key), missing) || (putBlob(key, bytes) && (!files_ || files_->wrote(sha256(key))));
    // Noted before it is written, so that a kill leaves no file that the rows do not account for.
    if (files_ && !files_->willWrite(sha256(key))) return false;
    if (!putBlob(key, bytes)) {
        if (files_) files_->forget({sha256(key)});
        return false;
    }
    stagedBlobs_.push_back(key);
    replacedBlobs_.push_back(replaced);
    return true;
}

void Store::dropStagedBlobs() {
    for (const std::string& key : stagedBlobs_) removeBlob(key);
    if (files_) files_->forget(fileNames(stagedBlobs_));
    stagedBlobs_.clear();
    replacedBlobs_.clear();
}

}  // namespace service
